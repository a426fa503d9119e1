#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "device/Device_VKD27S.h"
#include "ops/DeviceLink.h"
#include "ops/OpProgress.h"
#include "protocol/CardCommands.h"

// The station's card store: reading, erasing and writing all user cards, single cards, the
// master cards and the card reader. Each request must be acknowledged: a data reply of the
// expected class whose success code is "1". A write the station refuses is the error stop
// "APP_DownloadFail" followed by " Code:" and the refusal's code in two hexadecimal digits.

// Every user card and both master cards, as read from the station.
struct TCardStore {
  TCardList Cards;
  QString MCard_Add;
  QString MCard_Del;
  // The count the station reported; a read that ended before it (the last frame was read)
  // holds fewer cards.
  int Reported = 0;

  bool Partial() const { return Cards.Count() < Reported; }
};

// Cards per write frame of a whole list.
inline constexpr int kCardsPerWrite = 15;

// Reads the access summary, then read frames 0, 1, ... until the summary's count is reached
// or frame 66 has been read (the store is Partial then); none when the station has no access
// control. The progress counts cards. A frame that fails twice running is the error stop
// "APP_UploadFail"; a
// count above what the station can hold, or frames bringing more cards than the count, stop
// with "APP_CardCountWrong". Nothing is returned then.
std::optional<TCardStore> UploadCardList(IDeviceLink& link, TOpProgress& progress);

// Erases every user card; failure is the error stop "APP_ClearAccessDataFail".
void ClearDeviceCards(IDeviceLink& link);

// The packed write frames for a list, 15 cards each. A list the station cannot take whole
// (see CardListCheck.h) is refused first; a card that cannot be packed throws EEncodeError.
std::vector<std::unique_ptr<TDeviceCmd_C4_S>> BuildCardWrites(const TCardList& cards);
// Sends the frames in order, a step after each; the first refused one ends it, and the cards
// of the frames before stay in the station.
void SendCardWrites(IDeviceLink& link, const std::vector<std::unique_ptr<TDeviceCmd_C4_S>>& writes,
                    TOpProgress& progress);
// Both of the above, with a step after building.
void DownloadCardList(IDeviceLink& link, const TCardList& cards, TOpProgress& progress);

// Replaces the station's user cards by the list: progress maximum ceil(cards / 15) + 3, at
// 2 before erasing, 3 after it, one step after building and one per frame. The frames are
// built before the erase. When backupFolder is not empty, the station's cards are first
// read and saved there, and the erase waits for that backup to be proven (see CardBackup.h);
// a later failure names the file in its message; model names the backup. Returns the
// backup's path, or empty.
QString RestoreCardList(IDeviceLink& link, const TCardList& cards, const QString& backupFolder,
                        const QString& model, TOpProgress& progress);

// Adds one user card (0xC7).
void AddDeviceCard(IDeviceLink& link, const QString& cardNo, const QString& userCode);
// Sets the master card for adding (0xC5), then the one for deleting (0xC6); when the second
// is refused the first stays set.
void SetMasterCards(IDeviceLink& link, const QString& mcardAdd, const QString& mcardDel);
// Deletes one user card (0xC3).
void DeleteDeviceCard(IDeviceLink& link, const QString& cardNo);

// Asks the station to capture the next card at its reader; false when not acknowledged.
bool StartCardScan(IDeviceLink& link);
// The card captured at the reader, or empty when none was (or the poll failed).
QString PollCardReader(IDeviceLink& link);
