#pragma once
// The meanings file: every word of the shipped levels, as the wheel spells it, with its accented
// form and one or two short English glosses, from the Greek->English FreeDict dictionary, its
// English->Greek twin (which ranks the senses and glosses words the first one lacks), inflection
// rules that lead a form to its headword, and a hand-kept list for what the dictionaries lack.
// The game reads the file (level/Meanings.h); both sides keep to the format written here.
//
// Why ending rules and not hunspell's stemmer: Debian's el_GR.dic lists every form on its own,
// without affix flags, so Hunspell::stem gives each form back unchanged.
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// One dictionary entry: its headword as written, its part of speech ("n", "v", "adj"...; empty
// when untagged) and its senses in order, each a list of English translations. An idiom is a sense
// the dictionary explains with a phrase that uses the headword itself (έχω τα μάτια μου δεκατέσσερα).
struct DictEntry {
    std::string headword;
    std::string pos;
    std::vector<std::vector<std::string>> senses;
    std::vector<bool> idiom;  // one per sense
};
// Entries by normalised headword (letter indices), in the dictionary's order.
using Dictionary = std::map<std::string, std::vector<DictEntry>>;

// UTF-8 headword -> letter indices, or empty when it is not a plain Greek word.
using Normaliser = std::function<std::string(std::string_view)>;

// A dictd database: its index text and its (uncompressed) body. Proper nouns (<pn>, or a
// capitalised headword) and headwords the normaliser rejects are left out.
bool ParseDictd(std::string_view index, std::string_view body, const Normaliser& normalise, Dictionary& out,
                std::string& error);

// The English->Greek dictionary turned round: for each Greek word as written (lower case, accented),
// the English headwords it translates, best first (where it is the first translation).
using ReverseDictionary = std::map<std::string, std::vector<std::string>>;
bool ParseReverseDictd(std::string_view index, std::string_view body, ReverseDictionary& out, std::string& error);

// The Greek words of the reverse dictionary that the Greek->English one lacks, as entries of their
// own (no part of speech): each English headword is one sense.
Dictionary ReverseEntries(const ReverseDictionary& reverse, const Dictionary& dictionary, const Normaliser& normalise);

// The hand-kept glosses (data/glosses.txt), one sense a line:
//   WORD accented: gloss; gloss
//   WORD accented (headword): gloss
// A word listed there takes only its listed senses.
struct Sense {
    std::string accented;
    std::string lemma;  // the headword a form was led to; empty when the word is its own
    std::vector<std::string> glosses;
};
using HandGlosses = std::map<std::string, std::vector<Sense>>;
bool ReadHandGlosses(std::istream& in, HandGlosses& out, std::string& error);

// Accented spellings of each form (hunspell, lower-case entries), sorted.
using Spellings = std::map<std::string, std::vector<std::string>>;

// Accented spellings seen in web text: of two headwords for one form, the one people write comes first.
using CommonSpellings = std::set<std::string>;

struct MeaningsSources {
    const Dictionary* dictionary = nullptr;
    const Spellings* spellings = nullptr;
    const HandGlosses* hand = nullptr;
    const CommonSpellings* common = nullptr;
    const ReverseDictionary* reverse = nullptr;  // ranks senses: one that translates back comes first
    const Dictionary* reverseEntries = nullptr;  // glosses for words the dictionary lacks
};

inline constexpr std::size_t kMaxGlosses = 2;
inline constexpr std::size_t kMaxGlossLength = 32;  // bytes; longer translations are left out
inline constexpr std::size_t kMaxSenses = 2;        // lines per word

// The senses of one word (letter indices); an unknown word gets its spellings without glosses.
std::vector<Sense> FindSenses(const std::string& word, const MeaningsSources& sources);

// The whole file for these words: a header line, then "WORD\taccented\tlemma[\tgloss...]" lines
// sorted by word.
std::string MeaningsText(const std::set<std::string>& words, const MeaningsSources& sources);

// True when a sense list gives the word at least one gloss.
bool HasGloss(const std::vector<Sense>& senses);

}  // namespace levelgen
