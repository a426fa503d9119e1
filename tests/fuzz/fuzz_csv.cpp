// The room table's spreadsheet import: decoding, records, the head line matched against the
// captions of every language file, and each row through the grid's field checks. A file it
// takes is written out again and must read back as the same rows.
#include <cstdlib>

#include "FuzzTarget.h"
#include "device/RoomTableCsv.h"
#include "lang/LanguageFolder.h"
#include "ops/RoomCsvCaptions.h"

namespace {

const TRoomCsvKnownCaptions& Known() {
  static const TRoomCsvKnownCaptions known = [] {
    SetLanguageFolder(QStringLiteral(VKD_SOURCE_DIR "/res/lang"));
    return KnownRoomCsvCaptions();
  }();
  return known;
}

QStringList Describe(const TNameList& rows) {
  QStringList out;
  for (const auto& row : rows) {
    out << QString::number(row->RoomAddr()) + u'|' + row->UserCode() + u'|' + row->OwnerName() +
               u'|' + QString::number(row->RouterID()) + u'|' + QString::number(row->GatewayID());
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TRoomCsvCaptions labels = EnglishRoomCsvCaptions();
  const TRoomCsvImport read = ReadRoomTableCsv(FuzzBytes(data, size), Known(), labels);
  if (!read.Ok()) {
    return 0;
  }
  for (const QChar separator : {u',', u';'}) {
    const TRoomCsvImport again =
        ReadRoomTableCsv(WriteRoomTableCsv(read.Rows, labels, separator), Known(), labels);
    if (!again.Ok() || Describe(again.Rows) != Describe(read.Rows)) {
      std::abort();  // what the import takes must survive an export
    }
  }
  return 0;
}
