#pragma once

#include <QString>

// The file dialogs for card list files, through the message-box seam.

// The card list file to read, the dialog opened at proposed (a file or folder) when given;
// empty: none chosen.
QString AskOpenCardFile(const QString& proposed = {});
// The card list file to write, asking before an existing one is replaced; empty: none.
QString AskSaveCardFile();
