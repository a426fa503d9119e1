/*
 * Converts between Qt text and the station's 8-bit bytes in one code page. The code page is set
 * with SetCodePage or else chosen once from the system locale. The override is guarded by a mutex,
 * so any thread may set or read it. AnsiToText and TextToAnsi fall back to Latin-1 when Qt has no
 * converter for the name, and MissingFromCodePage applies the same rules character by character.
 */
#include "common/CodePage.h"

#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

QMutex gMutex;
QByteArray gOverride;

}  // namespace

QByteArray CodePageNameForLocale(const QLocale& locale) {
  switch (locale.language()) {
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Polish:
    case QLocale::Hungarian:
    case QLocale::Croatian:
    case QLocale::Slovenian:
    case QLocale::Romanian:
      return "windows-1250";
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Serbian:
      // Latin-script Serbian, for example, gets windows-1250; the Cyrillic-script languages get
      // windows-1251.
      return locale.script() == QLocale::LatinScript ? "windows-1250" : "windows-1251";
    case QLocale::Turkish:
      return "windows-1254";
    case QLocale::Chinese: {
      // zh_TW or zh_HK gives Big5, while zh_CN gives GBK.
      const bool traditional = locale.script() == QLocale::TraditionalHanScript ||
                               locale.territory() == QLocale::Taiwan ||
                               locale.territory() == QLocale::HongKong ||
                               locale.territory() == QLocale::Macao;
      return traditional ? "Big5" : "GBK";
    }
    default:
      return "windows-1252";
  }
}

QByteArray CurrentCodePage() {
  {
    QMutexLocker lock(&gMutex);
    if (!gOverride.isEmpty()) {
      return gOverride;
    }
  }
  // Computed on the first call that finds no override and kept from then on, so a later change of
  // the system locale is not seen.
  static const QByteArray fromLocale = CodePageNameForLocale(QLocale::system());
  return fromLocale;
}

void SetCodePage(const QByteArray& name) {
  QMutexLocker lock(&gMutex);
  gOverride = name;
}

QString AnsiToText(const QByteArray& data) {
  QStringDecoder decoder(CurrentCodePage().constData());
  if (!decoder.isValid()) {
    return QString::fromLatin1(data);
  }
  return decoder.decode(data);
}

QByteArray TextToAnsi(const QString& text) {
  QStringEncoder encoder(CurrentCodePage().constData());
  if (!encoder.isValid()) {
    return text.toLatin1();
  }
  QByteArray bytes = encoder.encode(text);
  // The converter marks characters the code page lacks with SUB (0x1A); a Windows
  // conversion writes "?" instead, which is what files and stations have seen so far. No code
  // page here uses 0x1A inside a multi-byte character, so only real SUB characters are kept.
  if (!text.contains(QChar(0x1A))) {
    bytes.replace('\x1A', '?');
  }
  return bytes;
}

QString MissingFromCodePage(const QString& text) {
  const QByteArray codePage = CurrentCodePage();
  QString missing;
  for (const char32_t code : text.toUcs4()) {
    const QString character = QString::fromUcs4(&code, 1);
    // SUB is passed over because its own encoding cannot be told apart from the lacking mark; a
    // character already listed is passed over so each appears once.
    if (code == 0x1A || missing.contains(character)) {
      continue;
    }
    // Each character is encoded alone by a new encoder, so its verdict depends on that character
    // only.
    QStringEncoder encoder(codePage.constData());
    // Without a converter, TextToAnsi's Latin-1 fallback holds exactly the code points up to 0xFF.
    bool lacking = code > 0xFF;  // Latin-1, as TextToAnsi falls back to
    if (encoder.isValid()) {
      const QByteArray bytes = encoder.encode(character);
      lacking = bytes.contains('\x1A');
    }
    if (lacking) {
      missing += character;
    }
  }
  return missing;
}
