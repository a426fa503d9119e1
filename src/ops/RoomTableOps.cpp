#include "ops/RoomTableOps.h"

#include "ops/Exchange.h"
#include "protocol/ParamCommands.h"
#include "protocol/RoomTableCommands.h"

namespace {

// The station takes longer over its room table memory.
constexpr int kRoomTableTimeOut = 5000;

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

std::unique_ptr<TNameListItem> ReadNameRecord(IDeviceLink& link, int k) {
  const quint8 paramVer = link.ParamVer();
  TDeviceCmd_36_S request;
  request.SetParamVer(paramVer);
  request.SetFrameType(ItemType::kRoomTable);
  request.SetReadIndex(k);
  request.DoPacking();
  const auto reply = ReadReply<TDeviceCmd_36_R>(link, request, OpMsg::kUploadFail);
  return ItemOf(ReadRoomEntry(reply->NameStr(), paramVer));
}

void DownloadNameList(IDeviceLink& link, const TDevice_VKD27S& device, bool rightAlignCode,
                      TOpProgress& progress) {
  StartDownload(link);
  progress.Step();
  const quint8 paramVer = link.ParamVer();
  int number = 1;
  for (const auto& item : device.NameList()) {
    if (!item->OwnerName().isEmpty()) {
      WriteEntry(link, number, BuildRoomEntry(EntryOf(*item), paramVer, rightAlignCode));
      ++number;
    }
    progress.Step();
  }
}
