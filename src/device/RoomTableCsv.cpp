/*
 * Writes the room table as CSV text and reads such text back into name list items. Reading decodes
 * UTF-8 and parses with a guessed separator. HeadPlaces then maps a head line's cells to columns,
 * and each row passes through TRowChecker, which applies the grid's field rules. A problem with
 * the whole file ends the import at once in Error. Row problems are collected in Refused, and rows
 * are handed over only when none were refused.
 */
#include "device/RoomTableCsv.h"

#include <QStringDecoder>
#include <optional>

#include "common/Errors.h"
#include "data/DataErrors.h"
#include "data/MyField.h"
#include "data/MySimpleADODataset.h"
#include "device/CsvText.h"
#include "device/RoomTableFields.h"

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

enum EColumn { cAddress, cUserCode, cUserName, cRouterID, cGatewayID, cRoomNo };

using TColumnPlaces = std::array<int, kRoomCsvColumns>;  // cell index of each column, or -1

bool Matches(const QStringList& captions, const QString& cell) {
  const QString wanted = cell.trimmed();
  for (const QString& caption : captions) {
    if (caption.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
      return true;
    }
  }
  return false;
}

// The columns a head line names; none when no cell of the line is a caption. A column named
// twice sets *twice to the second caption: which of the two is meant cannot be told. unknown
// gets the non-empty cells that name no column.
std::optional<TColumnPlaces> HeadPlaces(const QStringList& cells,
                                        const TRoomCsvKnownCaptions& known, QString* twice,
                                        QStringList& unknown) {
  TColumnPlaces places;
  places.fill(-1);
  bool any = false;
  for (int cell = 0; cell < cells.size(); ++cell) {
    bool placed = false;
    // A cell goes to the first column whose captions it matches, so it fills at most one column.
    for (int column = 0; column < kRoomCsvColumns && !placed; ++column) {
      if (Matches(known[column], cells.at(cell))) {
        // Only the first repeated caption is kept in *twice, and places keeps the first cell. With
        // "Name" among the user name captions, cells "Name;Address;NAME" set *twice to "NAME" and
        // leave UserName at cell 0.
        if (places[column] >= 0 && twice->isEmpty()) {
          *twice = cells.at(cell).trimmed();
        }
        places[column] = places[column] >= 0 ? places[column] : cell;
        placed = true;
      }
    }
    any = any || placed;
    if (!placed && !cells.at(cell).trimmed().isEmpty()) {
      unknown << cells.at(cell).trimmed();
    }
  }
  // A line without any caption is not a head line, and the caller reads it as data.
  return any ? std::optional(places) : std::nullopt;
}

// The grid's own checks: the fields', and the text lengths its editors keep to (a field
// would cut a long text without a word).
class TRowChecker {
 public:
  // The labels become the fields' display names, which refusal messages quote. texts is held by
  // reference and must outlive the checker.
  TRowChecker(const TRoomCsvCaptions& labels, const TRoomCsvTexts& texts) : FTexts(texts) {
    FFields = AddRoomTableFields(FTable);
    FFields.RoomAddr->SetDisplayLabel(labels[cAddress]);
    FFields.UserCode->SetDisplayLabel(labels[cUserCode]);
    FFields.UserName->SetDisplayLabel(labels[cUserName]);
    FFields.RouterID->SetDisplayLabel(labels[cRouterID]);
    FFields.GatewayID->SetDisplayLabel(labels[cGatewayID]);
    FTable.CreateDataSet();
  }

  // The row as a name list item; throws the refusal.
  std::unique_ptr<TNameListItem> Check(const std::array<QString, kRoomCsvColumns>& cells) {
    // Each row is appended to the checker's own dataset so the field checks run on it. On any
    // throw the record is cancelled before rethrowing, which leaves the dataset ready for the next
    // row.
    FTable.Append();
    try {
      FFields.RoomAddr->SetAsString(cells[cAddress]);
      SetText(FFields.UserCode, cells[cUserCode]);
      SetText(FFields.UserName, cells[cUserName]);
      FFields.RouterID->SetAsString(cells[cRouterID]);
      FFields.GatewayID->SetAsString(cells[cGatewayID]);
      FFields.RoomNo->SetAsString(cells[cRoomNo]);
      auto item = std::make_unique<TNameListItem>();
      // An empty address is taken as 0, which WriteRoomTableCsv writes back as an empty cell.
      item->SetRoomAddr(FFields.RoomAddr->IsNull() ? 0 : FFields.RoomAddr->AsInteger());
      item->SetUserCode(FFields.UserCode->AsString());
      item->SetOwnerName(FFields.UserName->AsString());
      item->SetRouterID(FFields.RouterID->AsInteger());
      item->SetGatewayID(FFields.GatewayID->AsInteger());
      item->SetRoomNo(FFields.RoomNo->AsString());
      FTable.Post();
      return item;
    } catch (...) {
      FTable.Cancel();
      throw;
    }
  }

 private:
  void SetText(TMyWideStringField* field, const QString& text) {
    // The length is checked before SetAsString: a 21-character name against the 20-character
    // UserName field is refused with TooLong instead of being stored.
    if (text.size() > field->Size()) {
      throw EDatabaseError(FTexts.TooLong.arg(field->DisplayName()).arg(field->Size()));
    }
    field->SetAsString(text);
  }

  const TRoomCsvTexts& FTexts;
  TMySimpleADODataset FTable;
  TRoomTableFields FFields;
};

}  // namespace

TRoomCsvCaptions EnglishRoomCsvCaptions() {
  return {QStringLiteral("Address"),   QStringLiteral("User Code"),  QStringLiteral("Name"),
          QStringLiteral("Router ID"), QStringLiteral("Gateway ID"), QStringLiteral("Room No.")};
}

QByteArray WriteRoomTableCsv(const TNameList& rows, const TRoomCsvCaptions& head, QChar separator) {
  // A zero number is written as an empty cell.
  const auto number = [](int n) { return n == 0 ? QString() : QString::number(n); };
  QString text = CsvRecordLine(QStringList(head.begin(), head.end()), separator);
  for (const auto& row : rows) {
    text += CsvRecordLine({number(row->RoomAddr()), row->UserCode(), row->OwnerName(),
                           number(row->RouterID()), number(row->GatewayID()), row->RoomNo()},
                          separator);
  }
  return kUtf8Bom + text.toUtf8();
}

TRoomCsvImport ReadRoomTableCsv(const QByteArray& data, const TRoomCsvKnownCaptions& known,
                                const TRoomCsvCaptions& labels, const TRoomCsvTexts& texts) {
  TRoomCsvImport result;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // A leading mark is dropped before decoding; hasError then tells whether any byte sequence was
  // invalid.
  const QString text = decoder.decode(data.startsWith(kUtf8Bom) ? data.mid(3) : data);
  if (decoder.hasError()) {
    result.Error = texts.NotUtf8;
    return result;
  }
  int openQuoteLine = 0;
  const std::optional<std::vector<TCsvRecord>> records =
      ParseCsv(text, GuessCsvSeparator(text), &openQuoteLine);
  if (!records) {
    // The parser gives no records when a quote stays open, and the line it reports goes into the
    // message.
    result.Error = texts.OpenQuote.arg(openQuoteLine);
    return result;
  }
  // Without a head line, cell i goes to column i in grid order.
  TColumnPlaces places{cAddress, cUserCode, cUserName, cRouterID, cGatewayID, cRoomNo};
  auto record = records->cbegin();
  if (record != records->cend()) {
    QString twice;
    QStringList unknown;
    if (const std::optional<TColumnPlaces> head =
            HeadPlaces(record->Cells, known, &twice, unknown)) {
      // A duplicate caption is reported before unknown ones, and either refuses the whole file.
      if (!twice.isEmpty()) {
        result.Error = texts.NamedTwice.arg(twice);
        return result;
      }
      if (!unknown.isEmpty()) {
        result.Error = texts.UnknownColumn.arg(unknown.join(QStringLiteral(", ")));
        return result;
      }
      // Columns the head line does not name keep -1 and read as empty cells.
      places = *head;
      ++record;
    }
  }
  TRowChecker checker(labels, texts);
  TNameList rows;
  for (; record != records->cend(); ++record) {
    std::array<QString, kRoomCsvColumns> cells;
    for (int column = 0; column < kRoomCsvColumns; ++column) {
      const int at = places[column];
      // A row shorter than the column places gives empty values for its missing cells.
      cells[column] =
          at >= 0 && at < record->Cells.size() ? record->Cells.at(at).trimmed() : QString();
    }
    // Every row is checked even after a refusal, so one import reports every refused line.
    // Exceptions other than EVkdError pass out of the function.
    try {
      rows.push_back(checker.Check(cells));
    } catch (const EVkdError& error) {
      result.Refused << texts.RowRefused.arg(record->Line).arg(texts.Reason(error));
    }
  }
  // After any refusal Rows stays empty, so the caller never receives part of a file.
  if (result.Refused.isEmpty()) {
    result.Rows = std::move(rows);
  }
  return result;
}
