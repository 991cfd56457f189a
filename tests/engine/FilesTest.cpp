// Reading and writing the game's own files: nothing that is not a regular file is opened for a
// blocking read, nothing lying beside a file is followed or in the way of its write, and nothing
// set aside is ever written over.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Files.h"

namespace {

namespace fs = std::filesystem;
namespace files = eng::files;

// Runs the file helpers against real files, links, pipes and folders on disk. The constructor
// gives each test an empty folder of its own and the destructor removes it. Write, Read and Names
// use the standard library and not the helpers under test, so they set up and check the outcome
// independently. The table tests share one folder between their cases, so each round first clears
// what the last one left at the names it uses.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    // Unset and empty both fall back to qv_tests in the system's temporary folder.
    const char* env = std::getenv("QV_TEST_TMP");
    const fs::path root = env && *env ? fs::path(env) : fs::temp_directory_path() / "qv_tests";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep tests that run at the same time in separate
    // processes out of each other's folders.
    dir = root / (std::string("FilesTest.") + info->name() + "." + std::to_string(::getpid()));
    // Process ids come round again, so a run that ended without its destructor may have left a
    // folder of this very name. The tests that compare whole listings need it empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~FilesTest() override {
    // The overload with an error code reports a failed removal instead of throwing it. An
    // exception leaving a destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static void Write(const fs::path& file, const std::string& text) {
    // The stream is a temporary: it closes at the end of this statement, so the bytes are in the
    // file before the caller goes on.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  // Follows links, and gives an empty string for a file that cannot be opened.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    // The iterator's order is unspecified, hence the sort below. Links are listed under their own
    // names, dangling ones too.
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir;
};

TEST_F(FilesTest, ReadingTakesRegularFilesOnlyAndNeverWaits) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool ok;
    // True where something is there but, links followed, is not a regular file. A missing file
    // leaves it false and is told by err instead.
    bool notRegular;
    // 0 means the code is not checked for this case.
    int err;
  };
  const fs::path outside = dir / "outside";
  Write(outside, "kept");
  const std::vector<Case> cases = {
      {"a file", [](const fs::path& f) { Write(f, "text"); }, true, false, 0},
      {"an empty file", [](const fs::path& f) { Write(f, ""); }, true, false, 0},
      {"a link to a file", [&](const fs::path& f) { fs::create_symlink(outside, f); }, true, false, 0},
      {"nothing", [](const fs::path&) {}, false, false, ENOENT},
      {"a dangling link", [&](const fs::path& f) { fs::create_symlink(dir / "none", f); }, false, false, ENOENT},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false, true, 0},
      {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, false, true, 0},
      {"a link to a named pipe",
       [&](const fs::path& f) {
         // Opening a pipe for a blocking read waits until a writer comes, and none does here: a
         // reader that tried it would hang the test rather than fail it.
         ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
         fs::create_symlink(dir / "pipe", f);
       },
       false, true, 0},
      {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, false, true, 0},
      {"a socket",
       [](const fs::path& f) {
         // Binding makes the socket's entry at f, and closing the descriptor does not remove it,
         // so the reader still meets it.
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         // sun_path is a short fixed array. The length must stay below its size to leave room for
         // the ending null, so a very long temporary folder stops the case here.
         ASSERT_LT(f.string().size(), sizeof addr.sun_path);
         std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", f.c_str());
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
         ::close(s);
       },
       false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "f";
    // Removes a link itself and not its target, so "outside" survives the cases that link to it.
    fs::remove_all(file);
    fs::remove_all(dir / "pipe");
    c.make(file);
    // Not empty, so that a buffer left alone can be told from one that was cleared.
    std::string bytes = "before";
    const files::Result r = files::ReadRegular(file, bytes);
    EXPECT_EQ(r.Ok(), c.ok) << r.error;
    EXPECT_EQ(r.notRegular, c.notRegular);
    if (c.err) {
      EXPECT_EQ(r.err, c.err);
    }
    if (!c.ok) {
      EXPECT_NE(r.error.find(file.string()), std::string::npos) << r.error;
      EXPECT_EQ(bytes, "before") << "left alone on failure";
    }
  }
  std::string bytes;
  ASSERT_TRUE(files::ReadRegular(outside, bytes).Ok());
  EXPECT_EQ(bytes, "kept");
  // "kept" is 4 bytes against a limit of 3: the read is refused, not cut short.
  EXPECT_FALSE(files::ReadRegular(outside, bytes, 3).Ok()) << "larger than allowed";
}

// Whatever an earlier run, a crash or someone else left at the old temporary name, or at the file
// itself, neither receives the bytes nor stops the write.
TEST_F(FilesTest, AWriteStepsRoundWhateverLiesBesideTheFile) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& outside)> make;
  };
  const std::vector<Case> cases = {
      {"nothing", [](const fs::path&, const fs::path&) {}},
      {"a link at the temporary name",
       [](const fs::path& f, const fs::path& o) { fs::create_symlink(o, f.string() + ".tmp"); }},
      {"a dangling link at the temporary name",
       [](const fs::path& f, const fs::path& o) { fs::create_symlink(o.string() + ".none", f.string() + ".tmp"); }},
      {"a folder at the temporary name",
       [](const fs::path& f, const fs::path&) { fs::create_directory(f.string() + ".tmp"); }},
      {"a named pipe at the temporary name",
       [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo((f.string() + ".tmp").c_str(), 0644), 0); }},
      {"a link at the file", [](const fs::path& f, const fs::path& o) { fs::create_symlink(o, f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    const fs::path file = dir / "record.json";
    const fs::path outside = dir / "outside";
    Write(outside, "not ours");
    c.make(file, outside);
    // Taken after the case is set up, so it holds whatever the case put there.
    const auto before = Names();
    bool written = false;
    const files::Result r = files::WriteAtomically(file, "new", written);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(written);
    EXPECT_FALSE(r.madeFolder);
    // symlink_status does not follow links, so a link still standing at the file's name would show
    // here. In the last case the link itself gives way to a regular file.
    EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::regular);
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(Read(outside), "not ours");
    // Nothing new but the file: no temporary is left behind, what was there stays.
    auto after = Names();
    std::vector<std::string> expected = before;
    // The last case already has record.json in the list, as a link, and must not get it twice.
    if (std::find(expected.begin(), expected.end(), "record.json") == expected.end()) expected.push_back("record.json");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
  }
}

TEST_F(FilesTest, AWriteMakesAGoneFolderAgainAndFailsCleanlyWhereItCannot) {
  // Both levels are missing, so the write has to make data and then quorvane.
  const fs::path data = dir / "data" / "quorvane";
  bool written = false;
  files::Result r = files::WriteAtomically(data / "save", "one", written);
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_TRUE(r.madeFolder);
  EXPECT_EQ(Read(data / "save"), "one");
  // Once there, it is not made again.
  r = files::WriteAtomically(data / "save", "two", written);
  EXPECT_TRUE(r.Ok());
  EXPECT_FALSE(r.madeFolder);

  // A file in the folder's place: the write fails, says where, and leaves nothing.
  Write(dir / "blocker", "x");
  r = files::WriteAtomically(dir / "blocker" / "save", "three", written);
  EXPECT_FALSE(r.Ok());
  // A successful write sets this flag, so false here shows that the failing call reset it.
  EXPECT_FALSE(written);
  EXPECT_EQ(r.err, ENOTDIR);
  EXPECT_NE(r.error.find((dir / "blocker").string()), std::string::npos) << r.error;
  EXPECT_EQ(Read(dir / "blocker"), "x");
  // A folder in the file's place is not replaced.
  fs::create_directory(dir / "folder");
  r = files::WriteAtomically(dir / "folder", "four", written);
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  for (const auto& name : Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(FilesTest, SettingAsideNeverReplacesAnEarlierCopy) {
  const fs::path file = dir / "consent.json";
  const fs::path aside = dir / "consent.json.damaged";
  // The file is moved away each round and written anew. "first" takes the plain name, "second"
  // gets -2 and "third" -3.
  for (const char* text : {"first", "second", "third"}) {
    Write(file, text);
    files::Result why;
    EXPECT_TRUE(files::MoveAside(file, aside, &why)) << why.error;
    EXPECT_FALSE(fs::exists(file));
  }
  // KeepCopy takes the text itself and returns the path it chose, here the next free number, 4.
  const auto kept = files::KeepCopy("fourth", aside);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->filename(), "consent.json.damaged-4");
  EXPECT_EQ(Read(aside), "first");
  EXPECT_EQ(Read(dir / "consent.json.damaged-2"), "second");
  EXPECT_EQ(Read(dir / "consent.json.damaged-3"), "third");
  EXPECT_EQ(Read(dir / "consent.json.damaged-4"), "fourth");
  // A link at a free name is taken as taken, never written through.
  fs::create_symlink(dir / "elsewhere", dir / "consent.json.damaged-5");
  const auto next = files::KeepCopy("fifth", aside);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->filename(), "consent.json.damaged-6");
  // The link pointed here, so a write through it would have created this file.
  EXPECT_FALSE(fs::exists(dir / "elsewhere"));
  // Nothing to move: the reason, and no name used.
  files::Result why;
  EXPECT_FALSE(files::MoveAside(dir / "none", aside, &why));
  EXPECT_EQ(why.err, ENOENT);
}

}  // namespace
