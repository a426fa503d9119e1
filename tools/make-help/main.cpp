// Turns the Markdown user guide into the PDF that Help > Content opens.
// Usage: make-help GUIDE.md OUT.pdf
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: make-help GUIDE.md OUT.pdf\n");
    return 2;
  }
  QFile guide(args[1]);
  if (!guide.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "make-help: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  QTextDocument document;
  document.setMarkdown(QString::fromUtf8(guide.readAll()));

  QSaveFile out(args[2]);
  if (!out.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "make-help: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  {
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(QStringLiteral("VKD27-Config user guide"));
    document.print(&writer);
  }
  return out.commit() ? 0 : 1;
}
