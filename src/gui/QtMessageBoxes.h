/*
 * Declares the desktop IMessageBoxes: each override shows a modal Qt message box or file dialog
 * and blocks until the user answers.
 */
#pragma once

#include "gui/MessageBoxes.h"

// The desktop's boxes: QMessageBox and QFileDialog, owned by MsgOwnerWidget.
class TQtMessageBoxes final : public IMessageBoxes {
 public:
  void Error(const QString& title, const QString& text) override;
  void Info(const QString& text) override;
  bool YesNo(const QString& title, const QString& text) override;
  TConfirmResult YesNoCancel(const QString& title, const QString& text) override;
  QString OpenFileName(const TFileDialogOptions& options) override;
  QString SaveFileName(const TFileDialogOptions& options) override;
};
