// Turns a Markdown user guide into the PDF that Help > Content opens: interface texts from a
// language file, pictures from a folder, A4 pages with contents and page numbers.
// Usage: make-help GUIDE.md LANGUAGE_FILE PICTURE_FOLDER FONT_FOLDER OUT.pdf
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdio>

#include "GuideDocument.h"
#include "GuideSource.h"
#include "lang/LanguageFile.h"

namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "make-help: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() != 6) {
    std::fprintf(stderr,
                 "usage: make-help GUIDE.md LANGUAGE_FILE PICTURE_FOLDER FONT_FOLDER OUT.pdf\n");
    return 2;
  }
  QFile guide(args[1]);
  if (!guide.open(QIODevice::ReadOnly)) {
    return Fail(QStringLiteral("cannot read %1").arg(args[1]));
  }
  QString error;
  if (!LoadLanguageFile(args[2], &error)) {
    return Fail(error);
  }
  QStringList missing;
  const QString markdown =
      ExpandInterfaceTexts(QString::fromUtf8(guide.readAll()), LanguageTexts(), &missing);
  if (!missing.isEmpty()) {
    return Fail(QStringLiteral("%1: no interface text for %2").arg(args[1], missing.join(", ")));
  }

  // The Markdown reader drops a picture without a text.
  if (markdown.contains(QLatin1String("![]("))) {
    return Fail(
        QStringLiteral("%1: a picture without a name, write ![Name](file.png)").arg(args[1]));
  }
  QSaveFile out(args[5]);
  if (!out.open(QIODevice::WriteOnly)) {
    return Fail(QStringLiteral("cannot write %1").arg(args[5]));
  }
  QPdfWriter writer(&out);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
  writer.setResolution(300);
  writer.setCreator(QStringLiteral("make-help"));
  QTextDocument document;
  QStringList errors;
  if (!BuildGuideDocument(document, markdown, {args[4], args[3]}, writer, &errors)) {
    return Fail(errors.join(u'\n'));
  }
  // The first heading is the guide's title.
  const QString title = document.begin().text();
  writer.setTitle(title);
  PrintGuide(document, writer, title);
  return out.commit() ? 0 : Fail(QStringLiteral("cannot write %1").arg(args[5]));
}
