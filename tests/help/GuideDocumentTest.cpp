// The user guides as built: each language's PDF read back with the poppler tools, against
// its Markdown source and its language file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "lang/LanguageTexts.h"
#include "make-help/GuideSource.h"

namespace {

// Waits up to 60 s. On a timeout or a non-zero exit it records a non-fatal failure and returns an
// empty string, so later checks fail instead of stopping. Otherwise it returns standard output
// decoded as UTF-8.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed on " << args.join(' ').toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// A file that will not open is a non-fatal failure and reads as empty text.
QString ReadText(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// One line for comparing: ligatures split, all white space one blank.
QString Plain(const QString& text) {
  // NFKC turns compatibility characters such as the "fi" ligature into plain letters; simplified()
  // trims the ends and collapses each run of white space to one blank.
  return text.normalized(QString::NormalizationForm_KC).simplified();
}

// Code picks the PDF, the Markdown source and the language file.
struct TGuideCase {
  const char* Code;
  const char* Troubleshooting;  // the chapter an installer looks for on site
};

class GuideDocumentTest : public ::testing::TestWithParam<TGuideCase> {
 protected:
  // English has no suffix (QXConfig_VKD27.pdf), while DEU gives QXConfig_VKD27_DEU.pdf. A missing
  // PDF stops the test inside SetUp.
  void SetUp() override {
    const QString code = QLatin1String(GetParam().Code);
    FPdf = QStringLiteral(VKD_HELP_DIR "/QXConfig_VKD27") +
           (code == QLatin1String("ENU") ? QString() : u'_' + code) + QStringLiteral(".pdf");
    ASSERT_TRUE(QFile::exists(FPdf)) << FPdf.toStdString();
    FSource = ReadText(QStringLiteral(VKD_SOURCE_DIR "/docs/guide/UserGuide.%1.md").arg(code));
    FTexts = TLanguageTexts::FromText(
        ReadText(QStringLiteral(VKD_SOURCE_DIR "/res/lang/Language.") + code));
    // pdftotext puts a form feed between pages, so FPages[0] is the first page, which holds the
    // contents, and FPages[p] is page p + 1.
    FPages = RunTool(QStringLiteral("pdftotext"), {FPdf, QStringLiteral("-")}).split(u'\f');
    // Laid out, the contents keep each heading on one line with its page number.
    FContents =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-l"),
                                              QStringLiteral("1"), FPdf, QStringLiteral("-")});
  }

  // The source's chapter (##) and section (###) headings.
  QStringList Headings() const {
    // Needs two or three "#" followed by a blank: "# Title" and "#### Title" do not match.
    static const QRegularExpression heading(QStringLiteral("^###? (.+)$"),
                                            QRegularExpression::MultilineOption);
    QStringList out;
    for (auto it = heading.globalMatch(FSource); it.hasNext();) {
      out << it.next().captured(1).trimmed();
    }
    return out;
  }

  QString FPdf;
  QString FSource;
  TLanguageTexts FTexts;
  QStringList FPages;
  QString FContents;
};

// The contents on the first page list every chapter and section with the page it starts on.
TEST_P(GuideDocumentTest, ContentsListEveryHeadingWithItsPage) {
  ASSERT_GT(FPages.size(), 3);
  const QStringList headings = Headings();
  ASSERT_GE(headings.size(), 10);
  const QString contents = Plain(FContents);
  // The first heading is the contents heading itself; it only has to appear, without a page
  // number.
  EXPECT_TRUE(contents.contains(headings[0])) << "no contents heading";
  for (const QString& heading : headings.mid(1)) {
    int page = -1;
    // The search starts at FPages[1], so the contents page cannot count as where a heading starts.
    // It stops at the first page with a line equal to the heading once both are made plain, and
    // page is 1-based, hence p + 1.
    for (int p = 1; p < FPages.size() && page < 0; ++p) {
      const QStringList lines = FPages[p].split(u'\n');
      for (const QString& line : lines) {
        if (Plain(line) == Plain(heading)) {
          page = p + 1;
          break;
        }
      }
    }
    // page stays -1 when no body page holds the heading as a line of its own.
    EXPECT_GT(page, 1) << heading.toStdString() << " is not a heading of the body";
    // Plain collapses the layout's gap between heading and number to one blank, so the entry reads
    // like "Troubleshooting 12".
    const QString entry = Plain(heading) + u' ' + QString::number(page);
    EXPECT_TRUE(contents.contains(entry)) << entry.toStdString();
  }
}

TEST_P(GuideDocumentTest, HasTheTroubleshootingChapterAndEveryExitCode) {
  const QString text = Plain(FPages.join(u' '));
  EXPECT_TRUE(Headings().contains(QString::fromUtf8(GetParam().Troubleshooting)));
  EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().Troubleshooting)));
  // Each exit code 0 to 4 must appear preceded by white space and followed by a blank.
  for (const char* row : {"0 ", "1 ", "2 ", "3 ", "4 "}) {
    EXPECT_TRUE(text.contains(QRegularExpression(QLatin1String("\\s") + QLatin1String(row))));
  }
  EXPECT_TRUE(text.contains(QStringLiteral("~/.local/share/vkd27-config/CardBackups")));
}

TEST_P(GuideDocumentTest, ShowsEveryPictureOfTheSource) {
  // Each "](" in the source counts as one picture.
  const int pictures = static_cast<int>(FSource.count(QStringLiteral("](")));
  ASSERT_GE(pictures, 10);
  const QStringList rows = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), FPdf})
                               .split(u'\n', Qt::SkipEmptyParts);
  EXPECT_EQ(rows.size() - 2, pictures);  // after the two heading lines
}

// The guide names the main buttons and pages with the words the program shows.
TEST_P(GuideDocumentTest, NamesTheMainButtonsInTheInterfacesWords) {
  const QString text = Plain(FPages.join(u' '));
  for (const char* key :
       {"Btn_Upload", "Btn_ParameterDownload", "Btn_DownloadRoomTable", "Btn_BackupAccess",
        "Btn_RestoreAccess", "Btn_AddAccess", "Btn_OnlineCheck", "Btn_Diagnose", "Btn_StartTrace",
        "Btn_StopTrace", "Label_PageInfo", "Label_PageParam", "Page_RoomTable", "Label_PageAccess",
        "Label_PageDebug", "Label_PageTrace", "Title_ComSetting"}) {
    // ShownText turns the caption into sentence form. An empty result would make contains() pass
    // trivially, so it stops the test instead.
    const QString shown = Plain(ShownText(FTexts.Value(QLatin1String(key))));
    ASSERT_FALSE(shown.isEmpty()) << key;
    EXPECT_TRUE(text.contains(shown)) << key << ": " << shown.toStdString();
  }
}

// Test names end in the language code, e.g. …/DEU.
INSTANTIATE_TEST_SUITE_P(
    Languages, GuideDocumentTest,
    ::testing::Values(TGuideCase{"ENU", "Troubleshooting"}, TGuideCase{"DEU", "Fehlersuche"},
                      TGuideCase{"FRA", "Dépannage"}, TGuideCase{"ITA", "Risoluzione dei problemi"},
                      TGuideCase{"PTG", "Resolução de problemas"},
                      TGuideCase{"ESP", "Solución de problemas"},
                      TGuideCase{"RUS", "Устранение неполадок"}, TGuideCase{"TRK", "Sorun giderme"},
                      TGuideCase{"SKY", "Riešenie problémov"},
                      TGuideCase{"CSY", "Řešení problémů"}),
    [](const auto& info) { return std::string(info.param.Code); });

}  // namespace
