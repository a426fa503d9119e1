#pragma once

#include <QApplication>

// The application object. Every event runs through notify, so this is where a user
// operation ends: the silent abort is dropped, and any other error that escaped an
// operation is shown in an error box instead of ending the program.
class TVkdApplication : public QApplication {
  Q_OBJECT

 public:
  TVkdApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
