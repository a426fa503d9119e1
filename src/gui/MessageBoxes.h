#pragma once

#include <QString>

class QWidget;

// Every box and file dialog of the program goes through one IMessageBoxes: the desktop
// shows real dialogs, tests install scripted answers.

enum class TConfirmResult { Yes, No, Cancel };

struct TFileDialogOptions {
  QString Title;
  QString Filter;         // "Device File (*.ddx);;All File (*.*)"
  QString DefaultSuffix;  // without the dot: "ddx"
  QString FileName;       // proposed file or folder
};

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;

  virtual void Error(const QString& title, const QString& text) = 0;
  virtual void Info(const QString& text) = 0;
  virtual bool YesNo(const QString& title, const QString& text) = 0;
  // Closing the box counts as Cancel.
  virtual TConfirmResult YesNoCancel(const QString& title, const QString& text) = 0;
  // The chosen file, or empty when the dialog was cancelled. The open dialog takes only an
  // existing file; the save dialog does not ask before replacing one.
  virtual QString OpenFileName(const TFileDialogOptions& options) = 0;
  virtual QString SaveFileName(const TFileDialogOptions& options) = 0;
};

// The boxes in use: the desktop's unless SetMessageBoxes installed others.
IMessageBoxes& MessageBoxes();
// Installs boxes the caller keeps alive (null: back to the desktop's); returns the previous.
IMessageBoxes* SetMessageBoxes(IMessageBoxes* boxes);

// The window that owns a box: the active modal dialog, else the active window, else none.
QWidget* MsgOwnerWidget();

// A file dialog filter in the current language: the type's name, its pattern in brackets;
// withAll adds the "all files" entry.
QString FileFilter(const char* nameKey, const QString& pattern, bool withAll);

// The shared boxes; their titles are the current language's texts.
void ShowError(const QString& text);
[[noreturn]] void ShowErrorAndAbort(const QString& text);  // error box, then the silent abort
void ShowInfo(const QString& text);
bool ConfirmYesNo(const QString& text);  // true only for Yes
TConfirmResult ConfirmYesNoCancel(const QString& text);
// The save dialog, asking before an existing file is replaced; empty when the dialog was
// cancelled or the file is not to be replaced.
QString AskSaveFileName(const TFileDialogOptions& options);
