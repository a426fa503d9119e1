// vkd27ctl's outputs and inputs: a save counts only when written whole, an output never
// replaces a device, FIFO or the input itself, and only plain files are read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <thread>

#include "CtlProcess.h"
#include "device/Device_VKD27S.h"
#include "support/FileSizeLimit.h"

namespace {

// Fixture with a temporary folder holding the four files made in SetUp. Commands name files as
// "@name", which Args turns into paths inside that folder.
class OutputFileTest : public testing::Test {
 protected:
  // Forty rows make site.ddx, and the files derived from it, larger than the 100-byte limit used
  // below. old.csv and old.ddx hold plain text, so any change to them shows.
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    TDevice_VKD27S device;
    TNameList rows;
    for (int k = 1; k <= 40; ++k) {
      rows.push_back(std::make_unique<TNameListItem>());
      rows.back()->SetUserCode(QString::number(100 + k));
      rows.back()->SetOwnerName(QStringLiteral("Tenant %1").arg(k));
      rows.back()->SetRoomAddr(k % 32 + 1);
    }
    device.SetNameList(rows);
    device.SaveToFile(Path("site.ddx"));
    Put("rooms.csv", "Address,User Code,Name\n5,101,Meier\n");
    Put("old.csv", "the previous spreadsheet");
    Put("old.ddx", "the previous device file");
  }

  QString Path(const QString& name) const { return FDir.filePath(name); }
  void Put(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A missing or unreadable file reads as empty, so the comparisons still run.
  QByteArray Get(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The arguments with "@name" turned into paths in the test's folder.
  QStringList Args(QStringList args) const {
    for (QString& arg : args) {
      if (arg.startsWith(u'@')) {
        arg = Path(arg.mid(1));
      }
    }
    return args;
  }
  CtlRun Run(const QStringList& args) const { return RunCtl(Args(args)); }
  // Works like RunCtl, but the child gets a file-size limit of limit bytes. A process that does
  // not exit normally yields status -1.
  CtlRun RunLimited(const QStringList& args, rlim_t limit) const {
    QProcess process;
    SetFileSizeLimit(process, limit);
    process.start(CtlProgram(), Args(args));
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  QTemporaryDir FDir;
};

// A file-size limit cuts the write short, as a full disk does: every save fails and leaves
// the file it would have replaced as it was.
TEST_F(OutputFileTest, SaveThatCannotBeWrittenWholeFailsAndKeepsThePreviousFile) {
  // Without -o, set writes site.ddx back itself, so the first case's target is also its input.
  const struct {
    QStringList Args;
    const char* Target;
  } cases[] = {
      {{"set", "@site.ddx", "MonTime=20"}, "site.ddx"},
      {{"set", "@site.ddx", "MonTime=20", "-o", "@old.ddx"}, "old.ddx"},
      {{"rooms", "export", "@site.ddx", "-o", "@old.csv"}, "old.csv"},
      {{"rooms", "import", "@rooms.csv", "-o", "@old.ddx"}, "old.ddx"},
      {{"report", "@site.ddx", "-o", "@old.csv"}, "old.csv"},
  };
  for (const auto& c : cases) {
    const QByteArray before = Get(c.Target);
    // Each output is larger than 100 bytes, so each save is cut short. The run must exit 1, name
    // the target on standard error, and leave the target's bytes as they were before.
    const CtlRun run = RunLimited(c.Args, 100);
    EXPECT_EQ(run.Status, 1) << c.Args.join(' ').toStdString() << "\n" << run.Out.toStdString();
    EXPECT_TRUE(run.Err.contains(QFileInfo(Path(c.Target)).fileName())) << run.Err.toStdString();
    EXPECT_EQ(Get(c.Target), before) << c.Args.join(' ').toStdString();
  }
  // Only the four files from SetUp remain, so the failed saves left no partial or temporary files.
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files).size(), 4) << "no temporary file left";
}

TEST_F(OutputFileTest, DevicesAndFifosAreWrittenToAndFoldersRefused) {
  // /dev/full rejects writes, so the save fails with status 1. /dev/null and /dev/stdout take the
  // output, and through /dev/stdout the rows reach the captured standard output.
  EXPECT_EQ(Run({"set", "@site.ddx", "MonTime=20", "-o", "/dev/full"}).Status, 1);
  EXPECT_EQ(Run({"rooms", "export", "@site.ddx", "-o", "/dev/null"}).Status, 0);
  const CtlRun toStdout = Run({"rooms", "export", "@site.ddx", "-o", "/dev/stdout"});
  EXPECT_EQ(toStdout.Status, 0) << toStdout.Err.toStdString();
  EXPECT_TRUE(toStdout.Out.contains("Tenant 40")) << toStdout.Out.toStdString();
  QDir(FDir.path()).mkdir("folder");
  // A folder as the output is refused with status 1 and is left a folder.
  EXPECT_EQ(Run({"rooms", "export", "@site.ddx", "-o", "@folder"}).Status, 1);
  EXPECT_TRUE(QFileInfo(Path("folder")).isDir());

  const QString fifo = Path("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QByteArray received;
  // Opening a FIFO blocks until both ends are open, so the reader runs on its own thread while the
  // tool writes. It reads until the tool closes its end.
  std::thread reader([&] { received = Get("pipe"); });
  const CtlRun run = Run({"rooms", "export", "@site.ddx", "-o", "@pipe"});
  reader.join();
  EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
  EXPECT_TRUE(received.contains("Tenant 40")) << received.constData();
  EXPECT_FALSE(QFileInfo(fifo).isFile()) << "the FIFO stays a FIFO";
}

TEST_F(OutputFileTest, OutputThatIsTheInputIsRefused) {
  // alias.ddx is a symbolic link to site.ddx, so the refusal must compare the files themselves,
  // not only their names.
  ASSERT_TRUE(QFile::link(Path("site.ddx"), Path("alias.ddx")));
  const QByteArray before = Get("site.ddx");
  for (const QStringList& args : {QStringList{"rooms", "export", "@site.ddx", "-o", "@site.ddx"},
                                  QStringList{"rooms", "export", "@site.ddx", "-o", "@alias.ddx"},
                                  QStringList{"report", "@site.ddx", "-o", "@site.ddx"},
                                  QStringList{"rooms", "import", "@rooms.csv", "-o", "@rooms.csv"},
                                  QStringList{"show", "@site.ddx", "--log", "@site.ddx"}}) {
    const CtlRun run = Run(args);
    // Each case is refused with status 2 before anything is written, with "input" in the message.
    EXPECT_EQ(run.Status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(run.Err.contains("input")) << run.Err.toStdString();
  }
  EXPECT_EQ(Get("site.ddx"), before);
  EXPECT_EQ(Get("rooms.csv"), "Address,User Code,Name\n5,101,Meier\n");
  // set writes its own file back; naming it as the output is the same.
  EXPECT_EQ(Run({"set", "@site.ddx", "MonTime=20", "-o", "@site.ddx"}).Status, 0);
}

// A FIFO without a writer would hold the tool for ever, /dev/zero would fill the memory.
TEST_F(OutputFileTest, InputsArePlainFilesOnly) {
  // Every case must exit 1 with "not a regular file": FIFOs, /dev/zero and a folder as input,
  // across import, export, show, set and report.
  ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
  QDir(FDir.path()).mkdir("folder");
  for (const QStringList& args :
       {QStringList{"rooms", "import", "@pipe", "-o", "@new.ddx"},
        QStringList{"rooms", "import", "/dev/zero", "-o", "@new.ddx"},
        QStringList{"rooms", "export", "@pipe", "-o", "@new.csv"}, QStringList{"show", "@pipe"},
        QStringList{"show", "@folder"}, QStringList{"set", "@pipe", "MonTime=20"},
        QStringList{"report", "@folder", "-o", "@new.pdf"}}) {
    const CtlRun run = Run(args);
    EXPECT_EQ(run.Status, 1) << args.join(' ').toStdString();
    EXPECT_TRUE(run.Err.contains("not a regular file", Qt::CaseInsensitive))
        << run.Err.toStdString();
  }
  // None of the import cases created new.ddx.
  EXPECT_FALSE(QFileInfo::exists(Path("new.ddx")));
}

// A column the tool cannot name would be dropped, its values lost without a word.
TEST_F(OutputFileTest, SpreadsheetHeadWithAnUnknownColumnIsRefused) {
  // "Floor" is not a column the tool knows. The import must exit 1, name the column, and write no
  // new.ddx.
  Put("floors.csv", "Address,User Code,Name,Floor\n5,101,Meier,3\n");
  const CtlRun run = Run({"rooms", "import", "@floors.csv", "-o", "@new.ddx"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(run.Err.contains("Floor")) << run.Err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Path("new.ddx")));
}

}  // namespace
