#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "common/Errors.h"
#include "protocol/DeviceCmd.h"
#include "protocol/RequestCmd.h"

// Room table entries travel as the NameStr of 0x33 (write) and 0x36 (read) with item type
// "3"; their layout depends on the station's parameter version.

// One room table row as the entry carries it.
struct TRoomTableEntry {
  int RoomAddr = 0;
  QString UserCode;
  QString OwnerName;
  int RouterID = 0;
  int GatewayID = 0;

  bool operator==(const TRoomTableEntry&) const = default;
};

// A number of a room table entry that its field cannot carry; Field() is the entry's name
// for it: "RoomAddr", "RouterID" or "GatewayID".
class ERoomFieldError : public EEncodeError {
 public:
  ERoomFieldError(const char* field, int value, const QString& message)
      : EEncodeError(message), FField(QLatin1String(field)), FValue(value) {}
  const QString& Field() const { return FField; }
  int Value() const { return FValue; }

 private:
  QString FField;
  int FValue;
};

constexpr int kRoomEntrySizeV0 = 32;
constexpr int kRoomEntrySizeV1 = 74;

// Version "0": 8-bit text in the station's code page, numbers as digit bytes and packed
// decimal. Texts longer than their fields are cut at a whole character. Throws
// ERoomFieldError for a number its field cannot hold.
QByteArray BuildRoomEntryV0(const TRoomTableEntry& entry);
// Reads every field at its byte position, so multi-byte names and room addresses from 80 on
// come back as written. Texts are trimmed. Throws EDecodeError on a short or garbled entry.
TRoomTableEntry ReadRoomEntryV0(const QByteArray& bytes);

// Version "1": UTF-16 little-endian text; numbers as three decimal digits (0 to 999, else
// ERoomFieldError). rightAlignCode puts the owner name's twenty characters in reverse order,
// so that the padding comes first.
QByteArray BuildRoomEntryV1(const TRoomTableEntry& entry, bool rightAlignCode);
// Texts are kept untrimmed and a reversed name stays reversed. Throws EDecodeError on a
// short entry or a number field that is not decimal.
TRoomTableEntry ReadRoomEntryV1(const QByteArray& bytes);

// The layout of parameter version paramVer: "0" is version "0", any other is version "1".
QByteArray BuildRoomEntry(const TRoomTableEntry& entry, quint8 paramVer, bool rightAlignCode);
TRoomTableEntry ReadRoomEntry(const QByteArray& bytes, quint8 paramVer);

// One entry of the call table, 11 bytes on the wire.
class TCallTableItem {
 public:
  static constexpr int kPackSize = 11;

  TCallTableItem() = default;
  TCallTableItem(const QByteArray& userCode, const QByteArray& roomAddr)
      : FRoomAddr(roomAddr), FUserCode(userCode) {}

  // Two hexadecimal digits.
  const QByteArray& RoomAddr() const { return FRoomAddr; }
  void SetRoomAddr(const QByteArray& v) { FRoomAddr = v; }
  const QByteArray& UserCode() const { return FUserCode; }
  void SetUserCode(const QByteArray& v) { FUserCode = v; }

  // Throws EEncodeError for a room address that is not hexadecimal or too large, and for a
  // user code longer than its 8 bytes (it would shift every following item).
  QByteArray GetPack() const;
  // Throws EDecodeError when packStr is shorter than the 10 bytes read.
  void SetPack(const QByteArray& packStr);
  std::unique_ptr<TCallTableItem> Clone() const;

 private:
  QByteArray FRoomAddr;
  QByteArray FUserCode;
};

using TCallTableList = std::vector<std::unique_ptr<TCallTableItem>>;

// Write call table items from position StartPos.
class TDeviceCmd_82_S : public TRequestCmdOf<TDeviceCmd_82_S> {
 public:
  int StartPos() const { return FStartPos; }
  void SetStartPos(int v) { FStartPos = v; }
  void AddItem(const QByteArray& userCode, const QByteArray& roomAddr);
  int ItemCount() const { return static_cast<int>(FList.size()); }
  const TCallTableItem& Item(int index) const { return *FList.at(index); }

 protected:
  QByteArray Pack() override;

 private:
  int FStartPos = 0;
  TCallTableList FList;
};

// Read call table items from position StartPos.
class TDeviceCmd_83_S : public TRequestCmdOf<TDeviceCmd_83_S> {
 public:
  int StartPos() const { return FStartPos; }
  void SetStartPos(int v) { FStartPos = v; }

 protected:
  QByteArray Pack() override;

 private:
  int FStartPos = 0;
};

class TDeviceCmd_83_R : public TDeviceCmdOf<TDeviceCmd_83_R> {
 public:
  // Throws EDecodeError when the reply holds fewer items than its count announces.
  void DoParse() override;
  int StartPos() const { return FStartPos; }
  int ItemCount() const { return static_cast<int>(FList.size()); }
  const TCallTableItem& Item(int index) const { return *FList.at(index); }

 private:
  int FStartPos = 0;
  TCallTableList FList;
};

// Read the call table size.
class TDeviceCmd_84_S : public TVersionOnlyCmdOf<TDeviceCmd_84_S> {};

class TDeviceCmd_84_R : public TDeviceCmdOf<TDeviceCmd_84_R> {
 public:
  void DoParse() override;
  int TableCount() const { return FTableCount; }

 private:
  int FTableCount = 0;
};

class TDeviceCmd_85_S : public TVersionOnlyCmdOf<TDeviceCmd_85_S> {};
