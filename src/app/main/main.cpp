#include "app/Program.h"
#include "gui/VkdApplication.h"

int main(int argc, char** argv) {
  TVkdApplication app(argc, argv);
  return RunProgram(app);
}
