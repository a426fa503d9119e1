// The work frame's device file operations: new, open, save and save as.

#include <QDir>

#include "common/Errors.h"
#include "device/Device_VKD27S.h"
#include "gui/Abort.h"
#include "gui/ApplicationTitle.h"
#include "gui/MessageBoxes.h"
#include "gui/RecentFolder.h"
#include "lang/LanguageStr.h"
#include "ui/DefDeviceWorkFrame.h"
#include "ui/ErrorText.h"
#include "ui/WorkFrameHost.h"

namespace {

// Both dialogs start in the folder of the file last chosen in this run.
TFileDialogOptions ImportDeviceDialog() {
  return {QStringLiteral("Open"), QStringLiteral("Device File(*.ddx);;All File(*.*)"),
          QStringLiteral("ddx"), RecentFolder()};
}

TFileDialogOptions ExportDeviceDialog() {
  return {QStringLiteral("Save"), QStringLiteral("Device File(*.ddx)"), QStringLiteral("ddx"),
          RecentFolder()};
}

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
  SetDataChanged(false);
}

void TDefDeviceWorkFrame::LoadFromFile() {
  const QString file = MessageBoxes().OpenFileName(ImportDeviceDialog());
  if (file.isEmpty()) {
    return;
  }
  RememberFolderOf(file);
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
  SetDataChanged(false);
  ReportRoomTableNotice();
}

void TDefDeviceWorkFrame::Save() {
  CheckSavedEntries();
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
  SetDataChanged(false);
}

void TDefDeviceWorkFrame::SaveAs() {
  CheckSavedEntries();
  const QString file = AskSaveFileName(ExportDeviceDialog());
  if (file.isEmpty()) {
    Abort();
  }
  RememberFolderOf(file);
  CollectAll();
  try {
    FDevice->SaveToFile(file);
  } catch (const EVkdError& error) {
    FileFailed(error);
  }
  ShowTitle(file);
  SetDataChanged(false);
}
