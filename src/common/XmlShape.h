#pragma once

#include <QByteArray>
#include <QString>

// The program's XML files are flat: a handful of nesting levels and never a document type
// declaration. A DTD lets a small file expand its entities into gigabytes, and deep nesting
// makes a DOM build take time growing with the square of the depth, so both are refused on
// a streaming pass before anything is built.
inline constexpr int kMaxXmlDepth = 16;

// The most elements a format allows at one depth (the cards of a card list, the rows of a
// room table): a file within the size cap could otherwise hold hundreds of thousands, and
// their document would take gigabytes. Depth 1 is the root element; Max 0: no limit.
struct TXmlElementLimit {
  int Depth = 0;
  int Max = 0;
  const char* What = "";  // the elements in a message: "cards"
};

// Why the document must not be built (a DTD, nesting deeper than kMaxXmlDepth, more elements
// at limit's depth than it allows), or empty. Syntax errors are left to the parser that
// follows.
QString XmlShapeProblem(const QString& text, const TXmlElementLimit& limit = {});
QString XmlShapeProblem(const QByteArray& bytes);
