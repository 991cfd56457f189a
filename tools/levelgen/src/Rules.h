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
inline constexpr char kAlpha = 0, kEpsilon = 4, kEta = 6, kIota = 8, kNu = 12, kOmicron = 14, kSigma = 17,
                      kUpsilon = 19, kOmega = 23;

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
// Forms of the learned language a modern reader meets only in old texts or
// set phrases; `accepted` says whether a form is an accepted word. Returns
// what the form is, or nothing. Each rule but the dative's needs the modern
// forms beside it, so a word of its own with the same ending is left alone.
template <class Accepted>
const char* LearnedForm(std::string_view w, Accepted accepted) {
    auto with = [&](std::size_t cut, std::initializer_list<char> tail) {
        std::string f(w.substr(0, w.size() - cut));
        f.append(tail.begin(), tail.end());
        return accepted(std::string_view(f));
    };
    std::string_view stem;
    if (OldAccusativeStem(w, stem) && accepted(stem)) return "an old accusative in -N";
    // -ΑΝ of a feminine in -Α (ΜΙΑΝ, ΟΥΣΙΑΝ); a past tense (ΠΗΡΑΝ) has its -Ε
    // (ΠΗΡΕ) beside it.
    if (w.size() >= 4 && EndsWith(w, {kAlpha, kNu}) && with(1, {}) && with(1, {kSigma}) && !with(2, {kEpsilon}))
        return "an old accusative in -N";
    // -ΙΝ of a feminine once in -ΙΣ, now in -Η (ΠΟΛΙΝ beside ΠΟΛΙΣ and ΠΟΛΗ).
    if (w.size() >= 4 && EndsWith(w, {kIota, kNu}) && with(2, {kEta}) && with(2, {kIota, kSigma}))
        return "an old accusative in -N";
    // -ΟΣ genitive of a noun now declined in -ΑΣ, -Α, -ΕΣ (ΜΗΝΟΣ beside
    // ΜΗΝΑΣ), unless the -ΟΣ form is a noun of its own (-ΟΥ, -ΟΥΣ).
    if (w.size() >= 4 && EndsWith(w, {kOmicron, kSigma}) && with(2, {kAlpha, kSigma}) && with(2, {kAlpha}) &&
        with(2, {kEpsilon, kSigma}) && !with(2, {kOmicron, kUpsilon}) && !with(2, {kOmicron, kUpsilon, kSigma}))
        return "an old genitive";
    // The dative is gone from the modern language (ΠΟΛΛΟΙΣ, ΟΛΙΓΟΙΣ).
    if (w.size() >= 4 && EndsWith(w, {kOmicron, kIota, kSigma})) return "a dative";
    return nullptr;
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
