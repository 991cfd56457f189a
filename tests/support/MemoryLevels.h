#pragma once
// Level files served from memory: level n is the given level object n, and past the given ones they
// repeat, so every file is whole (a short file counts as damaged). Loads wait until the test calls
// Deliver(), so it decides on which frame they complete.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "flow/Shared.h"
#include "level/LevelLoader.h"
#include "level/RC4.h"
#include "state/Persistency.h"

namespace testsupport {

class MemoryLevels {
 public:
  explicit MemoryLevels(std::vector<std::string> levels) : levels_(std::move(levels)) {}

  LevelLoader::Sources Sources() const {
    LevelLoader::Sources sources;
    sources.load = [pending = pending_, levels = levels_](const std::string& path,
                                                          std::function<void(const eng::LoadResult&)> done,
                                                          std::weak_ptr<const void>) {
      eng::LoadResult result;
      result.ok = true;
      result.data = RC4::Encrypt(File(levels, std::stoi(path.substr(5))));
      pending->push_back([done, result] { done(result); });
    };
    sources.currentLevel = [] { return Shared::Persistency().CurrentLevel(); };
    return sources;
  }

  // Completes every load asked for so far.
  void Deliver() const {
    auto deliveries = std::move(*pending_);
    pending_->clear();
    for (auto& d : deliveries) d();
  }

 private:
  static std::string File(const std::vector<std::string>& levels, int file) {
    const int first = (file - 1) * LevelLoader::LEVELS_PER_FILE;
    const int count = std::min(LevelLoader::LEVELS_PER_FILE, LevelLoader::MAX_LEVELS - first);
    std::string json = "[";
    for (int i = 0; i < count && !levels.empty(); ++i)
      json += (i ? "," : "") + levels[static_cast<std::size_t>(first + i) % levels.size()];
    return json + "]";
  }

  std::vector<std::string> levels_;
  std::shared_ptr<std::vector<std::function<void()>>> pending_ = std::make_shared<std::vector<std::function<void()>>>();
};

}  // namespace testsupport
