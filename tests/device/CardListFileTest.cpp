// Card list files: reading the original layout, writing it back, and refusing other files.
#include <gtest/gtest.h>

#include "data/FieldTexts.h"
#include "device/Device_VKD27S.h"
#include "device/FileErrors.h"
#include "device/FileFixtures.h"

namespace {

// The fixture has a master card pair with an empty MCard_Del, two rows that share CardNo 00012345,
// and owners written with &lt;, &amp;, &quot; and a non-ASCII letter. Loading it checks the
// unescaping, and saving it checks that the escaping gives back the same bytes.
const char* kCardFixture = R"(<?xml version="1.0" encoding="Unicode"?>
<Root>
  <AccessControl MCard_Add="00001234" MCard_Del="">
    <Access CardNo="00012345" UserCode="01" CardOwner="Jürgen &lt;Haus &amp; Hof&gt;"/>
    <Access CardNo="00012345" UserCode="32" CardOwner=""/>
    <Access CardNo="16777214" UserCode="00" CardOwner="&quot;Ann&quot; O'Neil"/>
  </AccessControl>
</Root>
)";

// Each test gets its own temporary directory. add and del start as the markers "in-add" and
// "in-del", so a test can see whether LoadCardList wrote to its two output parameters.
class CardListFileTest : public testing::Test {
 protected:
  // Fixture text goes through Utf16File (UTF-16LE with a byte-order mark, LF turned into CR LF),
  // so it is laid out like the program's own files, and the path is returned for the loader.
  QString Fixture(const QString& name, const QString& text) const {
    WriteBytes(dir.filePath(name), Utf16File(text));
    return dir.filePath(name);
  }
  QTemporaryDir dir;
  QString add = QStringLiteral("in-add");
  QString del = QStringLiteral("in-del");
};

TEST_F(CardListFileTest, ReadsEveryCardInOrderAndWritesTheSameBytes) {
  const QString file = Fixture(QStringLiteral("a.acd"), QString::fromUtf8(kCardFixture));
  // LoadCardList returns the rows and fills add and del, passed by reference, from MCard_Add and
  // MCard_Del.
  const TCardList cards = TDevice_VKD27S::LoadCardList(file, add, del);
  EXPECT_EQ(add, QStringLiteral("00001234"));
  EXPECT_EQ(del, QString());
  ASSERT_EQ(cards.Count(), 3);
  EXPECT_EQ(cards.Name(0), QStringLiteral("00012345"));
  EXPECT_EQ(cards.Name(1), QStringLiteral("00012345"));  // duplicates are kept
  EXPECT_EQ(cards.Object(0)->CardOwner(), QString::fromUtf8("Jürgen <Haus & Hof>"));
  EXPECT_EQ(cards.Object(1)->UserCode(), QStringLiteral("32"));
  EXPECT_TRUE(cards.Object(1)->CardOwner().isEmpty());
  EXPECT_EQ(cards.Object(2)->CardOwner(), QStringLiteral("\"Ann\" O'Neil"));

  // Saving the loaded list with the same master cards must give the fixture's exact bytes: mark,
  // CR LF line ends, attribute order and escaping.
  const QString copy = dir.filePath(QStringLiteral("b.acd"));
  TDevice_VKD27S::SaveCardList(cards, add, del, copy);
  EXPECT_EQ(ReadBytes(copy), ReadBytes(file));
}

TEST_F(CardListFileTest, EmptyListRoundTrips) {
  const QString file = dir.filePath(QStringLiteral("empty.acd"));
  // With no rows, AccessControl is written as a self-closing element, and the expected bytes pin
  // that form.
  TDevice_VKD27S::SaveCardList(TCardList(), QStringLiteral("1"), QStringLiteral("2"), file);
  EXPECT_EQ(ReadBytes(file), Utf16File(QStringLiteral(R"(<?xml version="1.0" encoding="Unicode"?>
<Root>
  <AccessControl MCard_Add="1" MCard_Del="2"/>
</Root>
)")));
  const TCardList cards = TDevice_VKD27S::LoadCardList(file, add, del);
  EXPECT_TRUE(cards.IsEmpty());
  EXPECT_EQ(add, QStringLiteral("1"));
  EXPECT_EQ(del, QStringLiteral("2"));
}

// The element name under AccessControl is not checked, so a Card element is read just like Access.
TEST_F(CardListFileTest, AnyChildElementIsACard) {
  const QString file = Fixture(QStringLiteral("odd.acd"), QStringLiteral(R"(<Root>
<AccessControl MCard_Add="" MCard_Del=""><Card CardNo="1" UserCode="2" CardOwner="3"/></AccessControl>
</Root>)"));
  const TCardList cards = TDevice_VKD27S::LoadCardList(file, add, del);
  ASSERT_EQ(cards.Count(), 1);
  EXPECT_EQ(cards.Object(0)->CardOwner(), QStringLiteral("3"));
}

// A missing card file is not an error: the result is empty and add and del keep their markers,
// while malformed files throw.
TEST_F(CardListFileTest, MissingFileGivesAnEmptyListAndKeepsTheMasterCards) {
  const TCardList cards =
      TDevice_VKD27S::LoadCardList(dir.filePath(QStringLiteral("none.acd")), add, del);
  EXPECT_TRUE(cards.IsEmpty());
  EXPECT_EQ(add, QStringLiteral("in-add"));
  EXPECT_EQ(del, QStringLiteral("in-del"));
}

TEST_F(CardListFileTest, OtherFilesAreRefusedAndTheMasterCardsKept) {
  TDevice_VKD27S device;
  const QString deviceFile = dir.filePath(QStringLiteral("device.ddx"));
  // A device configuration file is well-formed XML of the wrong layout, so it must be refused as
  // "Invalid file".
  device.SaveToFile(deviceFile);
  const struct {
    QString File;
    QString Message;
  } cases[] = {
      {deviceFile, QStringLiteral("Invalid file")},
      {Fixture(QStringLiteral("noroot.acd"), QStringLiteral("<Top><AccessControl/></Top>")),
       QStringLiteral("Invalid file")},
      {Fixture(QStringLiteral("nomaster.acd"),
               QStringLiteral("<Root><AccessControl MCard_Add=\"1\"/></Root>")),
       QStringLiteral("Attribute \"MCard_Del\" is missing from element \"AccessControl\"")},
      {Fixture(QStringLiteral("nocard.acd"),
               QStringLiteral("<Root><AccessControl MCard_Add=\"1\" MCard_Del=\"2\">"
                              "<Access CardNo=\"1\" UserCode=\"2\"/></AccessControl></Root>")),
       QStringLiteral("Attribute \"CardOwner\" is missing from element \"Access\"")},
      {Fixture(QStringLiteral("broken.acd"), QStringLiteral("<Root><AccessControl></Root>")),
       QStringLiteral("not a well-formed XML file")},
  };
  // Each case must throw EVkdError whose message contains the expected words, and add and del must
  // still hold their markers afterwards.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File.toStdString());
    try {
      TDevice_VKD27S::LoadCardList(c.File, add, del);
      // This is reached only when no exception was thrown. It records a failure and moves on to
      // the next case.
      ADD_FAILURE() << "loaded";
    } catch (const EVkdError& error) {
      EXPECT_TRUE(error.Message().contains(c.Message)) << error.Message().toStdString();
    }
    EXPECT_EQ(add, QStringLiteral("in-add"));
    EXPECT_EQ(del, QStringLiteral("in-del"));
  }
}

}  // namespace

namespace {

// EInvalidFileError looks its text up under the key APP_InvalidFile through the installed
// resolver. Here the resolver answers only that key and returns an empty string for any other key.
TEST(InvalidFileTextTest, ComesFromTheLanguageTableWhenOneIsInstalled) {
  SetLangTextResolver([](const QString& key) {
    return key == QLatin1String("APP_InvalidFile") ? QString::fromUtf8("Ungültige Datei")
                                                   : QString();
  });
  const EInvalidFileError translated;
  // The resolver is removed before the checks, yet the translated text remains, so the message is
  // fixed when the error is built. The last check shows the English fallback when no resolver is
  // installed.
  SetLangTextResolver(nullptr);
  EXPECT_EQ(translated.Message(), QString::fromUtf8("Ungültige Datei"));
  EXPECT_EQ(translated.Key(), QStringLiteral("APP_InvalidFile"));
  EXPECT_EQ(EInvalidFileError().Message(), QStringLiteral("Invalid file"));
}

}  // namespace
