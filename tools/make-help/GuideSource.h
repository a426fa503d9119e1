#pragma once

#include <QString>
#include <QStringList>

class TLanguageTexts;

// The guide's Markdown with every "{{Key}}" replaced by that key's interface text, so the
// guide names buttons and pages with exactly the words the program shows in its language.
// Keys the language file lacks are listed in missing and left in the text.
QString ExpandInterfaceTexts(const QString& markdown, const TLanguageTexts& texts,
                             QStringList* missing);

// An interface text as it reads in a sentence: without the accelerator marks, the spaces
// some captions end with, a label's colon and a menu item's dots.
QString ShownText(QString caption);
