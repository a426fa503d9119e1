#pragma once

#include <vector>

#include "ops/LostCharacters.h"

// Before a download: tells the user which texts hold characters the station's code page
// lacks and asks whether to send them with "?" in their place. True when there are none or
// the user answers Yes.
bool ConfirmLostCharacters(const std::vector<TLostCharacters>& lost);
