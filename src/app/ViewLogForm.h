#pragma once

#include <QStringList>

#include "gui/BaseBoxForm.h"

class QPlainTextEdit;

// Shows the communication log lines the caller took; OK closes it.
class TViewLogForm final : public TBaseBoxForm {
  Q_OBJECT

 public:
  explicit TViewLogForm(QWidget* owner);

  void ApplyLanguage() override;

  QPlainTextEdit* LogList() const { return FLogList; }
  void SetLogLines(const QStringList& lines);

 private:
  QPlainTextEdit* FLogList;
};
