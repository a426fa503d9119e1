#pragma once

#include <QString>
#include <QStringList>

// Qt's own texts (the standard buttons of message boxes, the file dialogs) follow the
// program's language: Qt's translation for it is installed in place of the previous one.

// The qtbase_<name>.qm names that may serve a language code, best first; none for English
// and for codes Qt has no translation of.
QStringList QtTranslationNames(const QString& languageCode);

// Installs Qt's translation for languageCode from Qt's translation folder, removing the one
// installed before; English (none) when the file is absent. Returns whether one was loaded.
bool LoadQtTranslation(const QString& languageCode);
