#include "app/Program.h"
#include "app/VkdApplication.h"

int main(int argc, char** argv) {
  TVkdApplication app(argc, argv);
  return RunProgram(app);
}
