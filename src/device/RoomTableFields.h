#pragma once

class TMySimpleADODataset;
class TMyIntegerField;
class TMyWideStringField;
class TWideStringField;

// The room table's fields with their checks, shared by the grid and by imports, so a row is
// taken or refused by the same rules wherever it comes from.
struct TRoomTableFields {
  TMyIntegerField* RoomAddr = nullptr;
  TMyWideStringField* UserCode = nullptr;
  TMyWideStringField* UserName = nullptr;
  TMyWideStringField* RoomNo = nullptr;
  TMyIntegerField* RouterID = nullptr;
  TMyIntegerField* GatewayID = nullptr;
  TWideStringField* Id = nullptr;
};

// What the grid's number boxes allow, and the fields with them.
inline constexpr int kRoomRouterIdMax = 8;
inline constexpr int kRoomGatewayIdMax = 255;

// Adds the fields in grid order; every new row gets a fresh GUID as its id.
TRoomTableFields AddRoomTableFields(TMySimpleADODataset& table);
