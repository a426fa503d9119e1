#include "app/ViewLogForm.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/LanguageStr.h"

TViewLogForm::TViewLogForm(QWidget* owner)
    : TBaseBoxForm(owner), FLogList(new QPlainTextEdit(ContentPanel())) {
  setObjectName(QStringLiteral("ViewLogForm"));
  setWindowTitle(QStringLiteral("View Log"));
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
  setSizeGripEnabled(true);  // long logs read better in a bigger window
  FLogList->setObjectName(QStringLiteral("LogList"));
  FLogList->setReadOnly(true);
  FLogList->setLineWrapMode(QPlainTextEdit::NoWrap);
  FLogList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FLogList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FLogList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FLogList->setMinimumSize(378, 179);
  auto* layout = new QVBoxLayout(ContentPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FLogList);
  Btn_Cancel()->setVisible(false);
  resize(560, 360);
  ApplyLanguage();
}

void TViewLogForm::ApplyLanguage() {
  TBaseBoxForm::ApplyLanguage();
  QString caption = LangText("Label_MM_Help_ViewLog");
  caption.remove(u'&');
  if (!caption.isEmpty()) {
    setWindowTitle(caption);
  }
}

void TViewLogForm::SetLogLines(const QStringList& lines) {
  FLogList->setPlainText(lines.join(u'\n'));
}
