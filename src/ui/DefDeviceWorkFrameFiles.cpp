// The work frame's device file operations: new, open, save and save as.

#include <QDir>

#include "common/Errors.h"
#include "device/Device_VKD27S.h"
#include "gui/Abort.h"
#include "gui/ApplicationTitle.h"
#include "gui/MessageBoxes.h"
#include "gui/RecentFiles.h"
#include "gui/RecentFolder.h"
#include "lang/LanguageStr.h"
#include "ui/DefDeviceWorkFrame.h"
#include "ui/ErrorText.h"
#include "ui/LimitText.h"
#include "ui/WorkFrameHost.h"

namespace {

// Both dialogs start in the folder of the file last chosen in this run.
TFileDialogOptions ImportDeviceDialog() {
  return {LangText("Title_Open"), FileFilter("APP_DeviceFile", QStringLiteral("*.ddx"), true),
          QStringLiteral("ddx"), RecentFolder()};
}

TFileDialogOptions ExportDeviceDialog() {
  return {LangText("Title_Save"), FileFilter("APP_DeviceFile", QStringLiteral("*.ddx"), false),
          QStringLiteral("ddx"), RecentFolder()};
}

// A file that cannot be read or written ends the operation with its message; nothing of the
// frame has been changed by then.
[[noreturn]] void FileFailed(const EVkdError& error) {
  ShowErrorAndAbort(ErrorText(error));
}

}  // namespace

void TDefDeviceWorkFrame::ShowTitle(const QString& fileName) {
  FHost.ShowTitle(fileName.isEmpty() ? UnnamedApplicationTitle()
                                     : MakeApplicationTitle(QDir::toNativeSeparators(fileName)));
}

void TDefDeviceWorkFrame::NewDevice() {
  FDevice->Init();
  ShowParams();
  ShowAdvParams();
  ShowRoomTable();
  SetApplicationTitle(UnnamedApplicationTitle());
  FFileModel.reset();
  SetDataChanged(false);
}

void TDefDeviceWorkFrame::LoadFromFile() {
  const QString file = MessageBoxes().OpenFileName(ImportDeviceDialog());
  if (!file.isEmpty()) {
    OpenDeviceFile(file);
  }
}

void TDefDeviceWorkFrame::OpenDeviceFile(const QString& file) {
  RememberFolderOf(file);
  try {
    if (!FDevice->LoadFromFile(file)) {
      ShowErrorAndAbort(LangText("APP_InvalidFile"));
    }
  } catch (const EVkdError& error) {
    FileFailed(error);
  }
  // The pages hold values within the station's limits: say which of the file's they changed,
  // before they could be downloaded as something the user did not mean.
  const auto outside = DeviceLimitProblems(*FDevice);
  FFileModel = FDevice->Model();
  ShowDevInfo();
  ShowParams();
  ShowAdvParams();
  ShowRoomTable();
  ShowTitle(file);
  SetDataChanged(false);
  AddRecentFile(file);
  if (!outside.empty()) {
    ShowError(LangText("APP_FileValuesOutsideLimits") + QStringLiteral("\n\n") +
              LimitProblemsText(outside));
  }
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
  AddRecentFile(file);
}
