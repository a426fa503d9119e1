#pragma once

#include "device/RoomTableCsv.h"

// The language keys of the room table's columns, in grid order.
inline constexpr const char* kRoomCsvCaptionKeys[kRoomCsvColumns] = {
    "Field_Query_NameListAddress",  "Field_Query_NameListUserCode",  "Field_Query_NameListName",
    "Field_Query_NameListRouterID", "Field_Query_NameListGatewayID", "Field_Query_NameListRoom"};

// Every caption of each column in the language files present, with the English ones and the
// field names, so a file made in any of the program's languages is understood.
TRoomCsvKnownCaptions KnownRoomCsvCaptions();
