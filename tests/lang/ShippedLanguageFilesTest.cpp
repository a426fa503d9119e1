/*
 * Checks the shipped language files against the program's key list. ReadStrict checks each file's
 * bytes and splits it into key and text pairs in file order. One test holds English to
 * kLanguageKeys entry by entry. A parameterized test runs once per Language.* file, English
 * included: it compares each entry with English and then loads the file through the program's own
 * loader.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "QStringPrinting.h"
#include "lang/LanguageFile.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageStr.h"

// Every language file delivered with the program must carry exactly the program's keys,
// spelled exactly, each with a text that keeps the placeholders and access keys of English.

namespace {

const QString kLangDir = QStringLiteral(VKD_SOURCE_DIR "/res/lang");

struct TRawEntry {
  QString Key;
  QString Value;
};

// Reads the file strictly, as the shipped files must be: UTF-8 with BOM, CR LF line ends.
QList<TRawEntry> ReadStrict(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "no UTF-8 byte-order mark";
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  // Every LF must follow a CR and every CR must come before an LF: a text ending in a lone LF
  // counts one more LF than CR LF pairs, and the check fails.
  EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "bare LF";
  EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n")) << "bare CR";
  // Drops the three BOM bytes. Invalid UTF-8 becomes replacement characters, which the next check
  // catches.
  const QString text = QString::fromUtf8(bytes.mid(3));
  EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << "invalid UTF-8";
  QList<TRawEntry> entries;
  // Blank lines are skipped, and so is the empty part after the final CR LF. The text is
  // everything after the first "=", so it may hold more of them.
  for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
    const qsizetype eq = line.indexOf(u'=');
    EXPECT_GE(eq, 0) << "line without \"=\": " << line.toStdString();
    entries.append({line.left(eq), line.mid(eq + 1)});
  }
  return entries;
}

QStringList ShippedFiles() {
  return QDir(kLangDir).entryList({QStringLiteral("Language.*")}, QDir::Files, QDir::Name);
}

// Counts spaces at the end only: "ab  " gives 2, "   " gives 3 and an empty text 0.
int TrailingSpaces(const QString& text) {
  int n = 0;
  while (n < text.size() && text[text.size() - 1 - n] == u' ') {
    ++n;
  }
  return n;
}

}  // namespace

TEST(ShippedLanguageFiles, EnglishListsTheKeysInTheProgramsOrder) {
  const QList<TRawEntry> english = ReadStrict(kLangDir + "/Language.ENU");
  // Asserted so that the loop below never indexes past the file's entries.
  ASSERT_EQ(english.size(), kLanguageKeyCount);
  for (int i = 0; i < kLanguageKeyCount; ++i) {
    EXPECT_EQ(english[i].Key, QString::fromLatin1(kLanguageKeys[i])) << "line " << i + 1;
    EXPECT_FALSE(english[i].Value.isEmpty()) << kLanguageKeys[i];
  }
}

class ShippedLanguageFile : public ::testing::TestWithParam<QString> {};

TEST_P(ShippedLanguageFile, HasEveryKeyWithAMatchingText) {
  QHash<QString, QString> english;
  for (const TRawEntry& e : ReadStrict(kLangDir + "/Language.ENU")) {
    english.insert(e.Key, e.Value);
  }
  const QString path = kLangDir + "/" + GetParam();
  QSet<QString> seen;
  for (const TRawEntry& e : ReadStrict(path)) {
    SCOPED_TRACE(e.Key.toStdString());
    EXPECT_GE(LanguageKeyIndex(e.Key), 0) << "unknown key";
    // Keys are compared case-folded, so two spellings that differ only in case count as a repeat.
    EXPECT_FALSE(seen.contains(e.Key.toCaseFolded())) << "key twice";
    seen.insert(e.Key.toCaseFolded());
    // A key missing from English yields an empty text, so its counts below are compared with zero.
    const QString en = english.value(e.Key);
    EXPECT_FALSE(e.Value.trimmed().isEmpty());
    EXPECT_EQ(e.Value.count(QStringLiteral("%d")), en.count(QStringLiteral("%d")));
    EXPECT_EQ(e.Value.count(u'&'), en.count(u'&')) << "access key";
    EXPECT_EQ(TrailingSpaces(e.Value), TrailingSpaces(en));
  }
  // Through the real loader too: every key gets a text.
  ASSERT_TRUE(LoadLanguageFile(path));
  AssignLanguageTexts();
  for (const char* key : kLanguageKeys) {
    EXPECT_FALSE(LangText(key).isEmpty()) << "missing key \"" << key << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguageFile, ::testing::ValuesIn(ShippedFiles()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                           // Names each case by the part after the first dot: "Language.ENU"
                           // becomes ENU.
                           return info.param.mid(info.param.indexOf(u'.') + 1).toStdString();
                         });
