#pragma once

struct TCardStore;

// An error box when the station's cards were read only in part: what is shown is not all it
// holds.
void WarnPartial(const TCardStore& store);
