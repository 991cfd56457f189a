// One frame of the level screen on a 1080 x 1920 screen (and, drawn, on a 1920 x 1080 landscape one),
// with a drag always under way across the wheel
// and letter bursts going off: the logic alone (pointer dispatch, board routine, tweens, particles), then
// with drawing, beside the floor of the same target (one full-screen textured quad).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "board/AutoPlayer.h"
#include "board/BoardLetter.h"
#include "board/Level.h"
#include "board/SelectionBoard.h"
#include "content/MainScene.h"
#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "flow/Manager.h"
#include "flow/Shared.h"
#include "grid/Crossword.h"
#include "grid/ParticleManager.h"
#include "state/Persistency.h"

namespace {

// A seven-letter level well inside the shipped set.
constexpr int kLevel = 1500;

// Brings the real main scene up on the level screen over a save folder of its own, and takes it
// down again. It works through the process-wide Shared and Manager, so two of these must not be
// alive at once. Callers check Ready() before the first Feed(), then call Feed() once ahead of
// each frame.
class LevelScreen {
 public:
  explicit LevelScreen(int width = 1080, int height = 1920) {
    eng::log::SetConsole(false);
    // The process id keeps two benchmark processes apart. Within one process every LevelScreen
    // gets the same path, so whatever an earlier one left is wiped first.
    dir_ = std::filesystem::temp_directory_path() / ("qv_bench_level." + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // The save is closed before its path changes, and the level number is stored before
    // BuildMainScene, so the scene starts up with kLevel already current.
    Shared::ClosePersistency();
    Persistency::SetDataPath(dir_);
    Shared::Persistency().SetCurrentLevel(kLevel);

    eng::SceneConfig c;
    c.screen = eng::NotchedScreen(width, height, 0);
    scene_ = std::make_unique<eng::Scene>(c);
    scene_->GetPaths().SetPersistentDataPath(dir_);
    BuildMainScene(*scene_);
    // The manager has no current state until startup has run far enough. The limit of 600 frames
    // ends the wait if that never happens.
    for (int i = 0; i < 600 && !Manager::GetInstance()->currentState; ++i) scene_->Frame();
    Manager::GetInstance()->DisplayState(Manager::STATE_GAME);
    scene_->RunFrames(3);
    eng::Object* o = Manager::GetInstance()->LevelObject();
    // Stays null when the manager has no level object, which Ready() then reports as false.
    level_ = o ? o->GetComponent<Level>() : nullptr;
    particles_ = Manager::GetInstance()->ParticleManager();
  }
  ~LevelScreen() {
    // Order matters: the scene goes while the save is still open, then the save is closed, and
    // only then is its folder removed. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    scene_.reset();
    Shared::ClosePersistency();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Feed() dereferences level_ and its board unchecked, so it relies on this having returned true.
  bool Ready() const { return level_ && level_->Board() && !level_->Board()->LetterInstances().empty(); }
  eng::Scene& Scene() { return *scene_; }

  // Keeps a wrong word being dragged (no save is written for it) and a burst or two alive.
  void Feed() {
    AutoPlayer& player = scene_->Service<AutoPlayer>();
    // A new word starts only once the last drag is over, so one drag spans many frames and turn_
    // counts words, not frames.
    if (player.Idle()) {
      const auto& tiles = level_->Board()->LetterInstances();
      std::string word;
      // Up to four tiles in a row, wrapping round the end: with seven tiles and turn_ at 5 it
      // takes tiles 5, 6, 0 and 1. Moving the start by one each time varies the path of the drag.
      for (std::size_t i = 0; i < tiles.size() && i < 4; ++i) word += tiles[(i + turn_) % tiles.size()]->Value();
      ++turn_;
      player.Spell(word);
    }
    // One burst every 20 calls, in a column that changes each time: frames 20, 40 and 60 give
    // columns 2, 1 and 0. The loop below takes the topmost cell in that column, and a column
    // without one gives no burst.
    if (++frame_ % 20 == 0 && particles_) {
      const CrossWordLetter* cell = nullptr;
      for (int r = 0; r < level_->Cross()->Rows() && !cell; ++r) cell = level_->Cross()->At(r, frame_ % 3);
      if (cell) particles_->CreateParticle(ParticleManager::Particles::LetterFound, cell->position);
    }
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Scene> scene_;
  // Borrowed, not owned: neither this nor particles_ may be used once scene_ is reset.
  Level* level_ = nullptr;
  ParticleManager* particles_ = nullptr;
  std::size_t turn_ = 0;
  long frame_ = 0;
};

void BM_LevelScreenLogic(benchmark::State& state) {
  LevelScreen screen;
  if (!screen.Ready()) {
    state.SkipWithError("the level screen did not come up");
    return;
  }
  for (int i = 0; i < 120; ++i) {  // warm: every tween, label and burst made once
    screen.Feed();
    screen.Scene().Frame();
  }
  for (auto _ : state) {
    screen.Feed();
    screen.Scene().Frame();
  }
}

std::unique_ptr<eng::Graphics> MakeGraphics(bool accelerated, int width = 1080, int height = 1920) {
  // Callers test the result for null and skip their benchmark when there is no such renderer.
  return accelerated ? eng::Graphics::CreateOffscreenAccelerated(width, height)
                     : eng::Graphics::CreateSoftware(width, height);
}

// Times the whole frame, logic and drawing together; DrawOverFloor is the one that separates the
// two.
void LevelScreenDrawn(benchmark::State& state, bool accelerated) {
  auto g = MakeGraphics(accelerated);
  if (!g) {
    state.SkipWithError("renderer not available");
    return;
  }
  LevelScreen screen;
  if (!screen.Ready()) {
    state.SkipWithError("the level screen did not come up");
    return;
  }
  eng::Scene& scene = screen.Scene();
  g->Attach(scene);
  for (int i = 0; i < 120; ++i) {
    screen.Feed();
    // Frame() is split into its steps here because the draw has to fall between Step and EndFrame.
    scene.Step(1.0f / 60);
    g->Draw(scene);
    scene.EndFrame();
  }
  g->Finish();
  for (auto _ : state) {
    screen.Feed();
    scene.Step(1.0f / 60);
    g->Draw(scene);
    // Finish is inside the timed loop, so drawing work that Draw leaves pending counts towards its
    // own iteration.
    g->Finish();
    scene.EndFrame();
  }
  state.SetLabel(g->RendererName() + ", " + std::to_string(g->GetStats().drawCalls) + " draws");
  g->Detach(scene);
}

void Floor(benchmark::State& state, bool accelerated) {
  auto g = MakeGraphics(accelerated);
  if (!g) {
    state.SkipWithError("renderer not available");
    return;
  }
  eng::log::SetConsole(false);
  eng::SceneConfig c;
  c.screen = {1080, 1920, {0, 0, 1080, 1920}};
  eng::Scene scene(c);
  scene.CreateObject("Sky").AddComponent<eng::SpriteRenderer>(scene.Service<eng::Sprites>().Get("Art/Backdrop/sky"));
  g->Attach(scene);
  scene.Frame();
  g->Draw(scene);
  g->Finish();
  // The scene is never stepped here, so each iteration redraws the same unchanged picture and
  // holds no logic time.
  for (auto _ : state) {
    g->Draw(scene);
    g->Finish();
  }
  state.SetLabel(g->RendererName());
  g->Detach(scene);
}

// The floor's scene: the sky alone over the whole target.
std::unique_ptr<eng::Scene> FloorScene(int width = 1080, int height = 1920) {
  eng::SceneConfig c;
  c.screen = eng::NotchedScreen(width, height, 0);
  auto scene = std::make_unique<eng::Scene>(c);
  scene->CreateObject("Sky").AddComponent<eng::SpriteRenderer>(scene->Service<eng::Sprites>().Get("Art/Backdrop/sky"));
  scene->Frame();
  return scene;
}

// Drawing the level screen (the logic left out of the timing) and its floor in turn, timed alike, so a
// busy machine slows both alike: the drawing's cost in floors. Goal: at most 3.
void DrawOverFloor(benchmark::State& state, bool accelerated, int width = 1080, int height = 1920) {
  auto g = MakeGraphics(accelerated, width, height);
  // Each scene keeps its own Graphics, so the timed loop alternates between them without attaching
  // or detaching anything.
  auto floorGraphics = MakeGraphics(accelerated, width, height);
  if (!g || !floorGraphics) {
    state.SkipWithError("renderer not available");
    return;
  }
  LevelScreen screen(width, height);
  if (!screen.Ready()) {
    state.SkipWithError("the level screen did not come up");
    return;
  }
  eng::Scene& scene = screen.Scene();
  g->Attach(scene);
  auto floor = FloorScene(width, height);
  floorGraphics->Attach(*floor);
  for (int i = 0; i < 120; ++i) {
    screen.Feed();
    scene.Step(1.0f / 60);
    g->Draw(scene);
    scene.EndFrame();
  }
  // Work left over from the warm-up is completed here, and the floor gets one untimed draw, so
  // first-time costs stay out of both sums.
  g->FinishRasterising();
  g->Finish();
  floorGraphics->Draw(*floor);
  floorGraphics->Finish();
  double drawing = 0, bare = 0;
  for (auto _ : state) {
    screen.Feed();
    scene.Step(1.0f / 60);
    // Only the spans between t0, t1 and t2 reach the counters. The time the library itself reports
    // still covers the whole iteration, Feed, Step and EndFrame included.
    const auto t0 = std::chrono::steady_clock::now();
    g->Draw(scene);
    g->Finish();
    const auto t1 = std::chrono::steady_clock::now();
    floorGraphics->Draw(*floor);
    floorGraphics->Finish();
    const auto t2 = std::chrono::steady_clock::now();
    scene.EndFrame();
    drawing += std::chrono::duration<double>(t1 - t0).count();
    bare += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_ms"] = drawing * 1e3 / n;
  state.counters["floor_ms"] = bare * 1e3 / n;
  // A ratio of sums, so longer frames weigh more: draws of 4 and 9 ms over floors of 2 and 3 ms
  // give 13 / 5 = 2.6, not the 2.5 that averaging the two ratios would give.
  state.counters["draw_over_floor"] = drawing / bare;
  // Shown beside the result for comparison; nothing here fails when the ratio is higher.
  state.counters["goal_at_most"] = 3.0;
  state.SetLabel(g->RendererName() + ", " + std::to_string(g->GetStats().drawCalls) + " draws, " +
                 std::to_string(static_cast<long>(g->GetStats().pixels / 1000)) + "k px");
  // Both are detached while the scenes still exist; on return the scenes are destroyed before the
  // Graphics, which were declared first.
  g->Detach(scene);
  floorGraphics->Detach(*floor);
}

void BM_LevelScreenSoftware(benchmark::State& s) { LevelScreenDrawn(s, false); }
void BM_LevelScreenDrawOverFloorSoftware(benchmark::State& s) { DrawOverFloor(s, false); }
void BM_LevelScreenDrawOverFloorAccelerated(benchmark::State& s) { DrawOverFloor(s, true); }
// A monitor's landscape window: the grid and the wheel side by side, the whole width drawn.
void BM_LevelScreenDrawOverFloorSoftwareLandscape(benchmark::State& s) { DrawOverFloor(s, false, 1920, 1080); }
void BM_LevelScreenDrawOverFloorAcceleratedLandscape(benchmark::State& s) { DrawOverFloor(s, true, 1920, 1080); }
void BM_FloorSoftware(benchmark::State& s) { Floor(s, false); }
void BM_LevelScreenAccelerated(benchmark::State& s) { LevelScreenDrawn(s, true); }
void BM_FloorAccelerated(benchmark::State& s) { Floor(s, true); }

// The library may call a benchmark function several times while it looks for an iteration count
// that fills the second, and each call builds and warms its scene again outside the timed loop.
BENCHMARK(BM_LevelScreenLogic)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_LevelScreenSoftware)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FloorSoftware)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LevelScreenAccelerated)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FloorAccelerated)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LevelScreenDrawOverFloorSoftware)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LevelScreenDrawOverFloorAccelerated)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LevelScreenDrawOverFloorSoftwareLandscape)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LevelScreenDrawOverFloorAcceleratedLandscape)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
