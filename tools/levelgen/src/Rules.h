#pragma once
// The rules every shipped level obeys; the generator builds to them and the
// validator checks them, so both read them from here.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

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

// Repetition: a three-letter grid word, or two grid words together, come
// back only this many levels after their last use.
inline constexpr int kReuseGap = 30;
// Two wheels with the same distinct letters are at least this far apart.
inline constexpr int kSameLettersGap = 100;
// Below this level every grid word is on the hand-kept lists (the
// three-letter allow-list or the everyday list).
inline constexpr int kHandListsBelow = 100;

// Levels asking for this many words or more get the wheels richest in
// plain, well-known words.
inline constexpr int kRichWheelWords = 9;

// Word-form rules shared by the generator and the validator. Words are
// letter indices (Greek.h).
namespace form {
inline constexpr char kEpsilon = 4, kNu = 12, kOmicron = 14, kSigma = 17, kUpsilon = 19, kEta = 6, kOmega = 23;

inline bool EndsWith(std::string_view w, std::initializer_list<char> tail) {
    if (w.size() < tail.size()) return false;
    std::size_t i = w.size() - tail.size();
    for (char c : tail)
        if (w[i++] != c) return false;
    return true;
}
// -ΗΝ / -ΟΝ: the old accusative (ΟΛΗΝ, ΚΟΣΜΟΝ) when the form without Ν exists.
inline bool OldAccusativeStem(std::string_view w, std::string_view& stem) {
    if (!EndsWith(w, {kEta, kNu}) && !EndsWith(w, {kOmicron, kNu})) return false;
    stem = w.substr(0, w.size() - 1);
    return true;
}
// -Ε that may be the vocative of a word in -ΟΣ (ΦΙΛΕ of ΦΙΛΟΣ): the -ΟΣ form.
inline bool VocativeBase(std::string_view w, std::string& base) {
    if (w.size() < 3 || w.back() != kEpsilon) return false;
    base.assign(w.substr(0, w.size() - 1));
    base.push_back(kOmicron);
    base.push_back(kSigma);
    return true;
}
// Genitive plural (-ΩΝ): never the wheel word, the one every player must find.
inline bool GenitivePlural(std::string_view w) { return w.size() >= 4 && EndsWith(w, {kOmega, kNu}); }
// Accusative plural in -ΟΥΣ: allowed, but ranked down.
inline bool AccusativePlural(std::string_view w) { return w.size() >= 5 && EndsWith(w, {kOmicron, kUpsilon, kSigma}); }
}  // namespace form

}  // namespace levelgen
