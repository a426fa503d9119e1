#pragma once

#include <QString>

// Root of the device model's objects.
class TBaseDeviceItem {
 public:
  virtual ~TBaseDeviceItem() = default;

  // Set by the work frame whenever values are taken over from the door station.
  bool DataChanged() const { return FDataChanged; }
  void SetDataChanged(bool value) { FDataChanged = value; }

 private:
  bool FDataChanged = false;
};

// One row of the room table.
class TNameListItem {
 public:
  const QString& OwnerName() const { return FOwnerName; }
  void SetOwnerName(const QString& value) { FOwnerName = value; }
  int RoomAddr() const { return FRoomAddr; }
  void SetRoomAddr(int value) { FRoomAddr = value; }
  // Carried through device files only.
  const QString& RoomNo() const { return FRoomNo; }
  void SetRoomNo(const QString& value) { FRoomNo = value; }
  int GatewayID() const { return FGatewayID; }
  void SetGatewayID(int value) { FGatewayID = value; }
  int RouterID() const { return FRouterID; }
  void SetRouterID(int value) { FRouterID = value; }
  const QString& UserCode() const { return FUserCode; }
  void SetUserCode(const QString& value) { FUserCode = value; }

 private:
  QString FOwnerName;
  int FRoomAddr = 0;
  QString FRoomNo;
  int FGatewayID = 0;
  int FRouterID = 0;
  QString FUserCode;
};

// One access card of a card list.
class TCardItem {
 public:
  const QString& UserCode() const { return FUserCode; }
  void SetUserCode(const QString& value) { FUserCode = value; }
  const QString& CardNo() const { return FCardNo; }
  void SetCardNo(const QString& value) { FCardNo = value; }
  const QString& CardOwner() const { return FCardOwner; }
  void SetCardOwner(const QString& value) { FCardOwner = value; }

 private:
  QString FUserCode;
  QString FCardNo;
  QString FCardOwner;
};
