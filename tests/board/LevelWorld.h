#pragma once
// A headless game for the level-screen tests: the real main object (manager, popups, particles, sound,
// pointer dispatch) and the real templates, a level loader holding small levels written here, a fresh
// save folder, and the autoplay player as the only source of pointer input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/AutoPlayer.h"
#include "board/BoardLetter.h"
#include "board/Level.h"
#include "board/SelectionBoard.h"
#include "content/MainScene.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "grid/Crossword.h"
#include "level/LevelLoader.h"
#include "level/RC4.h"
#include "platform/ConsentBanner.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "state/Persistency.h"
#include "support/MemoryLevels.h"
#include "tests/support/HomeAtRest.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TempSave.h"

namespace leveltest {

inline std::string LevelJson(const std::string& grid, const std::string& words, const std::string& allWords) {
  return R"({"all_words":)" + allWords + R"(,"grid":)" + grid + R"(,"words":)" + words + "}";
}

// Level 0, three letters: Α Β Γ; words of one length.
inline std::string Three() {
  return LevelJson(R"([["Α","Β","Γ"]])", R"([{"dir":"x","word":"ΑΒΓ","start":{"x":0,"y":0}}])", R"(["ΑΒΓ","ΒΑΓ"])");
}

// Level 1, four letters:  Α Β Γ Δ
//                         . . . Α
//                         . . . Β
inline std::string Four() {
  return LevelJson(R"([["Α","Β","Γ","Δ"],[null,null,null,"Α"],[null,null,null,"Β"]])",
                   R"([{"dir":"x","word":"ΑΒΓΔ","start":{"x":0,"y":0}},{"dir":"y","word":"ΔΑΒ","start":{"x":3,"y":0}}])",
                   R"(["ΑΒΓΔ","ΔΑΒ","ΒΑΔ"])");
}

// Level 2, five letters, words of 5, 3 and 4 letters; ΒΑΔ is an extra word.
//   Α Β Γ Δ Ε
//   Ε . . . Γ
//   Δ . . . Β
//   . . . . Α
inline std::string Five() {
  return LevelJson(R"([["Α","Β","Γ","Δ","Ε"],["Ε",null,null,null,"Γ"],["Δ",null,null,null,"Β"],[null,null,null,null,"Α"]])",
                   R"([{"dir":"x","word":"ΑΒΓΔΕ","start":{"x":0,"y":0}},{"dir":"y","word":"ΑΕΔ","start":{"x":0,"y":0}},)"
                   R"({"dir":"y","word":"ΕΓΒΑ","start":{"x":4,"y":0}}])",
                   R"(["ΑΒΓΔΕ","ΑΕΔ","ΕΓΒΑ","ΒΑΔ"])");
}

// Level 3, seven letters on a grid of 12 columns: wider than the band at any scale up to 0.7.
//   Α Β Γ Δ Ε Ζ Η . . . . .
//   . . . . . . Α . . . . .
//   . . . . . . Β Γ Δ Ε Ζ Η
inline std::string Wide() {
  return LevelJson(
      R"([["Α","Β","Γ","Δ","Ε","Ζ","Η",null,null,null,null,null],)"
      R"([null,null,null,null,null,null,"Α",null,null,null,null,null],)"
      R"([null,null,null,null,null,null,"Β","Γ","Δ","Ε","Ζ","Η"]])",
      R"([{"dir":"x","word":"ΑΒΓΔΕΖΗ","start":{"x":0,"y":0}},{"dir":"y","word":"ΗΑΒ","start":{"x":6,"y":0}},)"
      R"({"dir":"x","word":"ΒΓΔΕΖΗ","start":{"x":6,"y":2}}])",
      R"(["ΑΒΓΔΕΖΗ","ΗΑΒ","ΒΓΔΕΖΗ"])");
}

inline std::vector<std::string> AllLevels() { return {Three(), Four(), Five(), Wide()}; }

struct ScreenDef {
  int width = 1080, height = 1920;
  float notch = 0;  // fraction of the screen outside the safe area (its top, or its left when landscape)
};

class LevelWorld {
 public:
  // startLevel: the saved current level the run starts at (the loader reads the files around it).
  // newcomer: a save that has not shown how to play yet (else it has, and the first level opens as it did).
  explicit LevelWorld(std::vector<std::string> levels = AllLevels(), ScreenDef screen = {}, int startLevel = 0,
                      bool newcomer = false)
      : levels_(std::move(levels)), screen_(screen), newcomer_(newcomer) {
    if (startLevel > 0) Shared::Persistency().SetCurrentLevel(startLevel);
    Start();
  }
  ~LevelWorld() { scene_.reset(); }

  eng::Scene& Scene() { return *scene_; }
  Manager& GetManager() { return *Manager::GetInstance(); }
  Persistency& Store() { return Shared::Persistency(); }
  AutoPlayer& Player() { return scene_->Service<AutoPlayer>(); }
  testsupport::TempSave& Save() { return save_; }
  std::string Text(std::string_view id, const std::vector<LocaleValue>& parameters = {}) {
    return parameters.empty() ? GetManager().Locale()->GetString(id) : GetManager().Locale()->GetString(id, parameters);
  }

  // The level screen of that level (the saved current level moved there first), after its first frames.
  Level& Show(int levelIndex = -1) {
    if (levelIndex >= 0 && levelIndex != Store().CurrentLevel()) Store().SetCurrentLevel(levelIndex);
    // A player who has met how to play on an earlier start: the first level opens under test alone.
    if (!newcomer_ && Store().CurrentLevel() == 0)
      Store().SetPowerupTooltipShown(std::string(Level::HOW_TO_PLAY_SHOWN));
    GetManager().DisplayState(Manager::STATE_GAME);
    scene_->RunFrames(2);
    Level* level = Shown();
    EXPECT_NE(level, nullptr);
    return *level;
  }
  Level* Shown() {
    eng::Object* o = GetManager().LevelObject();
    return o ? o->GetComponent<Level>() : nullptr;
  }

  // Drags the word across the wheel and runs until the drag and its verdict are over.
  void Spell(const std::string& word) {
    ASSERT_TRUE(Player().Spell(word)) << "the wheel cannot spell " << word;
    ASSERT_TRUE(RunUntil([&] { return Player().Idle(); }, "the drag of " + word + " and its verdict ended", 17));
  }
  // Presses and releases on a world point, one frame each.
  void Tap(eng::Vec3 world) {
    const eng::Vec2 at = scene_->GetCamera().WorldToScreenPoint(world);
    scene_->GetInput().PressPointer(at);
    scene_->Frame();
    scene_->GetInput().ReleasePointer(at);
    scene_->Frame();
  }
  void Run(double seconds) { scene_->RunSeconds(seconds); }
  ::testing::AssertionResult RunUntil(const std::function<bool()>& holds, std::string_view what,
                                      double maxSeconds = 10) {
    return testsupport::RunUntil(*scene_, holds, what, maxSeconds);
  }
  // The home screen up and its entrance over: its buttons are where a tap finds them.
  ::testing::AssertionResult RunUntilHomeAtRest(double maxSeconds = 6) {
    return RunUntil([&] { return testsupport::HomeAtRest(*scene_, GetManager().IntroObject()); },
                    "the home screen's entrance ended", maxSeconds);
  }

  // The wheel's letters, sorted.
  std::vector<std::string> WheelLetters() {
    std::vector<std::string> out;
    if (Level* l = Shown(); l && l->Board())
      for (const auto& t : l->Board()->LetterInstances())
        if (t) out.push_back(t->Value());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Ends the run and starts a new one on the same save folder, as a program restart would.
  void Restart() {
    scene_.reset();
    testsupport::TempSave::Restart();
    Start();
  }

 private:
  void Start() {
    eng::SceneConfig config;
    config.screen = eng::NotchedScreen(screen_.width, screen_.height, screen_.notch);
    scene_ = std::make_unique<eng::Scene>(config);
    scene_->GetPaths().SetPersistentDataPath(save_.Dir());
    // A player who answered the consent banner on an earlier start: it stays off the screens under test.
    // A restart keeps the answer the last run left.
    using Consent = platform::DesktopConsentService;
    if (!std::filesystem::exists(save_.Dir() / Consent::CONSENT_FILE))
      std::ofstream(save_.Dir() / Consent::CONSENT_FILE)
          << Consent::Format({"2026-01-01T00:00:00Z", Consent::CONSENT_VERSION, Consent::PERSONALISED});

    const testsupport::MemoryLevels files(levels_);

    BuildMainScene(*scene_);
    GetManager().SetLevelLoader(std::make_shared<LevelLoader>(files.Sources()));
    scene_->Frame();
    files.Deliver();
    scene_->RunFrames(2);  // the locale file is in
    ASSERT_TRUE(GetManager().Locale() && GetManager().Locale()->Loaded());
  }

  testsupport::TempSave save_;
  std::vector<std::string> levels_;
  ScreenDef screen_;
  bool newcomer_ = false;
  std::unique_ptr<eng::Scene> scene_;
};

// True when the popup of that name was asked for since the capture began: it is open, or its
// template is missing (the popups of later screens).
inline bool PopupAsked(const eng::LogCapture& log, PopUpManager& popups, std::string_view name) {
  for (eng::Object* p : popups.Popups())
    if (p->Name().rfind(std::string(name) + "Popup", 0) == 0) return true;
  return log.ContainsSubstring("Missing object template \"" + PopUpManager::WideTemplate(name) + "\"") ||
         log.ContainsSubstring("Missing object template \"" + PopUpManager::SquareTemplate(name) + "\"");
}

}  // namespace leveltest
