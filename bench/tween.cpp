// Stepping 1,000 running tweens for one frame (the goal: well under 1% of a 16.7 ms frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace {

void BM_Step1000Tweens(benchmark::State& state) {
  eng::log::SetConsole(false);
  eng::Scene scene;
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<size_t>(n), 0.0f);
  auto& holder = scene.CreateObject("Holder");
  // A realistic mix: transform moves and scales, rotations, generic values; all endless so none ends.
  for (int i = 0; i < n; ++i) {
    auto& o = scene.CreateObject("T", &holder.GetTransform());
    auto& tr = o.GetTransform();
    switch (i % 4) {
      case 0:
        eng::tween::LocalMoveY(tr, 20, 0.35f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
        break;
      case 1:
        eng::tween::Scale(tr, 1.2f, 0.5f).SetEase(eng::Ease::OutElastic).SetLoops(-1, eng::LoopType::Yoyo);
        break;
      case 2:
        eng::tween::LocalRotate(tr, {0, 0, 360}, 15, eng::RotateMode::FastBeyond360)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1);
        break;
      default: {
        float* v = &values[static_cast<size_t>(i)];
        eng::tween::To<float>(o, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetLoops(-1,
                                                                                                     eng::LoopType::Yoyo);
        break;
      }
    }
  }
  scene.Frame();  // the tweens start moving from the next frame on
  auto& runner = scene.Service<eng::TweenRunner>();
  for (auto _ : state) {
    runner.Update();
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = runner.ActiveCount();
}
BENCHMARK(BM_Step1000Tweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
