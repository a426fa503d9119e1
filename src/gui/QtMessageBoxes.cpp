/*
 * Implements the desktop IMessageBoxes with modal QMessageBox and QFileDialog objects, each
 * created on the stack, owned by MsgOwnerWidget and run with exec(). Every message box goes
 * through Run, which turns a box closed without a button into its escape button. So callers never
 * see NoButton.
 */
#include "gui/QtMessageBoxes.h"

#include <QFileDialog>
#include <QMessageBox>

#include "lang/LanguageStr.h"

namespace {

// Shows one modal box and returns the standard button that was pressed. escape is both the button
// that Esc triggers and the result when the box is closed some other way.
QMessageBox::StandardButton Run(QMessageBox::Icon icon, const QString& title, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton escape) {
  QMessageBox box(icon, title, text, buttons, MsgOwnerWidget());
  box.setEscapeButton(escape);
  box.exec();
  const auto pressed = box.standardButton(box.clickedButton());
  // clickedButton is null when the window is closed, which gives NoButton here. Mapping that to
  // escape makes closing count as pressing, for example, No in YesNo.
  return pressed == QMessageBox::NoButton ? escape : pressed;
}

}  // namespace

void TQtMessageBoxes::Error(const QString& title, const QString& text) {
  Run(QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void TQtMessageBoxes::Info(const QString& text) {
  // Without a title of its own the box would show the binary's name.
  Run(QMessageBox::NoIcon, LangText("ApplicationTitle"), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool TQtMessageBoxes::YesNo(const QString& title, const QString& text) {
  return Run(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
             QMessageBox::No) == QMessageBox::Yes;
}

TConfirmResult TQtMessageBoxes::YesNoCancel(const QString& title, const QString& text) {
  switch (Run(QMessageBox::Question, title, text,
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return TConfirmResult::Yes;
    case QMessageBox::No:
      return TConfirmResult::No;
    // Cancel, and anything else, ends as Cancel.
    default:
      return TConfirmResult::Cancel;
  }
}

QString TQtMessageBoxes::OpenFileName(const TFileDialogOptions& options) {
  QFileDialog dialog(MsgOwnerWidget(), options.Title, options.FileName, options.Filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(options.DefaultSuffix);
  // value(0) yields an empty string if an accepted dialog reports no file.
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString TQtMessageBoxes::SaveFileName(const TFileDialogOptions& options) {
  QFileDialog dialog(MsgOwnerWidget(), options.Title, options.FileName, options.Filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // AskSaveFileName confirms a replacement in the program's language, so the dialog's own question
  // is turned off.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix(options.DefaultSuffix);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
