// The desktop knows the program's two files by name and by content (UTF-16 XML), as the
// shipped shared-mime-info package describes them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "device/Device_VKD27S.h"

namespace {

// Runs gio with XDG_DATA_HOME set to the test folder, so the freshly built MIME database is
// consulted. Returns the text after "content-type: ". The result is empty if gio gives no such
// line or does not finish within 10 s.
QString ContentType(const QString& dataHome, const QString& file) {
  QProcess gio;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
  gio.setProcessEnvironment(environment);
  gio.start(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"),
                                    QStringLiteral("standard::content-type"), file});
  gio.waitForFinished(10000);
  const QString out = QString::fromUtf8(gio.readAllStandardOutput());
  return out.section(QStringLiteral("content-type: "), 1).trimmed();
}

}  // namespace

// Skipped where either tool is missing.
TEST(FileTypes, DeviceFilesAndCardListsAreKnownByNameAndByContent) {
  if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty()) {
    GTEST_SKIP() << "update-mime-database or gio is not installed";
  }
  QTemporaryDir home;
  const QString packages = home.filePath(QStringLiteral("mime/packages"));
  ASSERT_TRUE(QDir().mkpath(packages));
  // The package is copied into mime/packages, which update-mime-database turns into a database.
  // The command must exit with 0.
  ASSERT_TRUE(QFile::copy(QStringLiteral(VKD_SOURCE_DIR "/res/mime/org.vkd27.config.xml"),
                          packages + QStringLiteral("/org.vkd27.config.xml")));
  ASSERT_EQ(QProcess::execute(QStringLiteral("update-mime-database"),
                              {home.filePath(QStringLiteral("mime"))}),
            0);

  // Writes a device file from an initialized device and a card list with no cards.
  TDevice_VKD27S device;
  device.Init();
  const QString ddx = home.filePath(QStringLiteral("site.ddx"));
  device.SaveToFile(ddx);
  const QString acd = home.filePath(QStringLiteral("door.acd"));
  TDevice_VKD27S::SaveCardList(TCardList(), QString(), QString(), acd);
  // Renamed, the content alone tells them apart.
  ASSERT_TRUE(QFile::copy(ddx, home.filePath(QStringLiteral("site.bin"))));
  ASSERT_TRUE(QFile::copy(acd, home.filePath(QStringLiteral("door.bin"))));

  const struct {
    const char* File;
    const char* Type;
  } cases[] = {{"site.ddx", "application/x-vkd27-device"},
               {"site.bin", "application/x-vkd27-device"},
               {"door.acd", "application/x-vkd27-cards"},
               {"door.bin", "application/x-vkd27-cards"}};
  // Each file must get its own type: by extension for the named files and by content for the .bin
  // copies.
  for (const auto& c : cases) {
    EXPECT_EQ(ContentType(home.path(), home.filePath(QLatin1String(c.File))), QLatin1String(c.Type))
        << c.File;
  }
}
