#pragma once

#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QTextDocument;

// What the guide is set in: the font files' folder (regular, bold, oblique and mono faces of
// one family) and where its pictures lie.
struct TGuideStyle {
  QString FontFolder;
  QString PictureFolder;
};

// Fills document from the expanded Markdown for printing on device: the guide's own fonts,
// every picture from the picture folder scaled to the text width, A4 pages with margins.
// Returns false with the reasons in errors (missing fonts or pictures).
bool BuildGuideDocument(QTextDocument& document, const QString& markdown, const TGuideStyle& style,
                        QPagedPaintDevice& device, QStringList* errors);

// Replaces the paragraph "[[contents]]" with a list of the level 2 and 3 headings and the
// page each starts on, keeps headings on the page of what follows them, and paints the pages
// with their numbers on device. Returns the number of pages.
int PrintGuide(QTextDocument& document, QPagedPaintDevice& device, const QString& footer);
