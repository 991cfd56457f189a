#pragma once
// Level files served from memory: the given level objects make up file "Data/1" and every other file
// is empty. Loads wait until the test calls Deliver(), so it decides on which frame they complete.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "level/LevelLoader.h"
#include "level/RC4.h"
#include "state/Persistency.h"

namespace testsupport {

class MemoryLevels {
 public:
  explicit MemoryLevels(const std::vector<std::string>& levels) {
    for (std::size_t i = 0; i < levels.size(); ++i) file_ += (i ? "," : "") + levels[i];
    file_ = "[" + file_ + "]";
  }

  LevelLoader::Sources Sources() const {
    LevelLoader::Sources sources;
    sources.load = [pending = pending_, file = file_](const std::string& path,
                                                      std::function<void(const eng::LoadResult&)> done,
                                                      std::weak_ptr<const void>) {
      eng::LoadResult result;
      result.ok = true;
      result.data = RC4::Encrypt(path == "Data/1" ? file : "[]");
      pending->push_back([done, result] { done(result); });
    };
    sources.currentLevel = [] { return Persistency::Instance()->CurrentLevel(); };
    return sources;
  }

  // Completes every load asked for so far.
  void Deliver() const {
    auto deliveries = std::move(*pending_);
    pending_->clear();
    for (auto& d : deliveries) d();
  }

 private:
  std::string file_;
  std::shared_ptr<std::vector<std::function<void()>>> pending_ = std::make_shared<std::vector<std::function<void()>>>();
};

}  // namespace testsupport
