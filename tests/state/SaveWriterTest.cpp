// The save's writer: with its thread (the desktop) and without (the page), the newest snapshot is
// the one on disk, each outcome is reported once in order, and a write that fails says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "state/SaveWriter.h"
#include "support/TempSave.h"

namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SaveWriter, TheNewestSnapshotIsOnDiskWithAndWithoutAThread) {
  for (bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "without threads");
    testsupport::TempSave save;
    const auto file = save.Dir() / "save.dat";
    SaveWriter writer(file, threaded);
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(writer.Submit("snapshot " + std::to_string(i)), static_cast<std::uint64_t>(i));
      // Without a thread nothing waits: the snapshot is in place as the call returns.
      if (!threaded) {
        EXPECT_EQ(Read(file), "snapshot " + std::to_string(i));
      }
    }
    writer.Drain();
    EXPECT_EQ(Read(file), "snapshot 5");
    const auto results = writer.TakeResults();
    ASSERT_FALSE(results.empty());
    for (std::size_t k = 1; k < results.size(); ++k) EXPECT_LT(results[k - 1].snapshot, results[k].snapshot);
    EXPECT_EQ(results.back().snapshot, 5u);
    for (const auto& r : results) EXPECT_TRUE(r.written && r.file.Ok()) << r.file.error;
    EXPECT_EQ(results.size() + writer.Dropped(), 5u) << "each one written or dropped for a newer one";
    if (!threaded) {
      EXPECT_EQ(writer.Dropped(), 0u);
    }
    EXPECT_TRUE(writer.TakeResults().empty()) << "told once";
  }
}

TEST(SaveWriter, AWriteThatFailsIsReportedWithAndWithoutAThread) {
  for (bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "threaded" : "without threads");
    testsupport::TempSave save;
    // A folder in the file's place: the rename over it fails.
    const auto file = save.Dir() / "save.dat";
    std::filesystem::create_directories(file / "in the way");
    SaveWriter writer(file, threaded);
    writer.Submit("snapshot");
    writer.Drain();
    const auto results = writer.TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].written);
    EXPECT_FALSE(results[0].file.Ok());
    EXPECT_NE(results[0].file.error.find("save.dat"), std::string::npos) << results[0].file.error;
  }
}

}  // namespace
