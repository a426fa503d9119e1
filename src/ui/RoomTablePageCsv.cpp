// The room table page's exchange with spreadsheet files.
#include <QFileInfo>
#include <QLocale>

#include "common/BoundedFile.h"
#include "common/Errors.h"
#include "common/WholeFile.h"
#include "data/MyField.h"
#include "data/MySimpleADODataset.h"
#include "device/RoomTableCsv.h"
#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"
#include "ops/RoomCsvCaptions.h"
#include "ui/ErrorText.h"
#include "ui/RoomTablePage.h"

namespace {

// Far above 128 rows of five short cells; anything bigger is not a room table.
constexpr qint64 kMaxCsvSize = 1024 * 1024;
// Refused rows listed in the message; the rest are counted.
constexpr int kListedRefusals = 15;

// Builds the file dialog's options: the title from the given language key, a filter list made of
// the language's CSV filter followed by an all-files entry, and "csv" as the default suffix.
TFileDialogOptions CsvDialog(const char* titleKey) {
  return {LangText(titleKey),
          LangText("APP_CsvFilter") + QStringLiteral(";;") + LangText("APP_AllFiles") +
              QStringLiteral(" (*)"),
          QStringLiteral("csv"), QString()};
}

// "%s" and "%d" of a language text as the first and second argument.
QString TwoArgForm(const char* key) {
  return QString(LangText(key))
      .replace(QStringLiteral("%s"), QStringLiteral("%1"))
      .replace(QStringLiteral("%d"), QStringLiteral("%2"));
}

// Gathers the language's messages for the CSV reader, turning their "%d" and "%s" placeholders
// into "%1" and "%2" so the reader can fill them with arg(). For RowRefused, the line number
// becomes %1 and the reason, appended after a colon, becomes %2.
TRoomCsvTexts CsvTexts() {
  TRoomCsvTexts texts;
  texts.NotUtf8 = LangText("APP_CsvNotUtf8");
  texts.OpenQuote =
      QString(LangText("APP_CsvOpenQuote")).replace(QStringLiteral("%d"), QStringLiteral("%1"));
  texts.TooLong = TwoArgForm("APP_CsvTooLong");
  texts.RowRefused =
      QString(LangText("APP_CsvLine")).replace(QStringLiteral("%d"), QStringLiteral("%1")) +
      QStringLiteral(": %2");
  texts.NamedTwice = LangText("APP_CsvColumnTwice");
  texts.UnknownColumn =
      QString(LangText("APP_CsvUnknownColumn")).replace(QStringLiteral("%s"), QStringLiteral("%1"));
  texts.Reason = ErrorText;
  return texts;
}

// The column captions in the current language, indexed like kRoomCsvCaptionKeys, so an export
// writes headers the user can read and an import also knows them.
TRoomCsvCaptions CurrentCaptions() {
  TRoomCsvCaptions captions;
  for (int column = 0; column < kRoomCsvColumns; ++column) {
    captions[column] = LangText(kRoomCsvCaptionKeys[column]);
  }
  return captions;
}

// Spreadsheets of decimal-comma locales open semicolon files as columns, others comma files.
QChar LocaleSeparator() {
  // For example, a locale whose decimal point is "," gets ';' as the separator; one with "." gets
  // ','.
  return QLocale().decimalPoint() == QStringLiteral(",") ? u';' : u',';
}

// At most kListedRefusals lines are listed. With 20 refused rows, the first 15 are shown, followed
// by "... (+5)".
QString RefusalMessage(const QStringList& refused) {
  QStringList lines = refused.mid(0, kListedRefusals);
  if (refused.size() > kListedRefusals) {
    lines << QStringLiteral("... (+%1)").arg(refused.size() - kListedRefusals);
  }
  return LangText("APP_CsvRowsRefused") + QStringLiteral("\n\n") + lines.join(u'\n');
}

}  // namespace

// The open cell editor is committed first; otherwise the value still in the editor would not be
// part of what CheckBrowseMode checks. A refusal arrives as an EVkdError, and its message goes out
// through FieldError.
bool TRoomTablePage::StorePendingEdit() {
  CommitGridEditor();
  try {
    FQuery->CheckBrowseMode();
  } catch (const EVkdError& error) {
    emit FieldError(error.Message());
    return false;
  }
  return true;
}

// Reads each dataset row by index through RowValue, without moving the cursor. The number fields
// go through toInt, so a cell that holds no number becomes 0.
TNameList TRoomTablePage::GridRows() const {
  TNameList rows;
  for (int row = 0; row < FQuery->RowCount(); ++row) {
    const auto number = [&](const TField* field) {
      return FQuery->RowValue(row, field->Index()).toInt();
    };
    auto item = std::make_unique<TNameListItem>();
    item->SetRoomAddr(number(FRoomAddr));
    item->SetUserCode(FQuery->RowValue(row, FUserCode->Index()).toString());
    item->SetOwnerName(FQuery->RowValue(row, FUserName->Index()).toString());
    item->SetRoomNo(FQuery->RowValue(row, FRoomNo->Index()).toString());
    item->SetRouterID(number(FRouterID));
    item->SetGatewayID(number(FGatewayID));
    rows.push_back(std::move(item));
  }
  return rows;
}

// An import replaces everything, so the table is emptied and the rows kept aside are forgotten
// too. If AppendRow throws, the loop stops and the rows appended so far stay. Either way, the
// cursor goes to the first row and the grid follows it.
void TRoomTablePage::ReplaceRows(const TNameList& rows) {
  ResetRoomTable();
  FRefusedRows.clear();
  try {
    int number = 0;
    for (const auto& row : rows) {
      AppendRow(++number, *row);  // nothing is cut: the rows passed these fields' checks
    }
  } catch (const EVkdError& error) {
    emit FieldError(error.Message());
  }
  FQuery->First();
  FollowCursor();
}

// The pending edit is stored first so that the file holds the cell being edited; a refused edit
// cancels the export. An empty file name means the dialog was cancelled.
void TRoomTablePage::Btn_ExportNameListClick() {
  if (!StorePendingEdit()) {
    return;
  }
  const QString file = MessageBoxes().SaveFileName(CsvDialog("Title_Save"));
  if (file.isEmpty()) {
    return;
  }
  QString error;
  if (!WriteWholeFile(file, WriteRoomTableCsv(GridRows(), CurrentCaptions(), LocaleSeparator()),
                      error)) {
    ShowError(error);
  }
}

void TRoomTablePage::Btn_ImportNameListClick() {
  if (!StorePendingEdit()) {
    return;
  }
  const QString file = MessageBoxes().OpenFileName(CsvDialog("Title_Open"));
  if (file.isEmpty()) {
    return;
  }
  // The size is checked before reading so that an oversized file is refused at once;
  // ReadBoundedFile is given the same limit.
  if (QFileInfo(file).size() > kMaxCsvSize) {
    ShowError(LangText("APP_CsvTooBig"));
    return;
  }
  QByteArray bytes;
  QString error;
  if (!ReadBoundedFile(file, kMaxCsvSize, bytes, error)) {
    ShowError(error);
    return;
  }
  // The result carries a file-wide Error, the lines of Refused rows, and the parsed Rows.
  const TRoomCsvImport read =
      ReadRoomTableCsv(bytes, KnownRoomCsvCaptions(), CurrentCaptions(), CsvTexts());
  if (!read.Error.isEmpty()) {
    ShowError(read.Error);
    return;
  }
  // A single refused row refuses the whole import, so the grid is left exactly as it was.
  if (!read.Refused.isEmpty()) {
    ShowError(RefusalMessage(read.Refused));
    return;
  }
  // Confirmation is asked only when there are rows to lose; the message gives the number of rows
  // coming in.
  if (FQuery->RowCount() > 0 &&
      !ConfirmYesNo(LangFormat("APP_CsvConfirmReplace", static_cast<int>(read.Rows.size())))) {
    return;
  }
  ReplaceRows(read.Rows);
}
