#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// vkd27ctl run as a process from beside the test executable, in the C locale so the code
// page is the same on every machine.
struct CtlRun {
  int Status = -1;
  QString Out;
  QString Err;
};

inline QString CtlProgram() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/vkd27ctl");
}

// dataHome: the user's data folder for the run (where card backups go); empty: the user's.
inline CtlRun RunCtl(const QStringList& args, int timeoutMs = 30000,
                     const QString& dataHome = QString()) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  if (!dataHome.isEmpty()) {
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
  }
  process.setProcessEnvironment(environment);
  process.start(CtlProgram(), args);
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}
