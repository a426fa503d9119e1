#pragma once

#include <QByteArray>
#include <QString>

// The program's XML files are flat: a handful of nesting levels and never a document type
// declaration. A DTD lets a small file expand its entities into gigabytes, and deep nesting
// makes a DOM build take time growing with the square of the depth, so both are refused on
// a streaming pass before anything is built.
inline constexpr int kMaxXmlDepth = 16;

// Why the document must not be built (a DTD, nesting deeper than kMaxXmlDepth), or empty.
// Syntax errors are left to the parser that follows.
QString XmlShapeProblem(const QString& text);
QString XmlShapeProblem(const QByteArray& bytes);
