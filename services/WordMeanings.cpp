#include "services/WordMeanings.h"

#include <algorithm>
#include <exception>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Threads.h"

namespace {

const std::string kName(WordMeanings::RESOURCE);

}  // namespace

WordMeanings::WordMeanings(eng::Scene& scene) : _scene(scene) {}

WordMeanings::~WordMeanings() {
  if (_load.valid()) _load.wait();
}

void WordMeanings::Load() {
  if (_state != State::Idle) return;
  _state = State::Loading;
  const std::filesystem::path file = _scene.GetResources().Resolve(RESOURCE);
  if (file.empty()) {
    Finish({std::nullopt, "could not be loaded: no such resource"});
    return;
  }
  try {
    // The file is about 0.6 MB: read and parsed on a worker, so no frame waits for it (without
    // threads, once, on this frame).
    _load = eng::RunAsync([file]() -> Result {
      std::string text;
      if (auto read = eng::files::ReadRegular(file, text); !read.Ok())
        return {std::nullopt, "could not be loaded: " + read.error};
      Result r;
      r.meanings = Meanings::Parse(text, r.error);
      if (!r.meanings) r.error = "is damaged: " + r.error;
      return r;
    });
  } catch (const std::exception& e) {
    Finish({std::nullopt, std::string("could not be loaded: ") + e.what()});
  }
}

void WordMeanings::Finish(Result result) {
  _announce = true;
  if (!result.meanings) {
    eng::log::Error("Meanings file " + kName + " " + result.error + "; word meanings are not shown");
    _state = State::Unavailable;
    return;
  }
  _meanings = std::move(result.meanings);
  _state = State::Ready;
  // No time in the line: a run's log is the same whether it draws or not (bench/meanings times it).
  eng::log::Info("Meanings loaded: " + std::to_string(_meanings->WordCount()) + " words");
}

void WordMeanings::Update() {
  // Headless runs wait for the worker, so every run takes the meanings up on the same frame.
  if (_state == State::Loading && _load.valid() &&
      (_scene.Headless() || _load.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
    Result r;
    try {
      r = _load.get();
    } catch (const std::exception& e) {
      r = {std::nullopt, std::string("could not be loaded: ") + e.what()};
    }
    Finish(std::move(r));
  }
  if (_announce) {
    _announce = false;
    OnLoaded.Invoke();
  }
}

const std::vector<WordSense>* WordMeanings::Find(std::string_view word) const {
  return _meanings ? _meanings->Find(word) : nullptr;
}

std::string WordMeanings::FirstGloss(std::string_view word) const {
  if (const auto* senses = Find(word))
    for (const WordSense& s : *senses)
      if (!s.glosses.empty()) return s.glosses.front();
  return {};
}

std::string WordMeanings::ShortGloss(std::string_view word) const {
  const auto* senses = Find(word);
  if (!senses) return {};
  // One line per written form: a second line of the same form is another headword's reading of it.
  std::vector<const WordSense*> forms;
  for (const WordSense& s : *senses) {
    if (s.glosses.empty()) continue;
    const bool seen =
        std::any_of(forms.begin(), forms.end(), [&](const WordSense* f) { return f->accented == s.accented; });
    if (!seen) forms.push_back(&s);
  }
  if (forms.empty()) return {};
  if (forms.size() == 1) return forms.front()->glosses.front();
  std::string out;
  for (const WordSense* f : forms) out += (out.empty() ? "" : " \u00B7 ") + f->accented + " " + f->glosses.front();
  return out;
}
