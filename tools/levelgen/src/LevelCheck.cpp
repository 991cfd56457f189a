/*
 * Reads the word lists, parses level files from JSON and collects broken rules as Fault records
 * instead of stopping at the first one. CheckShippedFolder drives the work: it deciphers the
 * numbered files, passes each text to CheckFileText, which runs Parse and then CheckLevel on the
 * entries, and ends with CheckAcross for rules that span levels. The steps share a vector of
 * optional levels indexed by level number; an empty slot means the level could not be read, and
 * later steps skip it. LevelReport takes the same kind of vector but returns statistics as text
 * rather than faults.
 */
#include "LevelCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "Rules.h"

namespace levelgen {

// Stops at the first list that fails, because && skips the remaining reads, so a false result can
// leave the object partly loaded.
bool WordLists::Read(const std::string& folder, std::string& error) {
    const std::filesystem::path lists = folder;
    {
        // The inner block closes this stream before the other lists are opened. Binary mode leaves
        // line endings as stored, so a CR before the LF reaches Lexicon::Read.
        std::ifstream in(lists / "lexicon.txt", std::ios::binary);
        std::string why;
        if (!in || !lexicon.Read(in, why)) {
            error = (lists / "lexicon.txt").string() + ": " + (in ? why : "cannot open");
            return false;
        }
    }
    return ReadWordListFile((lists / "blocklist.txt").string(), blocked, error) &&
           ReadWordListFile((lists / "notwords.txt").string(), notWords, error) &&
           ReadWordListFile((lists / "nogrid.txt").string(), noGrid, error) &&
           ReadWordListFile((lists / "short.txt").string(), shortWords, error) &&
           ReadWordListFile((lists / "everyday.txt").string(), everyday, error);
}

namespace {

using nlohmann::json;

// Ties a level number and file label to the caller's fault vector so that a check only has to
// supply the message. It holds a reference, so the vector must outlive it.
struct Reporter {
    std::vector<Fault>& faults;
    int level;
    std::string where;
    void operator()(const std::string& m) const { faults.push_back({level, where, m}); }
};

// Words are held as letter indices throughout, so messages have to go through this; streaming
// w.word directly would print raw index bytes.
std::string Show(const std::string& indices) { return FromIndices(indices); }

// Accepts a JSON integer or a string of digits, so 7, "7" and "007" all give 7. A negative JSON
// integer passes here and is turned away by Parse, while "-1" as a string fails the digit test.
std::optional<std::int32_t> ReadCoordinate(const json& v) {
    std::string text;
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(n);
    }
    if (!v.is_string()) return std::nullopt;
    text = v.get<std::string>();
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int32_t out = 0;
    // A digit string can still be too large: "99999999999" makes from_chars return
    // result_out_of_range, which becomes an empty result instead of a wrapped number.
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return out;
}

// One bit per letter index, so order and repeats vanish: indices 0, 3, 0 give 1 | 8 = 9. Indices
// must stay below 32, the width of the mask.
std::uint32_t LetterSet(const std::string& word) {
    std::uint32_t m = 0;
    for (char c : word) m |= 1u << static_cast<unsigned char>(c);
    return m;
}

// Distinct grid words in sorted order. RepetitionFaults relies on the sorting: a pair taken with i
// < j comes out in the same order in whichever levels it occurs, so it forms one map key.
std::vector<std::string> GridSet(const Level& l) {
    std::vector<std::string> s;
    for (const auto& w : l.words) s.push_back(w.word);
    std::sort(s.begin(), s.end());
    s.erase(std::unique(s.begin(), s.end()), s.end());
    return s;
}

// Levels whose whole grid appears in another level: (contained, container),
// each pair once, the lower level first when both grids are the same.
std::vector<std::pair<int, int>> ContainedGrids(const std::vector<std::optional<Level>>& levels) {
    // Index from a word to the levels that use it. It lets the second pass count shared words only
    // for levels that have at least one in common, rather than comparing all pairs of levels.
    std::map<std::string, std::vector<int>> in;
    std::vector<std::vector<std::string>> sets(levels.size());
    for (int n = 0; n < static_cast<int>(levels.size()); ++n) {
        if (!levels[n]) continue;
        sets[n] = GridSet(*levels[n]);
        for (const auto& w : sets[n]) in[w].push_back(n);
    }
    std::vector<std::pair<int, int>> out;
    for (int n = 0; n < static_cast<int>(levels.size()); ++n) {
        if (sets[n].empty()) continue;
        // For each other level, how many of this level's distinct words it also holds. A count
        // equal to this level's set size means containment. With {a, b} at level 4 and {a, b, c}
        // at level 9, level 4 finds shared[9] = 2 of 2 and yields (4, 9), while level 9 finds 2 of
        // 3 and yields nothing.
        std::map<int, int> shared;
        for (const auto& w : sets[n])
            for (int m : in[w])
                if (m != n) ++shared[m];
        for (const auto& [m, count] : shared)
            if (count == static_cast<int>(sets[n].size()) && (sets[m].size() != sets[n].size() || n < m))
                out.push_back({n, m});
    }
    return out;
}

// The repetition rules, each broken one reported at the later level.
template <class Report>
void RepetitionFaults(const std::vector<std::optional<Level>>& levels, Report report) {
    // These maps hold the latest level that used a key and are updated whether or not a fault was
    // reported, so a distance is measured from the nearest earlier use, not from the first one.
    std::map<std::string, int> shortLast;
    std::map<std::pair<std::string, std::string>, int> pairLast;
    std::map<std::uint32_t, int> lettersLast;
    for (int n = 0; n < static_cast<int>(levels.size()); ++n) {
        if (!levels[n]) continue;
        const auto set = GridSet(*levels[n]);
        for (const auto& w : set) {
            // LevelReport recognises these faults by how their messages begin ("three-letter",
            // "grid words", "the same letters"), so rewording an opening here silently zeroes the
            // matching count there.
            if (w.size() != 3) continue;
            auto it = shortLast.find(w);
            if (it != shortLast.end() && n - it->second <= kReuseGap)
                report(n, "three-letter grid word " + Show(w) + " again " + std::to_string(n - it->second) +
                              " levels after level " + std::to_string(it->second));
            shortLast[w] = n;
        }
        for (std::size_t i = 0; i < set.size(); ++i)
            for (std::size_t j = i + 1; j < set.size(); ++j) {
                // Both this test and the three-letter one include the gap itself: if kReuseGap
                // were 10, a pair from level 5 would be reported at level 15 but not at level 16.
                auto it = pairLast.find({set[i], set[j]});
                if (it != pairLast.end() && n - it->second <= kReuseGap)
                    report(n, "grid words " + Show(set[i]) + " and " + Show(set[j]) + " together again " +
                                  std::to_string(n - it->second) + " levels after level " + std::to_string(it->second));
                pairLast[{set[i], set[j]}] = n;
            }
        // Compares distinct letters only, so two wheels that differ just in how often a letter
        // repeats count as the same here. CheckAcross separately compares whole wheels through
        // SortedKey.
        const std::uint32_t letters = LetterSet(WheelOf(*levels[n]));
        auto it = lettersLast.find(letters);
        // Unlike the reuse gap, this bound is exclusive: with a gap of 10, letters from level 5
        // are reported at level 14 but not at level 15.
        if (it != lettersLast.end() && n - it->second < kSameLettersGap)
            report(n, "the same letters as the wheel of level " + std::to_string(it->second) + ", " +
                          std::to_string(n - it->second) + " levels before");
        lettersLast[letters] = n;
    }
    // Containment has no distance limit, so it is looked up over the whole range after the loop.
    // Either level of the pair may be the later one, hence the max.
    for (const auto& [inner, outer] : ContainedGrids(levels))
        report(std::max(inner, outer), "the whole grid of level " + std::to_string(inner) + " appears in level " +
                                           std::to_string(outer));
}

}  // namespace

std::string WheelOf(const Level& level) {
    std::string longest;
    for (const auto& w : level.words)
        if (w.word.size() > longest.size()) longest = w.word;
    return longest;
}

// A negative level marks a fault of a whole file, which has no level number to print. For a level,
// the number after # is its zero-based position inside its file.
std::string FormatFault(const Fault& f) {
    std::ostringstream o;
    if (f.level >= 0)
        o << "level " << f.level << " (" << f.where << " #" << f.level % kLevelsPerFile << "): " << f.message;
    else
        o << f.where << ": " << f.message;
    return o.str();
}

// Goes on after most faults so that one run lists as many as possible, but returns a level only if
// this call added none. It checks structure and characters; whether words and grid agree is left
// to CheckLevel.
std::optional<Level> LevelChecker::Parse(const json& obj, int number, std::vector<Fault>& faults) const {
    Reporter report{faults, number, "Data/" + std::to_string(number / kLevelsPerFile + 1)};
    // The vector already holds faults of earlier levels, so success is judged by growth from this
    // size, not by emptiness.
    const std::size_t before = faults.size();
    if (!obj.is_object()) {
        report("level is not a JSON object");
        return std::nullopt;
    }
    Level level;
    auto aw = obj.find("all_words");
    if (aw == obj.end() || !aw->is_array()) {
        report("\"all_words\" missing or not an array");
    } else {
        for (const auto& e : *aw) {
            if (!e.is_string()) {
                report("\"all_words\" holds a value that is not a string");
                continue;
            }
            auto idx = ToIndices(e.get<std::string>());
            if (!idx || idx->empty()) {
                report("\"all_words\" entry \"" + e.get<std::string>() + "\" has characters outside Α-Ω");
                continue;
            }
            level.allWords.push_back(*idx);
        }
    }
    auto ws = obj.find("words");
    if (ws == obj.end() || !ws->is_array()) {
        report("\"words\" missing or not an array");
    } else {
        for (const auto& e : *ws) {
            if (!e.is_object()) {
                report("\"words\" holds a value that is not an object");
                continue;
            }
            PlacedWord pw;
            auto dir = e.find("dir");
            auto word = e.find("word");
            auto start = e.find("start");
            if (dir == e.end() || !dir->is_string() || (*dir != "x" && *dir != "y")) {
                report("word object with a \"dir\" other than \"x\" or \"y\"");
                continue;
            }
            pw.across = *dir == "x";
            if (word == e.end() || !word->is_string()) {
                report("word object without a \"word\" string");
                continue;
            }
            auto idx = ToIndices(word->get<std::string>());
            if (!idx || idx->empty()) {
                report("placed word \"" + word->get<std::string>() + "\" has characters outside Α-Ω");
                continue;
            }
            pw.word = *idx;
            // The contains tests must come before the indexing below: on a const json object,
            // operator[] with an absent key is undefined behaviour rather than a null result.
            if (start == e.end() || !start->is_object() || !start->contains("x") || !start->contains("y")) {
                report("placed word " + Show(pw.word) + " without \"start\" {x, y}");
                continue;
            }
            auto x = ReadCoordinate((*start)["x"]);
            auto y = ReadCoordinate((*start)["y"]);
            // CheckLevel tests words only against the lower and right edges of the grid and
            // depends on this line to keep negative coordinates out.
            if (!x || !y || *x < 0 || *y < 0) {
                report("placed word " + Show(pw.word) + " has a start that is not a non-negative integer");
                continue;
            }
            pw.x = *x;
            pw.y = *y;
            level.words.push_back(std::move(pw));
        }
    }
    auto grid = obj.find("grid");
    if (grid == obj.end() || !grid->is_array() || grid->empty()) {
        report("\"grid\" missing, not an array or empty");
    } else {
        std::size_t width = 0;
        int r = 0;
        for (const auto& row : *grid) {
            if (!row.is_array() || row.empty()) {
                report("grid row " + std::to_string(r) + " is not a non-empty array");
            } else {
                // The first row sets the width the others must match. If row 0 is not usable,
                // width stays 0 and later rows are reported too, which does no harm as the level
                // is already rejected.
                if (r == 0) width = row.size();
                if (row.size() != width) report("grid row " + std::to_string(r) + " has a different length");
                int c = 0;
                for (const auto& cell : row) {
                    if (!cell.is_null()) {
                        auto idx = cell.is_string() ? ToIndices(cell.get<std::string>()) : std::nullopt;
                        if (!idx || idx->size() != 1)
                            report("grid cell (row " + std::to_string(r) + ", column " + std::to_string(c) +
                                   ") is neither null nor one letter Α-Ω");
                    }
                    ++c;
                }
            }
            ++r;
        }
        // Filled only when nothing has been reported so far, in the words as well as the grid. The
        // loops depend on that: they index every row up to width and dereference ToIndices without
        // a test, which holds only after the cells have passed the checks above.
        if (faults.size() == before) {
            level.grid.assign(grid->size(), std::vector<int>(width, -1));
            for (std::size_t rr = 0; rr < grid->size(); ++rr)
                for (std::size_t cc = 0; cc < width; ++cc) {
                    const auto& cell = (*grid)[rr][cc];
                    if (!cell.is_null()) level.grid[rr][cc] = static_cast<unsigned char>((*ToIndices(cell.get<std::string>()))[0]);
                }
        }
    }
    if (faults.size() != before) return std::nullopt;
    return level;
}

// Expects a rectangular grid and non-negative word starts, as Parse delivers them. Geometry comes
// first, then the wheel, then the vocabulary; a fault in one part does not keep the others from
// running.
void LevelChecker::CheckLevel(const Level& level, int number, std::vector<Fault>& faults) const {
    Reporter report{faults, number, "Data/" + std::to_string(number / kLevelsPerFile + 1)};
    const int rows = static_cast<int>(level.grid.size());
    const int cols = rows ? static_cast<int>(level.grid[0].size()) : 0;

    // --- placed words against the grid
    if (level.words.size() < 2) report("fewer than two placed words");
    if (cols > kMaxColumns || rows > kMaxRows)
        report("grid of " + std::to_string(cols) + " columns x " + std::to_string(rows) + " rows exceeds " +
               std::to_string(kMaxColumns) + " x " + std::to_string(kMaxRows));
    std::vector<std::vector<int>> cover(rows, std::vector<int>(cols, 0));       // words through a cell
    // A cell with value 3 has both an across and a down word through it, which is how a crossing
    // is recognised further down.
    std::vector<std::vector<int>> dirs(rows, std::vector<int>(cols, 0));        // bit 1 across, 2 down
    std::vector<std::vector<int>> owner(rows, std::vector<int>(cols, -1));
    // Cleared when a word leaves the grid. The later geometry checks index dirs by word position
    // without testing bounds, so they are skipped in that case.
    bool inside = true;
    std::set<std::string> seen;
    for (std::size_t wi = 0; wi < level.words.size(); ++wi) {
        const auto& w = level.words[wi];
        if (!seen.insert(w.word).second) report("placed word " + Show(w.word) + " occurs twice");
        if (static_cast<int>(w.word.size()) < kMinWordLength)
            report("placed word " + Show(w.word) + " is shorter than " + std::to_string(kMinWordLength));
        for (std::size_t i = 0; i < w.word.size(); ++i) {
            const int c = w.x + (w.across ? static_cast<int>(i) : 0);
            const int r = w.y + (w.across ? 0 : static_cast<int>(i));
            // Leaving the loop at the first letter outside also keeps the additions above from
            // overflowing: a start of INT32_MAX already fails at i = 0, before anything is added
            // to it.
            if (r >= rows || c >= cols) {
                report("placed word " + Show(w.word) + " runs outside the grid");
                inside = false;
                break;
            }
            const int letter = static_cast<unsigned char>(w.word[i]);
            if (level.grid[r][c] < 0)
                report("placed word " + Show(w.word) + " letter " + std::to_string(i) + " lies on a cell without a letter");
            else if (level.grid[r][c] != letter)
                report("placed word " + Show(w.word) + " letter " + std::to_string(i) + " differs from its grid cell");
            const int bit = w.across ? 1 : 2;
            // Crossing words set different bits, so meeting the same bit again means two words lie
            // on top of each other along one line.
            if (dirs[r][c] & bit) report("placed word " + Show(w.word) + " overlaps a word of the same direction");
            dirs[r][c] |= bit;
            ++cover[r][c];
            owner[r][c] = static_cast<int>(wi);
        }
    }
    int letterCells = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (level.grid[r][c] >= 0) {
                ++letterCells;
                if (cover[r][c] == 0)
                    report("grid cell (row " + std::to_string(r) + ", column " + std::to_string(c) + ") belongs to no word");
            }
    // From here on the code reads the first and last row and column and looks up words in dirs, so
    // it needs at least one row and words that stay inside.
    if (inside && rows > 0) {
        // Compact: no empty border row or column.
        auto rowEmpty = [&](int r) { return std::all_of(level.grid[r].begin(), level.grid[r].end(), [](int v) { return v < 0; }); };
        auto colEmpty = [&](int c) {
            for (int r = 0; r < rows; ++r)
                if (level.grid[r][c] >= 0) return false;
            return true;
        };
        if (rowEmpty(0) || rowEmpty(rows - 1) || colEmpty(0) || colEmpty(cols - 1)) report("grid has an empty border row or column");

        // Every run of two or more letters is exactly one placed word.
        std::map<std::tuple<bool, int, int>, std::size_t> starts;  // (across, x, y) -> length
        // Two words with the same direction and start share a key and the later length wins; the
        // overlap check above has already reported such a pair.
        for (const auto& w : level.words) starts[{w.across, w.x, w.y}] = w.word.size();
        // Scans each row or column for unbroken stretches of letters. If a word of 4 starts at
        // column 2 but the stretch there is 5 long, the lengths differ and it is reported, which
        // catches words that touch end to end as well as side by side.
        auto checkRuns = [&](bool across) {
            const int outer = across ? rows : cols, inner = across ? cols : rows;
            for (int o = 0; o < outer; ++o) {
                int i = 0;
                while (i < inner) {
                    auto at = [&](int k) { return across ? level.grid[o][k] : level.grid[k][o]; };
                    if (at(i) < 0) {
                        ++i;
                        continue;
                    }
                    int j = i;
                    while (j < inner && at(j) >= 0) ++j;
                    // A single letter in this direction is normal: the cell belongs to a word
                    // running the other way.
                    if (j - i >= 2) {
                        const int x = across ? i : o, y = across ? o : i;
                        auto it = starts.find({across, x, y});
                        if (it == starts.end() || static_cast<int>(it->second) != j - i)
                            report(std::string("a run of ") + std::to_string(j - i) + " letters " +
                                   (across ? "across" : "down") + " at column " + std::to_string(x) + ", row " +
                                   std::to_string(y) + " is not one placed word");
                    }
                    // j is either the end of the line or an empty cell, so continuing there visits
                    // each stretch once, from its first letter.
                    i = j;
                }
            }
        };
        checkRuns(true);
        checkRuns(false);

        // Every word crosses another.
        if (level.words.size() >= 2)
            for (const auto& w : level.words) {
                bool crosses = false;
                for (std::size_t i = 0; i < w.word.size() && !crosses; ++i) {
                    const int c = w.x + (w.across ? static_cast<int>(i) : 0);
                    const int r = w.y + (w.across ? 0 : static_cast<int>(i));
                    crosses = dirs[r][c] == 3;
                }
                if (!crosses) report("placed word " + Show(w.word) + " crosses no other word");
            }

        // Connected.
        if (letterCells > 0) {
            // Flood fill from the first letter cell over the four neighbours. The crossing check
            // alone is not enough: two separate pairs of crossing words pass it although the grid
            // falls into two parts.
            std::vector<std::vector<bool>> seenCell(rows, std::vector<bool>(cols, false));
            std::vector<std::pair<int, int>> stack;
            for (int r = 0; r < rows && stack.empty(); ++r)
                for (int c = 0; c < cols && stack.empty(); ++c)
                    if (level.grid[r][c] >= 0) {
                        stack.push_back({r, c});
                        seenCell[r][c] = true;
                    }
            int reached = 0;
            while (!stack.empty()) {
                auto [r, c] = stack.back();
                stack.pop_back();
                ++reached;
                const int dr[4] = {1, -1, 0, 0}, dc[4] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    const int nr = r + dr[k], nc = c + dc[k];
                    if (nr < 0 || nc < 0 || nr >= rows || nc >= cols || seenCell[nr][nc] || level.grid[nr][nc] < 0) continue;
                    // Marked when pushed, not when popped, so a cell reachable from two sides
                    // enters the stack once and reached can be compared with letterCells.
                    seenCell[nr][nc] = true;
                    stack.push_back({nr, nc});
                }
            }
            if (reached != letterCells) report("grid is not connected");
        }
    }

    // --- wheel
    const std::string wheel = WheelOf(level);
    if (static_cast<int>(wheel.size()) < kMinWheel || static_cast<int>(wheel.size()) > kMaxWheel)
        report("wheel of " + std::to_string(wheel.size()) + " letters, outside " + std::to_string(kMinWheel) + ".." +
               std::to_string(kMaxWheel));
    const LetterCounts wheelCounts = CountLetters(wheel);
    // A wheel word unknown to the lexicon gives a null entry and is not reported here; the loop
    // over the placed words reports it as not common.
    if (const LexEntry* e = rules_.lexicon->Find(wheel); e && e->tier == Tier::Rare)
        report("the wheel word " + Show(wheel) + " is a rare word");
    if (form::GenitivePlural(wheel)) report("the wheel word " + Show(wheel) + " is a genitive plural");
    if (number < kTutorialLevels && (wheel.size() != 3 || level.words.size() != 2))
        report("tutorial level must have 3 letters and 2 words");

    // --- words
    const Lexicon& lex = *rules_.lexicon;
    // The lexicon and the blocked, notWords and noGrid lists are dereferenced without a test and
    // must be set. shortWords and everyday may be null, which switches off the checks that need
    // them.
    for (const auto& w : level.words) {
        if (!Fits(CountLetters(w.word), wheelCounts)) report("placed word " + Show(w.word) + " cannot be spelled from the wheel");
        if (rules_.blocked->Contains(w.word)) report("placed word " + Show(w.word) + " is blocklisted");
        if (rules_.notWords->Contains(w.word)) report("placed word " + Show(w.word) + " is an elided form or abbreviation");
        if (rules_.noGrid->Contains(w.word)) report("placed word " + Show(w.word) + " may not be a grid word");
        // A three-letter word must be on one of the two hand-kept lists at any level. The else
        // branch extends this to other lengths in early levels, and chaining the two keeps a short
        // word from being reported twice.
        if (rules_.shortWords && w.word.size() == 3 && !rules_.shortWords->Contains(w.word) &&
            !(rules_.everyday && rules_.everyday->Contains(w.word)))
            report("placed word " + Show(w.word) + " is a three-letter word off the short-word list");
        else if (rules_.shortWords && rules_.everyday && number < kHandListsBelow && !rules_.shortWords->Contains(w.word) &&
                 !rules_.everyday->Contains(w.word))
            report("placed word " + Show(w.word) + " is on neither hand-kept list, required below level " +
                   std::to_string(kHandListsBelow));
        std::string base;
        // Being on a hand-kept list overrides the two tests of word form below, so an everyday
        // word that merely looks like a learned form or a vocative is accepted.
        const bool reviewed = (rules_.everyday && rules_.everyday->Contains(w.word)) ||
                              (rules_.shortWords && rules_.shortWords->Contains(w.word));
        if (!reviewed) {
            // LearnedForm returns null or a phrase that completes the message. It gets the lexicon
            // as a callback so that it can ask whether related forms exist.
            if (const char* what =
                    form::LearnedForm(w.word, [&](std::string_view f) { return lex.Find(f) != nullptr; }))
                report("placed word " + Show(w.word) + " is " + what);
            // The ending alone does not count: the base form must be in the lexicon with a tier
            // other than Extra before the word is reported as its vocative.
            if (form::VocativeBase(w.word, base))
                if (const LexEntry* b = lex.Find(base); b && b->tier != Tier::Extra)
                    report("placed word " + Show(w.word) + " is the vocative of " + Show(base));
        }
        // At most one tier fault per word, strictest case first: unknown and Extra words fail at
        // any level, then early levels demand Core, then a further range only excludes Rare.
        const LexEntry* e = lex.Find(w.word);
        if (e == nullptr || e->tier == Tier::Extra)
            report("placed word " + Show(w.word) + " is not a common word");
        else if (number < kCoreOnlyBelow && e->tier != Tier::Core)
            report("placed word " + Show(w.word) + " is not a core word, required below level " + std::to_string(kCoreOnlyBelow));
        else if (number < kNoRareBelow && e->tier == Tier::Rare)
            report("placed word " + Show(w.word) + " is a rare word, not allowed below level " + std::to_string(kNoRareBelow));
    }
    // Detects repeats and then serves both comparisons below. Together they pin the list down:
    // entries must be accepted words the wheel can spell, and neither a placed word nor one
    // returned by Spellable may be absent.
    std::set<std::string> all;
    for (const auto& a : level.allWords) {
        if (!all.insert(a).second) report("\"all_words\" lists " + Show(a) + " twice");
        if (rules_.blocked->Contains(a)) report("\"all_words\" holds the blocklisted word " + Show(a));
        if (rules_.notWords->Contains(a)) report("\"all_words\" holds the elided form or abbreviation " + Show(a));
        if (!HasVowel(a)) report("\"all_words\" holds " + Show(a) + ", which has no vowel");
        if (static_cast<int>(a.size()) < kMinWordLength) report("\"all_words\" holds " + Show(a) + ", shorter than 3 letters");
        if (!Fits(CountLetters(a), wheelCounts)) report("\"all_words\" holds " + Show(a) + ", which the wheel cannot spell");
        if (lex.Find(a) == nullptr) report("\"all_words\" holds " + Show(a) + ", which is not an accepted word");
    }
    for (const auto& w : level.words)
        if (!all.count(w.word)) report("placed word " + Show(w.word) + " is missing from \"all_words\"");
    // An overlong wheel has already been reported, so its missing words are not listed on top of
    // that.
    if (!wheel.empty() && wheel.size() <= static_cast<std::size_t>(kMaxWheel))
        for (const LexEntry* e : lex.Spellable(wheel))
            if (!all.count(e->word)) report("\"all_words\" lacks " + Show(e->word) + ", a valid word the wheel spells");
}

void LevelChecker::CheckAcross(const std::vector<std::optional<Level>>& levels, std::vector<Fault>& faults) const {
    std::map<std::string, int> wheels;  // sorted letters -> first level
    std::map<std::string, std::vector<int>> uses;
    for (int n = 0; n < static_cast<int>(levels.size()); ++n) {
        if (!levels[n]) continue;
        Reporter report{faults, n, "Data/" + std::to_string(n / kLevelsPerFile + 1)};
        const std::string key = SortedKey(WheelOf(*levels[n]));
        // emplace leaves an existing entry alone, so a third level with the same wheel is also
        // reported against the first one, not the second.
        auto [it, fresh] = wheels.emplace(key, n);
        if (!fresh) report("same wheel as level " + std::to_string(it->second));
        for (const auto& w : levels[n]->words) uses[w.word].push_back(n);
    }
    // Builds the Fault directly because the level, and with it the file label, changes from call
    // to call.
    RepetitionFaults(levels, [&](int n, const std::string& m) {
        faults.push_back({n, "Data/" + std::to_string(n / kLevelsPerFile + 1), m});
    });
    for (const auto& [word, list] : uses) {
        // Levels were added in ascending order, so list[cap] is the first use beyond the limit and
        // carries the fault. With a cap of 2 and uses at levels 5, 40 and 90, level 90 is named.
        const int cap = MaxGridUses(word.size());
        if (static_cast<int>(list.size()) > cap) {
            Reporter report{faults, list[cap], "Data/" + std::to_string(list[cap] / kLevelsPerFile + 1)};
            report("grid word " + Show(word) + " is used in " + std::to_string(list.size()) + " levels, more than " +
                   std::to_string(cap));
        }
    }
}

// fileNumber counts from 1 while level numbers count from 0. An unreadable text adds one file
// fault and leaves its slots in levels as they were.
void LevelChecker::CheckFileText(const std::string& text, int fileNumber, std::vector<std::optional<Level>>& levels,
                                 std::vector<Fault>& faults) const {
    const std::string where = "Data/" + std::to_string(fileNumber);
    // The last file holds the remainder. If there were 250 levels in 3 files of 100, file 3 would
    // be expected to hold 50, starting at level 200.
    const int expected = fileNumber < kFileCount ? kLevelsPerFile : kLevelCount - (kFileCount - 1) * kLevelsPerFile;
    const int first = (fileNumber - 1) * kLevelsPerFile;
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test turns into a fault.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        faults.push_back({-1, where, "deciphered text is not a JSON array"});
        return;
    }
    // A wrong count does not stop the checks; levels are still numbered by their position in the
    // file.
    if (static_cast<int>(doc.size()) != expected)
        faults.push_back({-1, where, "holds " + std::to_string(doc.size()) + " levels, expected " + std::to_string(expected)});
    for (int i = 0; i < static_cast<int>(doc.size()); ++i) {
        const int number = first + i;
        auto level = Parse(doc[static_cast<std::size_t>(i)], number, faults);
        // Must run before the level is moved into the vector. A level with faults found here is
        // still stored, so it takes part in the comparisons across levels; one that failed to
        // parse leaves an empty slot.
        if (level) CheckLevel(*level, number, faults);
        if (number < static_cast<int>(levels.size())) levels[number] = std::move(level);
    }
}

// A file that is missing or cannot be deciphered adds one fault and the loop goes on; its levels
// stay empty. levelsOut may be null.
std::vector<Fault> CheckShippedFolder(const std::string& folder, const Decipher& decipher, const LevelChecker& checker,
                                      std::vector<std::optional<Level>>* levelsOut) {
    namespace fs = std::filesystem;
    std::vector<Fault> faults;
    std::vector<std::optional<Level>> levels(kLevelCount);
    for (int f = 1; f <= kFileCount; ++f) {
        const std::string name = std::to_string(f);
        const std::string where = "Data/" + name;
        // The content is enciphered, so it has to be read in binary mode; text mode would alter
        // bytes on Windows.
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        if (!in) {
            faults.push_back({-1, where, "missing"});
            continue;
        }
        std::ostringstream buf;
        buf << in.rdbuf();
        auto text = decipher(buf.str());
        if (!text) {
            faults.push_back({-1, where, "cannot be deciphered"});
            continue;
        }
        checker.CheckFileText(*text, f, levels, faults);
    }
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields an empty range instead of an
    // exception; the loop above has then already reported the files as missing.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string n = e.path().filename().string();
        bool known = false;
        for (int f = 1; f <= kFileCount; ++f) known = known || n == std::to_string(f);
        if (!known) faults.push_back({-1, "Data/" + n, "unexpected file in the level folder"});
    }
    // Needs the levels of all files in place, since repeats can span file boundaries, and has to
    // come before the vector is moved out.
    checker.CheckAcross(levels, faults);
    if (levelsOut) *levelsOut = std::move(levels);
    return faults;
}

}  // namespace levelgen

namespace levelgen {

// Only the lexicon is required; the other lists may be null, in which case a word simply counts as
// not listed.
std::string LevelReport(const std::vector<std::optional<Level>>& levels, const WordRules& rules) {
    std::ostringstream o;
    const Lexicon& lex = *rules.lexicon;
    auto listed = [](const WordList* l, const std::string& w) { return l && l->Contains(w); };
    // Words absent from the lexicon count under '-'. The tier mix prints no column for it, so the
    // four percentages add up to less than 100 when such words occur.
    auto tierOf = [&](const std::string& w) {
        const LexEntry* e = lex.Find(w);
        return e ? static_cast<char>(e->tier) : '-';
    };
    const int count = static_cast<int>(levels.size());

    o << "curve (per hundred levels: mean letters, mean words)\n";
    for (int h = 0; h < count; h += 100) {
        double l = 0, w = 0;
        // Means are taken over the levels actually present; a hundred without any is left out,
        // which also avoids dividing by zero.
        int c = 0;
        for (int n = h; n < std::min(h + 100, count); ++n)
            if (levels[n]) {
                l += static_cast<double>(WheelOf(*levels[n]).size());
                w += static_cast<double>(levels[n]->words.size());
                ++c;
            }
        if (c) o << "  " << h << "-" << std::min(h + 99, count - 1) << "  letters " << l / c << "  words " << w / c << "\n";
    }

    o << "tier mix per band (grid slots A/B/C/x %, then wheel words A/B/C/x %)\n";
    const int bands[] = {0, 100, 500, 1500, 2300, count};
    for (std::size_t b = 0; b + 1 < std::size(bands); ++b) {
        std::map<char, int> slots, wheels;
        int ns = 0, nw = 0;
        for (int n = bands[b]; n < std::min(bands[b + 1], count); ++n) {
            if (!levels[n]) continue;
            for (const auto& w : levels[n]->words) ++slots[tierOf(w.word)], ++ns;
            ++wheels[tierOf(WheelOf(*levels[n]))], ++nw;
        }
        // Takes the map by non-const reference because m[t] inserts a zero for a tier that never
        // occurred. 30 of 120 slots give 25.0, and an empty band gives 0.
        auto pct = [](std::map<char, int>& m, int total, char t) { return total ? 100.0 * m[t] / total : 0.0; };
        o.setf(std::ios::fixed);
        o.precision(1);
        o << "  " << bands[b] << "-" << bands[b + 1] - 1 << "  slots " << pct(slots, ns, 'A') << "/" << pct(slots, ns, 'B')
          << "/" << pct(slots, ns, 'C') << "/" << pct(slots, ns, 'x') << "  wheels " << pct(wheels, nw, 'A') << "/"
          << pct(wheels, nw, 'B') << "/" << pct(wheels, nw, 'C') << "/" << pct(wheels, nw, 'x') << "\n";
        // Back to the stream's default format, so one-decimal output stays confined to the band
        // lines.
        o.unsetf(std::ios::fixed);
        o.precision(6);
    }

    // Words a player would frown at.
    int earlyLevels = 0, earlySlots = 0, earlyOff = 0, noGridSlots = 0, shortOff = 0, oldAcc = 0, oldAccLate = 0,
        vocatives = 0, inflectedWheels = 0, genitiveSlots = 0;
    std::set<std::string> noGridWords;
    for (int n = 0; n < count; ++n) {
        if (!levels[n]) continue;
        bool off = false;
        for (const auto& w : levels[n]->words) {
            const bool hand = listed(rules.shortWords, w.word) || listed(rules.everyday, w.word);
            if (n < kHandListsBelow) {
                ++earlySlots;
                // Slots are counted one by one, whereas off marks the level so that earlyLevels
                // grows by at most one for it.
                if (!hand) ++earlyOff, off = true;
            }
            if (listed(rules.noGrid, w.word)) ++noGridSlots, noGridWords.insert(w.word);
            if (w.word.size() == 3 && !hand) ++shortOff;
            std::string_view stem;
            std::string base;
            // Counted only if the stem is itself in the lexicon, that is, when the modern form
            // exists beside the old one.
            if (form::OldAccusativeStem(w.word, stem) && lex.Find(stem)) {
                ++oldAcc;
                if (n >= 2300) ++oldAccLate;
            }
            // Same conditions as the vocative fault in CheckLevel, including the exemption for
            // words on a hand-kept list; change both together or the count and the faults drift
            // apart.
            if (form::VocativeBase(w.word, base) && !(rules.everyday && rules.everyday->Contains(w.word)) &&
            !(rules.shortWords && rules.shortWords->Contains(w.word)))
                if (const LexEntry* e = lex.Find(base); e && e->tier != Tier::Extra) ++vocatives;
            if (n >= 1500 && form::GenitivePlural(w.word)) ++genitiveSlots;
        }
        earlyLevels += off;
        const std::string wheel = WheelOf(*levels[n]);
        if (n >= 1500 && (form::GenitivePlural(wheel) || form::AccusativePlural(wheel))) ++inflectedWheels;
    }
    o << "levels 0-99 with a grid word off the hand-kept lists: " << earlyLevels << " (" << earlyOff << " of " << earlySlots
      << " slots)\n";
    o << "grid slots holding a word of nogrid.txt: " << noGridSlots << " (" << noGridWords.size() << " words)\n";
    o << "three-letter grid slots off the short-word list: " << shortOff << "\n";
    o << "old accusatives in -N beside the modern form: " << oldAcc << " slots (" << oldAccLate << " from level 2300)\n";
    o << "vocatives of words in -OS: " << vocatives << " slots\n";
    o << "levels 1500 on: " << inflectedWheels << " wheel words in -ΩΝ/-ΟΥΣ, " << genitiveSlots << " grid slots in -ΩΝ\n";

    // Repetition.
    int shortAgain = 0, pairAgain = 0, lettersNear = 0;
    // Reuses the fault rules for counting and tells the kinds apart by the start of the message;
    // rfind with position 0 is a prefix test. Containment messages match none of these and are
    // counted through ContainedGrids below.
    RepetitionFaults(levels, [&](int, const std::string& m) {
        if (m.rfind("three-letter", 0) == 0) ++shortAgain;
        if (m.rfind("grid words", 0) == 0) ++pairAgain;
        if (m.rfind("the same letters", 0) == 0) ++lettersNear;
    });
    int reuseEarly = 0;
    for (int n = 0; n < std::min(100, count); ++n) {
        if (!levels[n]) continue;
        std::set<std::string> before;
        // The window is the 20 levels before n, cut off at the start: level 30 looks at 10 to 29,
        // level 5 at 0 to 4.
        for (int m = std::max(0, n - 20); m < n; ++m)
            if (levels[m])
                for (const auto& w : levels[m]->words) before.insert(w.word);
        int again = 0;
        // Going through GridSet counts a word once per level, so reaching 2 takes two different
        // reused words.
        for (const auto& w : GridSet(*levels[n])) again += before.count(w) ? 1 : 0;
        reuseEarly += again >= 2;
    }
    std::map<std::uint32_t, std::vector<int>> byLetters;
    for (int n = 0; n < count; ++n)
        if (levels[n]) byLetters[LetterSet(WheelOf(*levels[n]))].push_back(n);
    int groups = 0, grouped = 0, within20 = 0;
    for (const auto& [letters, list] : byLetters) {
        if (list.size() < 2) continue;
        ++groups;
        grouped += static_cast<int>(list.size());
        // The lists ascend, so only neighbours are compared. Levels 10, 25 and 60 with the same
        // letters form one group of 3 and add one close pair, since 15 is within 20 and 35 is not.
        for (std::size_t i = 1; i < list.size(); ++i) within20 += list[i] - list[i - 1] <= 20;
    }
    o << "levels whose whole grid appears in another level: " << ContainedGrids(levels).size() << " pairs\n";
    o << "levels 0-99 reusing two or more grid words of the previous 20: " << reuseEarly << "\n";
    o << "three-letter grid words again within " << kReuseGap << " levels: " << shortAgain << "\n";
    o << "pairs of grid words together again within " << kReuseGap << " levels: " << pairAgain << "\n";
    o << "levels sharing their set of distinct letters: " << grouped << " in " << groups << " groups; " << within20
      << " pairs within 20 levels, " << lettersNear << " within " << kSameLettersGap << "\n";
    return o.str();
}

}  // namespace levelgen
