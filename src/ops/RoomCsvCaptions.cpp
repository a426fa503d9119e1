/*
 * Builds, for each room table column, a list that starts with the translations of its language
 * key, followed by its English caption and its field name. Column 2 also accepts "User Name".
 */
#include "ops/RoomCsvCaptions.h"

#include "lang/EveryLanguageText.h"

TRoomCsvKnownCaptions KnownRoomCsvCaptions() {
  static const char* const kFieldNames[kRoomCsvColumns] = {"RoomAddr", "UserCode",  "UserName",
                                                           "RouterID", "GatewayID", "RoomNo"};
  const TRoomCsvCaptions english = EnglishRoomCsvCaptions();
  TRoomCsvKnownCaptions known;
  for (int column = 0; column < kRoomCsvColumns; ++column) {
    known[column] = TextsInEveryLanguage(QLatin1String(kRoomCsvCaptionKeys[column]));
    known[column] << english[column] << QLatin1String(kFieldNames[column]);
  }
  known[2] << QStringLiteral("User Name");
  return known;
}
