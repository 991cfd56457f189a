#pragma once
// The reference list of accepted words (lengths 3..7), each with its tier.
// Built by the generator from the word sources; read by the validator, which
// needs none of the source packages.
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Greek.h"

namespace levelgen {

enum class Tier : char {
    Core = 'A',    // in web text and in a dictionary: a grid word at any level
    Common = 'B',  // in web text, or in many dictionaries: a grid word after the first levels
    Rare = 'C',    // in a few dictionaries only: a grid word in the later levels
    Extra = 'x',   // accepted, never asked for in the grid
};

struct LexEntry {
    std::string word;  // letter indices
    Tier tier;
    int score;         // commonness, higher = better known (0 for extras; not kept in the file)
};

class Lexicon {
public:
    void Add(std::string word, Tier tier, int score);
    // Sorted by word; call once after the last Add.
    void Finish();

    const std::vector<LexEntry>& Entries() const { return entries_; }
    const LexEntry* Find(std::string_view word) const;

    // Every entry spellable from the letters of the wheel (a multiset),
    // in lexicon order.
    std::vector<const LexEntry*> Spellable(std::string_view wheel) const;

    // One line per word: "WORD TIER", UTF-8.
    void Write(std::ostream& out) const;
    // Returns false with a reason on a damaged file.
    bool Read(std::istream& in, std::string& error);

private:
    std::vector<LexEntry> entries_;
    std::unordered_map<std::string, std::size_t> byWord_;
    std::unordered_map<std::string, std::vector<std::size_t>> byKey_;
};

// A list of exact forms, one a line, '#' starts a comment.
struct WordList {
    std::unordered_set<std::string> words;  // letter indices
    bool Contains(std::string_view w) const { return words.count(std::string(w)) != 0; }
};
bool ReadWordList(std::istream& in, WordList& out, std::string& error);
bool ReadWordListFile(const std::string& path, WordList& out, std::string& error);

}  // namespace levelgen
