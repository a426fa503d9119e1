#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <span>
#include <vector>

#include "device/Device_VKD27S.h"
#include "ops/DeviceLink.h"
#include "ops/DeviceOpError.h"
#include "ops/OpProgress.h"

// The room table between the device object and the station, entry by entry in the layout of
// the linked station's version.

// Rows of a device's room table, as a whole table or a part of one.
using TNameRows = std::span<const std::unique_ptr<TNameListItem>>;

// Entry k (from 1) as a new row; failures are the error stop "APP_UploadFail", and an entry
// that does not decode raises the decoder's EDecodeError.
std::unique_ptr<TNameListItem> ReadNameRecord(IDeviceLink& link, int k, quint8* layout = nullptr);

// A row whose number does not fit its field in the station's entry layout. Nothing has been
// sent when it is raised.
class ERoomEntryError : public EDeviceOpError {
 public:
  ERoomEntryError(int row, const QString& field, int value, const QString& ownerName);
  int Row() const { return FRow; }                 // from 1, in the order of the rows given
  const QString& Field() const { return FField; }  // "RoomAddr", "RouterID" or "GatewayID"
  int Value() const { return FValue; }
  const QString& OwnerName() const { return FOwnerName; }

 private:
  int FRow;
  QString FField;
  int FValue;
  QString FOwnerName;
};

// Every row as the entry the station will get, in the layout of paramVer; a row without an
// owner name is not sent and gives an empty entry. All rows are built before anything is
// sent, so one that cannot be encoded (ERoomEntryError) stops the download before its start.
// rightAlignCode reverses the owner names of version "1" entries.
std::vector<QByteArray> BuildNameListEntries(TNameRows rows, quint8 paramVer, bool rightAlignCode);

// Sends the start of a download (0x35), then every non-empty entry numbered from 1; a step
// after the start and after every entry. Failures are the error stop "APP_DownloadFail";
// entries sent before stay in the station.
void SendNameListEntries(IDeviceLink& link, const std::vector<QByteArray>& entries,
                         TOpProgress& progress);

// Both in one, in the linked station's version.
void DownloadNameList(IDeviceLink& link, TNameRows rows, bool rightAlignCode,
                      TOpProgress& progress);
