// The main window's ways to a file from outside its dialogs: the command line, a second
// start, a drop, the recently used files; and Help > About.

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <utility>

#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "gui/Abort.h"
#include "gui/MessageBoxes.h"
#include "gui/RecentFiles.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "ui/DefDeviceWorkFrame.h"

namespace {

enum class TFileKind { Unknown, Device, Cards };

TFileKind KindOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("ddx")) {
    return TFileKind::Device;
  }
  return suffix == QLatin1String("acd") ? TFileKind::Cards : TFileKind::Unknown;
}

// The one local file of a drop, when it is one the program opens.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile()) {
    return {};
  }
  const QString path = data->urls().constFirst().toLocalFile();
  return KindOf(path) == TFileKind::Unknown ? QString() : path;
}

}  // namespace

void TMainForm::OpenFile(const QString& path) {
  const QFileInfo info(path);
  const QString file = info.absoluteFilePath();
  if (!info.isFile()) {
    RemoveRecentFile(file);
    ShowError(QString(LangText("APP_FileToOpenMissing")).replace(QLatin1String("%s"), file));
    return;
  }
  try {
    switch (KindOf(file)) {
      case TFileKind::Device:
        QuerySaveDevice();
        FDefDeviceWorkFrame->OpenDeviceFile(file);
        break;
      case TFileKind::Cards:
        FDefDeviceWorkFrame->OpenCardFile(file);
        break;
      case TFileKind::Unknown:
        ShowError(QString(LangText("APP_FileTypeUnknown")).replace(QLatin1String("%s"), file));
        break;
    }
  } catch (const EAbort&) {
    // shown already, or cancelled by the user
  }
}

void TMainForm::OpenFileWhenShown(const QString& path) {
  FPendingFile = path;
  if (FShown && !SplashShowing()) {
    OpenPendingFile();
  }
}

void TMainForm::OpenPendingFile() {
  const QString file = std::exchange(FPendingFile, QString());
  if (!file.isEmpty()) {
    // From the event loop: the caller may be a socket or a drop still in progress.
    QTimer::singleShot(0, this, Guarded([this, file] { OpenFile(file); }));
  }
}

void TMainForm::TakeFileFromOtherStart(const QString& path) {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
  OpenFileWhenShown(path);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (file.isEmpty()) {
    return;
  }
  event->acceptProposedAction();
  // Not inside the drop: the program the file came from waits until it returns.
  QTimer::singleShot(0, this, Guarded([this, file] { OpenFile(file); }));
}

void TMainForm::BuildRecentMenu(QMenu* recent) {
  SafeConnect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(recent); });
  FillRecentMenu(recent);
}

void TMainForm::FillRecentMenu(QMenu* recent) {
  recent->clear();
  const QStringList files = RecentFiles();
  int number = 0;
  for (const QString& file : files) {
    ++number;
    const QString name = QFileInfo(file).fileName().replace(u'&', QStringLiteral("&&"));
    QAction* action = recent->addAction(
        number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(name) : name);
    action->setObjectName(QStringLiteral("MM_File_Recent%1").arg(number));
    action->setToolTip(file);
    action->setStatusTip(file);
    SafeConnect(action, &QAction::triggered, this, [this, file] { OpenFile(file); });
  }
  recent->addSeparator();
  QAction* clear = recent->addAction(LangText("Label_MM_File_RecentClear"));
  clear->setObjectName(QStringLiteral("MM_File_RecentClear"));
  clear->setEnabled(!files.isEmpty());
  SafeConnect(clear, &QAction::triggered, this, [] { ClearRecentFiles(); });
}

void TMainForm::MM_Help_AboutClick() {
  TAboutForm about(this);
  about.exec();
}
