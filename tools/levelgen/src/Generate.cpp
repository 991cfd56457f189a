#include "Generate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "Layout.h"
#include "Rules.h"

namespace levelgen {

Lexicon BuildLexicon(const Sources& src, const WordPolicy& policy) {
    Lexicon lex;
    const int sigma = 17, nu = 12, epsilon = 4, omega = 23;
    for (const auto& w : src.valid) {
        if (w.size() < static_cast<std::size_t>(kMinWordLength) || w.size() > static_cast<std::size_t>(kMaxWheel)) continue;
        if (!HasVowel(w) || policy.notWords->Contains(w) || policy.blocked->Contains(w)) continue;
        const bool web = src.web.count(w) != 0;
        auto dc = src.dictCount.find(w);
        const int dicts = dc == src.dictCount.end() ? 0 : dc->second;
        const int last = static_cast<unsigned char>(w.back());
        // Native words end in a vowel, Σ or Ν; other endings are loanwords,
        // fine in the grid only when a dictionary carries them (ΡΟΚ, ΣΕΤ).
        bool gridShape = IsVowelIndex(last) || last == sigma || last == nu || dicts >= 1;
        // Old genitives in -ΕΩΣ (ΠΟΛΕΩΣ) only when a dictionary has them.
        if (w.size() >= 5 && last == sigma && static_cast<unsigned char>(w[w.size() - 2]) == omega &&
            static_cast<unsigned char>(w[w.size() - 3]) == epsilon && dicts == 0)
            gridShape = false;
        Tier tier = Tier::Extra;
        int score = 0;
        if (!policy.noGrid->Contains(w) && gridShape) {
            if (web && dicts >= 1) {
                tier = Tier::Core;
                score = 28 + dicts;  // above every non-core word
            } else if (web || dicts >= 9) {
                tier = Tier::Common;
                score = web ? 8 : dicts;
            } else if (dicts >= 3) {
                tier = Tier::Rare;
                score = dicts;
            }
        }
        lex.Add(w, tier, score);
    }
    lex.Finish();
    return lex;
}

std::vector<Target> Curve() {
    // Steps of rising difficulty; between two anchors a level takes the lower
    // or the higher step with a share that grows smoothly (no sudden jump).
    static const Target steps[] = {{4, 3}, {4, 4}, {5, 4}, {5, 5}, {6, 5}, {6, 6}, {7, 6},
                                   {7, 7}, {7, 8}, {7, 9}, {7, 10}, {7, 11}};
    struct Anchor {
        int level;
        double step;
    };
    static const Anchor anchors[] = {{2, 0},    {60, 0},    {140, 1},   {260, 2},   {420, 3},   {620, 4},
                                     {860, 5},  {1140, 6},  {1460, 7},  {1800, 8},  {2150, 9},  {2500, 10},
                                     {2750, 11}, {2924, 11}};
    std::vector<Target> out(kLevelCount);
    out[0] = out[1] = {3, 2};
    for (int n = kTutorialLevels; n < kLevelCount; ++n) {
        double x = 0;
        for (std::size_t a = 0; a + 1 < std::size(anchors); ++a)
            if (n >= anchors[a].level && n < anchors[a + 1].level) {
                const double t = double(n - anchors[a].level) / double(anchors[a + 1].level - anchors[a].level);
                x = anchors[a].step + t * (anchors[a + 1].step - anchors[a].step);
            }
        if (n >= anchors[std::size(anchors) - 1].level) x = anchors[std::size(anchors) - 1].step;
        // Golden-ratio dithering spreads the higher step evenly.
        const double frac = x - std::floor(x);
        const double d = std::fmod(n * 0.6180339887498949, 1.0);
        int step = static_cast<int>(std::floor(x)) + (d < frac ? 1 : 0);
        // An easier level now and then: a breather every ninth level, never
        // back to four letters (the few good 4-letter wheels go to the start).
        if (n % 9 == 4 && step >= 3) step = std::max(2, step - 2);
        step = std::min(step, static_cast<int>(std::size(steps)) - 1);
        out[n] = steps[step];
    }
    return out;
}

namespace {

struct Wheel {
    std::string key;                     // sorted letters
    std::vector<const LexEntry*> grid;   // grid-eligible sub-words, all lengths
    std::vector<const LexEntry*> all;    // every accepted sub-word
    bool used = false;
};

// Which tiers a level may ask for.
struct Allowed {
    bool common;
    bool rare;
};
Allowed AllowedAt(int level) { return {level >= kCoreOnlyBelow, level >= kNoRareBelow}; }

bool Eligible(const LexEntry* e, Allowed a) {
    return e->tier == Tier::Core || (a.common && e->tier == Tier::Common) || (a.rare && e->tier == Tier::Rare);
}

struct State {
    // Grid uses per lexicon entry (indexed by position, no hashing in the hot loop).
    const LexEntry* base = nullptr;
    std::vector<int> uses;
    std::vector<int> lastLevel;  // level of the latest use, or a large negative number
    int level = 0;               // the level being made
    std::size_t Index(const LexEntry* e) const { return static_cast<std::size_t>(e - base); }
    int Uses(const LexEntry* e) const { return uses[Index(e)]; }
    void Use(const LexEntry* e, int at) {
        ++uses[Index(e)];
        lastLevel[Index(e)] = at;
    }
    bool Free(const LexEntry* e) const { return Uses(e) < MaxGridUses(e->word.size()); }
    // Rank within a wheel: commonness first, a little for length, less for
    // words already used often (spreads the short words around) and less
    // again for a word asked for a few levels ago (no ΝΑΙ in every level).
    double Rank(const LexEntry* e) const {
        const double cap = MaxGridUses(e->word.size());
        const bool recent = level - lastLevel[Index(e)] < 25;
        return e->score + 0.8 * (static_cast<double>(e->word.size()) - 3) - 30.0 * Uses(e) / cap - (recent ? 12.0 : 0.0);
    }
};

std::vector<const LexEntry*> Usable(const Wheel& w, const State& st, Allowed allowed) {
    std::vector<const LexEntry*> out;
    for (const LexEntry* e : w.grid)
        if (Eligible(e, allowed) && st.Free(e)) out.push_back(e);
    std::stable_sort(out.begin(), out.end(), [&](const LexEntry* a, const LexEntry* b) {
        const double ra = st.Rank(a), rb = st.Rank(b);
        if (ra != rb) return ra > rb;
        return a->word < b->word;
    });
    return out;
}

// How easy the wheel is for k words: the mean commonness of its best k usable
// words, with the wheel word (the longest, the hardest to find) counted
// three times. wheel.grid is kept in order of commonness, so this is one scan.
double Ease(const Wheel& w, const State& st, Allowed allowed, std::size_t k, std::size_t letters) {
    double full = -1;
    std::size_t taken = 0;
    double sum = 0;
    for (const LexEntry* e : w.grid) {
        if (!Eligible(e, allowed) || !st.Free(e)) continue;
        const double r = e->score + 0.8 * (static_cast<double>(e->word.size()) - 3);
        // The wheel word is never a rare one.
        if (e->word.size() == letters && full < 0 && e->tier != Tier::Rare) full = r;
        if (taken < k) {
            sum += r;
            ++taken;
        }
        if (taken == k && full >= 0) break;
    }
    if (full < 0 || taken < k) return -1e9;
    return (sum + 2 * full) / static_cast<double>(k + 2);
}

std::optional<Level> Build(const Wheel& wheel, const std::vector<const LexEntry*>& usable, std::size_t k,
                           std::size_t letters, Rng& rng) {
    const LexEntry* main = nullptr;
    for (const LexEntry* e : usable)
        if (e->word.size() == letters && e->tier != Tier::Rare) {
            main = e;
            break;
        }
    if (!main) return std::nullopt;
    std::vector<std::string> words{main->word};
    for (const LexEntry* e : usable) {
        if (words.size() == k) break;
        if (e == main) continue;
        words.push_back(e->word);
        if (!LayOut(words, rng, 4)) words.pop_back();
    }
    if (words.size() < k) return std::nullopt;
    auto placed = LayOut(words, rng, 24);
    if (!placed) placed = LayOut(words, rng, 64);
    if (!placed) return std::nullopt;
    Level level;
    level.words = std::move(*placed);
    for (const LexEntry* e : wheel.all) level.allWords.push_back(e->word);
    std::stable_sort(level.allWords.begin(), level.allWords.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    BuildGrid(level);
    return level;
}

Level Tutorial(const Lexicon& lex, const char* across, const char* down, int column, int row) {
    Level level;
    auto a = ToIndices(across), d = ToIndices(down);
    if (!a || !d) throw std::logic_error("tutorial words must be Greek capitals");
    // The across word on the row of the crossing, the down word through it.
    level.words.push_back({*a, true, 0, row});
    level.words.push_back({*d, false, column, 0});
    for (const LexEntry* e : lex.Spellable(*a)) level.allWords.push_back(e->word);
    std::stable_sort(level.allWords.begin(), level.allWords.end(), [](const std::string& x, const std::string& y) {
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    });
    BuildGrid(level);
    return level;
}

}  // namespace

std::vector<Level> GenerateLevels(const Lexicon& lex, std::uint64_t seed, GenerationReport& report) {
    Rng rng(seed);
    const std::vector<Target> curve = Curve();

    // Wheels: the letters of every grid-eligible word of 4..7 letters.
    std::map<std::string, Wheel> byKey;
    for (const auto& e : lex.Entries()) {
        if (e.tier == Tier::Extra || e.word.size() < 4) continue;
        const std::string key = SortedKey(e.word);
        byKey[key].key = key;
    }
    std::map<int, std::vector<Wheel*>> bySize;
    for (auto& [key, w] : byKey) {
        w.all = lex.Spellable(key);
        for (const LexEntry* e : w.all)
            if (e->tier != Tier::Extra) w.grid.push_back(e);
        std::stable_sort(w.grid.begin(), w.grid.end(), [](const LexEntry* a, const LexEntry* b) {
            const double ra = a->score + 0.8 * static_cast<double>(a->word.size());
            const double rb = b->score + 0.8 * static_cast<double>(b->word.size());
            return ra > rb;
        });
        bySize[static_cast<int>(key.size())].push_back(&w);
    }

    State st;
    st.base = lex.Entries().data();
    st.uses.assign(lex.Entries().size(), 0);
    st.lastLevel.assign(lex.Entries().size(), -1000);
    std::vector<Level> levels;
    levels.reserve(kLevelCount);
    // Levels 0 and 1: ΠΟΥ / ΥΠΟ (where / under) and ΝΑΙ / ΙΝΑ (yes / fibre).
    // The first word across the middle row, crossed at its first letter by the
    // second word down (letter 1 of ΥΠΟ is Π, letter 1 of ΙΝΑ is Ν).
    levels.push_back(Tutorial(lex, "ΠΟΥ", "ΥΠΟ", 0, 1));
    levels.push_back(Tutorial(lex, "ΝΑΙ", "ΙΝΑ", 0, 1));
    for (int n = 0; n < static_cast<int>(levels.size()); ++n)
        for (const auto& w : levels[n].words) st.Use(lex.Find(w.word), n);
    // Tutorial wheels are 3 letters; no generated wheel has 3, so no clash.

    for (int n = kTutorialLevels; n < kLevelCount; ++n) {
        const Allowed allowed = AllowedAt(n);
        st.level = n;
        Target t = curve[n];
        std::optional<Level> made;
        // When the wanted size has run dry, try a neighbour: more letters
        // first (more words to choose from), then fewer words.
        const Target tries[] = {t, {std::min(t.letters + 1, kMaxWheel), t.words}, {t.letters, t.words - 1},
                                {std::min(t.letters + 1, kMaxWheel), t.words - 1}};
        for (const Target& tt : tries) {
            const std::size_t letters = static_cast<std::size_t>(tt.letters), k = static_cast<std::size_t>(tt.words);
            struct Option {
                double ease;
                Wheel* wheel;
            };
            std::vector<Option> options;
            for (Wheel* w : bySize[tt.letters]) {
                if (w->used) continue;
                const double e = Ease(*w, st, allowed, k, letters);
                if (e > -1e8) options.push_back({e, w});
            }
            std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) {
                if (a.ease != b.ease) return a.ease > b.ease;
                return a.wheel->key < b.wheel->key;
            });
            // The easiest few, in a seeded order: variety without losing the ease.
            const std::size_t pool = std::min<std::size_t>(options.size(), 6);
            std::vector<std::size_t> order(pool);
            for (std::size_t i = 0; i < pool; ++i) order[i] = i;
            rng.Shuffle(order);
            for (std::size_t i = pool; i < options.size(); ++i) order.push_back(i);
            for (std::size_t oi : order) {
                Wheel* w = options[oi].wheel;
                made = Build(*w, Usable(*w, st, allowed), k, letters, rng);
                if (made) {
                    w->used = true;
                    break;
                }
            }
            if (made) {
                if (tt.letters != t.letters || tt.words != t.words)
                    report.notes.push_back("level " + std::to_string(n) + ": wanted " + std::to_string(t.letters) + "/" +
                                           std::to_string(t.words) + ", made " + std::to_string(tt.letters) + "/" +
                                           std::to_string(tt.words));
                break;
            }
        }
        if (!made) throw std::runtime_error("no wheel left for level " + std::to_string(n));
        for (const auto& w : made->words) st.Use(lex.Find(w.word), n);
        levels.push_back(std::move(*made));
    }
    return levels;
}

}  // namespace levelgen
