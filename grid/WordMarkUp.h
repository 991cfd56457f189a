#pragma once
// The verdict on a word dispatched from the wheel: the grid's validation returns it,
// the level screen passes it on and the wheel's validation label shows it.
#include <cstdint>

enum class WordMarkUp : std::int32_t {
  Correct = 0,              // a grid word, found for the first time
  Wrong = 1,                // neither a grid word nor an extra word
  Extra = 2,                // a new extra word, fewer than 10 stored after it
  Selection = 3,            // neutral: a word being formed, not validated
  ALREADY_FOUND = 4,        // a grid word found before
  ALREADY_EXTRA_FOUND = 5,  // an extra word found before
  DISPLAY_EXTRA_POP = 6,    // a new extra word with 10 or more stored: the extra-words popup opens
};
