// Reading files within a size limit, the shape check for XML documents, and the settings
// file's parser.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/BoundedFile.h"
#include "common/ConfigXml.h"
#include "common/XmlShape.h"

namespace {

// Fixture for the file tests: every file lives in a QTemporaryDir that is deleted with the
// fixture, so tests never clean up after themselves.
class BoundedFileTest : public testing::Test {
 protected:
  // The QFile closes when it goes out of scope, so the bytes are on disk before the path is
  // returned. A failed open is only reported, and the test then goes on with a missing file.
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  QTemporaryDir dir;
};

// The limit is 32 MiB, but the buffer must stay under 64 KiB for a 2048-byte file, so the reader
// may not reserve the limit up front.
TEST_F(BoundedFileTest, SmallFileCostsWhatItHoldsNotTheLimit) {
  const QByteArray content(2048, 'k');
  QByteArray bytes;
  QString error;
  ASSERT_TRUE(ReadBoundedFile(Write("small", content), 32 * 1024 * 1024, bytes, error));
  EXPECT_EQ(bytes, content);
  EXPECT_LT(bytes.capacity(), 64 * 1024);
}

TEST_F(BoundedFileTest, RefusesFilesAboveTheLimitAndWhatCannotBeRead) {
  QByteArray bytes = "before";
  QString error;
  // Exactly 1000 bytes against a limit of 1000 is accepted, so the limit is inclusive; 1001 bytes
  // is refused.
  EXPECT_TRUE(ReadBoundedFile(Write("exact", QByteArray(1000, 'x')), 1000, bytes, error));
  // Reset so the last check can show that the failed reads below leave the output untouched.
  bytes = "before";
  EXPECT_FALSE(ReadBoundedFile(Write("over", QByteArray(1001, 'x')), 1000, bytes, error));
  EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
  // The path itself ends in "missing", so the message is only required to mention it somehow.
  EXPECT_FALSE(ReadBoundedFile(dir.filePath("missing"), 1000, bytes, error));
  EXPECT_TRUE(error.contains(QStringLiteral("missing")));
  // Neither the oversized nor the missing file wrote into bytes: on failure the output keeps what
  // it held.
  EXPECT_EQ(bytes, "before");
}

// A FIFO without a writer would wait for ever, /dev/zero never ends: only plain files are read.
TEST_F(BoundedFileTest, ReadsPlainFilesOnly) {
  const QString fifo = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // One FIFO, one endless character device and one directory. Each must be refused before any
  // read, and InputFileProblem must give the same reason text.
  for (const QString& path : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(ReadBoundedFile(path, 1000, bytes, error)) << path.toStdString();
    EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
    EXPECT_EQ(InputFileProblem(path), "not a regular file");
  }
  // For a plain file the problem text is empty; a missing one gives "no such file".
  EXPECT_EQ(InputFileProblem(dir.filePath("missing")), "no such file");
  EXPECT_EQ(InputFileProblem(Write("plain", "x")), "");
}

// One document for the shape check. name becomes the gtest parameter name, so it must be a valid
// test-name identifier.
struct ShapeCase {
  const char* name;
  QByteArray document;
  const char* problem;  // empty: accepted
};

class XmlShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(XmlShapeTest, RefusesDtdAndDeepNestingOnly) {
  // An empty result means the document is accepted.
  const QString problem = XmlShapeProblem(GetParam().document);
  if (*GetParam().problem == '\0') {
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
  } else {
    EXPECT_TRUE(problem.contains(QLatin1String(GetParam().problem))) << problem.toStdString();
  }
  // The QString overload must give the same answer as the byte overload for the same document.
  EXPECT_EQ(XmlShapeProblem(QString::fromUtf8(GetParam().document)), problem);
}

// AtTheLimit opens one tag plus kMaxXmlDepth - 1 more, for a depth of exactly kMaxXmlDepth, and is
// accepted; OneTooDeep opens kMaxXmlDepth + 1 and is refused. UnclosedDeep never closes its tags
// and still gets the depth message. EmptyDtd shows that any DOCTYPE is refused, even one without
// entities. EntityFlood would expand to 150000 × 4000 = 600,000,000 characters and is refused for
// its DOCTYPE.
INSTANTIATE_TEST_SUITE_P(
    Documents, XmlShapeTest,
    testing::Values(ShapeCase{"Flat", "<Root><A x=\"1\"/><B/></Root>", ""},
                    ShapeCase{"AtTheLimit",
                              "<a>" + QByteArray("<a>").repeated(kMaxXmlDepth - 1) +
                                  QByteArray("</a>").repeated(kMaxXmlDepth),
                              ""},
                    ShapeCase{"OneTooDeep",
                              QByteArray("<a>").repeated(kMaxXmlDepth + 1) +
                                  QByteArray("</a>").repeated(kMaxXmlDepth + 1),
                              "nested deeper"},
                    ShapeCase{"UnclosedDeep", QByteArray("<a>").repeated(100000), "nested deeper"},
                    ShapeCase{"EmptyDtd", "<!DOCTYPE Root><Root/>", "document type declaration"},
                    ShapeCase{"EntityFlood",
                              "<!DOCTYPE Root [<!ENTITY e \"" + QByteArray(4000, 'x') +
                                  "\">]><Root a=\"" + QByteArray("&e;").repeated(150000) + "\"/>",
                              "document type declaration"}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Reuses the temporary directory and the Write helper of the file tests.
class ConfigTextTest : public BoundedFileTest {};

TEST_F(ConfigTextTest, ReadsTheWrittenFileBack) {
  TConfigValues values;
  const QString path = dir.filePath("Config.xml");
  // Both WriteConfigFile and ReadConfigFile return an empty string on success and an error text
  // otherwise.
  ASSERT_EQ(WriteConfigFile(path, ConfigFileText(3, 9615, "DEU", "/dev/ttyUSB0")), QString());
  ASSERT_EQ(ReadConfigFile(path, values), QString());
  // HasPort and HasLanguage mark which settings the file supplied.
  EXPECT_TRUE(values.HasPort && values.HasLanguage);
  EXPECT_EQ(values.PortNum, 3);
  EXPECT_EQ(values.DevicePath, "/dev/ttyUSB0");
  EXPECT_EQ(values.LanguageCode, "DEU");
}

TEST_F(ConfigTextTest, RefusesDtdDeepNestingAndOversizedFiles) {
  const QByteArray flood = "<!DOCTYPE Root [<!ENTITY e \"" + QByteArray(4000, 'x') +
                           "\">]><Root><Language Language=\"" + QByteArray("&e;").repeated(150000) +
                           "\"/></Root>";
  // 50000 levels inside Root, far past the depth limit, although every tag is closed.
  const QByteArray deep =
      "<Root>" + QByteArray("<a>").repeated(50000) + QByteArray("</a>").repeated(50000) + "</Root>";
  const QString big = Write("big.xml", "<Root/>");
  // Resizing pads the file with zero bytes to one byte over the limit; the expected "too large"
  // shows that the size is checked before any parsing.
  ASSERT_TRUE(QFile::resize(big, kMaxConfigFileSize + 1));
  const struct {
    QString path;
    const char* problem;
  } cases[] = {{Write("flood.xml", flood), "document type declaration"},
               {Write("deep.xml", deep), "nested deeper"},
               {big, "too large"}};
  for (const auto& c : cases) {
    TConfigValues values;
    const QString error = ReadConfigFile(c.path, values);
    EXPECT_TRUE(error.contains(QLatin1String(c.problem))) << error.toStdString();
    // A refused file leaves nothing behind in values.
    EXPECT_FALSE(values.HasLanguage);
  }
}

}  // namespace
