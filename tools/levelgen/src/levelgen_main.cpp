// qv_levelgen: builds the accepted-word lexicon from the word sources and
// generates the 2924 shipped levels. A maintainer's command (see README).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <map>
#include <set>
#include <string>

#include "Cipher.h"
#include "Generate.h"
#include "LevelCheck.h"
#include "Meanings.h"
#include "Rules.h"
#include "Settings.h"
#include "Sources.h"
#include "ToolArgs.h"
#include "level/Meanings.h"

using namespace levelgen;

namespace {

// Runs the generator as a chain of stages in which the word sources feed the lexicon, the lexicon
// feeds the levels, and the levels feed the numbered level files, the optional meanings file and
// the printed statistics. A stage that fails prints its message to standard error and ends the run
// with 1, so files written by earlier stages stay on disk. A bad command line ends it with 2
// before anything is read. Timestamps between the stages supply the last line of the summary.
int Usage() {
    std::cerr << "usage: qv_levelgen --hunspell el_GR.dic --web words.txt --freedict DIR --lists DIR\n"
                 "                   --lexicon FILE --out DIR --settings settings.json [--seed N] [--plain]\n"
                 "                   [--meanings FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args;
    // The default goes in before parsing, so a --seed on the command line overwrites it in the
    // same map.
    args.values["--seed"] = "20261222";
    if (!ParseToolArgs(argc, argv, args)) return Usage();
    auto& opt = args.values;
    const bool plain = args.plain;
    // Presence is settled here because the later opt[...] lookups would quietly insert an empty
    // string for a missing name.
    for (const char* k : {"--hunspell", "--web", "--freedict", "--lists", "--lexicon", "--out"})
        if (!opt.count(k)) return Usage();
    if (!plain && !opt.count("--settings")) return Usage();
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;

    Sources src;
    int dictionaries = 0;
    // All three readers fill the same src, and || stops at the first failure, so error still holds
    // that reader's message.
    if (!ReadHunspell(opt["--hunspell"], src, error) || !ReadWebWords(opt["--web"], src, error) ||
        !ReadFreeDict(opt["--freedict"], src, error, dictionaries)) {
        std::cerr << "qv_levelgen: " << error << "\n";
        return 1;
    }
    WordList blocked, notWords, noGrid, shortWords, everyday, loans;
    const std::filesystem::path lists = opt["--lists"];
    if (!ReadWordListFile((lists / "blocklist.txt").string(), blocked, error) ||
        !ReadWordListFile((lists / "notwords.txt").string(), notWords, error) ||
        !ReadWordListFile((lists / "nogrid.txt").string(), noGrid, error) ||
        !ReadWordListFile((lists / "short.txt").string(), shortWords, error) ||
        !ReadWordListFile((lists / "everyday.txt").string(), everyday, error) ||
        !ReadWordListFile((lists / "loans.txt").string(), loans, error)) {
        std::cerr << "qv_levelgen: " << error << "\n";
        return 1;
    }
    std::vector<std::string> listNotes;
    // The lists are passed by address and by position, so their order here matters. shortWords and
    // everyday are used again when the levels are generated.
    Lexicon lex = BuildLexicon(src, {&blocked, &notWords, &noGrid, &shortWords, &everyday, &loans}, &listNotes);
    {
        // The block closes the lexicon file before generation starts. A failed open also leaves
        // the stream in a failed state, so the one check after Write catches that case too.
        std::ofstream out(opt["--lexicon"], std::ios::binary);
        lex.Write(out);
        if (!out) {
            std::cerr << "qv_levelgen: cannot write " << opt["--lexicon"] << "\n";
            return 1;
        }
    }
    const auto t1 = std::chrono::steady_clock::now();

    GenerationReport report;
    std::vector<Level> levels;
    // The try also covers std::stoull, which throws when the seed does not start with a number or
    // is too large for the type.
    try {
        levels = GenerateLevels(lex, std::stoull(opt["--seed"]), report, {&shortWords, &everyday});
    } catch (const std::exception& e) {
        std::cerr << "qv_levelgen: " << e.what() << "\n";
        return 1;
    }
    const auto t2 = std::chrono::steady_clock::now();

    std::optional<std::string> key;
    // The key is read exactly when plain is false, which is what makes the *key in the file loop
    // valid.
    if (!plain) {
        key = ReadCipherKey(opt["--settings"], error);
        if (!key) {
            std::cerr << "qv_levelgen: " << error << "\n";
            return 1;
        }
    }
    std::filesystem::create_directories(opt["--out"]);
    // Files are named 1 to kFileCount without an extension, while levels are indexed from 0: file
    // 1 starts at level 0 and file 2 at level kLevelsPerFile. The std::min lets the last file hold
    // fewer levels.
    for (int f = 1; f <= kFileCount; ++f) {
        std::string text = "[";
        for (int i = (f - 1) * kLevelsPerFile; i < std::min(f * kLevelsPerFile, kLevelCount); ++i) {
            // A size above 1 means a level already follows the opening bracket, so the separator
            // goes between levels and never before the first.
            if (text.size() > 1) text += ",\n";
            text += LevelJson(levels[i]);
        }
        text += "]\n";
        const std::string body = plain ? text : EncipherLevelText(*key, text);
        const std::filesystem::path file = std::filesystem::path(opt["--out"]) / std::to_string(f);
        std::ofstream out(file, std::ios::binary);
        out << body;
        if (!out) {
            std::cerr << "qv_levelgen: cannot write level file " << f << "\n";
            return 1;
        }
    }
    const auto t3 = std::chrono::steady_clock::now();

    // The meanings of every word of these levels, and how many of them have one.
    std::vector<std::string> coverage;
    if (opt.count("--meanings")) {
        std::set<std::string> words;
        // The set merges words shared by several levels, so each is looked up and written once.
        for (const Level& l : levels) words.insert(l.allWords.begin(), l.allWords.end());
        Spellings spellings;
        Dictionary dictionary;
        HandGlosses hand;
        std::ifstream handFile(lists / "glosses.txt", std::ios::binary);
        // There are two ways to fail here, and error is filled only by the parser, so the message
        // below picks its own text when the file did not open.
        if (!handFile || !ReadHandGlosses(handFile, hand, error)) {
            std::cerr << "qv_levelgen: " << (lists / "glosses.txt").string() << ": "
                      << (handFile ? error : "cannot open") << "\n";
            return 1;
        }
        ReverseDictionary reverse;
        Dictionary reverseEntries;
        const std::filesystem::path dicts = opt["--freedict"];
        // The order matters: ReadReverseDictionary takes the dictionary that ReadDictionary has
        // just filled, to find the words it lacks.
        if (!ReadSpellings(opt["--hunspell"], words, spellings, error) ||
            !ReadDictionary((dicts / "freedict-ell-eng").string(), dictionary, error) ||
            !ReadReverseDictionary((dicts / "freedict-eng-ell").string(), dictionary, reverse, reverseEntries,
                                   error)) {
            std::cerr << "qv_levelgen: " << error << "\n";
            return 1;
        }
        // This holds addresses of the locals above and of src.webSpellings, so they must outlive
        // its use by both MeaningsText and FindSenses.
        const MeaningsSources sources{&dictionary, &spellings, &hand, &src.webSpellings, &reverse, &reverseEntries};
        // The file as it was, to tell what this run changes.
        std::optional<Meanings> previous;
        {
            // The old file has to be read before the output stream below opens the same path,
            // since opening it for writing empties it.
            std::ifstream old(opt["--meanings"], std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(old)), {});
            std::string ignored;
            // When there is no old file, previous stays empty, and every word then counts as
            // changed and as without a gloss before.
            if (old) previous = Meanings::Parse(text, ignored);
        }
        {
            std::ofstream out(opt["--meanings"], std::ios::binary);
            out << MeaningsText(words, sources);
            if (!out) {
                std::cerr << "qv_levelgen: cannot write " << opt["--meanings"] << "\n";
                return 1;
            }
        }
        std::map<std::string, bool> known, knownBefore, changed;
        for (const std::string& w : words) {
            const std::vector<Sense> senses = FindSenses(w, sources);
            // The same sources that produced the file are queried again here, so the coverage
            // figures describe what was just written.
            known[w] = HasGloss(senses);
            // A word's sense changed when its first line now reads otherwise.
            const std::vector<WordSense>* was = previous ? previous->Find(FromIndices(w)) : nullptr;
            // Any old sense with a gloss is enough here, whereas the changed test below compares
            // first senses only.
            knownBefore[w] = was && std::any_of(was->begin(), was->end(),
                                                [](const WordSense& s) { return !s.glosses.empty(); });
            // A word with no earlier entry counts as changed. The front() calls rely on at least
            // one sense being present on both sides.
            changed[w] = !was || was->front().accented != senses.front().accented ||
                         was->front().glosses != senses.front().glosses;
        }
        // Bounds are level indices, inclusive at both ends. The bands touch without overlapping,
        // so adding them up gives the totals over all levels.
        const int bands[][2] = {
            {0, 99}, {100, 499}, {500, 999}, {1000, 1499}, {1500, 1999}, {2000, 2499}, {2500, kLevelCount - 1}};
        int gridAll = 0, gridAllKnown = 0, extraAll = 0, extraAllKnown = 0;
        // An empty band divides by 1 instead of 0 and prints 0.0; 3 of 8 gives 37.5.
        auto percent = [](int part, int whole) { return 100.0 * part / std::max(whole, 1); };
        for (const auto& b : bands) {
            int grid = 0, gridKnown = 0, gridBefore = 0, gridChanged = 0;
            int extra = 0, extraKnown = 0, extraBefore = 0, extraChanged = 0;
            for (int i = b[0]; i <= b[1]; ++i) {
                // A word is a grid word or an extra word per level, so the same word can be
                // counted as grid in one level and extra in another.
                std::set<std::string> gridWords;
                for (const PlacedWord& p : levels[i].words) gridWords.insert(p.word);
                for (const std::string& w : levels[i].allWords) {
                    const bool inGrid = gridWords.count(w) != 0;
                    (inGrid ? grid : extra) += 1;
                    (inGrid ? gridKnown : extraKnown) += known[w] ? 1 : 0;
                    (inGrid ? gridBefore : extraBefore) += knownBefore[w] ? 1 : 0;
                    (inGrid ? gridChanged : extraChanged) += changed[w] ? 1 : 0;
                }
            }
            gridAll += grid, gridAllKnown += gridKnown, extraAll += extra, extraAllKnown += extraKnown;
            char line[240];
            // The "was" percentages divide the old file's glossed words by the present word
            // counts, so they show how the old file would cover these levels.
            std::snprintf(line, sizeof line,
                          "  %4d-%4d  grid words %5d/%5d (%5.1f%%, was %5.1f%%, %4d changed)"
                          "  extra words %5d/%5d (%5.1f%%, was %5.1f%%, %5d changed)",
                          b[0], b[1], gridKnown, grid, percent(gridKnown, grid), percent(gridBefore, grid),
                          gridChanged, extraKnown, extra, percent(extraKnown, extra), percent(extraBefore, extra),
                          extraChanged);
            coverage.push_back(line);
        }
        std::size_t distinct = 0;
        // known has one entry per word, unlike the band counts: a word in the grids of five levels
        // adds 5 to gridAll but 1 to known.size().
        for (const auto& [w, k] : known) distinct += k ? 1 : 0;
        char line[200];
        std::snprintf(
            line, sizeof line,
            "  all        grid words %5d/%5d (%5.1f%%)  extra words %5d/%5d (%5.1f%%)  distinct words %zu/%zu",
            gridAllKnown, gridAll, 100.0 * gridAllKnown / std::max(gridAll, 1), extraAllKnown, extraAll,
            100.0 * extraAllKnown / std::max(extraAll, 1), distinct, known.size());
        coverage.push_back(line);
    }
    // Without --meanings the stage above is skipped and its printed time is close to zero.
    const auto t4 = std::chrono::steady_clock::now();

    auto ms = [](auto a, auto b) { return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count(); };
    std::size_t core = 0, common = 0, rare = 0;
    for (const auto& e : lex.Entries()) {
        if (e.tier == Tier::Core) ++core;
        if (e.tier == Tier::Common) ++common;
        if (e.tier == Tier::Rare) ++rare;
    }
    std::printf("sources: %zu valid forms, %zu web forms, %d FreeDict dictionaries\n", src.valid.size(), src.web.size(),
                dictionaries);
    std::printf("lexicon: %zu accepted words of 3-7 letters (grid words: %zu core, %zu common, %zu rare)\n",
                lex.Entries().size(), core, common, rare);
    for (const auto& n : listNotes) std::printf("list: %s\n", n.c_str());
    for (const auto& n : report.notes) std::printf("note: %s\n", n.c_str());
    std::printf("curve (per hundred levels: letters mean/min-max, words mean/min-max, grid cols x rows max):\n");
    // The last group may be short, so means divide by cnt and not by 100. With 2924 levels, h =
    // 2900 covers 2900-2923 and cnt ends at 24.
    for (int h = 0; h < kLevelCount; h += 100) {
        double lsum = 0, wsum = 0;
        // The minimums start at 99 so that the first level replaces them, which holds while wheels
        // and word counts stay below that.
        int lmin = 99, lmax = 0, wmin = 99, wmax = 0, cmax = 0, rmax = 0, cnt = 0;
        for (int i = h; i < std::min(h + 100, kLevelCount); ++i, ++cnt) {
            const int l = static_cast<int>(WheelOf(levels[i]).size()), w = static_cast<int>(levels[i].words.size());
            lsum += l;
            wsum += w;
            lmin = std::min(lmin, l), lmax = std::max(lmax, l), wmin = std::min(wmin, w), wmax = std::max(wmax, w);
            // The width is taken from the first row, so a grid needs at least one row. Columns and
            // rows are maximised separately: grids of 9x5 and 6x8 print as 9x8, a size no level
            // need have.
            cmax = std::max(cmax, static_cast<int>(levels[i].grid[0].size()));
            rmax = std::max(rmax, static_cast<int>(levels[i].grid.size()));
        }
        std::printf("  %4d-%4d  letters %.2f (%d-%d)  words %.2f (%d-%d)  grid max %dx%d\n", h, std::min(h + 99, kLevelCount - 1),
                    lsum / cnt, lmin, lmax, wsum / cnt, wmin, wmax, cmax, rmax);
    }
    if (!coverage.empty()) std::printf("meanings (words with a gloss, per band of levels):\n");
    for (const auto& c : coverage) std::printf("%s\n", c.c_str());
    // The files figure includes reading the cipher key, because t2 is taken before it.
    std::printf("time: sources + lexicon %lld ms, levels %lld ms, files %lld ms, meanings %lld ms\n",
                static_cast<long long>(ms(t0, t1)), static_cast<long long>(ms(t1, t2)),
                static_cast<long long>(ms(t2, t3)), static_cast<long long>(ms(t3, t4)));
    return 0;
}
