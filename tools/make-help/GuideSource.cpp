#include "GuideSource.h"

#include <QRegularExpression>

#include "lang/LanguageTexts.h"

QString ShownText(QString caption) {
  // "(&F)" after a caption in scripts without the letter, else a lone "&"; "&&" is an "&".
  static const QRegularExpression bracketed(QStringLiteral("\\s*\\(&\\w\\)"));
  caption.remove(bracketed);
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(u'&');
  caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  caption = caption.trimmed();
  // A label's colon and a menu item's dots belong to the window, not to a sentence.
  for (const QString& tail :
       {QStringLiteral(":"), QStringLiteral("..."), QStringLiteral("\u2026")}) {
    if (caption.endsWith(tail)) {
      caption.chop(tail.size());
    }
  }
  return caption.trimmed();
}

QString ExpandInterfaceTexts(const QString& markdown, const TLanguageTexts& texts,
                             QStringList* missing) {
  static const QRegularExpression key(QStringLiteral("\\{\\{([A-Za-z0-9_]+)\\}\\}"));
  QString out;
  out.reserve(markdown.size());
  qsizetype done = 0;
  for (auto it = key.globalMatch(markdown); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    out += QStringView(markdown).mid(done, match.capturedStart() - done);
    done = match.capturedEnd();
    const QString name = match.captured(1);
    // Some keys are spelled with a trailing space in the files.
    const QString spaced = name + u' ';
    if (texts.Contains(name)) {
      out += ShownText(texts.Value(name));
    } else if (texts.Contains(spaced)) {
      out += ShownText(texts.Value(spaced));
    } else {
      missing->append(name);
      out += match.captured(0);
    }
  }
  out += QStringView(markdown).mid(done);
  return out;
}
