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
  f.RoomNo = table.AddField<TMyWideStringField>(QStringLiteral("RoomNo"), 10);
  f.RoomNo->SetVisible(false);
  f.RouterID = table.AddField<TMyIntegerField>(QStringLiteral("RouterID"));
  f.RouterID->SetAlignment(Qt::AlignCenter);
  f.GatewayID = table.AddField<TMyIntegerField>(QStringLiteral("GatewayID"));
  f.GatewayID->SetAlignment(Qt::AlignCenter);
  f.Id = table.AddField<TWideStringField>(QStringLiteral("id"), 50);
  f.Id->SetVisible(false);
  TWideStringField* id = f.Id;
  table.OnNewRecord = [id](TMySimpleADODataset&) {
    id->SetAsString(QUuid::createUuid().toString(QUuid::WithBraces));
  };
  return f;
}
