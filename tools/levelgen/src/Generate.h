#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Level.h"
#include "Lexicon.h"
#include "Sources.h"

namespace levelgen {

struct WordPolicy {
    const WordList* blocked;
    const WordList* notWords;
    const WordList* noGrid;
};

// Tiers and scores of every accepted 3..7-letter word.
Lexicon BuildLexicon(const Sources& src, const WordPolicy& policy);

struct Target {
    int letters;
    int words;
};

// Letters and words wanted at each level (the difficulty curve).
std::vector<Target> Curve();

struct GenerationReport {
    std::vector<std::string> notes;
};

// All 2924 levels, deterministic for a lexicon and seed.
std::vector<Level> GenerateLevels(const Lexicon& lex, std::uint64_t seed, GenerationReport& report);

}  // namespace levelgen
