#pragma once
// A headless game scene for the grid tests: the main object with Manager and its siblings, a level
// loader holding small levels written here, and a fresh save folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "grid/Crossword.h"
#include "grid/LetterContainer.h"
#include "grid/ParticleManager.h"
#include "level/LevelLoader.h"
#include "level/RC4.h"
#include "services/SoundManager.h"
#include "state/Persistency.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TempSave.h"

namespace gridtest {

// Level objects.
inline std::string Level(const std::string& grid, const std::string& words, const std::string& allWords) {
  return R"({"all_words":)" + allWords + R"(,"grid":)" + grid + R"(,"words":)" + words + "}";
}

// 3 rows, 5 columns:   Α Β Γ Δ Ε
//                      . . . . Α
//                      . . Γ Δ Β
inline std::string ThreeByFive() {
  return Level(R"([["Α","Β","Γ","Δ","Ε"],[null,null,null,null,"Α"],[null,null,"Γ","Δ","Β"]])",
               R"([{"dir":"x","word":"ΑΒΓΔΕ","start":{"x":0,"y":0}},{"dir":"y","word":"ΕΑΒ","start":{"x":4,"y":0}},)"
               R"({"dir":"x","word":"ΓΔΒ","start":{"x":2,"y":2}}])",
               R"(["ΑΒΓΔΕ","ΕΑΒ","ΓΔΒ","ΒΑΔ"])");
}

// Every cell filled; three rows and three columns cross each other, each a different order of
// the wheel's letters:
//   Α Β Γ
//   Γ Α Β
//   Β Γ Α
// Extra words: ΞΑ, ΞΒ, ... ΞΛ (11 of them).
inline const std::vector<std::string>& FullExtras() {
  static const std::vector<std::string> extras = {"ΞΑ", "ΞΒ", "ΞΓ", "ΞΔ", "ΞΕ", "ΞΖ", "ΞΗ", "ΞΘ", "ΞΙ", "ΞΚ", "ΞΛ"};
  return extras;
}
inline std::string FullThreeByThree() {
  std::string all = R"(["ΑΒΓ","ΓΑΒ","ΒΓΑ","ΑΓΒ","ΒΑΓ","ΓΒΑ")";
  for (const auto& e : FullExtras()) all += ",\"" + e + "\"";
  all += "]";
  return Level(R"([["Α","Β","Γ"],["Γ","Α","Β"],["Β","Γ","Α"]])",
               R"([{"dir":"x","word":"ΑΒΓ","start":{"x":0,"y":0}},{"dir":"x","word":"ΓΑΒ","start":{"x":0,"y":1}},)"
               R"({"dir":"x","word":"ΒΓΑ","start":{"x":0,"y":2}},{"dir":"y","word":"ΑΓΒ","start":{"x":0,"y":0}},)"
               R"({"dir":"y","word":"ΒΑΓ","start":{"x":1,"y":0}},{"dir":"y","word":"ΓΒΑ","start":{"x":2,"y":0}}])",
               all);
}

// A seven-letter word across the top and a three-letter word down from each of its ends:
//   Α Β Γ Δ Ε Ζ Η
//   Γ . . . . . Β
//   Ε . . . . . Δ
inline std::string Seven() {
  return Level(
      R"([["Α","Β","Γ","Δ","Ε","Ζ","Η"],["Γ",null,null,null,null,null,"Β"],["Ε",null,null,null,null,null,"Δ"]])",
      R"([{"dir":"x","word":"ΑΒΓΔΕΖΗ","start":{"x":0,"y":0}},{"dir":"y","word":"ΑΓΕ","start":{"x":0,"y":0}},)"
      R"({"dir":"y","word":"ΗΒΔ","start":{"x":6,"y":0}}])",
      R"(["ΑΒΓΔΕΖΗ","ΑΓΕ","ΗΒΔ","ΒΑΔ"])");
}

class World {
 public:
  // levels: the level objects of the first level file, level 0 first.
  explicit World(std::vector<std::string> levels, eng::Vec2 screen = {1080, 1920});
  ~World();

  eng::Scene& Scene() { return *scene_; }
  Persistency& Store() { return Shared::Persistency(); }
  Manager& GetManager() { return *manager_; }
  ParticleManager& Particles() { return *particles_; }
  LevelInfo& CurrentLevelInfo() { return *manager_->GetLevelLoader()->GetLevel(Store().CurrentLevel()); }
  testsupport::TempSave& Save() { return save_; }

  // The grid of the current level, as the level screen creates it.
  Crossword& CreateGrid(const std::string& templateName = "Crossword");
  // Ends the run and starts a new one on the same save file, as a program restart would.
  void Restart();

  // Runs frames until the scene's clock has moved on by the seconds.
  void Run(double seconds) { scene_->RunSeconds(seconds); }
  ::testing::AssertionResult RunUntil(const std::function<bool()>& holds, std::string_view what,
                                      double maxSeconds = 10) {
    return testsupport::RunUntil(*scene_, holds, what, maxSeconds);
  }
  double Now() const { return scene_->GetTime().time; }
  // Number of bursts the particle manager has created since the last Start/Restart.
  int BurstsCreated() const;

 private:
  void Start();
  void Stop();

  testsupport::TempSave save_;
  std::vector<std::string> levels_;
  eng::Vec2 screen_;
  std::unique_ptr<eng::Scene> scene_;
  Manager* manager_ = nullptr;
  ParticleManager* particles_ = nullptr;
};

// The letter a cell shows, or "" when it shows none.
inline std::string Shown(const Crossword& grid, int row, int column) {
  const CrossWordLetter* slot = grid.At(row, column);
  if (!slot || !slot->letterContainer || !slot->letterContainer->GetLetter()) return "";
  return *slot->letterContainer->GetLetter();
}

// Letters currently shown, row by row; "." for an empty cell, " " where there is none.
inline std::string Board(const Crossword& grid) {
  std::string out;
  for (int r = 0; r < grid.Rows(); ++r) {
    if (r) out += "/";
    for (int c = 0; c < grid.Columns(); ++c) {
      if (!grid.At(r, c)) out += " ";
      else if (std::string s = Shown(grid, r, c); s.empty()) out += ".";
      else out += s;
    }
  }
  return out;
}

}  // namespace gridtest
