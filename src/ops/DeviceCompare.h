#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "device/Device_VKD27S.h"

// What a station holds against what was meant for it: the values a device file carries and
// a download writes, compared value by value.

// The parts of a device that take part in a comparison.
struct TCompareScope {
  bool Params = true;    // the basic parameters
  bool Advanced = true;  // the seven advanced parameters a device file carries
  // With Advanced, also the advanced values only the advanced parameter page writes: room
  // table mode, unlock codes and input mode.
  bool AdvancedAll = false;
  bool Tags = true;       // project name and device name
  bool RoomTable = true;  // the named rows, numbered from 1 as a download numbers them
};

// One value that differs. Name is the device file's attribute name; Row is the room table
// row from 1, 0 for a device value. A row present on one side only gives one difference
// with an empty Name and no value on the other side.
struct TDifference {
  QString Name;
  int Row = 0;
  std::optional<QString> Wanted;  // the file's, or what was written
  std::optional<QString> Held;    // the station's

  bool operator==(const TDifference&) const = default;
};

// Every difference in scope, device values first in file order, then the room table by
// row. Texts are compared without the padding the station adds.
std::vector<TDifference> CompareDevices(const TDevice_VKD27S& wanted, const TDevice_VKD27S& held,
                                        const TCompareScope& scope = {});

// Cards of wanted the held list lacks or holds with another user code, then cards only held
// has, each as a difference named "Card" with the card number and user code as values.
std::vector<TDifference> CompareCardLists(const TCardList& wanted, const TCardList& held);

// The room table row as one line: user code, owner name and the three numbers.
QString RoomRowText(const TNameListItem& row);
