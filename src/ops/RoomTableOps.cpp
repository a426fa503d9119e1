/*
 * Moves room table rows between TNameListItem and the station's entry encoding. A read asks for
 * one entry and decodes it in the layout version its reply carries. A download first encodes every
 * row, then sends the start request and the non-empty entries numbered from 1 in row order, so a
 * row that cannot be encoded stops everything before the first send.
 */
#include "ops/RoomTableOps.h"

#include "ops/Exchange.h"
#include "protocol/ParamCommands.h"
#include "protocol/RoomTableCommands.h"

namespace {

// The station takes longer over its room table memory.
constexpr int kRoomTableTimeOut = 5000;

// Copies only the five fields the entry encoder takes from a row.
TRoomTableEntry EntryOf(const TNameListItem& item) {
  TRoomTableEntry entry;
  entry.RoomAddr = item.RoomAddr();
  entry.UserCode = item.UserCode();
  entry.OwnerName = item.OwnerName();
  entry.RouterID = item.RouterID();
  entry.GatewayID = item.GatewayID();
  return entry;
}

std::unique_ptr<TNameListItem> ItemOf(const TRoomTableEntry& entry) {
  auto item = std::make_unique<TNameListItem>();
  item->SetRoomAddr(entry.RoomAddr);
  item->SetUserCode(entry.UserCode);
  item->SetOwnerName(entry.OwnerName);
  item->SetRouterID(entry.RouterID);
  item->SetGatewayID(entry.GatewayID);
  return item;
}

void StartDownload(IDeviceLink& link) {
  TDeviceCmd_35_S request;
  request.SetTimeOutLen(kRoomTableTimeOut);
  request.DoPacking();
  WriteRequest(link, request, OpMsg::kDownloadFail);
}

void WriteEntry(IDeviceLink& link, int number, const QByteArray& entry) {
  TDeviceCmd_33_S request;
  request.SetParamVer(link.ParamVer());
  request.SetFrameType(ItemType::kRoomTable);
  request.SetNameListAddr(number);
  request.SetNameStr(entry);
  request.SetTimeOutLen(kRoomTableTimeOut);
  request.DoPacking();
  WriteRequest(link, request, OpMsg::kDownloadFail);
}

}  // namespace

std::unique_ptr<TNameListItem> ReadNameRecord(IDeviceLink& link, int k, quint8* layout) {
  TDeviceCmd_36_S request;
  request.SetParamVer(link.ParamVer());
  request.SetFrameType(ItemType::kRoomTable);
  request.SetReadIndex(k);
  request.DoPacking();
  const auto reply = ReadReply<TDeviceCmd_36_R>(link, request, OpMsg::kUploadFail);
  // The entry is read in the layout its reply names: the link reports version "0" while the
  // station is away for a moment, though the station that answers keeps its own.
  if (layout != nullptr) {
    *layout = reply->ParamVer();
  }
  // A decode failure is turned into the upload error stop with a reply cause, so callers catch one
  // error type for every failed read.
  try {
    return ItemOf(ReadRoomEntry(reply->NameStr(), reply->ParamVer()));
  } catch (const EDecodeError&) {
    throw EDeviceOpError(OpMsg::kUploadFail, EDeviceOpError::TCause::Reply);
  }
}

ERoomEntryError::ERoomEntryError(int row, const QString& field, int value, const QString& ownerName)
    : EDeviceOpError(OpMsg::kRoomEntryRefused, TCause::Refused,
                     QString::fromUtf8(OpMsg::kRoomEntryRefused.Text)
                         .arg(QString::number(row), field, QString::number(value), ownerName)),
      FRow(row),
      FField(field),
      FValue(value),
      FOwnerName(ownerName) {}

std::vector<QByteArray> BuildNameListEntries(TNameRows rows, quint8 paramVer, bool rightAlignCode) {
  std::vector<QByteArray> entries;
  entries.reserve(rows.size());
  int row = 0;
  for (const auto& item : rows) {
    ++row;
    // A row without an owner name keeps its place as an empty entry. This keeps one entry per row,
    // so the row number in an error counts every row given.
    if (item->OwnerName().isEmpty()) {
      entries.emplace_back();
      continue;
    }
    try {
      entries.push_back(BuildRoomEntry(EntryOf(*item), paramVer, rightAlignCode));
    } catch (const ERoomFieldError& error) {
      // If the third row's field does not fit, the error carries row 3, that field, its value and
      // the row's owner name.
      throw ERoomEntryError(row, error.Field(), error.Value(), item->OwnerName());
    }
  }
  return entries;
}

void SendNameListEntries(IDeviceLink& link, const std::vector<QByteArray>& entries,
                         TOpProgress& progress) {
  StartDownload(link);
  progress.Step();
  // Only sent entries are numbered: for entries "", X, Y, X goes as 1 and Y as 2. A step still
  // follows every entry, sent or empty, so there are entries.size() + 1 steps.
  int number = 1;
  for (const QByteArray& entry : entries) {
    if (!entry.isEmpty()) {
      WriteEntry(link, number, entry);
      ++number;
    }
    progress.Step();
  }
}

void DownloadNameList(IDeviceLink& link, TNameRows rows, bool rightAlignCode,
                      TOpProgress& progress) {
  // The entries are encoded in the linked station's layout version.
  SendNameListEntries(link, BuildNameListEntries(rows, link.ParamVer(), rightAlignCode), progress);
}
