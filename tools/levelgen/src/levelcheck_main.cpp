// qv_levelcheck: checks the shipped level files and reports every fault
// with its level number. Exit status 0 only when there is none.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "Cipher.h"
#include "LevelCheck.h"
#include "Settings.h"
#include "ToolArgs.h"

using namespace levelgen;

// Parses the command line, loads the word lists, chooses how level text is deciphered and hands
// the Data folder to the checker. With --plain the text passes through unchanged; otherwise the
// key in settings.json must be read before checking starts. Faults go to standard output, after
// the level report when --report asks for one. The exit status is 2 for a bad command line, 1 for
// an unreadable list or key or for any fault found.
int main(int argc, char** argv) {
    ToolArgs args;
    auto& opt = args.values;
    const bool parsed = ParseToolArgs(argc, argv, args);
    const bool plain = args.plain;
    if (!parsed || !opt.count("--resources") || !opt.count("--lists")) {
        std::cerr << "usage: qv_levelcheck --resources DIR --lists DIR [--plain] [--report]\n";
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const std::filesystem::path res = opt["--resources"], lists = opt["--lists"];
    std::string error;
    WordLists words;
    if (!words.Read(lists.string(), error)) {
        std::cerr << "qv_levelcheck: " << error << "\n";
        return 1;
    }
    Decipher decipher = [](const std::string& t) { return std::optional<std::string>(t); };
    if (!plain) {
        auto key = ReadCipherKey((res / "settings.json").string(), error);
        if (!key) {
            std::cerr << "qv_levelcheck: " << error << "\n";
            return 1;
        }
        // The key is copied into the lambda because the optional holding it ends with this block,
        // while decipher is called after it.
        decipher = [k = *key](const std::string& t) { return DecipherLevelText(k, t); };
    }
    const WordRules rules = words.Rules();
    LevelChecker checker(rules);
    std::vector<std::optional<Level>> levels;
    auto faults = CheckShippedFolder((res / "Data").string(), decipher, checker, &levels);
    if (args.report) std::cout << LevelReport(levels, rules);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    for (const auto& f : faults) std::cout << FormatFault(f) << "\n";
    std::printf("qv_levelcheck: %zu faults in %s (%lld ms)\n", faults.size(), (res / "Data").string().c_str(),
                static_cast<long long>(ms));
    return faults.empty() ? 0 : 1;
}
