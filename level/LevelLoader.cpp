#include "level/LevelLoader.h"

#include <algorithm>

#include "engine/Log.h"
#include "level/LevelFile.h"

// The lambda keeps a reference to resources, which must therefore outlive this loader.
LevelLoader::LevelLoader(eng::Resources& resources, std::function<int()> currentLevel)
    : LevelLoader(Sources{
          [&resources](const std::string& path, std::function<void(const eng::LoadResult&)> done,
                       std::weak_ptr<const void> owner) { resources.LoadAsync(path, std::move(done), std::move(owner)); },
          std::move(currentLevel)}) {}

LevelLoader::LevelLoader(Sources s) : _sources(std::move(s)) { LoadFiles(); }

void LevelLoader::LoadFiles() {
  const int f = std::min(_sources.currentLevel() / LEVELS_PER_FILE, LAST_FIRST_FILE);
  const int call = ++_calls;
  _firstFile = f;
  _filesLeft = 2;
  for (int file : {f + 1, f + 2}) {
    const std::string name = std::to_string(file);
    eng::log::Info("fileName:" + name);
    _sources.load(
        "Data/" + name, [this, name, call](const eng::LoadResult& request) { OnFileReady(request, name, call); },
        Token());
  }
}

void LevelLoader::MarkDamaged(const std::string& file) {
  if (std::find(_damagedFiles.begin(), _damagedFiles.end(), file) == _damagedFiles.end()) _damagedFiles.push_back(file);
}

void LevelLoader::OnFileReady(const eng::LoadResult& request, const std::string& name, int call) {
  eng::log::Info("OnFileReady: " + name);
  const int n = std::stoi(name);
  const std::string file = "Data/" + name;

  if (!request.ok) {
    eng::log::Error("Level file " + file + " could not be loaded: " + request.error);
    MarkDamaged(file);
  } else {
    LevelFileContent content = ReadLevelFile(request.data);
    if (!content.ok) {
      eng::log::Error("Level file " + file + " is damaged: " + content.error);
      MarkDamaged(file);
    } else {
      for (const auto& [index, why] : content.rejected) {
        eng::log::Error("Level file " + file + ", element " + std::to_string(index) + " (level " +
                        std::to_string(n * 100 + index - 100) + ") is rejected: " + why);
        MarkDamaged(file);
      }
      const int count = static_cast<int>(content.levels.size());
      int used = 0;
      for (int i = 0; i < count; ++i) {
        const int number = n * 100 + i - 100;
        // More than a file's share would overwrite the next file's numbers or pass the last level.
        if (i >= LEVELS_PER_FILE || number >= MAX_LEVELS) break;
        ++used;
        // A level already held stays as it is (its words may carry reveal state).
        if (content.levels[i]) _levels.try_emplace(number, std::move(*content.levels[i]));
      }
      // A file that parses but is short leaves levels nobody can play: as damaged as one that does not parse.
      const int expected = std::min(LEVELS_PER_FILE, MAX_LEVELS - (n - 1) * LEVELS_PER_FILE);
      if (expected > 0 && count < expected) {
        const int base = (n - 1) * LEVELS_PER_FILE;
        const std::string missing =
            count + 1 == expected
                ? "element " + std::to_string(count) + " (level " + std::to_string(base + count) + ") is missing"
                : "elements " + std::to_string(count) + " to " + std::to_string(expected - 1) + " (levels " +
                      std::to_string(base + count) + " to " + std::to_string(base + expected - 1) + ") are missing";
        eng::log::Error("Level file " + file + " holds " + std::to_string(count) + " of its " +
                        std::to_string(expected) + " levels: " + missing);
        MarkDamaged(file);
      }
      if (used < count)
        eng::log::Warning("Level file " + file + " holds " + std::to_string(count) + " levels; only the first " +
                          std::to_string(used) + " are used");
    }
  }

  if (call != _calls) return;  // superseded by a later LoadFiles: its own files report completion
  if (--_filesLeft > 0) return;
  DropUnneededLevels();
  if (HasDamagedFiles()) {
    std::string files;
    for (std::size_t i = 0; i < _damagedFiles.size(); ++i) files += (i ? ", " : "") + _damagedFiles[i];
    eng::log::Error("Level data is damaged (" + files + "): the levels it held cannot be played");
  }
  OnFilesLoaded.Invoke();
}

void LevelLoader::DropUnneededLevels() {
  // The two files of the last call hold the current hundred and the next: play moves on from there,
  // and a later LoadFiles reads any other file afresh. The current level and the one before it stay
  // whatever their file: the level-cleared screen may still show the one just cleared.
  const int first = _firstFile * LEVELS_PER_FILE;
  const int current = _sources.currentLevel();
  for (auto it = _levels.begin(); it != _levels.end();) {
    const int number = it->first;
    const bool keep =
        (number >= first && number < first + 2 * LEVELS_PER_FILE) || number == current || number == current - 1;
    it = keep ? std::next(it) : _levels.erase(it);
  }
}

LevelInfo* LevelLoader::GetLevel(int level) {
  auto it = _levels.find(level);
  return it == _levels.end() ? nullptr : &it->second;
}

LevelInfo* LevelLoader::GetCurrentLevel() {
  const int current = _sources.currentLevel();
  LevelInfo* info = GetLevel(current);
  if (!info) return nullptr;
  std::string words;
  const auto& all = info->AllWords();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i > 0) words += ", ";
    words += all[i];
  }
  eng::log::Info("Words for Level " + std::to_string(current + 1) + ": " + words);
  return info;
}
