// Writing a file whole or not at all, whatever the path leads to.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <thread>

#include "common/BoundedFile.h"
#include "common/WholeFile.h"
#include "support/FileSizeLimit.h"

namespace {

// Make writes through WriteWholeFile, so even the setup uses the code under test. Read gives
// "<unreadable>" rather than empty bytes, so a missing file differs from an empty one.
class WholeFileTest : public testing::Test {
 protected:
  QString Path(const char* name) const { return FDir.filePath(QLatin1String(name)); }
  QString Make(const char* name, const QByteArray& bytes) const {
    QString error;
    EXPECT_TRUE(WriteWholeFile(Path(name), bytes, error)) << error.toStdString();
    return Path(name);
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }
  // QDir::System also lists FIFOs, sockets and other special files, so a leftover of any kind
  // would show.
  QStringList Files() const { return QDir(FDir.path()).entryList(QDir::Files | QDir::System); }

  QTemporaryDir FDir;
};

// A size below and one above the 16 KiB a buffered writer holds back until it is closed.
class ShortWriteTest : public WholeFileTest, public testing::WithParamInterface<int> {};

// RunUnderFileSizeLimit is expected to give 1 for the refused write and 0 for the accepted one.
// With a limit of 100 bytes, neither 4000 nor 100000 bytes can be written.
TEST_P(ShortWriteTest, WriteCutShortByAFileSizeLimitFailsAndKeepsTheOldFile) {
  // The old content is written first so the test can show it survives the failed write.
  const QString path = Make("site.ddx", "the previous file");
  const QByteArray bytes(GetParam(), 'n');
  QString error;
  EXPECT_EQ(RunUnderFileSizeLimit(100, [&] { return WriteWholeFile(path, bytes, error); }), 1);
  EXPECT_EQ(Read(path), "the previous file");
  // Only the target is left: the partly written file of the failed attempt has been removed.
  EXPECT_EQ(Files(), QStringList{"site.ddx"}) << "the half-written file is gone";

  // Within the limit the same write goes through.
  EXPECT_EQ(RunUnderFileSizeLimit(bytes.size(), [&] { return WriteWholeFile(path, bytes, error); }),
            0);
  // A limit of exactly the content's size is enough, so nothing beyond the content is written.
  EXPECT_EQ(Read(path), bytes);
}

// 4000 is below 16384 and 100000 is above it.
INSTANTIATE_TEST_SUITE_P(Sizes, ShortWriteTest, testing::Values(4000, 100000));

TEST_F(WholeFileTest, FullFileSystemFailsTheWrite) {
  const QString mount = Path("full");
  QDir().mkpath(mount);
  QProcess process;
  // The mount needs privileges; without them the test is skipped rather than failed.
  process.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mount});
  if (!process.waitForFinished(10000) || process.exitCode() != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here";
  }
  const QString path = mount + QStringLiteral("/site.ddx");
  QString error;
  ASSERT_TRUE(WriteWholeFile(path, "kept", error));
  // 200 KiB cannot fit in the 64 KiB file system. The old "kept" must survive, and no partial file
  // may be left next to it.
  EXPECT_FALSE(WriteWholeFile(path, QByteArray(200 * 1024, 'x'), error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Read(path), "kept");
  EXPECT_EQ(QDir(mount).entryList(QDir::Files), QStringList{"site.ddx"});
  // Unmounted so the temporary directory can be removed with the fixture.
  QProcess::execute(QStringLiteral("umount"), {mount});
}

TEST_F(WholeFileTest, DevicesAndFifosAreWrittenToNeverReplaced) {
  QString error;
  // Every write to /dev/full fails, and the message must name the path; /dev/null accepts the
  // write.
  EXPECT_FALSE(WriteWholeFile(QStringLiteral("/dev/full"), "x", error));
  EXPECT_TRUE(error.contains("/dev/full")) << error.toStdString();
  EXPECT_TRUE(WriteWholeFile(QStringLiteral("/dev/null"), "x", error)) << error.toStdString();

  const QString fifo = Path("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QByteArray received;
  // Opening a FIFO for writing blocks until a reader opens it, so the reader runs in its own
  // thread and is joined before its result is checked.
  std::thread reader([&] { received = Read(fifo); });
  EXPECT_TRUE(WriteWholeFile(fifo, "through the pipe", error)) << error.toStdString();
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  // The data went through the pipe, and the path was not swapped for a regular file.
  EXPECT_FALSE(QFileInfo(fifo).isFile()) << "the FIFO stays a FIFO";
}

TEST_F(WholeFileTest, RefusesFoldersAndSockets) {
  const QString socketPath = Path("sock");
  // Binding a Unix socket creates a socket file at socketPath to write to.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // qstrncpy always ends the copy with a terminating zero inside sun_path.
  qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const QString& path : {FDir.path(), socketPath}) {
    QString error;
    EXPECT_FALSE(WriteWholeFile(path, "x", error)) << path.toStdString();
    EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
  }
  // The refused directory is left as it was.
  EXPECT_TRUE(QFileInfo(FDir.path()).isDir());
  ::close(fd);
}

// The target is made owner-only first. After writing through the link, the link must still be a
// link, the target must hold the new bytes, and no group or other bits may appear.
TEST_F(WholeFileTest, SymbolicLinkLeadsToItsTargetWhichKeepsItsPermissions) {
  const QString target = Make("target.csv", "old");
  ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
  const QString link = Path("link.csv");
  ASSERT_TRUE(QFile::link(target, link));
  QString error;
  ASSERT_TRUE(WriteWholeFile(link, "new", error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Read(target), "new");
  const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
  EXPECT_EQ(QFile::permissions(target) & others, 0);
}

// A symbolic link and a path with "/./" both reach the same file; a different file or a missing
// path does not.
TEST_F(WholeFileTest, SameFileIsToldByDeviceAndInode) {
  const QString a = Make("a.ddx", "a");
  const QString b = Make("b.ddx", "b");
  const QString link = Path("a-link.ddx");
  ASSERT_TRUE(QFile::link(a, link));
  EXPECT_TRUE(IsSameFile(a, link));
  EXPECT_TRUE(IsSameFile(a, FDir.path() + "/./a.ddx"));
  EXPECT_FALSE(IsSameFile(a, b));
  EXPECT_FALSE(IsSameFile(a, Path("missing")));
}

}  // namespace
