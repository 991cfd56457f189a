#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Level.h"
#include "Lexicon.h"
#include "Sources.h"

namespace levelgen {

struct WordPolicy {
    const WordList* blocked;
    const WordList* notWords;
    const WordList* noGrid;
    const WordList* shortWords = nullptr;  // the only three-letter grid words (nothing: no such rule)
    const WordList* everyday = nullptr;    // promoted to core, ranked first
    const WordList* loans = nullptr;       // valid and in web use, though the sources lack them
};

// Tiers and scores of every accepted 3..7-letter word. `notes` gets every
// hand-listed word that is not accepted or that a form rule keeps off the grid.
Lexicon BuildLexicon(const Sources& src, const WordPolicy& policy, std::vector<std::string>* notes = nullptr);

struct Target {
    int letters;
    int words;
};

// Letters and words wanted at each level (the difficulty curve).
std::vector<Target> Curve();

struct GenerationReport {
    std::vector<std::string> notes;
};

// The hand-kept lists the first levels draw from (nothing: every grid word).
struct HandLists {
    const WordList* shortWords = nullptr;
    const WordList* everyday = nullptr;
    bool Contains(std::string_view w) const {
        return (shortWords && shortWords->Contains(w)) || (everyday && everyday->Contains(w));
    }
};

// All 2924 levels, deterministic for a lexicon and seed.
std::vector<Level> GenerateLevels(const Lexicon& lex, std::uint64_t seed, GenerationReport& report,
                                  const HandLists& hand = {});
// The same for any number of levels of a given curve (a small lexicon in tests).
std::vector<Level> GenerateLevels(const Lexicon& lex, std::uint64_t seed, GenerationReport& report, const HandLists& hand,
                                  const std::vector<Target>& curve);

}  // namespace levelgen
