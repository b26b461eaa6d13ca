#pragma once
// The player's progress as a few lines of text, printed at the end of every play session.

#include <string>
#include <vector>

#include "platform/preference_store.h"

namespace hw {

/// Highest car index the summary looks at for owned cars.
inline constexpr int kSummaryMaxCar = 31;

/// The progress summary of `prefs`: a "-- progress store" heading, then the coins, the selected
/// car, the owned cars, the unlocked levels (missions with their stage: "1 (stage 3)",
/// "2 (complete)"), the open parking levels and whether the rating and social rewards were paid.
std::vector<std::string> progress_summary(const PreferenceStore& prefs);

}  // namespace hw
