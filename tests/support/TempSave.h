#pragma once
// A fresh persistent-data folder per test, with the objects of the run (flow/Shared.h) reset around it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Shared.h"
#include "state/Persistency.h"

namespace testsupport {

inline std::filesystem::path TestTmpRoot() {
  const char* env = std::getenv("QV_TEST_TMP");
  return env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "qv_tests";
}

// Creates <tmp>/<suite>.<test>.<pid>, points Persistency at it and drops the objects of the run;
// undoes all of it on destruction.
class TempSave {
 public:
  TempSave() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "adhoc";
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = TestTmpRoot() / (name + "." + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::log::SetConsole(false);
    Shared::ResetForTests();
    Persistency::SetDataPath(dir_);
    Persistency::SetClock({});
  }
  ~TempSave() {
    Shared::ResetForTests();
    Persistency::SetClock({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempSave(const TempSave&) = delete;
  TempSave& operator=(const TempSave&) = delete;

  // Scenes without a game manager get the objects of the run as the manager would hand them in.
  static void ProvideTo(eng::Scene& scene) { Shared::ProvideTo(scene); }

  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path File() const { return dir_ / Persistency::DUMP_FILE; }
  // Drops the store so its next use loads the file again, as a restart would.
  static void Restart() { Shared::ClosePersistency(); }

  // What is on disk once the writes under way are done.
  std::string ReadSave() const {
    Shared::FinishWrites();
    std::ifstream in(File(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteSave(const std::string& bytes) const {
    std::ofstream out(File(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace testsupport
