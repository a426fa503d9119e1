/*
 * Asks for a TXT file and writes the built bytes to it. content runs only after a path is chosen,
 * so a cancelled dialog builds nothing; a failed write names the path and the reason.
 */
#include "ui/ExportDialog.h"

#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"
#include "ops/TableExport.h"

void AskAndExport(const char* titleKey, const std::function<QByteArray()>& content) {
  TFileDialogOptions options;
  options.Title = LangText(titleKey);
  options.Filter = LangText("APP_TxtFile") + QStringLiteral(" (*.TXT)");
  options.DefaultSuffix = QStringLiteral("TXT");
  const QString path = MessageBoxes().SaveFileName(options);
  if (path.isEmpty()) {
    return;
  }
  QString error;
  if (!SaveExportFile(path, content(), &error)) {
    ShowError(LangText("APP_FileNotWritten") + QStringLiteral("\n") + path + QStringLiteral("\n") +
              error);
  }
}
