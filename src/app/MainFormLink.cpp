#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "app/CommSettingForm.h"
#include "app/MainForm.h"
#include "app/PortErrorText.h"
#include "app/Settings.h"
#include "app/StatusImages.h"
#include "app/StatusPanel.h"
#include "app/ViewLogForm.h"
#include "gui/AppPath.h"
#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "lang/LanguageTable.h"
#include "link/CommLog.h"
#include "link/SerialPortName.h"
#include "protocol/ParamCommands.h"
#include "ui/DefDeviceWorkFrame.h"

namespace {

constexpr int kSplashPollMs = 100;

// The port the thread opens: a device chosen by path, else the COM number.
QString ConfiguredPort() {
  const QString path = ComDevicePath();
  return path.isEmpty() ? QString::number(ComPortNum()) : path;
}

QString PortTip(const TRS485CommThread* thread) {
  const QString device = SerialDevicePath(ConfiguredPort());
  if (thread != nullptr && thread->Connected()) {
    return device;
  }
  const QString reason =
      PortErrorText(thread != nullptr ? thread->PortError() : EPortError::None, device);
  return reason.isEmpty() ? device : reason;
}

// The guide in the current language, the English one where that language has none.
QString HelpDocumentPath() {
  const QString own =
      AppPath() + QStringLiteral("QXConfig_VKD27_%1.pdf").arg(GetCurLanguageCode().toUpper());
  return QFileInfo(own).isFile() ? own : AppPath() + QStringLiteral("QXConfig_VKD27.pdf");
}

}  // namespace

void TMainForm::StartCommThread() {
  if (F485CommThread) {
    return;
  }
  F485CommThread = std::make_unique<TRS485CommThread>(ProcessCommLog());
  F485CommThread->SetPortName(ConfiguredPort());
  F485CommThread->SetBaud(static_cast<quint32>(ComBaudRate()));
  SafeConnect(F485CommThread.get(), &TRS485CommThread::NewDevice, this, &TMainForm::WM_NewDevice,
              Qt::QueuedConnection);
  F485CommThread->start();
}

void TMainForm::StopCommThread() {
  // Destroying the thread ends its loop, waits for it and closes the port.
  F485CommThread.reset();
}

void TMainForm::ShowPortState() {
  FStatusPanels[0]->setToolTip(PortTip(CommThread()));
}

void TMainForm::RS485MonTimerTimer() {
  ShowPortState();
  TStatusPanel* com = FStatusPanels[0];
  TStatusPanel* device = FStatusPanels[1];
  if (!F485CommThread || !F485CommThread->Connected()) {
    if (FComUnlinkTimer->isActive()) {
      return;
    }
    com->SetImageIndex(siPortClosed);
    com->SetText(LangText("APP_Com"));
    device->SetImageIndex(siDeviceNotLinked);
    device->SetText(LangText("APP_Device"));
    FDefDeviceWorkFrame->ShowDeviceLinked(false);
    FDefDeviceWorkFrame->ClearDevInfo();
    FComUnlinkTimer->start();
    FDevUnlinkTimer->start();
    return;
  }
  FComUnlinkTimer->stop();
  if (com->ImageIndex() != siPortOpen) {
    com->SetImageIndex(siPortOpen);
  }
  if (com->Text() != LangText("APP_Com")) {
    com->SetText(LangText("APP_Com"));
  }
  if (DeviceLinked()) {
    FDevUnlinkTimer->stop();
    if (device->ImageIndex() != siDeviceLinked) {
      device->SetImageIndex(siDeviceLinked);
    }
    if (device->Text() != LangText("APP_Device")) {
      device->SetText(LangText("APP_Device"));
    }
    FDefDeviceWorkFrame->ShowDeviceLinked(true);
    return;
  }
  if (FDevUnlinkTimer->isActive()) {
    return;
  }
  device->SetImageIndex(siDeviceNotLinked);
  device->SetText(LangText("APP_Device"));
  FDevUnlinkTimer->start();
  FDefDeviceWorkFrame->ShowDeviceLinked(false);
  FDefDeviceWorkFrame->ClearDevInfo();
}

void TMainForm::ComUnlinkTimerTimer() {
  TStatusPanel* com = FStatusPanels[0];
  const bool showing = com->ImageIndex() >= 0;
  com->SetImageIndex(showing ? -1 : siPortClosed);
  com->SetText(showing ? QString() : LangText("APP_Com"));
}

void TMainForm::DevUnlinkTimerTimer() {
  TStatusPanel* device = FStatusPanels[1];
  const bool showing = device->ImageIndex() >= 0;
  device->SetImageIndex(showing ? -1 : siDeviceNotLinked);
  device->SetText(showing ? QString() : LangText("APP_Device"));
}

void TMainForm::WM_NewDevice(TModelReply modelReply) {
  // A box now could open behind the splash, which stays on top: wait until it is gone.
  if (SplashShowing()) {
    QTimer::singleShot(kSplashPollMs, this,
                       Guarded([this, modelReply] { WM_NewDevice(modelReply); }));
    return;
  }
  // The same six letters DeviceLinked asks for: a station of a kindred model would pass a
  // shorter test, have its identity read, and then refuse every operation.
  if (!modelReply || modelReply->Modal().left(6) != QLatin1String("VKD27S")) {
    ShowError(LangText("APP_InvalidDeviceLink"));
    return;
  }
  FDefDeviceWorkFrame->CheckNewDevice();
}

void TMainForm::ShowComSetting() {
  TCommSettingForm dialog(this);
  if (F485CommThread && F485CommThread->Connected()) {
    dialog.SetOwnPort(SerialDevicePath(F485CommThread->PortName()));
  }
  if (dialog.exec() != QDialog::Accepted) {
    return;
  }
  SaveConfig();
  if (F485CommThread) {
    StopCommThread();
    StartCommThread();
  }
}

void TMainForm::MM_Help_ContentClick() {
  const QString document = HelpDocumentPath();
  if (!QFileInfo(document).isFile()) {
    return;
  }
  const auto failed = [document] {
    ShowError(LangText("APP_NoHelpViewer") + QStringLiteral("\n\n") +
              QDir::toNativeSeparators(document));
  };
  // The desktop's opener tells that no viewer is installed only by its exit status, which
  // the desktop services do not look at; run it here, where the status is seen. The file
  // is one argument, never read by a shell.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    failed();
    return;
  }
  auto* process = new QProcess(this);
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  connect(process, &QProcess::finished, this,
          [process, failed](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            if (status != QProcess::NormalExit || exitCode != 0) {
              failed();
            }
          });
  connect(process, &QProcess::errorOccurred, this, [process, failed](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) {
      process->deleteLater();
      failed();
    }
  });
  process->start(opener, {document});
}

void TMainForm::MM_Help_ViewLogClick() {
  qint64 dropped = 0;
  const std::deque<TCommLogEntry> entries = ProcessCommLog()->TakeEntries(&dropped);
  TViewLogForm dialog(this);
  dialog.SetLogEntries(entries, dropped);
  dialog.exec();
}
