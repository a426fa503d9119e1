#pragma once

#include <QString>
#include <vector>

#include "ops/DeviceLimits.h"

// The values and texts a station does not take, one line each under the page captions, in
// the current language.
QString LimitProblemsText(const std::vector<TLimitProblem>& problems);
