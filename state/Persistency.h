#pragma once
// The player's saved state: one record, rewritten to dump_v19.dat on every change. The main loop
// only makes a snapshot of it; a writer thread puts the newest one on disk.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "state/GameData.h"
#include "state/SaveFile.h"

class Configuration;
class SaveWriter;

// Something the player should hear of: their save could not be read, cannot be written, or was
// damaged and has been moved aside for a fresh start.
struct SaveProblem {
  enum class Kind { CannotRead, CannotWrite, Damaged };
  Kind kind = Kind::CannotWrite;
  savefile::Fault fault = savefile::Fault::Other;
  std::string reason;  // as logged, with the file's name
  int err = 0;         // the system's error number, when there is one
  std::filesystem::path aside;  // Damaged: where the old save now is
};

class Persistency {
 public:
  using GameData = ::GameData;
  using CoinsUpdated = eng::Event<std::int32_t>;
  using LevelUpdated = eng::Event<std::int32_t>;
  using OnHintPowerUpUsedDelegate = eng::Event<>;
  using OnMegaPowerUpUsedDelegate = eng::Event<>;
  using AccessibilityChanged = eng::Event<>;
  using Clock = std::function<SaveClock::time_point()>;

  static constexpr const char* DUMP_FILE = "dump_v19.dat";
  // 2924 means every level is done; a saved level outside 0..2924 is pulled back into it.
  static constexpr std::int32_t MAX_LEVEL = 2924;

  // The persistent-data folder the store uses; set before the store is made (BuildMainScene does).
  static void SetDataPath(std::filesystem::path folder);
  static std::filesystem::path DataPath();
  // The clock behind the bonus timer (tests set a fixed one). Empty: the system clock.
  static void SetClock(Clock clock);
  static SaveClock::time_point Now();

  // While one lives, changes are kept in memory; when the outermost ends they are saved as one
  // write, so a change made of several steps (coins paid and letters revealed) reaches the disk
  // whole or not at all. Events are still raised at once.
  class Batch {
   public:
    explicit Batch(Persistency& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Persistency& _store;
  };

  // Loads the save, or makes a new one. One at a time: fails with "Use Persistency.Instance" while
  // another lives. The run's one is made by the game's top (flow/Shared.h); code below reaches it
  // through its scene. The economy must outlive the store.
  explicit Persistency(const Configuration& economy);
  ~Persistency();
  Persistency(const Persistency&) = delete;
  Persistency& operator=(const Persistency&) = delete;

  CoinsUpdated OnCoinsUpdated;
  LevelUpdated OnLevelUpdated;
  OnHintPowerUpUsedDelegate OnHintPowerUpUsed;
  OnMegaPowerUpUsedDelegate OnMegaPowerUpUsed;
  // Larger letters, high contrast or reduce motion was switched: screens lay out or colour themselves again.
  AccessibilityChanged OnAccessibilityChanged;

  std::int32_t CurrentLevel() const { return _gameData->_currentLevel; }
  // Moving forward clears the per-level data and raises OnLevelUpdated first; any write saves.
  void SetCurrentLevel(std::int32_t level);

  std::int32_t Coins() const { return _gameData->_coins; }
  std::int32_t AddCoins(std::int32_t coins);
  // No lower bound: callers ask HasCoins first.
  std::int32_t ChargeCoins(std::int32_t coins);
  bool HasCoins(std::int32_t cost) const { return static_cast<std::int64_t>(_gameData->_coins) - cost >= 0; }

  // Seconds until the daily bonus, truncated toward zero; zero or less: it can be collected. Never
  // more than one bonus interval: a saved moment further ahead (the clock was set back) is pulled
  // back to one interval from now, and saved.
  std::int32_t SecondsToBonusCollection();
  bool CollectBonus();
  void CollectExtraWordsBonus();

  void AddWordForCurrentLevel(const std::string& word);
  void AddExtraWordForCurrentLevel(const std::string& word);
  // The live lists, not copies.
  std::vector<std::string>& GetLevelWords() { return _gameData->_levelWords; }
  std::vector<std::string>& GetExtraWords() { return _gameData->_extraWords; }
  // Replaces the found words and saves (the grid drops saved words its level does not have).
  void SetLevelWords(std::vector<std::string> words);

  // The live object (empty when none); a word location read from the file has no letter revealed.
  std::optional<WordLocation>& PendingWordLocation() { return _gameData->_pendingWordLocation; }
  const std::optional<WordLocation>& PendingWordLocation() const { return _gameData->_pendingWordLocation; }
  void SetPendingWordLocation(std::optional<WordLocation> location);
  std::vector<WordLocation>& HintedLocations() { return _gameData->_hintedLocations; }
  void SetHintedLocations(std::vector<WordLocation> locations);
  const std::optional<TextGrid>& BoardDump() const { return _gameData->_boardDump; }
  void SetBoardDump(std::optional<TextGrid> board);
  std::vector<std::string>& LevelLettersFoundWithMega() { return _gameData->levelLettersFoundWithMega; }
  void SetLevelLettersFoundWithMega(std::vector<std::string> letters);

  bool SoundsEnabled() const { return _gameData->soundsEnabled; }
  void SetSoundsEnabled(bool on);
  bool MusicEnabled() const { return _gameData->musicEnabled; }
  void SetMusicEnabled(bool on);
  bool NotificationsEnabled() const { return _gameData->notificationsEnabled; }
  void SetNotificationsEnabled(bool on);
  bool AdsRelativeEnabled() const { return _gameData->adsRelativeEnabled; }
  void SetAdsRelativeEnabled(bool on);
  bool EUPolicyPopupShown() const { return _gameData->euPolicyPopupShown; }
  void SetEUPolicyPopupShown(bool shown);
  const std::optional<std::string>& PushNotificationsToken() const { return _gameData->pushNotificationsToken; }
  void SetPushNotificationsToken(std::optional<std::string> token);
  // True when this run found no save at all and began a new one: a new player's first start.
  bool FirstStart() const { return _firstStart; }
  const std::optional<std::string>& Locale() const { return _gameData->_locale; }
  void SetLocale(std::optional<std::string> locale);

  // Each write saves, then raises its event, whatever the value.
  bool HintPowerupUsed() const { return _gameData->hintPowerupUsed; }
  void SetHintPowerupUsed(bool used);
  bool MegaPowerupUsed() const { return _gameData->megaPowerupUsed; }
  void SetMegaPowerupUsed(bool used);

  // The tooltip of a newly unlocked power-up is shown once; a save without the list has shown none.
  const std::vector<std::string>& PowerupTooltipsShown() const { return _gameData->powerupTooltipsShown; }
  bool PowerupTooltipShown(const std::string& powerup) const;
  // Records it and saves; a power-up already listed changes nothing.
  void SetPowerupTooltipShown(const std::string& powerup);

  // A change saves, then raises OnAccessibilityChanged; writing the value already held does nothing.
  bool LargerLetters() const { return _gameData->largerLetters; }
  void SetLargerLetters(bool on);
  bool HighContrast() const { return _gameData->highContrast; }
  void SetHighContrast(bool on);
  bool ReduceMotion() const { return _gameData->reduceMotion; }
  void SetReduceMotion(bool on);

  // The save file's full path.
  const std::filesystem::path& File() const { return _path; }
  // The record as held in memory (tests and --print-save use it read-only).
  const GameData& Data() const { return *_gameData; }
  // Blocks until every change so far is on disk (or has failed), then logs the outcomes.
  void WaitForWrites();
  // Whether the last write reached the disk, once every change so far is written.
  bool LastFlushOk();
  // False when the save could not be read: it is then left as it is and nothing is written.
  bool Writing() const { return !_keepOffDisk; }
  // Looks at finished writes (the main loop calls it every frame), then hands out the first read
  // problem, and a write failure that still holds, each once in a run.
  std::optional<SaveProblem> TakeProblemToReport();

 private:
  void Load();
  void MoveAside();
  void KeepUnrepaired(const std::string& bytes);
  void Flush();
  void CollectWrites();
  void SetAccessibility(bool GameData::*field, bool on);

  static const Persistency* _live;

  const Configuration& _economy;
  std::unique_ptr<GameData> _gameData;
  std::filesystem::path _path;
  std::unique_ptr<SaveWriter> _writer;
  bool _lastFlushOk = false;
  bool _keepOffDisk = false;
  bool _firstStart = false;  // no save was found: this run began a new one
  std::optional<SaveProblem> _readProblem, _writeProblem;
  bool _readReported = false, _writeReported = false;
  std::string _lastLogged;  // the last write failure logged, so that a repeat is not logged again
  int _failedInARow = 0;
  int _batchDepth = 0;
  bool _batchDirty = false;  // a change was held back by a batch
};
