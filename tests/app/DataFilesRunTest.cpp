// The real program against odd things in its folders: a file it reads that is something else (a
// named pipe waits for a writer for ever), and what an earlier run or someone else left at the
// names beside the files it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "support/RunQuorvane.h"
#include "support/TempSave.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A resources folder of links to the game's own, with the settings and the advert cards copied so
// that a case can put something else in their place.
fs::path LinkedResources(const fs::path& where) {
  const fs::path real = eng::Resources::DefaultRoot();
  fs::create_directories(where / "Ads");
  for (const auto& e : fs::directory_iterator(real)) {
    const std::string name = e.path().filename().string();
    if (name == "Ads" || name == "settings.json") continue;
    fs::create_symlink(e.path(), where / name);
  }
  fs::copy_file(real / "settings.json", where / "settings.json");
  for (const auto& e : fs::directory_iterator(real / "Ads"))
    fs::copy_file(e.path(), where / "Ads" / e.path().filename());
  return where;
}

// Bounded, so that a run that hangs fails the test instead of holding it.
testsupport::ExeRun Play(const fs::path& data, const fs::path& resources, const std::string& args) {
  return testsupport::RunQuorvane("timeout -k 5 60",
                                  "--headless " + args + " --data-dir " + testsupport::Quoted(data) + " --cache-dir " +
                                      testsupport::Quoted(data / "cache") + " --resources " +
                                      testsupport::Quoted(resources),
                                  true);
}

TEST(DataFilesRunTest, AFileThatIsANamedPipeNeverHoldsTheGame) {
  struct Case {
    const char* name;
    bool inResources;  // else in the data folder
    const char* file;
    std::string args;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"the consent record", false, "consent.json", "--autoplay 1", "Consent record "},
      {"the push user id", false, "push_user_id", "--autoplay 1", "Push: "},
      {"the push reminders", false, "push_reminders.json", "--autoplay 1", "Push: "},
      {"the advert cards", true, "Ads/cards.json", "--autoplay 1", "advert cards Ads/cards.json cannot be read: "},
      // Without its settings the game has no key for its levels: it starts, says so, and runs on.
      {"the deployment settings", true, "settings.json", "--seconds 5", "Deployment settings "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempSave save;
    const fs::path data = save.Dir() / "data";
    fs::create_directories(data);
    const fs::path resources = LinkedResources(save.Dir() / "resources");
    const fs::path pipe = (c.inResources ? resources : data) / c.file;
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const testsupport::ExeRun run = Play(data, resources, c.args);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(c.logged + std::string(pipe.string()) + " is a named pipe"), std::string::npos) << run.out;
    if (c.args == "--autoplay 1") {
      EXPECT_NE(run.out.find("Autoplay: 1 level cleared"), std::string::npos) << run.out;
    }
  }
}

// A link or a folder left at the old temporary name of the save, the consent record or the push
// user id: the game writes its file, never through the link, and is not stopped by the folder.
TEST(DataFilesRunTest, WhatLiesAtATemporaryNameIsNeitherFollowedNorInTheWay) {
  struct Case {
    const char* file;
    bool link;  // else a folder
  };
  const std::vector<Case> cases = {
      {"dump_v19.dat", true},  {"dump_v19.dat", false}, {"consent.json", true},
      {"consent.json", false}, {"push_user_id", true},  {"push_user_id", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.link ? ", a link" : ", a folder"));
    testsupport::TempSave save;
    const fs::path data = save.Dir() / "data";
    fs::create_directories(data);
    const fs::path outside = save.Dir() / "outside.txt";
    std::ofstream(outside) << "not the game's";
    const fs::path tmp = data / (std::string(c.file) + ".tmp");
    if (c.link) fs::create_symlink(outside, tmp);
    else fs::create_directory(tmp);

    const testsupport::ExeRun run = Play(data, eng::Resources::DefaultRoot(), "--autoplay 1");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Autoplay: 1 level cleared"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
    EXPECT_EQ(Slurp(outside), "not the game's");
    // Each file written in its own place, as a file of its own.
    for (const char* name : {"dump_v19.dat", "consent.json", "push_user_id"})
      EXPECT_EQ(fs::symlink_status(data / name).type(), fs::file_type::regular) << name;
    // What was there is left as it was.
    EXPECT_EQ(fs::symlink_status(tmp).type(), c.link ? fs::file_type::symlink : fs::file_type::directory);
    const testsupport::ExeRun saved =
        testsupport::RunQuorvane("--print-save --data-dir " + testsupport::Quoted(data), false);
    EXPECT_NE(saved.out.find("\"_currentLevel\": 1,"), std::string::npos) << saved.out;
  }
}

}  // namespace
