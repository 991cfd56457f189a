// The man page and the packaging files are written by hand; these keep them in step with the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/RunQuorvane.h"

namespace fs = std::filesystem;

namespace {

using OptionList = std::vector<std::pair<std::string, std::string>>;  // name, value (empty: a flag)

fs::path Packaging() {
  // tests/app/ManPageTest.cpp -> <repo>/packaging
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "packaging";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void Add(OptionList& out, const std::string& words) {
  std::istringstream in(words);
  std::string name, value;
  in >> name >> value;
  out.emplace_back(name, value);
}

// "  --size WxH            screen size ...": the left column ends at the first double space.
OptionList FromHelp(const std::string& help) {
  OptionList out;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("  --", 0) != 0) continue;
    Add(out, line.substr(2, line.find("  ", 2) - 2));
  }
  return out;
}

// The tagged paragraphs of OPTIONS: ".TP" then ".B \-\-name" or ".BI \-\-name " VALUE"".
OptionList FromManPage(const std::string& page) {
  OptionList out;
  std::istringstream in(page);
  bool inOptions = false, tagNext = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
    if (!inOptions) continue;
    if (line == ".TP") {
      tagNext = true;
      continue;
    }
    if (!tagNext) continue;
    tagNext = false;
    std::string words = line.substr(line.find(' ') + 1);
    std::string plain;
    for (size_t i = 0; i < words.size(); ++i) {
      if (words[i] == '\\' && i + 1 < words.size() && words[i + 1] == '-') continue;
      if (words[i] != '"') plain += words[i];
    }
    Add(out, plain);
  }
  return out;
}

std::string Listed(const OptionList& list) {
  std::string s;
  for (const auto& [name, value] : list) s += name + (value.empty() ? "" : " " + value) + "\n";
  return s;
}

TEST(ManPageTest, ListsTheOptionsOfHelpInItsOrder) {
  const auto help = testsupport::RunQuorvane("--help", false);
  ASSERT_EQ(help.status, 0);
  const OptionList fromHelp = FromHelp(help.out);
  ASSERT_GT(fromHelp.size(), 10u) << help.out;
  const std::string page = ReadAll(Packaging() / "quorvane.6");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(Listed(FromManPage(page)), Listed(fromHelp));
}

TEST(ManPageTest, ReadersOfTheOptionsSeeEveryValue) {
  // The two readers above, on the shapes they meet (a long left column, a flag, a value).
  const OptionList help = FromHelp(
      "Options:\n  --headless            run headless\n  --size WxH            screen size (default 540x960)\n"
      "  --screenshot SECONDS:FILE  save the frame\nWord meanings: --not-an-option\n");
  const OptionList man = FromManPage(
      ".SH DESCRIPTION\n.TP\n.B \\-\\-not\\-an\\-option\n.SH OPTIONS\n.TP\n.B \\-\\-headless\nRun.\n"
      ".TP\n.BI \\-\\-size \" WxH\"\nSize.\n.TP\n.BI \\-\\-screenshot \" SECONDS:FILE\"\nSave.\n.SH KEYS\n.TP\n"
      ".B Escape\n");
  const OptionList expected = {{"--headless", ""}, {"--size", "WxH"}, {"--screenshot", "SECONDS:FILE"}};
  EXPECT_EQ(help, expected);
  EXPECT_EQ(man, expected);
}

TEST(ManPageTest, EveryPackagingFileNamesTheProgramsVersion) {
  const auto run = testsupport::RunQuorvane("--version", false);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.out.rfind("quorvane ", 0), 0u) << run.out;
  const std::string version = run.out.substr(9, run.out.find('\n') - 9);
  struct Case {
    const char* file;
    std::string holds;  // where the version stands in the file (its first such place)
  };
  const Case cases[] = {
      {"quorvane.6", ".TH QUORVANE 6 "},
      {"org.quorvane.QuorVane.metainfo.xml", "<release version=\""},
      {"changelog", "quorvane ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string text = ReadAll(Packaging() / c.file);
    const size_t at = text.find(c.holds);
    ASSERT_NE(at, std::string::npos);
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find(version), std::string::npos) << line << " does not name " << version;
  }
}

}  // namespace
