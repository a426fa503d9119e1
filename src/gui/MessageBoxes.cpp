/*
 * Routes every message box and file dialog through one replaceable IMessageBoxes, and falls back
 * to the Qt desktop boxes when none is installed. The shared boxes built on top of it take their
 * titles from the current language. AskSaveFileName adds the replace confirmation that the save
 * dialog itself leaves out.
 */
#include "gui/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <utility>

#include "gui/Abort.h"
#include "gui/QtMessageBoxes.h"
#include "lang/LanguageStr.h"

namespace {

// Null means the desktop boxes. It is set only through SetMessageBoxes, which does not take
// ownership of the pointer.
IMessageBoxes* gInstalled = nullptr;

}  // namespace

IMessageBoxes& MessageBoxes() {
  // Built on the first call, even when other boxes are installed.
  static TQtMessageBoxes desktop;
  return gInstalled != nullptr ? *gInstalled : desktop;
}

IMessageBoxes* SetMessageBoxes(IMessageBoxes* boxes) {
  // exchange hands back the old pointer, so a test can put it back when it is done.
  return std::exchange(gInstalled, boxes);
}

QWidget* MsgOwnerWidget() {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    return modal;
  }
  return QApplication::activeWindow();
}

QString FileFilter(const char* nameKey, const QString& pattern, bool withAll) {
  QString filter = LangText(nameKey) + QStringLiteral(" (") + pattern + QStringLiteral(")");
  if (withAll) {
    filter += QStringLiteral(";;") + LangText("APP_AllFiles") + QStringLiteral(" (*)");
  }
  return filter;
}

void ShowError(const QString& text) {
  MessageBoxes().Error(LangText("APP_ErrorTitle"), text);
}

void ShowErrorAndAbort(const QString& text) {
  ShowError(text);
  Abort();
}

void ShowInfo(const QString& text) {
  MessageBoxes().Info(text);
}

bool ConfirmYesNo(const QString& text) {
  return MessageBoxes().YesNo(LangText("APP_ConfirmTitle"), text);
}

TConfirmResult ConfirmYesNoCancel(const QString& text) {
  return MessageBoxes().YesNoCancel(LangText("APP_ConfirmTitle"), text);
}

QString AskSaveFileName(const TFileDialogOptions& options) {
  const QString file = MessageBoxes().SaveFileName(options);
  // A cancelled dialog (empty result) or a file that does not exist yet needs no question; only an
  // existing file is confirmed.
  if (file.isEmpty() || !QFileInfo::exists(file)) {
    return file;
  }
  // Every %s in the language text is replaced by the path with native separators.
  const QString question = QString(LangText("APP_ConfirmReplaceFile"))
                               .replace(QLatin1String("%s"), QDir::toNativeSeparators(file));
  return ConfirmYesNo(question) ? file : QString();
}
