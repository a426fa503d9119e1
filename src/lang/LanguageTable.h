#pragma once

#include <QList>
#include <QLocale>
#include <QString>

struct TLanguageRow {
  QString Code;  // three letters, as in the language file name "Language." + code
  QString Name;
};

// The supported languages; the row number is what CurLanguageIndex holds.
const QList<TLanguageRow>& LanguageTable();

// Row whose code equals code (case-insensitive), or -1.
int LanguageIndexOfCode(const QString& code);

// Row of the user's locale, or -1 when the table lacks it.
int GetDefaultLanguageIndex();
int GetDefaultLanguageIndex(const QLocale& locale);

// Row in use. Starts at the user's locale's row, or 0 (English) when there is none.
int CurLanguageIndex();
void SetCurLanguageIndex(int index);  // ignored when index is not a row

// Code of row CurLanguageIndex.
QString GetCurLanguageCode();
