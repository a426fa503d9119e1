#include "device/RoomTableFields.h"

#include <QUuid>

#include "data/MyField.h"
#include "data/MySimpleADODataset.h"

TRoomTableFields AddRoomTableFields(TMySimpleADODataset& table) {
  TRoomTableFields f;
  f.RoomAddr = table.AddField<TMyIntegerField>(QStringLiteral("RoomAddr"));
  f.RoomAddr->SetMinValue(1);
  f.RoomAddr->SetMaxValue(128);
  f.RoomAddr->SetAlignment(Qt::AlignCenter);
  f.UserCode = table.AddField<TMyWideStringField>(QStringLiteral("UserCode"), 8);
  f.UserCode->SetAlignment(Qt::AlignCenter);
  f.UserName = table.AddField<TMyWideStringField>(QStringLiteral("UserName"), 20);
  // Not shown; carries a device file's room number through to the next save whole.
  f.RoomNo = table.AddField<TMyWideStringField>(QStringLiteral("RoomNo"), 0);
  f.RoomNo->SetVisible(false);
  // The bounds of their editors, so that a value from a file is checked like a typed one.
  f.RouterID = table.AddField<TMyIntegerField>(QStringLiteral("RouterID"));
  f.RouterID->SetMinValue(0);
  f.RouterID->SetMaxValue(kRoomRouterIdMax);
  f.RouterID->SetAlignment(Qt::AlignCenter);
  f.GatewayID = table.AddField<TMyIntegerField>(QStringLiteral("GatewayID"));
  f.GatewayID->SetMinValue(0);
  f.GatewayID->SetMaxValue(kRoomGatewayIdMax);
  f.GatewayID->SetAlignment(Qt::AlignCenter);
  f.Id = table.AddField<TWideStringField>(QStringLiteral("id"), 50);
  f.Id->SetVisible(false);
  TWideStringField* id = f.Id;
  table.OnNewRecord = [id](TMySimpleADODataset&) {
    id->SetAsString(QUuid::createUuid().toString(QUuid::WithBraces));
  };
  return f;
}
