// The validator's file-level faults, on a scratch copy of the level folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Cipher.h"
#include "LevelCheck.h"
#include "Rules.h"
#include "Settings.h"

using namespace levelgen;
namespace fs = std::filesystem;

namespace {

// QV_TEST_TMP picks the root; unset or empty falls back to the system's temporary folder. The
// process id in the name keeps test processes that run side by side apart, and wiping the folder
// first stops leftovers of an earlier run from being reported as stray files.
fs::path ScratchDir() {
    const char* env = std::getenv("QV_TEST_TMP");
    fs::path root = env && *env ? fs::path(env) : fs::temp_directory_path() / "qv_tests";
    fs::path dir = root / ("CheckFolder." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

TEST(CheckShippedFolder, ReportsMissingDamagedAndStrayFilesByName) {
    std::string error;
    Lexicon lex;
    std::ifstream in(fs::path(QV_LEVELGEN_LISTS) / "lexicon.txt", std::ios::binary);
    ASSERT_TRUE(in && lex.Read(in, error)) << error;
    // The hand-kept lists say which forms in -Ε are verbs, not vocatives.
    WordList none, shortWords, everyday;
    ASSERT_TRUE(ReadWordListFile((fs::path(QV_LEVELGEN_LISTS) / "short.txt").string(), shortWords, error)) << error;
    ASSERT_TRUE(ReadWordListFile((fs::path(QV_LEVELGEN_LISTS) / "everyday.txt").string(), everyday, error)) << error;
    auto key = ReadCipherKey((fs::path(QV_LEVELGEN_RESOURCES) / "settings.json").string(), error);
    ASSERT_TRUE(key) << error;

    const fs::path dir = ScratchDir();
    fs::copy_file(fs::path(QV_LEVELGEN_RESOURCES) / "Data" / "1", dir / "1");  // sound
    Write(dir / "2", "this is not Base64!");
    // Enciphered with the real key, so this file deciphers and fails only at the JSON step, while
    // file 2 fails already at deciphering.
    Write(dir / "3", EncipherLevelText(*key, "{\"not\": \"an array\"}"));
    Write(dir / "31", "stray");
    // Starting at 5 leaves file 4 absent; file 31 is stray because the numbering ends at
    // kFileCount, 30.
    for (int f = 5; f <= kFileCount; ++f) fs::copy_file(fs::path(QV_LEVELGEN_RESOURCES) / "Data" / std::to_string(f), dir / std::to_string(f));

    LevelChecker checker({&lex, &none, &none, &none, &shortWords, &everyday});
    auto faults = CheckShippedFolder(dir.string(), [&](const std::string& t) { return DecipherLevelText(*key, t); }, checker);
    std::vector<std::string> lines;
    for (const auto& f : faults) lines.push_back(FormatFault(f));
    const std::vector<std::string> expected = {
        "Data/2: cannot be deciphered",
        "Data/3: deciphered text is not a JSON array",
        "Data/4: missing",
        "Data/31: unexpected file in the level folder",
    };
    // Whole lists are compared, so the order counts (the stray file comes after the numbered ones)
    // and the copied files must add no fault. EXPECT rather than ASSERT lets the clean-up below
    // run after a mismatch.
    EXPECT_EQ(lines, expected);
    fs::remove_all(dir);
}

}  // namespace
