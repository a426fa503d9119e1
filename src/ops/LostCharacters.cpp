/*
 * Collects, for each text, the characters the code page lacks, tagged with the field and the row;
 * a text that lacks none adds nothing.
 */
#include "ops/LostCharacters.h"

#include "common/CodePage.h"

namespace {

using TField = TLostCharacters::TField;

void AddIfLost(std::vector<TLostCharacters>& lost, TField field, int row, const QString& text) {
  const QString missing = MissingFromCodePage(text);
  if (!missing.isEmpty()) {
    lost.push_back({field, row, text, missing});
  }
}

}  // namespace

std::vector<TLostCharacters> LostRoomTableCharacters(TNameRows rows, quint8 paramVer) {
  std::vector<TLostCharacters> lost;
  // Any other version gives an empty list.
  if (paramVer != '0') {
    return lost;
  }
  int row = 0;
  for (const auto& item : rows) {
    // Counted before the skip below, so a row keeps its position in the given order: the third row
    // is 3 even when earlier rows are skipped.
    ++row;
    // Rows without an owner name are not checked.
    if (item->OwnerName().isEmpty()) {
      continue;
    }
    AddIfLost(lost, TField::UserCode, row, item->UserCode());
    AddIfLost(lost, TField::OwnerName, row, item->OwnerName());
  }
  return lost;
}

std::vector<TLostCharacters> LostTagCharacters(const TDevice_VKD27S& device) {
  std::vector<TLostCharacters> lost;
  AddIfLost(lost, TField::ProjectName, 0, device.ProjectName());
  AddIfLost(lost, TField::DeviceName, 0, device.DeviceName());
  return lost;
}
