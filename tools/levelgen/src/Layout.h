#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Level.h"

namespace levelgen {

// Lays the words out as a compact crossword: every word crosses another,
// cells touch only where words cross, the grid fits the size limits.
// words[0] is placed first (it is the wheel word). Returns the placement with
// the first word first, or nothing when some word cannot be fitted.
std::optional<std::vector<PlacedWord>> LayOut(const std::vector<std::string>& words, Rng& rng, int attempts);

}  // namespace levelgen
