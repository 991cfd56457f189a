// One 1080 x 1920 frame: 300 sprites and 40 short texts, beside the floor of the same target
// (one full-screen textured quad), on the software renderer and on the accelerated one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"

namespace {

// Builds the backdrop first and returns there when full is false, so the floor and the full scene
// share that first object. The 299 sprites added after it bring the count to 300.
std::unique_ptr<eng::Scene> MakeScene(bool full) {
  eng::SceneConfig c;
  c.screen = {1080, 1920, {0, 0, 1080, 1920}};
  auto scene = std::make_unique<eng::Scene>(c);
  auto& sprites = scene->Service<eng::Sprites>();
  // The backdrop covers the whole view: it is the floor on its own.
  scene->CreateObject("Sky").AddComponent<eng::SpriteRenderer>(sprites.Get("Art/Backdrop/sky")).SetSortingOrder(-1);
  if (!full) return scene;
  const char* names[] = {"Art/Wheel/letter", "Art/Grid/cell_fill", "Art/Grid/cell_empty", "Art/Icons/coin",
                         "Art/Wheel/selection"};
  // The fixed seed gives both renderers the same layout on each run. All positions, sizes and
  // angles come from this one sequence, so an extra draw anywhere shifts the values after it.
  eng::Random rng(7);
  for (int i = 0; i < 299; ++i) {
    eng::Object& o = scene->CreateObject("S" + std::to_string(i));
    o.GetTransform().SetLocalPosition({rng.Range(-5.0f, 5.0f), rng.Range(-9.0f, 9.0f), 0});
    const float s = rng.Range(0.4f, 0.9f);
    o.GetTransform().SetLocalScale({s, s, 0});
    if (i % 10 == 0) o.GetTransform().SetLocalEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
    // Multiples of 25 take the sliced label in place of names[0]: 12 of the 299, from 0 to 275.
    auto& r = o.AddComponent<eng::SpriteRenderer>(sprites.Get(i % 25 == 0 ? "Art/Wheel/label_correct" : names[i % 5]));
    if (i % 25 == 0) {
      r.SetDrawMode(eng::SpriteDrawMode::Sliced);
      r.SetSize({3, 0.96f});
    }
    // Orders 0 to 6 lie between the backdrop's -1 and the texts' 10, and each order mixes the
    // sprite names.
    r.SetSortingOrder(i % 7);
  }
  const char* words[] = {"ΛΕΞΗ", "ΚΟΡΒΑΝΗ", "Επίπεδο 12", "ΑΡΝΙ", "Μπράβο!", "ΦΩΣ", "250", "ΝΕΡΟ"};
  for (int i = 0; i < 40; ++i) {
    eng::Object& o = scene->CreateObject("T" + std::to_string(i));
    o.GetTransform().SetLocalPosition({rng.Range(-4.0f, 4.0f), rng.Range(-9.0f, 9.0f), 0});
    // Sizes run from 6 to 9. As i % 8 fixes i % 4, a word keeps one size: "ΦΩΣ" (index 5) is drawn
    // at 7.
    auto& t = o.AddComponent<eng::TextRenderer>(words[i % 8], 6 + static_cast<float>(i % 4));
    t.SetColor(eng::Color::Hex(0x4A2E83));
    t.SetSortingOrder(10);
  }
  return scene;
}

void Run(benchmark::State& state, bool accelerated, bool full) {
  eng::log::SetConsole(false);
  auto g = accelerated ? eng::Graphics::CreateOffscreenAccelerated(1080, 1920) : eng::Graphics::CreateSoftware(1080, 1920);
  if (!g) {
    state.SkipWithError("renderer not available");
    return;
  }
  auto scene = MakeScene(full);
  g->Attach(*scene);
  // The scene advances once here and not in the timed loop, so each iteration draws the same
  // state.
  scene->Frame();
  g->Draw(*scene);  // textures made once, outside the timing
  g->Finish();
  for (auto _ : state) {
    g->Draw(*scene);
    g->Finish();
  }
  state.SetLabel(g->RendererName() + ", " + std::to_string(g->GetStats().drawCalls) + " draws, " +
                 std::to_string(static_cast<long>(g->GetStats().pixels / 1000)) + "k px");
  // Locals are destroyed in reverse order, the scene before g, so the two are parted while both
  // still exist.
  g->Detach(*scene);
}

void BM_SoftwareFloor(benchmark::State& s) { Run(s, false, false); }
void BM_SoftwareScene(benchmark::State& s) { Run(s, false, true); }
void BM_AcceleratedFloor(benchmark::State& s) { Run(s, true, false); }
void BM_AcceleratedScene(benchmark::State& s) { Run(s, true, true); }

BENCHMARK(BM_SoftwareFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SoftwareScene)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AcceleratedFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_AcceleratedScene)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
