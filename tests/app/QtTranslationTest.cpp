// Qt's own texts follow the language chosen in the program: the standard buttons of a
// question box read in that language when Qt's translation is installed.
#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "AppFixture.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "app/QtTranslation.h"
#include "gui/MessageBoxes.h"
#include "gui/QtMessageBoxes.h"
#include "lang/LanguageStr.h"

namespace {

struct TButtonTexts {
  const char* Code;
  const char* Yes;
  const char* No;
};

void PrintTo(const TButtonTexts& c, std::ostream* os) {
  *os << c.Code;
}

bool QtTranslationInstalled(const QString& code) {
  const QDir folder(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  for (const QString& name : QtTranslationNames(code)) {
    if (folder.exists(QStringLiteral("qtbase_%1.qm").arg(name))) {
      return true;
    }
  }
  return false;
}

// Reads the Yes and No captions of the next question box (and may take its picture for a
// person to look at), then closes it.
void ReadNextBox(QString* yes, QString* no, const QString& picture) {
  QTimer::singleShot(20, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      ReadNextBox(yes, no, picture);
      return;
    }
    *yes = box->button(QMessageBox::Yes)->text();
    *no = box->button(QMessageBox::No)->text();
    if (!picture.isEmpty()) {
      box->grab().save(picture);
    }
    box->close();
  });
}

}  // namespace

class QtTranslationTest : public TAppFolderTest,
                          public ::testing::WithParamInterface<TButtonTexts> {
 protected:
  void TearDown() override {
    LoadQtTranslation(QStringLiteral("ENU"));  // the next test starts in English
  }
};

TEST_P(QtTranslationTest, QuestionButtonsFollowTheChosenLanguage) {
  const TButtonTexts& c = GetParam();
  const QString code = QLatin1String(c.Code);
  if (code != QLatin1String("ENU") && !QtTranslationInstalled(code)) {
    GTEST_SKIP() << "Qt's translation for " << c.Code
                 << " is not installed (package qt6-translations-l10n)";
  }
  Ship({QStringLiteral("DEU"), QStringLiteral("RUS")});
  StartUpSettings(QString());
  TMainForm form;
  form.SwitchLanguage(QStringLiteral("DEU"));  // a language switch before, to be undone
  form.SwitchLanguage(code);

  const QString folder = qEnvironmentVariable("VKD_SCREENSHOT_DIR");
  const QString picture =
      folder.isEmpty() ? QString() : QStringLiteral("%1/%2-question.png").arg(folder, code);
  if (!folder.isEmpty()) {
    QDir().mkpath(folder);
  }
  QString yes;
  QString no;
  ReadNextBox(&yes, &no, picture);
  TQtMessageBoxes desktop;
  IMessageBoxes* scripted = SetMessageBoxes(&desktop);
  ConfirmYesNo(LangText("APP_ConfirmFileSave"));
  SetMessageBoxes(scripted);
  EXPECT_EQ(yes, QString::fromUtf8(c.Yes));
  EXPECT_EQ(no, QString::fromUtf8(c.No));
}

INSTANTIATE_TEST_SUITE_P(Languages, QtTranslationTest,
                         ::testing::Values(TButtonTexts{"DEU", "&Ja", "&Nein"},
                                           TButtonTexts{"RUS", "&Да", "&Нет"},
                                           TButtonTexts{"ENU", "&Yes", "&No"}),
                         [](const auto& info) { return std::string(info.param.Code); });
