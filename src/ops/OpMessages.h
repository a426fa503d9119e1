#pragma once

// A message of a device operation: its language key and its English text. The user
// interface shows the current language's text of Key; tools without language files print
// Text.
struct TOpMessage {
  const char* Key;
  const char* Text;
};

namespace OpMsg {
inline constexpr TOpMessage kUploadFail{"APP_UploadFail", "Upload failed,Please try again!"};
inline constexpr TOpMessage kDownloadFail{"APP_DownloadFail", "Download failed,Please try again!"};
inline constexpr TOpMessage kCommunicationFailure{"APP_CommunicationFailure",
                                                  "Communication Failure,Please try again!"};
inline constexpr TOpMessage kDeviceOnlineError{"APP_DeviceOnlineError", "The device not connected"};
inline constexpr TOpMessage kNotSupportAccess{"APP_NotSupportAccess",
                                              "This device not support access"};
// The advanced parameter block has fixed widths on the wire; a wrong width would shift every
// later field on the station.
inline constexpr TOpMessage kUnlockCode1LengthError{"APP_UnlockCode1LengthError",
                                                    "Unlock Code 1 must be 4 characters!"};
inline constexpr TOpMessage kUnlockCode2LengthError{"APP_UnlockCode2LengthError",
                                                    "Unlock Code 2 must be 4 characters!"};
inline constexpr TOpMessage kInputModeLengthError{"APP_InputModeLengthError",
                                                  "Input Mode must be 8 characters!"};
inline constexpr TOpMessage kClearAccessDataFail{"APP_ClearAccessDataFail",
                                                 "Clear Access Data Failure,Please try again!"};
inline constexpr TOpMessage kCommError{"APP_CommError", "Communication error!"};
inline constexpr TOpMessage kInputCardNo{"APP_InputCardNo", "Please input card No."};
inline constexpr TOpMessage kUserManageCardSameError{"APP_UserManageCardSameError",
                                                     "The user card can't be same as master card!"};
inline constexpr TOpMessage kCardNoLengthError{"APP_CardNoLengthError",
                                               "Card No. length must be 8!"};
inline constexpr TOpMessage kCardNoMustBeNumber{"APP_CardNoMustBeNumber",
                                                "Card No. must be composed of numbers!"};
inline constexpr TOpMessage kCardNoRangeError{"APP_CardNoRangeError",
                                              "Card No. outside the normal range!"};
// Added to a failed restore's message; "%s" is the automatic backup's file.
inline constexpr TOpMessage kCardBackupSaved{
    "APP_CardBackupSaved",
    "The cards the station held before were saved to \"%s\"; restore that file to get them "
    "back."};
// A room table row the station's entry layout cannot carry: %1 the row, %2 the field, %3 the
// value, %4 the owner name.
inline constexpr TOpMessage kRoomEntryRefused{
    "APP_RoomTableEntryRefused",
    "Room table row %1 (%4): the value %3 of %2 cannot be sent to the door station."};
// Followed by one line for each value or text the station does not take.
inline constexpr TOpMessage kValuesOutsideLimits{
    "APP_ValuesOutsideLimits", "The door station does not take these values; nothing was sent:"};
// Card lists the station cannot take whole, refused before its cards are erased.
inline constexpr TOpMessage kCardListTooLong{
    "APP_CardListTooLong",
    "The list holds %1 cards; the door station keeps at most %2. Nothing was sent."};
inline constexpr TOpMessage kCardListUserCode{
    "APP_CardListUserCode",
    "Card No. %1 (row %2) has the user code \"%3\"; the door station takes 00 to 32. Nothing "
    "was sent."};
inline constexpr TOpMessage kCardListTwice{
    "APP_CardListTwice", "Card No. %1 is in the list twice (rows %2 and %3). Nothing was sent."};
// Counts of the station's cards that do not hold together; its cards are left as they were.
inline constexpr TOpMessage kCardCountWrong{
    "APP_CardCountWrong",
    "The door station reported %1 cards, which does not match what it can hold or sent (%2). "
    "Its cards were left as they were."};
inline constexpr TOpMessage kCardsReadShort{
    "APP_CardsReadShort",
    "The door station reported %1 cards, but only %2 could be read. Its cards were left as they "
    "were."};
// A backup file of a read that ended short: %1 the file, %2 the count reported, %3 the cards
// read.
inline constexpr TOpMessage kCardBackupPartial{
    "APP_CardBackupPartial",
    "\"%1\" is partial: the door station reported %2 cards, but only %3 could be read."};
// Explains a refusal's " Code:" suffix on a line of its own; %1 is the code.
inline constexpr TOpMessage kStationRefusedCode{
    "APP_StationRefusedCode", "The door station refused the request (answer code %1)."};
// An erase stopped because the cards it would destroy could not be kept first; the reason
// (in English, from the file layer) follows.
inline constexpr TOpMessage kCardBackupFailed{
    "APP_CardBackupFailed",
    "The station's cards were not erased: their automatic backup could not be saved whole."};
}  // namespace OpMsg

// Tips shown while a long operation runs.
namespace OpTip {
inline constexpr TOpMessage kUploadingDevProperty{"APP_UploadingDevProperty",
                                                  "Uploading device property...."};
inline constexpr TOpMessage kUploadingProjectName{"APP_UploadingProjectName",
                                                  "Uploading project name"};
inline constexpr TOpMessage kUploadingDeviceName{"APP_UploadingDeviceName",
                                                 "Uploading device name"};
// Carries a "%d" for the record being read.
inline constexpr TOpMessage kUploadingNameList{"APP_UploadingNameList", "Uploading name list %d"};
inline constexpr TOpMessage kUploading{"APP_Uploading ", "Uploading"};
inline constexpr TOpMessage kDownloading{"APP_Downloading", "Downloading"};
}  // namespace OpTip
