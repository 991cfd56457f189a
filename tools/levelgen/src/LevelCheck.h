#pragma once
// The level validator: every rule a shipped level must keep, each broken rule
// reported with its level number.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Level.h"
#include "Lexicon.h"

namespace levelgen {

struct Fault {
    int level;  // -1 when the fault belongs to a file as a whole
    std::string where;  // file name
    std::string message;
};

struct WordRules {
    const Lexicon* lexicon = nullptr;
    const WordList* blocked = nullptr;   // never accepted
    const WordList* notWords = nullptr;  // elided forms and abbreviations
    const WordList* noGrid = nullptr;    // extras only
    const WordList* shortWords = nullptr;  // the only three-letter grid words (nothing: no such rule)
    const WordList* everyday = nullptr;    // with shortWords, the only grid words of the first levels
};

// The word lists of a lists folder (lexicon.txt, blocklist.txt, notwords.txt,
// nogrid.txt, short.txt, everyday.txt): the same ones wherever levels are
// checked.
struct WordLists {
    Lexicon lexicon;
    WordList blocked, notWords, noGrid, shortWords, everyday;

    // False, with the file and the reason in error, when one cannot be read.
    bool Read(const std::string& folder, std::string& error);
    WordRules Rules() const { return {&lexicon, &blocked, &notWords, &noGrid, &shortWords, &everyday}; }
};

class LevelChecker {
public:
    explicit LevelChecker(WordRules rules) : rules_(rules) {}

    // Reads one level object (format and types). Returns nothing on a fault.
    std::optional<Level> Parse(const nlohmann::json& levelObject, int number, std::vector<Fault>& faults) const;

    // Rules of one level on its own (geometry, wheel, words).
    void CheckLevel(const Level& level, int number, std::vector<Fault>& faults) const;

    // Rules across levels: unique wheels, grid word reuse, repetition. Call
    // after every level was checked; levels[i] is level i (nothing where it
    // did not parse).
    void CheckAcross(const std::vector<std::optional<Level>>& levels, std::vector<Fault>& faults) const;

    // Reads, deciphers and checks one file's text; appends its levels.
    void CheckFileText(const std::string& jsonText, int fileNumber, std::vector<std::optional<Level>>& levels,
                       std::vector<Fault>& faults) const;

private:
    WordRules rules_;
};

// Checks the shipped folder: files "1".."30", each deciphered by `decipher`
// (nothing = cannot be deciphered), 2924 levels in all.
using Decipher = std::function<std::optional<std::string>(const std::string&)>;
std::vector<Fault> CheckShippedFolder(const std::string& folder, const Decipher& decipher, const LevelChecker& checker,
                                      std::vector<std::optional<Level>>* levelsOut = nullptr);

std::string FormatFault(const Fault& f);

// Figures of a set of levels for a maintainer: the curve, the tier mix per
// band and the counts of repetition and of words a player would frown at.
std::string LevelReport(const std::vector<std::optional<Level>>& levels, const WordRules& rules);

// The wheel of a level: the letters of its first longest placed word.
std::string WheelOf(const Level& level);

}  // namespace levelgen
