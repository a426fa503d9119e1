// The work frame's device file operations: new, open, save and save as.

#include <QDir>

#include "common/Errors.h"
#include "device/Device_VKD27S.h"
#include "gui/Abort.h"
#include "gui/ApplicationTitle.h"
#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"
#include "ui/DefDeviceWorkFrame.h"
#include "ui/ErrorText.h"
#include "ui/WorkFrameHost.h"

namespace {

const TFileDialogOptions kImportDeviceDialog{QStringLiteral("Open"),
                                             QStringLiteral("Device File(*.ddx);;All File(*.*)"),
                                             QStringLiteral("ddx"), QString()};
const TFileDialogOptions kExportDeviceDialog{
    QStringLiteral("Save"), QStringLiteral("Device File(*.ddx)"), QStringLiteral("ddx"), QString()};

// A file that cannot be read or written ends the operation with its message; nothing of the
// frame has been changed by then.
[[noreturn]] void FileFailed(const EVkdError& error) {
  ShowErrorAndAbort(ErrorText(error));
}

}  // namespace

void TDefDeviceWorkFrame::ShowTitle(const QString& fileName) {
  FHost.ShowTitle(MakeApplicationTitle(QDir::toNativeSeparators(fileName)));
}

void TDefDeviceWorkFrame::NewDevice() {
  FDevice->Init();
  ShowParams();
  ShowAdvParams();
  ShowRoomTable();
  SetApplicationTitle(UnnamedApplicationTitle());
  FDataChanged = false;
}

void TDefDeviceWorkFrame::LoadFromFile() {
  const QString file = MessageBoxes().OpenFileName(kImportDeviceDialog);
  if (file.isEmpty()) {
    return;
  }
  try {
    if (!FDevice->LoadFromFile(file)) {
      ShowErrorAndAbort(LangText("APP_InvalidFile"));
    }
  } catch (const EVkdError& error) {
    FileFailed(error);
  }
  ShowDevInfo();
  ShowParams();
  ShowAdvParams();
  ShowRoomTable();
  ShowTitle(file);
  FDataChanged = false;
  ReportRoomTableNotice();
}

void TDefDeviceWorkFrame::Save() {
  if (FDevice->DeviceFile().isEmpty()) {
    SaveAs();
    return;
  }
  CollectAll();
  try {
    FDevice->SaveToFile(FDevice->DeviceFile());
  } catch (const EVkdError& error) {
    FileFailed(error);
  }
  FDataChanged = false;
}

void TDefDeviceWorkFrame::SaveAs() {
  const QString file = MessageBoxes().SaveFileName(kExportDeviceDialog);
  if (file.isEmpty()) {
    Abort();
  }
  CollectAll();
  try {
    FDevice->SaveToFile(file);
  } catch (const EVkdError& error) {
    FileFailed(error);
  }
  ShowTitle(file);
  FDataChanged = false;
}
