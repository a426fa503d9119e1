/*
 * Builds the About box: a bold program-name heading, then a form with one caption and value row
 * per kRows entry. The values are fixed when the box is built, while ApplyLanguage sets the
 * captions and the licence text. The constructor and ApplyLanguage share only object names:
 * ApplyLanguage finds each label by the name AddRow gave it, so a key changed in kRows changes
 * both together.
 */
#include "app/AboutForm.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "app/ConfigFile.h"
#include "gui/AppPath.h"
#include "lang/LanguageFolder.h"
#include "lang/LanguageStr.h"
#include "ops/CardBackup.h"

namespace {

// Each row's caption key is also its value label's object name; the caption label is named
// key + "Caption".
constexpr const char* kRows[] = {
    "Label_AboutVersion",     "Label_AboutLicence", "Label_AboutQt",        "Label_AboutSettings",
    "Label_AboutCardBackups", "Label_AboutHelp",    "Label_AboutLanguages",
};

// Cleans the path before converting its separators, so doubled separators, dot segments and a
// trailing separator collapse; e.g. "/a//b/./c/" becomes "/a/b/c".
QString Native(const QString& path) {
  return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// The caption starts empty and ApplyLanguage fills it by name. The value can be selected with the
// mouse, so a folder can be copied, and it wraps so long paths do not widen the box.
void AddRow(QFormLayout* rows, QWidget* panel, const char* name, const QString& value) {
  auto* caption = new QLabel(panel);
  caption->setObjectName(QLatin1String(name) + QStringLiteral("Caption"));
  auto* text = new QLabel(value, panel);
  text->setObjectName(QLatin1String(name));
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setWordWrap(true);
  rows->addRow(caption, text);
}

}  // namespace

TAboutForm::TAboutForm(QWidget* owner) : TBaseBoxForm(owner) {
  setObjectName(QStringLiteral("AboutForm"));
  auto* layout = new QVBoxLayout(ContentPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* name = new QLabel(QStringLiteral("VKD27-Config"), ContentPanel());
  name->setObjectName(QStringLiteral("Label_AboutProgram"));
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  name->setFont(big);
  layout->addWidget(name);
  auto* rows = new QFormLayout();
  layout->addLayout(rows);
  // Indexed in step with kRows, so both arrays must keep the same order and length. The licence
  // entry starts empty because ApplyLanguage fills it.
  const QString values[] = {
      QStringLiteral(VKD_VERSION),
      QString(),  // the licence text follows the language
      QString::fromLatin1(qVersion()),
      Native(ConfigFilePath()),
      Native(CardBackupFolder()),
      Native(AppPath() + QStringLiteral("QXConfig_VKD27.pdf")),
      Native(LanguageFolder()),
  };
  for (size_t i = 0; i < std::size(kRows); ++i) {
    AddRow(rows, ContentPanel(), kRows[i], values[i]);
  }
  // The box only informs, so there is nothing to cancel.
  Btn_Cancel()->setVisible(false);
  ApplyLanguage();
}

// Each caption becomes its translated key plus a colon. A label that findChild cannot find is
// skipped rather than failing.
void TAboutForm::ApplyLanguage() {
  TBaseBoxForm::ApplyLanguage();
  setWindowTitle(LangText("Title_About"));
  for (const char* key : kRows) {
    if (auto* caption = findChild<QLabel*>(QLatin1String(key) + QStringLiteral("Caption"))) {
      caption->setText(LangText(key) + u':');
    }
  }
  if (auto* licence = findChild<QLabel*>(QStringLiteral("Label_AboutLicence"))) {
    licence->setText(LangText("Label_AboutLicenceText"));
  }
}
