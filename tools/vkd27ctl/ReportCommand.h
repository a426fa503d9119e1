#pragma once

#include <QString>
#include <QTextStream>

// report FILE -o PDF: the configuration report of a device file as a PDF document, in the
// language of the language file with that code; the exit status (0 written, 1 the file or
// the language could not be read or the document not written).
int RunReportCommand(const QString& file, const QString& pdf, const QString& language,
                     QTextStream& out, QTextStream& err);
