#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "protocol/DeviceCmd.h"
#include "protocol/RequestCmd.h"

// Access card commands, codes 0xC0 to 0xC9. Card numbers are decimal texts on the PC and
// packed decimal of width 4 on the wire; user codes (room numbers) travel in two bytes.

// The station's card number for "no card".
inline const QString kNoCardNo = QStringLiteral("16777215");
// Most cards one request carries.
constexpr int kMaxCardsPerCmd = 21;

// Throws EEncodeError for a text that is not a decimal number of at most eight digits.
QByteArray CardNoToBytes(const QString& cardNo);
// Four bytes, each minus 0x30 as two upper-case hexadecimal digits: the eight digits of a
// correctly packed number.
QString BytesToCardNo(const QByteArray& bytes);
// User code 32 travels as 0 and 0 as 153. Throws EEncodeError for a text that is not a
// decimal number or a value above 0xFFFF.
QByteArray RoomNoToBytes(const QString& roomNo);
// Two bytes back to the user code text, at least two digits.
QString BytesToRoomNo(const QByteArray& bytes);

// Read the access summary.
class TDeviceCmd_C0_S : public TVersionOnlyCmdOf<TDeviceCmd_C0_S> {};

class TDeviceCmd_C0_R : public TDeviceCmdOf<TDeviceCmd_C0_R> {
 public:
  void DoParse() override;
  bool HavAccess() const { return FHavAccess; }
  int CardCount() const { return FCardCount; }
  // "00000000" when no master card is set.
  const QString& MCard_Add() const { return FMCard_Add; }
  const QString& MCard_Del() const { return FMCard_Del; }

 private:
  bool FHavAccess = false;
  int FCardCount = 0;
  QString FMCard_Add;
  QString FMCard_Del;
};

// Read block FrameNo (0 to 66) of the card list.
class TDeviceCmd_C1_S : public TRequestCmdOf<TDeviceCmd_C1_S> {
 public:
  int FrameNo() const { return FFrameNo; }
  void SetFrameNo(int v) { FFrameNo = v; }

 protected:
  QByteArray Pack() override;

 private:
  int FFrameNo = 0;
};

class TDeviceCmd_C1_R : public TDeviceCmdOf<TDeviceCmd_C1_R> {
 public:
  static constexpr int kLastFrameNo = 66;
  static constexpr int kLastFrameEntries = 10;

  // Keeps the valid entries, skipping empty ones and the "no card" number.
  void DoParse() override;
  int FrameNo() const { return FFrameNo; }
  int CardCount() const { return static_cast<int>(FCardNos.size()); }
  const QString& CardNos(int index) const { return FCardNos.at(index); }
  const QString& RoomNos(int index) const { return FRoomNos.at(index); }

 private:
  int FFrameNo = 0;
  std::vector<QString> FCardNos;
  std::vector<QString> FRoomNos;
};

// Clear all access data.
class TDeviceCmd_C2_S : public TVersionOnlyCmdOf<TDeviceCmd_C2_S> {};
class TDeviceCmd_C2_R : public TDeviceCmdOf<TDeviceCmd_C2_R, TDeviceCmd_Ret> {};

// Delete the given cards.
class TDeviceCmd_C3_S : public TRequestCmdOf<TDeviceCmd_C3_S> {
 public:
  // Throws EEncodeError when the request already holds kMaxCardsPerCmd cards.
  void AddCard(const QString& cardNo);
  int CardCount() const { return static_cast<int>(FCardNos.size()); }
  const QString& CardNos(int index) const { return FCardNos.at(index); }

 protected:
  QByteArray Pack() override;

 private:
  std::vector<QString> FCardNos;
};
class TDeviceCmd_C3_R : public TDeviceCmdOf<TDeviceCmd_C3_R, TDeviceCmd_Ret> {};

// Cards with their user codes, six bytes each.
template <class Self>
class TCardEntriesCmdOf : public TRequestCmdOf<Self> {
 public:
  // Throws EEncodeError when the request already holds kMaxCardsPerCmd cards.
  void AddCard(const QString& cardNo, const QString& roomNo);
  int CardCount() const { return static_cast<int>(FCardNos.size()); }
  const QString& CardNos(int index) const { return FCardNos.at(index); }
  const QString& RoomNos(int index) const { return FRoomNos.at(index); }

 protected:
  QByteArray Pack() override;

 private:
  std::vector<QString> FCardNos;
  std::vector<QString> FRoomNos;
};

// Download cards with their user codes (the access page).
class TDeviceCmd_C4_S : public TCardEntriesCmdOf<TDeviceCmd_C4_S> {};
class TDeviceCmd_C4_R : public TDeviceCmdOf<TDeviceCmd_C4_R, TDeviceCmd_Ret> {};

// Set the master card for adding cards.
class TDeviceCmd_C5_S : public TRequestCmdOf<TDeviceCmd_C5_S> {
 public:
  const QString& MCard_Add() const { return FMCard_Add; }
  void SetMCard_Add(const QString& v) { FMCard_Add = v; }

 protected:
  QByteArray Pack() override;

 private:
  QString FMCard_Add;
};
class TDeviceCmd_C5_R : public TDeviceCmdOf<TDeviceCmd_C5_R, TDeviceCmd_Ret> {};

// Set the master card for deleting cards.
class TDeviceCmd_C6_S : public TRequestCmdOf<TDeviceCmd_C6_S> {
 public:
  const QString& MCard_Del() const { return FMCard_Del; }
  void SetMCard_Del(const QString& v) { FMCard_Del = v; }

 protected:
  QByteArray Pack() override;

 private:
  QString FMCard_Del;
};
class TDeviceCmd_C6_R : public TDeviceCmdOf<TDeviceCmd_C6_R, TDeviceCmd_Ret> {};

// Add cards with their user codes (the card input dialog).
class TDeviceCmd_C7_S : public TCardEntriesCmdOf<TDeviceCmd_C7_S> {};
class TDeviceCmd_C7_R : public TDeviceCmdOf<TDeviceCmd_C7_R, TDeviceCmd_Ret> {};

// The card last presented to the station's reader.
class TDeviceCmd_C8_S : public TVersionOnlyCmdOf<TDeviceCmd_C8_S> {};

class TDeviceCmd_C8_R : public TDeviceCmdOf<TDeviceCmd_C8_R> {
 public:
  void DoParse() override;
  // Empty when no card was presented.
  const QString& CardNo() const { return FCardNo; }

 private:
  QString FCardNo;
};

// Start (or restart) card capture at the reader.
class TDeviceCmd_C9_S : public TVersionOnlyCmdOf<TDeviceCmd_C9_S> {};
class TDeviceCmd_C9_R : public TDeviceCmdOf<TDeviceCmd_C9_R, TDeviceCmd_Ret> {};
