#pragma once

#include <QApplication>

// The application object. Its event delivery catches nothing: Qt does not let exceptions
// pass through it, so every handler ends its own operation inside SafeConnect's boundary.
class TVkdApplication : public QApplication {
  Q_OBJECT

 public:
  TVkdApplication(int& argc, char** argv);
};
