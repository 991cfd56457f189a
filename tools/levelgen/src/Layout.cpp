/*
 * Packs words into a crossword and writes the finished level as JSON. LayOut builds one scratch
 * board per attempt: it lists the positions that cross letters already down, lets Try reject the
 * illegal ones, ranks the rest with Cost and commits one with Put. The cheapest complete board
 * wins, shifted so that its box starts at 0,0. BuildGrid then fills the level's cells from the
 * placed words, and has to run before LevelJson, which prints the grid as it finds it.
 */
#include "Layout.h"

#include <algorithm>
#include <array>
#include <climits>

#include "Greek.h"
#include "Rules.h"

namespace levelgen {

// Tracks the furthest right and bottom edges, counted from 0: an across word of 5 letters at x = 2
// needs 7 columns. No words give 0 by 0.
void GridSize(const std::vector<PlacedWord>& words, int& columns, int& rows) {
    columns = rows = 0;
    for (const auto& w : words) {
        const int len = static_cast<int>(w.word.size());
        columns = std::max(columns, w.across ? w.x + len : w.x + 1);
        rows = std::max(rows, w.across ? w.y + 1 : w.y + len);
    }
}

namespace {

constexpr int N = 40;
// Starting mid-board leaves room to grow left and up as well as right and down.
constexpr int O = 20;  // origin of the scratch board

// The box starts inverted, so the first Put sets all four bounds; box sizes mean nothing before
// that.
struct Board {
    std::array<std::array<signed char, N>, N> letter;  // -1 = empty, [y][x]
    std::array<std::array<unsigned char, N>, N> dirs;  // bit 1 across, bit 2 down
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;

    Board() {
        for (auto& r : letter) r.fill(-1);
        for (auto& r : dirs) r.fill(0);
    }
    bool Empty(int x, int y) const {
        // Off the board counts as empty, so neighbour probes need no bounds test of their own.
        if (x < 0 || y < 0 || x >= N || y >= N) return true;
        return letter[y][x] < 0;
    }
};

struct Spot {
    int x, y;
    bool across;
    int crossings;
};

// Checks one position; returns crossings, or -1 when illegal.
int Try(const Board& b, const std::string& w, bool across, int x, int y, bool first) {
    const int len = static_cast<int>(w.size());
    const int dx = across ? 1 : 0, dy = across ? 0 : 1;
    if (x < 1 || y < 1 || x + dx * len >= N - 1 || y + dy * len >= N - 1) return -1;
    // The cells just before and after the word must be empty, or it would read as part of a longer
    // run.
    if (!b.Empty(x - dx, y - dy) || !b.Empty(x + dx * len, y + dy * len)) return -1;
    int crossings = 0;
    const unsigned char bit = across ? 1 : 2;
    for (int i = 0; i < len; ++i) {
        const int cx = x + dx * i, cy = y + dy * i;
        if (!b.Empty(cx, cy)) {
            // A shared cell needs the same letter and no word already running this way, which
            // stops words from overlapping lengthwise.
            if (b.letter[cy][cx] != w[i] || (b.dirs[cy][cx] & bit)) return -1;
            ++crossings;
        } else if (!b.Empty(cx + dy, cy + dx) || !b.Empty(cx - dy, cy - dx)) {
            // A new letter with a filled cell at its side would form a run that is not a placed
            // word.
            return -1;
        }
    }
    // Every later word must cross something, which keeps the crossword in one piece.
    if (!first && crossings == 0) return -1;
    const int minX = std::min(b.minX, x), maxX = std::max(b.maxX, x + dx * (len - 1));
    const int minY = std::min(b.minY, y), maxY = std::max(b.maxY, y + dy * (len - 1));
    if (maxX - minX + 1 > kMaxColumns || maxY - minY + 1 > kMaxRows) return -1;
    return crossings;
}

// Checks nothing itself: later words come here with a position Try accepted. The bits are OR-ed,
// so a crossing cell ends up with 3 and is closed in both directions.
void Put(Board& b, const std::string& w, bool across, int x, int y) {
    const int len = static_cast<int>(w.size());
    const int dx = across ? 1 : 0, dy = across ? 0 : 1;
    for (int i = 0; i < len; ++i) {
        b.letter[y + dy * i][x + dx * i] = w[i];
        b.dirs[y + dy * i][x + dx * i] |= across ? 1 : 2;
    }
    b.minX = std::min(b.minX, x);
    b.maxX = std::max(b.maxX, x + dx * (len - 1));
    b.minY = std::min(b.minY, y);
    b.maxY = std::max(b.maxY, y + dy * (len - 1));
}

// Lower is better: small, squarish boxes with many crossings.
long Cost(const Board& b, const std::string& w, const Spot& s) {
    const int len = static_cast<int>(w.size());
    const int minX = std::min(b.minX, s.x), maxX = std::max(b.maxX, s.x + (s.across ? len - 1 : 0));
    const int minY = std::min(b.minY, s.y), maxY = std::max(b.maxY, s.y + (s.across ? 0 : len - 1));
    const int wd = maxX - minX + 1, ht = maxY - minY + 1;
    // A 7 by 5 box with 2 crossings costs 350 + 12 - 16 = 346.
    return 10L * wd * ht + 6L * std::abs(wd - ht) - 8L * s.crossings;
}

}  // namespace

// The first word always lies across at the origin and the others grow from it. The result keeps
// the order of `words`, and is nothing when there are no words or no attempt places them all.
std::optional<std::vector<PlacedWord>> LayOut(const std::vector<std::string>& words, Rng& rng, int attempts) {
    if (words.empty()) return std::nullopt;
    std::optional<std::vector<PlacedWord>> best;
    long bestCost = LONG_MAX;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::vector<std::size_t> order;
        for (std::size_t i = 1; i < words.size(); ++i) order.push_back(i);
        // The first attempt uses no random numbers: longest words first, then the first of the
        // cheapest spots.
        if (attempt == 0) {
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return words[a].size() > words[b].size(); });
        } else {
            rng.Shuffle(order);
        }
        Board b;
        std::vector<PlacedWord> placed(words.size());
        placed[0] = {words[0], true, O, O};
        Put(b, words[0], true, O, O);
        std::vector<std::size_t> pending = order;
        bool progress = true;
        // A word that fits nowhere yet may fit once others are down, so passes repeat until one
        // places nothing.
        while (!pending.empty() && progress) {
            progress = false;
            std::vector<std::size_t> still;
            for (std::size_t wi : pending) {
                const std::string& w = words[wi];
                const int len = static_cast<int>(w.size());
                std::vector<Spot> spots;
                // Every crossing with a letter already on the board.
                for (int cy = b.minY; cy <= b.maxY; ++cy)
                    for (int cx = b.minX; cx <= b.maxX; ++cx) {
                        if (b.Empty(cx, cy)) continue;
                        for (int i = 0; i < len; ++i) {
                            if (w[i] != b.letter[cy][cx]) continue;
                            for (bool across : {true, false}) {
                                if (b.dirs[cy][cx] & (across ? 1 : 2)) continue;
                                // Steps back from the cell so that letter i lands on it: for i =
                                // 2, a down word through (22,20) starts at (22,18).
                                const int x = across ? cx - i : cx, y = across ? cy : cy - i;
                                const int c = Try(b, w, across, x, y, false);
                                // A position with two crossings is found from both, so it is
                                // listed twice and weighs double in a random tie.
                                if (c > 0) spots.push_back({x, y, across, c});
                            }
                        }
                    }
                if (spots.empty()) {
                    still.push_back(wi);
                    continue;
                }
                long bc = LONG_MAX;
                std::vector<std::size_t> ties;
                for (std::size_t s = 0; s < spots.size(); ++s) {
                    const long c = Cost(b, w, spots[s]);
                    if (c < bc) {
                        bc = c;
                        ties.clear();
                    }
                    if (c == bc) ties.push_back(s);
                }
                const Spot& s = spots[ties[attempt == 0 ? 0 : rng.Below(ties.size())]];
                Put(b, w, s.across, s.x, s.y);
                placed[wi] = {w, s.across, s.x, s.y};
                progress = true;
            }
            pending = std::move(still);
        }
        // A board that lacks even one word is dropped whole.
        if (!pending.empty()) continue;
        const int wd = b.maxX - b.minX + 1, ht = b.maxY - b.minY + 1;
        const long cost = 10L * wd * ht + 6L * std::abs(wd - ht);
        // Strictly lower, so the earliest of equal boards stays.
        if (cost < bestCost) {
            bestCost = cost;
            for (auto& p : placed) {
                // Moves the box corner to 0,0, as GridSize and BuildGrid expect: with minX 17, x =
                // 20 becomes 3.
                p.x -= b.minX;
                p.y -= b.minY;
            }
            best = std::move(placed);
        }
    }
    return best;
}

}  // namespace levelgen

namespace levelgen {

// Cells no word covers stay -1. A crossing is written twice with the same letter, so word order
// does not matter.
void BuildGrid(Level& level) {
    int cols = 0, rows = 0;
    GridSize(level.words, cols, rows);
    level.grid.assign(static_cast<std::size_t>(rows), std::vector<int>(static_cast<std::size_t>(cols), -1));
    for (const auto& w : level.words)
        for (std::size_t i = 0; i < w.word.size(); ++i) {
            const int c = w.x + (w.across ? static_cast<int>(i) : 0);
            const int r = w.y + (w.across ? 0 : static_cast<int>(i));
            level.grid[r][c] = static_cast<unsigned char>(w.word[i]);
        }
}

// Nothing needs escaping, since the words hold only letter indices. The grid goes out row by row,
// with null for blank cells.
std::string LevelJson(const Level& level) {
    std::string o = "{\"all_words\":[";
    for (std::size_t i = 0; i < level.allWords.size(); ++i) {
        if (i) o += ',';
        o += '"' + FromIndices(level.allWords[i]) + '"';
    }
    o += "],\"grid\":[";
    for (std::size_t r = 0; r < level.grid.size(); ++r) {
        if (r) o += ',';
        o += '[';
        for (std::size_t c = 0; c < level.grid[r].size(); ++c) {
            if (c) o += ',';
            const int v = level.grid[r][c];
            o += v < 0 ? std::string("null") : '"' + LetterText(v) + '"';
        }
        o += ']';
    }
    o += "],\"words\":[";
    for (std::size_t i = 0; i < level.words.size(); ++i) {
        const auto& w = level.words[i];
        if (i) o += ',';
        o += std::string("{\"dir\":\"") + (w.across ? "x" : "y") + "\",\"word\":\"" + FromIndices(w.word) +
             "\",\"start\":{\"x\":" + std::to_string(w.x) + ",\"y\":" + std::to_string(w.y) + "}}";
    }
    o += "]}";
    return o;
}

}  // namespace levelgen
