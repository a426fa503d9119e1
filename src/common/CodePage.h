#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

// The one place where texts cross between display text and the station's 8-bit bytes.
// Linux has no system code page, so the code page follows the user's locale the way a
// Windows installation of that language would choose it.

// "windows-1252", "windows-1250", "windows-1251", "windows-1254", "GBK" or "Big5".
QByteArray CodePageNameForLocale(const QLocale& locale);

// The code page in force: from QLocale::system() unless set with SetCodePage.
QByteArray CurrentCodePage();
void SetCodePage(const QByteArray& name);  // empty: back to the locale's

// Bytes read as characters of the current code page.
QString AnsiToText(const QByteArray& data);
// Text written in the current code page; characters it lacks become "?".
QByteArray TextToAnsi(const QString& text);
// Each character of text that the current code page lacks (TextToAnsi would write "?" for
// it), once, in order of first appearance; empty when the code page holds all of text.
QString MissingFromCodePage(const QString& text);
