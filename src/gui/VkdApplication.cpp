/*
 * Only passes argc and argv on to QApplication.
 */
#include "gui/VkdApplication.h"

TVkdApplication::TVkdApplication(int& argc, char** argv) : QApplication(argc, argv) {}
