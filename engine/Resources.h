#pragma once
// Resources loaded by path ("Data/1", "Locales/el_GR", "Audio/LetterDisplay") from the resources folder.
// A path names a file with or without its extension; it may not leave the folder.
// Asynchronous loads always complete on a later frame, on the main loop. In the page, a file its
// package does not carry is fetched from beside the page, and its load completes once it is here.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct LoadResult {
  bool ok = false;
  std::string data;   // the file's bytes
  std::string error;  // why it failed, for the log
  std::filesystem::path file;
};

class Resources {
 public:
  explicit Resources(std::filesystem::path root = DefaultRoot());

  const std::filesystem::path& Root() const { return root_; }
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

  // The file behind a resource path: exact name first, then the usual extensions. Empty when absent or unsafe.
  std::filesystem::path Resolve(std::string_view path) const;
  bool Exists(std::string_view path) const { return !Resolve(path).empty(); }
  LoadResult Load(std::string_view path) const;

  // Completes on the next frame's start (Deliver), never inside this call. The callback is skipped
  // when an owner token is given (Tracked::Token()) and has died by then.
  void LoadAsync(std::string_view path, std::function<void(const LoadResult&)> done,
                 std::optional<std::weak_ptr<const void>> owner = std::nullopt);
  // Called by the scene at the start of every frame.
  void Deliver();
  int Pending() const { return static_cast<int>(queue_.size()); }

  // The folder used when none is given: next to the executable, else the source tree's.
  static std::filesystem::path DefaultRoot();

 private:
  struct Request {
    LoadResult result;
    std::function<void(const LoadResult&)> done;
    std::weak_ptr<const void> owner;
    bool hasOwner = false;
  };
  std::filesystem::path root_;
  std::vector<Request> queue_;
#ifdef __EMSCRIPTEN__
  // Fetches the page has finished, for the next Deliver; shared with them, so that one ending after
  // this object is gone harms nothing.
  void FetchLater(std::string path, std::filesystem::path file, std::function<void(LoadResult)> done);
  std::shared_ptr<std::vector<Request>> arrived_ = std::make_shared<std::vector<Request>>();
#endif
};

// The persistent-data and temporary-cache folders (XDG base directories, the game's own subfolder).
class Paths {
 public:
  Paths();
  const std::filesystem::path& PersistentDataPath() const { return data_; }
  const std::filesystem::path& TemporaryCachePath() const { return cache_; }
  // Kept absolute (a relative folder is taken from the working folder at the time it is set), so what
  // the game tells the player or hands another program names the same place from anywhere.
  void SetPersistentDataPath(const std::filesystem::path& p);
  void SetTemporaryCachePath(const std::filesystem::path& p);
  // Creates both folders if needed; false (with a log line) when that fails.
  bool Ensure() const;

 private:
  std::filesystem::path data_, cache_;
};

}  // namespace eng
