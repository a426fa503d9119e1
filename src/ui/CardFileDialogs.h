#pragma once

#include <QString>

// The file dialogs for card list files, through the message-box seam.

// The card list file to read; empty: none chosen.
QString AskOpenCardFile();
// The card list file to write, asking before an existing one is replaced; empty: none.
QString AskSaveCardFile();
