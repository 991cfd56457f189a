#pragma once
// The rules every shipped level obeys; the generator builds to them and the
// validator checks them, so both read them from here.
#include <cstddef>

namespace levelgen {

inline constexpr int kLevelCount = 2924;
inline constexpr int kLevelsPerFile = 100;
inline constexpr int kFileCount = 30;

inline constexpr int kMinWordLength = 3;
inline constexpr int kMinWheel = 3;
inline constexpr int kMaxWheel = 7;

inline constexpr int kMaxColumns = 9;
inline constexpr int kMaxRows = 10;

// Levels 0 and 1 are the hand-made tutorial: 3 letters, 2 words.
inline constexpr int kTutorialLevels = 2;

// Below this level every grid word is a core word (in web text and in a
// dictionary), so the first levels ask only for words everybody knows.
inline constexpr int kCoreOnlyBelow = 50;
// Below this level no grid word is rare (known from a few dictionaries only).
inline constexpr int kNoRareBelow = 400;

// How many levels may use one word as a grid word. Short words are few and
// every wheel contains some, so they get a larger allowance.
constexpr int MaxGridUses(std::size_t letters) {
    return letters <= 3 ? 45 : letters == 4 ? 24 : 12;
}

}  // namespace levelgen
