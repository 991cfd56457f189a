#pragma once
// Small level objects for the level tests.
#include <string>

namespace fixtures {

// ΓΑΤΑ across the top row, ΑΤΑ down from its second letter:
//   Γ Α Τ Α
//   . Τ . .
//   . Α . .
inline const char* kGrid = R"([["Γ","Α","Τ","Α"],[null,"Τ",null,null],[null,"Α",null,null]])";
inline const char* kWords =
    R"([{"dir":"x","word":"ΓΑΤΑ","start":{"x":0,"y":0}},{"dir":"y","word":"ΑΤΑ","start":{"x":"1","y":"0"}}])";
inline const char* kAllWords = R"(["ΑΓΑ","ΓΑΤΑ","ΑΤΑ","ΤΑΓΑ","ΑΓΑ"])";

inline std::string Level(const std::string& words = kWords, const std::string& grid = kGrid,
                         const std::string& allWords = kAllWords) {
  return R"({"all_words":)" + allWords + R"(,"grid":)" + grid + R"(,"words":)" + words + "}";
}

}  // namespace fixtures
