#pragma once

#include <QString>
#include <QStringList>

// The text of a key in every language file of the language folder, each once; for reading
// files that users made in another language than the program's.
QStringList TextsInEveryLanguage(const QString& key);
