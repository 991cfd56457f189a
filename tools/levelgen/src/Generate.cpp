#include "Generate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "Layout.h"
#include "LevelCheck.h"
#include "Rules.h"

namespace levelgen {

Lexicon BuildLexicon(const Sources& src, const WordPolicy& policy, std::vector<std::string>* notes) {
    const int sigma = 17, nu = 12, epsilon = 4, omega = 23;
    auto listed = [](const WordList* l, const std::string& w) { return l != nullptr && l->Contains(w); };
    std::vector<std::string> words(src.valid.begin(), src.valid.end());
    if (policy.loans)
        for (const auto& w : policy.loans->words)
            if (!src.valid.count(w)) words.push_back(w);
    std::sort(words.begin(), words.end());
    struct Candidate {
        std::string word;
        Tier tier;
        int score;
    };
    std::vector<Candidate> kept;
    std::unordered_set<std::string> accepted;
    for (const auto& w : words) {
        if (w.size() < static_cast<std::size_t>(kMinWordLength) || w.size() > static_cast<std::size_t>(kMaxWheel)) continue;
        if (!HasVowel(w) || policy.notWords->Contains(w) || policy.blocked->Contains(w)) continue;
        // A short form met in web text only in capitals is an acronym (ΔΕΗ,
        // ΝΑΤΟ): its web use says nothing about the word, and it is no grid word.
        const bool acronym = w.size() <= 5 && src.webCapsOnly.count(w) != 0;
        const bool web = (src.web.count(w) != 0 && !acronym) || listed(policy.loans, w);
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
        // The hand-kept lists were read word by word: ΣΤΟΠ and ΒΕΡΑ are words,
        // whatever capitals the web shows them in.
        const bool everyday = listed(policy.everyday, w);
        const bool reviewed = everyday || (w.size() == 3 && listed(policy.shortWords, w));
        if (!policy.noGrid->Contains(w) && (!acronym || reviewed) && (gridShape || everyday)) {
            if (everyday) {
                tier = Tier::Core;
                score = 45 + dicts / 4;  // above every other core word
            } else if (web && dicts >= 1) {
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
        // Three-letter words are the fillers every wheel holds: only the
        // hand-kept everyday ones are asked for.
        if (policy.shortWords && w.size() == 3 && !everyday) {
            if (!policy.shortWords->Contains(w)) {
                tier = Tier::Extra;
                score = 0;
            } else if (!policy.noGrid->Contains(w)) {
                tier = Tier::Core;
                score = 28 + dicts;
            }
        }
        accepted.insert(w);
        kept.push_back({w, tier, score});
    }
    // Form rules, which need the whole word set: the learned forms beside the
    // modern ones (ΟΛΗΝ, ΚΟΣΜΟΝ, ΜΙΑΝ, ΜΗΝΟΣ, ΠΟΛΛΟΙΣ), and the vocative in -Ε
    // of a known word in -ΟΣ (ΛΥΚΕ), are extras only. The hand-kept lists were
    // read word by word, so no form rule overrides them: ΛΟΙΠΟΝ is no old
    // accusative, ΕΛΑΤΕ no vocative and ΦΙΛΕ an everyday call.
    auto known = [&](const std::string& w) {
        return src.web.count(w) != 0 || src.dictCount.count(w) != 0 || listed(policy.loans, w);
    };
    Lexicon lex;
    std::unordered_map<std::string, std::string> why;
    for (auto& c : kept) {
        if (c.tier != Tier::Extra) {
            const bool reviewed = listed(policy.everyday, c.word) || listed(policy.shortWords, c.word);
            auto isAccepted = [&](std::string_view f) { return accepted.count(std::string(f)) != 0; };
            const char* rule = reviewed ? nullptr : form::LearnedForm(c.word, isAccepted);
            std::string base;
            if (!reviewed && !rule && form::VocativeBase(c.word, base) && src.valid.count(base) && known(base))
                rule = "a vocative";
            if (rule) {
                why[c.word] = rule;
                c.tier = Tier::Extra;
                c.score = 0;
            }
        }
        lex.Add(std::move(c.word), c.tier, c.score);
    }
    lex.Finish();
    if (notes)
        for (const WordList* l : {policy.shortWords, policy.everyday}) {
            if (!l) continue;
            std::vector<std::string> sorted(l->words.begin(), l->words.end());
            std::sort(sorted.begin(), sorted.end());
            for (const auto& w : sorted) {
                const LexEntry* e = lex.Find(w);
                if (!e)
                    notes->push_back("hand-listed " + FromIndices(w) + " is not an accepted word");
                else if (e->tier == Tier::Extra && !policy.noGrid->Contains(w))
                    notes->push_back("hand-listed " + FromIndices(w) + " stays an extra" +
                                     (why.count(w) ? ": " + why[w] : std::string()));
            }
        }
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
    std::uint32_t letters = 0;           // the set of distinct letters
    bool reserved = false;               // kept for the levels that ask for the most words
    bool used = false;
};

// Which words a level may ask for.
struct Allowed {
    bool common;
    bool rare;
    bool handOnly;  // the hand-kept lists only
};
Allowed AllowedAt(int level) { return {level >= kCoreOnlyBelow, level >= kNoRareBelow, level < kHandListsBelow}; }

std::uint32_t LetterSet(std::string_view key) {
    std::uint32_t m = 0;
    for (char c : key) m |= 1u << static_cast<unsigned char>(c);
    return m;
}

// Inflected forms are fine to ask for, but a plain form is better.
double FormPenalty(const LexEntry* e) {
    return form::GenitivePlural(e->word) || form::AccusativePlural(e->word) ? 4.0 : 0.0;
}

struct State {
    // Grid uses per lexicon entry (indexed by position, no hashing in the hot loop).
    const LexEntry* base = nullptr;
    std::vector<int> uses;
    std::vector<int> lastLevel;        // level of the latest use, or a large negative number
    std::vector<char> hand;            // on the hand-kept lists
    std::vector<std::vector<int>> in;  // levels that asked for it
    std::vector<int> levelSize;        // grid words per level made
    std::unordered_map<std::uint64_t, int> pairLast;       // two words together: latest level
    std::unordered_map<std::uint32_t, int> lettersLast;    // a set of wheel letters: latest level
    int level = 0;                     // the level being made
    std::size_t Index(const LexEntry* e) const { return static_cast<std::size_t>(e - base); }
    int Uses(const LexEntry* e) const { return uses[Index(e)]; }
    std::uint64_t PairKey(const LexEntry* a, const LexEntry* b) const {
        std::uint64_t x = Index(a), y = Index(b);
        if (x > y) std::swap(x, y);
        return x << 32 | y;
    }
    bool Eligible(const LexEntry* e, Allowed a) const {
        if (a.handOnly && !hand[Index(e)]) return false;
        return e->tier == Tier::Core || (a.common && e->tier == Tier::Common) || (a.rare && e->tier == Tier::Rare);
    }
    // Under its cap, and a three-letter word not asked for in the last levels.
    bool Free(const LexEntry* e) const {
        if (Uses(e) >= MaxGridUses(e->word.size())) return false;
        return e->word.size() > 3 || level - lastLevel[Index(e)] > kReuseGap;
    }
    bool PairFree(const LexEntry* a, const LexEntry* b) const {
        auto it = pairLast.find(PairKey(a, b));
        return it == pairLast.end() || level - it->second > kReuseGap;
    }
    bool LettersFree(const Wheel& w) const {
        auto it = lettersLast.find(w.letters);
        return it == lettersLast.end() || level - it->second >= kSameLettersGap;
    }
    // Whether a grid of these words holds, or is held by, a grid already made.
    bool Repeats(const std::vector<const LexEntry*>& words) const {
        std::unordered_map<int, int> shared;
        for (const LexEntry* e : words)
            for (int n : in[Index(e)]) ++shared[n];
        for (const auto& [n, count] : shared)
            if (count == static_cast<int>(words.size()) || count == levelSize[n]) return true;
        return false;
    }
    void Use(const std::vector<const LexEntry*>& words, const Wheel* wheel, int at) {
        for (const LexEntry* e : words) {
            ++uses[Index(e)];
            lastLevel[Index(e)] = at;
            in[Index(e)].push_back(at);
        }
        for (std::size_t i = 0; i < words.size(); ++i)
            for (std::size_t j = i + 1; j < words.size(); ++j) pairLast[PairKey(words[i], words[j])] = at;
        if (wheel) lettersLast[wheel->letters] = at;
        if (static_cast<int>(levelSize.size()) <= at) levelSize.resize(static_cast<std::size_t>(at) + 1, 0);
        levelSize[static_cast<std::size_t>(at)] = static_cast<int>(words.size());
    }
    // Rank within a wheel: commonness first, a little for length, less for
    // words already used often (spreads the short words around), less again
    // for a word asked for a few levels ago, and less for inflected forms.
    double Rank(const LexEntry* e) const {
        const double cap = MaxGridUses(e->word.size());
        const bool recent = level - lastLevel[Index(e)] < 25;
        return e->score + 0.8 * (static_cast<double>(e->word.size()) - 3) - 30.0 * Uses(e) / cap - (recent ? 12.0 : 0.0) -
               FormPenalty(e);
    }
};

bool CanBeWheelWord(const LexEntry* e, std::size_t letters) {
    return e->word.size() == letters && e->tier != Tier::Rare && !form::GenitivePlural(e->word);
}

std::vector<const LexEntry*> Usable(const Wheel& w, const State& st, Allowed allowed) {
    std::vector<const LexEntry*> out;
    for (const LexEntry* e : w.grid)
        if (st.Eligible(e, allowed) && st.Free(e)) out.push_back(e);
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
        if (!st.Eligible(e, allowed) || !st.Free(e)) continue;
        const double r = e->score + 0.8 * (static_cast<double>(e->word.size()) - 3) - FormPenalty(e);
        if (full < 0 && CanBeWheelWord(e, letters)) full = r;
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
                           std::size_t letters, const State& st, Rng& rng, std::vector<const LexEntry*>& chosen) {
    const LexEntry* main = nullptr;
    for (const LexEntry* e : usable)
        if (CanBeWheelWord(e, letters)) {
            main = e;
            break;
        }
    if (!main) return std::nullopt;
    chosen = {main};
    std::vector<std::string> words{main->word};
    for (const LexEntry* e : usable) {
        if (words.size() == k) break;
        if (e == main) continue;
        // Two words asked for together lately are not asked for together again.
        bool fresh = true;
        for (const LexEntry* c : chosen) fresh = fresh && st.PairFree(c, e);
        if (!fresh) continue;
        words.push_back(e->word);
        if (!LayOut(words, rng, 4)) {
            words.pop_back();
            continue;
        }
        chosen.push_back(e);
    }
    if (words.size() < k || st.Repeats(chosen)) return std::nullopt;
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
    if (!lex.Find(*a) || !lex.Find(*d)) throw std::runtime_error(std::string("tutorial word missing from the lexicon: ") + across);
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

std::vector<Level> GenerateLevels(const Lexicon& lex, std::uint64_t seed, GenerationReport& report, const HandLists& hand) {
    return GenerateLevels(lex, seed, report, hand, Curve());
}

std::vector<Level> GenerateLevels(const Lexicon& lex, std::uint64_t seed, GenerationReport& report, const HandLists& hand,
                                  const std::vector<Target>& curve) {
    Rng rng(seed);
    const int count = static_cast<int>(curve.size());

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
        w.letters = LetterSet(key);
        for (const LexEntry* e : w.all)
            if (e->tier != Tier::Extra) w.grid.push_back(e);
        std::stable_sort(w.grid.begin(), w.grid.end(), [](const LexEntry* a, const LexEntry* b) {
            const double ra = a->score + 0.8 * static_cast<double>(a->word.size());
            const double rb = b->score + 0.8 * static_cast<double>(b->word.size());
            return ra > rb;
        });
        bySize[static_cast<int>(key.size())].push_back(&w);
    }

    // The levels that ask for the most words need the wheels richest in
    // well-known words; levels asking for fewer would use them up first (they
    // are the easiest too) and leave the last levels inflected forms.
    // The same holds for the few four-letter wheels with four words or more:
    // the levels asking for three take the others first.
    auto plainWords = [](const Wheel* w) {
        int plain = 0;
        for (const LexEntry* e : w->grid)
            plain += e->tier != Tier::Rare && !form::GenitivePlural(e->word) && !form::AccusativePlural(e->word);
        return plain;
    };
    std::map<int, int> reservedFrom;  // wheel size -> words a level asks for to use a reserved wheel
    {
        reservedFrom[kMaxWheel] = kRichWheelWords;
        std::size_t demand = 0;
        for (int n = kTutorialLevels; n < count; ++n)
            if (curve[n].letters == kMaxWheel && curve[n].words >= kRichWheelWords) ++demand;
        std::vector<std::pair<int, Wheel*>> rich;
        // A core wheel word counts as much as a handful of plain sub-words.
        for (Wheel* w : bySize[kMaxWheel]) {
            bool coreWheel = false;
            for (const LexEntry* e : w->grid)
                coreWheel = coreWheel || (e->tier == Tier::Core && CanBeWheelWord(e, kMaxWheel));
            rich.push_back({plainWords(w) + (coreWheel ? 6 : 0), w});
        }
        std::stable_sort(rich.begin(), rich.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const std::size_t keep = std::min(rich.size(), demand + demand / 4);
        for (std::size_t i = 0; i < keep; ++i) rich[i].second->reserved = true;

        reservedFrom[4] = 4;
        for (Wheel* w : bySize[4]) w->reserved = plainWords(w) >= 4;
    }

    State st;
    st.base = lex.Entries().data();
    st.uses.assign(lex.Entries().size(), 0);
    st.lastLevel.assign(lex.Entries().size(), -1000);
    st.in.assign(lex.Entries().size(), {});
    st.hand.assign(lex.Entries().size(), 0);
    const bool noHandLists = !hand.shortWords && !hand.everyday;
    for (std::size_t i = 0; i < lex.Entries().size(); ++i)
        st.hand[i] = noHandLists || hand.Contains(lex.Entries()[i].word);
    std::vector<Level> levels;
    levels.reserve(static_cast<std::size_t>(count));
    // Levels 0 and 1: ΠΟΥ / ΥΠΟ (where / under) and ΕΝΑ / ΝΕΑ (one / news).
    // The first word across the middle row, crossed at its first letter by the
    // second word down (letter 1 of ΥΠΟ is Π, letter 1 of ΝΕΑ is Ε).
    levels.push_back(Tutorial(lex, "ΠΟΥ", "ΥΠΟ", 0, 1));
    levels.push_back(Tutorial(lex, "ΕΝΑ", "ΝΕΑ", 0, 1));
    levels.resize(std::min<std::size_t>(levels.size(), static_cast<std::size_t>(count)));
    for (int n = 0; n < static_cast<int>(levels.size()); ++n) {
        std::vector<const LexEntry*> words;
        for (const auto& w : levels[n].words) words.push_back(lex.Find(w.word));
        Wheel tutorial;
        tutorial.letters = LetterSet(SortedKey(WheelOf(levels[n])));
        st.Use(words, &tutorial, n);
    }
    // Tutorial wheels are 3 letters; no generated wheel has 3, so no clash.

    for (int n = kTutorialLevels; n < count; ++n) {
        const Allowed allowed = AllowedAt(n);
        st.level = n;
        Target t = curve[n];
        std::optional<Level> made;
        Wheel* madeWheel = nullptr;
        std::vector<const LexEntry*> chosen;
        // When the wanted size has run dry, try a neighbour: more letters
        // first (more words to choose from), then fewer words. Four-letter
        // wheels run dry early: there every other level takes one word fewer
        // first, so that neither the letters nor the words leap.
        Target tries[] = {t, {std::min(t.letters + 1, kMaxWheel), t.words}, {t.letters, t.words - 1},
                          {std::min(t.letters + 1, kMaxWheel), t.words - 1}};
        if (t.letters == 4 && n % 2 == 1) std::swap(tries[1], tries[2]);
        for (const Target& tt : tries) {
            const std::size_t letters = static_cast<std::size_t>(tt.letters), k = static_cast<std::size_t>(tt.words);
            struct Option {
                double ease;
                Wheel* wheel;
            };
            // The reserved wheels only for the levels they are kept for, unless
            // nothing else is left.
            const auto from = reservedFrom.find(tt.letters);
            for (const bool reservedToo : {from == reservedFrom.end() || tt.words >= from->second, true}) {
                std::vector<Option> options;
                for (Wheel* w : bySize[tt.letters]) {
                    if (w->used || (w->reserved && !reservedToo) || !st.LettersFree(*w)) continue;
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
                    made = Build(*w, Usable(*w, st, allowed), k, letters, st, rng, chosen);
                    if (made) {
                        madeWheel = w;
                        break;
                    }
                }
                if (made) break;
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
        madeWheel->used = true;
        st.Use(chosen, madeWheel, n);
        levels.push_back(std::move(*made));
    }
    return levels;
}

}  // namespace levelgen
