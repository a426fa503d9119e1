/*
 * Tests how language files are loaded into the program-wide texts that LangText and LangFormat
 * read. Fixture tests write files into their own temporary folder and load them with
 * LoadLanguageFile followed by AssignLanguageTexts, the two steps the program takes; LoadLanguage
 * instead looks up the file in the folder set by SetLanguageFolder. The cases cover how a line
 * splits into key and value, and what a partial, refused or damaged file does to the texts already
 * in place. They also cover file-name case, number formatting, and every encoding and line end a
 * file may come in. The texts are global state, so each test first loads the texts it checks
 * against.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "QStringPrinting.h"
#include "common/CodePage.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageFolder.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageStr.h"

namespace {

class LanguageFileTest : public ::testing::Test {
 protected:
  // The QFile closes when the call ends, so the bytes are on disk before anything loads the path.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = FDir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // Loads and assigns the way the program does: the assignment runs whatever the load gave.
  bool Load(const QString& path) {
    const bool loaded = LoadLanguageFile(path);
    AssignLanguageTexts();
    return loaded;
  }

  QTemporaryDir FDir;
};

// A UTF-8 byte-order mark followed by the text in UTF-8.
QByteArray Utf8Bom(const QString& text) {
  return "\xEF\xBB\xBF" + text.toUtf8();
}

// A language file with every key of the program: a text of its own for key, "-" for the rest.
QByteArray FullFile(const char* key, const QString& text) {
  // Writes one "key=value" line with CRLF for every program key. Having every key present keeps
  // LoadLanguage from refusing the file as holding hardly any of them.
  QString lines;
  for (const char* k : kLanguageKeys) {
    lines += QLatin1String(k) + u'=' + (qstrcmp(k, key) == 0 ? text : QStringLiteral("-")) +
             QStringLiteral("\r\n");
  }
  return Utf8Bom(lines);
}

}  // namespace

TEST_F(LanguageFileTest, KeysMatchExactlyButWithoutRegardToCase) {
  // "APP_Close" and "APP_CLOSE" count as the same key, because case does not matter.
  ASSERT_TRUE(Load(Write("Language.ENU", Utf8Bom("APP_Uploading=no space\r\n"
                                                 "app_errortitle=lower case\r\n"
                                                 "APP_ConfirmTitle=a=b = c\r\n"
                                                 "APP_Close=first\r\n"
                                                 "APP_CLOSE=second\r\n"
                                                 "Tip_InputUserName =with space\r\n"
                                                 "Btn_OnlineCheck=  kept  \r\n"
                                                 " APP_Test=leading space\r\n"
                                                 "APP_Online\r\n"
                                                 "APP_Offline=\r\n"))));
  const struct {
    const char* key;
    const char* text;
  } cases[] = {
      {"APP_Uploading ", ""},                // the file lacks the key's space
      {"APP_ErrorTitle", "lower case"},      //
      {"APP_ConfirmTitle", "a=b = c"},       // everything after the first "="
      {"APP_Close", "first"},                // the first line of a key wins
      {"Tip_InputUserName ", "with space"},  //
      {"Btn_OnlineCheck", "  kept  "},       // values are not trimmed
      {"APP_Test", ""},                      // nor keys
      {"APP_Online", ""},                    // a line without "="
      {"APP_Offline", ""},                   //
  };
  // Lookups use the program's own key spelling, so "APP_Uploading " with its final blank does not
  // match the file's "APP_Uploading".
  for (const auto& c : cases) {
    EXPECT_EQ(LangText(c.key), QString::fromUtf8(c.text)) << c.key;
  }
}

// A second load replaces all texts: a key the new file lacks becomes empty rather than keeping the
// previous language's text.
TEST_F(LanguageFileTest, PartialFileEmptiesEveryOtherText) {
  ASSERT_TRUE(Load(Write("Language.ENU", Utf8Bom("APP_Close=Close\r\nAPP_Test=Test\r\n"))));
  ASSERT_EQ(LangText("APP_Test"), "Test");
  ASSERT_TRUE(Load(Write("Language.DEU", Utf8Bom("APP_Close=Schließen\r\n"))));
  EXPECT_EQ(LangText("APP_Close"), QString::fromUtf8("Schließen"));
  EXPECT_EQ(LangText("APP_Test"), "");
}

// Three files are refused: a missing file, one longer than kMaxLanguageFileSize, and a folder with
// a language file's name. Each must report an error and still leave the good file's texts after
// assignment.
TEST_F(LanguageFileTest, RefusedFileKeepsThePreviousTexts) {
  const QString good = Write("Language.ENU", Utf8Bom("APP_Close=Close\r\n"));
  const QString tooBig =
      Write("Language.BIG", "APP_Close=" + QByteArray(kMaxLanguageFileSize, 'x') + "\r\n");
  ASSERT_TRUE(QDir(FDir.path()).mkdir("Language.DIR"));
  for (const QString& refused :
       {FDir.filePath("Language.XYZ"), tooBig, FDir.filePath("Language.DIR")}) {
    // Reloads the good file each round, so each refusal is checked against fresh texts.
    ASSERT_TRUE(Load(good));
    QString error;
    EXPECT_FALSE(LoadLanguageFile(refused, &error)) << refused.toStdString();
    EXPECT_FALSE(error.isEmpty());
    AssignLanguageTexts();
    EXPECT_EQ(LangText("APP_Close"), "Close") << refused.toStdString();
  }
}

TEST_F(LanguageFileTest, FileNameMatchesWithoutRegardToCase) {
  // The file is written in lower case and loaded under an upper-case name, so the loader must find
  // the name without regard to case even where the file system does.
  Write("language.deu", Utf8Bom("APP_Close=Schließen\r\n"));
  EXPECT_TRUE(Load(FDir.filePath("Language.DEU")));
  EXPECT_EQ(LangText("APP_Close"), QString::fromUtf8("Schließen"));

  SetLanguageFolder(FDir.path());
  // A full file, so LoadLanguage does not refuse it as damaged.
  Write("Language.ITA", FullFile("APP_Close", "Chiudi"));
  EXPECT_TRUE(LoadLanguage("ita"));
  EXPECT_EQ(LangText("APP_Close"), "Chiudi");
  EXPECT_FALSE(LoadLanguage("ESP"));  // no file: the texts stay
  EXPECT_EQ(LangText("APP_Close"), "Chiudi");
}

// Empty, binary, or holding hardly any of the program's keys: every caption would be empty.
TEST_F(LanguageFileTest, DamagedFileIsRefusedAndEnglishStandsIn) {
  SetLanguageFolder(FDir.path());
  Write("Language.ENU", FullFile("APP_Close", "Close"));
  // Three damaged files: an empty one, a short binary one, and a valid file holding a single key.
  // Each must be flagged as damaged with an error naming the file, and the text of the full
  // English file takes its place.
  for (const QByteArray& bytes :
       {QByteArray(), QByteArray("\x7F" "ELF\x02\x01\0\0=\xFF\xFE\n", 13),
        Utf8Bom("APP_Close=Fermer\r\n")}) {
    Write("Language.FRA", bytes);
    QString error;
    bool damaged = false;
    EXPECT_FALSE(LoadLanguage("FRA", &error, &damaged));
    EXPECT_TRUE(damaged);
    EXPECT_TRUE(error.contains("Language.FRA")) << error.toStdString();
    EXPECT_EQ(LangText("APP_Close"), "Close");
  }
  // English itself damaged: the texts stay as they were.
  Write("Language.ENU", QByteArray());
  bool damaged = false;
  // The error text may be left out by passing nullptr.
  EXPECT_FALSE(LoadLanguage("ENU", nullptr, &damaged));
  EXPECT_TRUE(damaged);
  EXPECT_EQ(LangText("APP_Close"), "Close");
}

TEST(LanguageText, FormatFillsTheNumber) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("Language.ENU");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // No byte-order mark; the plain ASCII line still loads.
  file.write("APP_ImportAccessSucc=Import completed, %d cards added\r\n");
  file.close();
  ASSERT_TRUE(LoadLanguageFile(path));
  AssignLanguageTexts();
  EXPECT_EQ(LangFormat("APP_ImportAccessSucc", 12), "Import completed, 12 cards added");
  EXPECT_EQ(LangFormat("APP_UploadingNameList", 3), "");  // absent: empty, not "%d"
}

#ifdef QT_NO_DEBUG
// Compiled only when QT_NO_DEBUG is defined.
TEST(LanguageText, UnknownKeyGivesEmptyText) {
  EXPECT_TRUE(LangText("APP_NoSuchKey").isEmpty());
  EXPECT_TRUE(LangText("APP_Uploading").isEmpty());  // the key has a final space
}
#endif

// The same entries in every encoding a language file may come in and with every line end.
struct EncodingCase {
  // Used as the test name's suffix and in printing.
  const char* name;
  QByteArray bom;
  QStringConverter::Encoding encoding;  // ignored when codePage is set
  // When not empty, the text is written through this code page with no byte-order mark.
  QByteArray codePage;
  const char* lineEnd;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
  *os << c.name;
}

class LanguageFileEncoding : public LanguageFileTest,
                             public ::testing::WithParamInterface<EncodingCase> {
 protected:
  // SetCodePage changes a setting for the whole process, so it is reset after each case to keep it
  // from reaching other tests.
  void TearDown() override { SetCodePage({}); }
};

TEST_P(LanguageFileEncoding, ReadsEveryEntry) {
  const EncodingCase& c = GetParam();
  // Cyrillic for windows-1251, because windows-1252 cannot hold it; German with "ß" for every
  // other case.
  const QString close =
      c.codePage == "windows-1251" ? QString::fromUtf8("Закрыть") : QString::fromUtf8("Schließen");
  const QString lineEnd = QString::fromLatin1(c.lineEnd);
  // The last entry has no line end, to check that the final line is still read.
  const QString text = "APP_Close=" + close + lineEnd + "APP_Test=Test" + lineEnd +
                       "APP_Online=last line without end";
  QByteArray bytes;
  if (!c.codePage.isEmpty()) {
    SetCodePage(c.codePage);
    bytes = TextToAnsi(text);
  } else {
    QStringEncoder encoder(c.encoding);
    bytes = c.bom + QByteArray(encoder.encode(text));
  }
  ASSERT_TRUE(Load(Write("Language.ENU", bytes)));
  EXPECT_EQ(LangText("APP_Close"), close);
  EXPECT_EQ(LangText("APP_Test"), "Test");
  EXPECT_EQ(LangText("APP_Online"), "last line without end");
}

// The UTF-8 cases cover CRLF, LF and CR line ends. The Latin1 encoding in the code-page cases is
// never used.
INSTANTIATE_TEST_SUITE_P(
    Variants, LanguageFileEncoding,
    ::testing::Values(
        EncodingCase{"Utf8CrLf", "\xEF\xBB\xBF", QStringConverter::Utf8, {}, "\r\n"},
        EncodingCase{"Utf8Lf", "\xEF\xBB\xBF", QStringConverter::Utf8, {}, "\n"},
        EncodingCase{"Utf8Cr", "\xEF\xBB\xBF", QStringConverter::Utf8, {}, "\r"},
        EncodingCase{"Utf16LE", QByteArray("\xFF\xFE", 2), QStringConverter::Utf16LE, {}, "\r\n"},
        EncodingCase{"Utf16BE", QByteArray("\xFE\xFF", 2), QStringConverter::Utf16BE, {}, "\r\n"},
        EncodingCase{"Cp1252", {}, QStringConverter::Latin1, "windows-1252", "\r\n"},
        EncodingCase{"Cp1251", {}, QStringConverter::Latin1, "windows-1251", "\n"}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });
