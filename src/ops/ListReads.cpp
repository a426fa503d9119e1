/*
 * Each list read asks for the count (0x34), then reads the items one by one by index (0x36), so N
 * items take N + 1 exchanges. Any failure throws the upload stop, and the names already read are
 * lost.
 */
#include "ops/ListReads.h"

#include "ops/Exchange.h"
#include "protocol/ParamCommands.h"

int ReadListCount(IDeviceLink& link, quint8 readType) {
  TDeviceCmd_34_S request;
  request.SetReadType(readType);
  request.DoPacking();
  return ReadReply<TDeviceCmd_34_R>(link, request, OpMsg::kUploadFail)->RetCount();
}

QString ReadListItem(IDeviceLink& link, quint8 frameType, int index) {
  TDeviceCmd_36_S request;
  request.SetFrameType(frameType);
  request.SetReadIndex(index);
  request.DoPacking();
  return ReadReply<TDeviceCmd_36_R>(link, request, OpMsg::kUploadFail)->RetStr();
}

QStringList ReadNameList(IDeviceLink& link, quint8 listType) {
  const int count = ReadListCount(link, listType);
  QStringList names;
  // A count of 0, or a negative count, gives an empty list with no item requests.
  for (int index = 0; index < count; ++index) {
    names.append(ReadListItem(link, listType, index));
  }
  return names;
}
