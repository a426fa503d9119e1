// The desktop program's tests (shell and work frame) run inside the program's own
// application object, so that events reach the same notify as in the program. The user's
// configuration folder is never touched: XDG_CONFIG_HOME points into a temporary folder for the
// whole run. No display is needed either (test discovery runs the program without the test
// environment).
#include <gtest/gtest.h>

#include <QStyleFactory>
#include <QTemporaryDir>

#include "gui/VkdApplication.h"

int main(int argc, char** argv) {
  QTemporaryDir configHome;
  qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  TVkdApplication app(argc, argv);
  TVkdApplication::setApplicationName(QStringLiteral("vkd27-config-test"));
  TVkdApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
