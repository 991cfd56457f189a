// qv_levelgen: builds the accepted-word lexicon from the word sources and
// generates the 2924 shipped levels. A maintainer's command (see README).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "Cipher.h"
#include "Generate.h"
#include "LevelCheck.h"
#include "Rules.h"
#include "Settings.h"
#include "ToolArgs.h"

using namespace levelgen;

namespace {

int Usage() {
    std::cerr << "usage: qv_levelgen --hunspell el_GR.dic --web words.txt --freedict DIR --lists DIR\n"
                 "                   --lexicon FILE --out DIR --settings settings.json [--seed N] [--plain]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args;
    args.values["--seed"] = "20261222";
    if (!ParseToolArgs(argc, argv, args)) return Usage();
    auto& opt = args.values;
    const bool plain = args.plain;
    for (const char* k : {"--hunspell", "--web", "--freedict", "--lists", "--lexicon", "--out"})
        if (!opt.count(k)) return Usage();
    if (!plain && !opt.count("--settings")) return Usage();
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;

    Sources src;
    int dictionaries = 0;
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
    Lexicon lex = BuildLexicon(src, {&blocked, &notWords, &noGrid, &shortWords, &everyday, &loans}, &listNotes);
    {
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
    try {
        levels = GenerateLevels(lex, std::stoull(opt["--seed"]), report, {&shortWords, &everyday});
    } catch (const std::exception& e) {
        std::cerr << "qv_levelgen: " << e.what() << "\n";
        return 1;
    }
    const auto t2 = std::chrono::steady_clock::now();

    std::optional<std::string> key;
    if (!plain) {
        key = ReadCipherKey(opt["--settings"], error);
        if (!key) {
            std::cerr << "qv_levelgen: " << error << "\n";
            return 1;
        }
    }
    std::filesystem::create_directories(opt["--out"]);
    for (int f = 1; f <= kFileCount; ++f) {
        std::string text = "[";
        for (int i = (f - 1) * kLevelsPerFile; i < std::min(f * kLevelsPerFile, kLevelCount); ++i) {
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
    for (int h = 0; h < kLevelCount; h += 100) {
        double lsum = 0, wsum = 0;
        int lmin = 99, lmax = 0, wmin = 99, wmax = 0, cmax = 0, rmax = 0, cnt = 0;
        for (int i = h; i < std::min(h + 100, kLevelCount); ++i, ++cnt) {
            const int l = static_cast<int>(WheelOf(levels[i]).size()), w = static_cast<int>(levels[i].words.size());
            lsum += l;
            wsum += w;
            lmin = std::min(lmin, l), lmax = std::max(lmax, l), wmin = std::min(wmin, w), wmax = std::max(wmax, w);
            cmax = std::max(cmax, static_cast<int>(levels[i].grid[0].size()));
            rmax = std::max(rmax, static_cast<int>(levels[i].grid.size()));
        }
        std::printf("  %4d-%4d  letters %.2f (%d-%d)  words %.2f (%d-%d)  grid max %dx%d\n", h, std::min(h + 99, kLevelCount - 1),
                    lsum / cnt, lmin, lmax, wsum / cnt, wmin, wmax, cmax, rmax);
    }
    std::printf("time: sources + lexicon %lld ms, levels %lld ms, files %lld ms\n", static_cast<long long>(ms(t0, t1)),
                static_cast<long long>(ms(t1, t2)), static_cast<long long>(ms(t2, t3)));
    return 0;
}
