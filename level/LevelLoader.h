#pragma once
// Reads the two level files around the saved current level, deciphers and parses them and keeps
// their levels by number until the files of a later call are in (the current level and the one
// before it are always kept). Loads are asynchronous: OnFilesLoaded is raised on
// a later frame, once the last file of the latest LoadFiles call has been processed, whether it
// was sound or not (damaged files are logged and reported by HasDamagedFiles).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "level/LevelInfo.h"

class LevelLoader : public eng::Tracked {
 public:
  using FilesLoaded = eng::Event<>;
  // Starts an asynchronous load of a resource path; done must be called on a later frame, and is
  // skipped when the owner has died by then.
  using AsyncLoad = std::function<void(const std::string& path, std::function<void(const eng::LoadResult&)> done,
                                       std::weak_ptr<const void> owner)>;
  // Where the loader gets its files and the saved current level.
  struct Sources {
    AsyncLoad load;
    std::function<int()> currentLevel;
  };

  static constexpr int MAX_LEVELS = 2924;
  static constexpr int LEVELS_PER_FILE = 100;
  static constexpr int LAST_FIRST_FILE = 28;  // the first of the two files is at most file 29 (index 28)

  // The game's loader: files from these resources, the current level from the saved state.
  // Starts the first LoadFiles at once.
  LevelLoader(eng::Resources& resources, std::function<int()> currentLevel);
  explicit LevelLoader(Sources sources);
  LevelLoader(const LevelLoader&) = delete;
  LevelLoader& operator=(const LevelLoader&) = delete;

  FilesLoaded OnFilesLoaded;

  // Requests the two files of the current level; the results arrive on later frames.
  void LoadFiles();
  // The held level of that number, or null.
  LevelInfo* GetLevel(int level);
  // The level numbered CurrentLevel, or null (then nothing is logged).
  LevelInfo* GetCurrentLevel();
  int MaxLevels() const { return MAX_LEVELS; }

  // True once a level file could not be loaded, deciphered or parsed, or held a rejected level.
  bool HasDamagedFiles() const { return !_damagedFiles.empty(); }
  // Resource names ("Data/3") of those files, in the order they were found.
  const std::vector<std::string>& DamagedFiles() const { return _damagedFiles; }
  int FilesLeft() const { return _filesLeft; }

 private:
  void OnFileReady(const eng::LoadResult& request, const std::string& name, int call);
  void MarkDamaged(const std::string& file);
  // Once every file of the last call is in: only its two files' levels stay, and the current level
  // and the one before it, so memory stays flat over a whole run.
  void DropUnneededLevels();

  Sources _sources;
  std::map<int, LevelInfo> _levels;
  int _filesLeft = 0;
  int _firstFile = 0;  // zero-based index of the first file of the last call
  int _calls = 0;      // LoadFiles calls so far: a file of an earlier call no longer counts towards filesLeft
  std::vector<std::string> _damagedFiles;
};
