// Runs a fuzz target once over every file named, or every file in the folders named, so the
// seed corpus and every reproducer kept in it are checked by an ordinary test run. A crash
// or a sanitizer report fails it; so does a folder without files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "FuzzTarget.h"

namespace {
bool RunFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
    return false;
  }
  const QByteArray bytes = file.readAll();
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                         static_cast<size_t>(bytes.size()));
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  int runs = 0;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    QStringList files{arg};
    if (QFileInfo(arg).isDir()) {
      files.clear();
      for (const QFileInfo& info : QDir(arg).entryInfoList(QDir::Files, QDir::Name)) {
        files.append(info.filePath());
      }
    }
    for (const QString& file : files) {
      if (!RunFile(file)) {
        return 1;
      }
      ++runs;
    }
  }
  std::printf("%d inputs run\n", runs);
  return runs > 0 ? 0 : 1;
}
