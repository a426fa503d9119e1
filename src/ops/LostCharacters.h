#pragma once

#include <QString>
#include <vector>

#include "device/Device_VKD27S.h"
#include "ops/RoomTableOps.h"

// Texts that would reach the station with "?" in place of characters its 8-bit code page
// lacks, found before a download so that the user can be asked first.
struct TLostCharacters {
  enum class TField { UserCode, OwnerName, ProjectName, DeviceName };
  TField Field;
  int Row = 0;      // room table row from 1 in the order given; 0 for a tag
  QString Text;     // the text as it stands
  QString Missing;  // the characters the code page lacks, each once
};

// The room table texts of the rows that are sent (those with an owner name); only a version
// "0" station keeps them in the code page.
std::vector<TLostCharacters> LostRoomTableCharacters(TNameRows rows, quint8 paramVer);
// The project and block names, which every station version keeps in the code page.
std::vector<TLostCharacters> LostTagCharacters(const TDevice_VKD27S& device);
