/*
 * Holds the player's record in memory and keeps the save file in step with it. The constructor
 * loads, repairs or replaces the record; after that the setters change it and call Flush, which
 * hands an encoded snapshot to the SaveWriter. Outcomes of earlier writes come back through
 * CollectWrites, which logs them and keeps a failure for TakeProblemToReport. A Batch holds writes
 * back so that several changes make one. The folder is read once, so SetDataPath must run before
 * the object is built.
 */
#include "state/Persistency.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "state/CoinMath.h"
#include "state/Configuration.h"
#include "state/SaveFile.h"
#include "state/SaveWriter.h"

const Persistency* Persistency::_live = nullptr;

namespace {

// Empty until SetDataPath or the first DataPath call fills it.
std::optional<std::filesystem::path>& DataFolder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

// An empty function stands for the system clock, so SetClock with an empty one goes back to it.
Persistency::Clock& ClockFn() {
  static Persistency::Clock clock;
  return clock;
}

// UTC from the system clock, not from ClockFn; the 16 characters and their end mark fit the
// buffer.
std::string FileStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

void Persistency::SetDataPath(std::filesystem::path folder) { DataFolder() = std::move(folder); }

std::filesystem::path Persistency::DataPath() {
  if (!DataFolder()) DataFolder() = eng::Paths().PersistentDataPath();
  return *DataFolder();
}

void Persistency::SetClock(Clock clock) { ClockFn() = std::move(clock); }

SaveClock::time_point Persistency::Now() { return ClockFn() ? ClockFn()() : SaveClock::now(); }

Persistency::Persistency(const Configuration& economy) : _economy(economy) {
  if (_live) throw std::logic_error("Use Persistency.Instance");
  eng::log::Info("Created Persistency");
  _path = DataPath() / DUMP_FILE;
  // Made before Load, which may Flush a new record into it.
  _writer = std::make_unique<SaveWriter>(_path);
  Load();
  // Set last: if anything above throws, no destructor runs to clear it.
  _live = this;
}

Persistency::~Persistency() {
  // Whatever is still waiting is written before the thread ends (Close logs how it went).
  _writer.reset();
  if (_live == this) _live = nullptr;
}

void Persistency::Load() {
  std::string bytes;
  const savefile::FileResult read = savefile::ReadFile(_path, bytes);
  std::string error = read.error;
  bool ok = read.Ok();
  std::vector<std::string> warnings;
  if (ok) {
    _gameData = std::make_unique<GameData>(_economy);
    ok = savefile::Decode(bytes, *_gameData, error, warnings);
  }
  if (ok) {
    for (const auto& note : savefile::Repair(*_gameData, MAX_LEVEL)) warnings.push_back(note);
    for (const auto& w : warnings) eng::log::Warning(w);
    // The next write puts the repaired record in its place; the file as it was stays beside it.
    if (!warnings.empty()) KeepUnrepaired(bytes);
    return;
  }
  eng::log::Info("Dump data not found");
  if (read.fault == savefile::Fault::Missing) {
    // A first start: nothing is wrong.
    eng::log::Info("No save file yet; starting a new one at " + _path.string());
    _firstStart = true;
  } else if (!read.Ok()) {
    // Not damage: behind a permission or in place of something else, the save may well be whole.
    // It is neither moved nor written over in this run.
    eng::log::Error("The save cannot be read (" + error + "); playing on without saving, so that it is not written over");
    _keepOffDisk = true;
    _readProblem = SaveProblem{SaveProblem::Kind::CannotRead, read.fault, error, read.err, {}};
  } else {
    eng::log::Info(error);
    // Whatever was there stays on disk under another name: a damaged save is never silently lost.
    MoveAside();
  }
  // Replaces the record a failed Decode was given, so nothing it may have set lives on. The Flush
  // does nothing once _keepOffDisk is set.
  _gameData = std::make_unique<GameData>(_economy);
  Flush();
}

// A successful move frees _path, and the Flush at the end of Load writes the new record there. A
// failed one must set _keepOffDisk before that Flush, or the old file would be written over.
void Persistency::MoveAside() {
  std::filesystem::path base = _path;
  base += ".corrupt-" + FileStamp();
  eng::files::Result why;
  if (auto aside = eng::files::MoveAside(_path, base, &why)) {
    eng::log::Warning("Moved the unreadable save to " + aside->string());
    _readProblem = SaveProblem{SaveProblem::Kind::Damaged, savefile::Fault::Other, "", 0, *aside};
    return;
  }
  // Then it stays where it is, and is not written over either.
  eng::log::Error("The unreadable save " + why.error + "; playing on without saving");
  _keepOffDisk = true;
  _readProblem = SaveProblem{SaveProblem::Kind::CannotRead, savefile::FaultOf(why.err), why.error, why.err, {}};
}

// Writes the copy from the bytes Load read, so the save itself stays at _path until the next
// write.
void Persistency::KeepUnrepaired(const std::string& bytes) {
  std::filesystem::path base = _path;
  base += ".before-repair-" + FileStamp();
  eng::files::Result why;
  if (auto kept = eng::files::KeepCopy(bytes, base, &why))
    eng::log::Warning("Kept the save as it was before its repair in " + kept->string());
  else eng::log::Error("The save was repaired, but no copy of it as it was could be kept: " + why.error);
}

// Batches nest: two open ones bring the depth to 2, the inner end takes it to 1 and writes
// nothing, the outer takes it to 0 and flushes once if a change asked for it.
Persistency::Batch::Batch(Persistency& store) : _store(store) { ++_store._batchDepth; }

Persistency::Batch::~Batch() {
  if (--_store._batchDepth > 0 || !_store._batchDirty) return;
  _store._batchDirty = false;
  _store.Flush();
}

void Persistency::Flush() {
  // The state in memory is the truth; the snapshot is all the writer sees of it.
  if (_keepOffDisk) return;
  if (_batchDepth > 0) {
    _batchDirty = true;
    return;
  }
  // Takes in the results of earlier writes only; how this one went is seen on a later call.
  CollectWrites();
  _writer->Submit(savefile::Encode(*_gameData));
}

// Three failed writes with the same error give one error line, and the next good one logs "again
// after 3 failed writes" and sets the count back to 0.
void Persistency::CollectWrites() {
  for (SaveWriter::Result& r : _writer->TakeResults()) {
    _lastFlushOk = r.written;
    if (r.file.madeFolder) eng::log::Warning("The folder of " + _path.string() + " had gone; made it again");
    if (r.written && r.file.Ok()) {
      if (_failedInARow > 0)
        eng::log::Info("Saved " + _path.string() + " again after " + std::to_string(_failedInARow) + " failed writes");
      _failedInARow = 0;
      _lastLogged.clear();
      continue;
    }
    // A write that fails fails again on each change: said once until it changes or passes.
    const std::string line = r.written ? "Saved " + _path.string() + " but " + r.file.error
                                       : "Cannot save " + _path.string() + ": " + r.file.error;
    if (line != _lastLogged) (r.written ? eng::log::Warning : eng::log::Error)(line);
    _lastLogged = line;
    if (r.written) continue;
    ++_failedInARow;
    _writeProblem = SaveProblem{SaveProblem::Kind::CannotWrite, r.file.fault, r.file.error, r.file.err, {}};
  }
}

// Blocks until the writer has drained, then takes the results in; the other order would miss the
// last of them.
void Persistency::WaitForWrites() {
  _writer->Drain();
  CollectWrites();
}

// Changes held by an open Batch are not submitted yet, so the answer does not cover them.
bool Persistency::LastFlushOk() {
  WaitForWrites();
  return _lastFlushOk;
}

// Hands out a read problem and a write problem once each, the read one first; the write one waits
// for a later call.
std::optional<SaveProblem> Persistency::TakeProblemToReport() {
  CollectWrites();
  if (_readProblem && !_readReported) {
    _readReported = true;
    return _readProblem;
  }
  // A failure that a later write has already mended is not worth a message.
  if (_writeProblem && !_writeReported && _failedInARow > 0) {
    _writeReported = true;
    return _writeProblem;
  }
  return std::nullopt;
}

// Only a step up to a higher level drops the old one's progress; the same or a lower number keeps
// it. Extra words stay either way.
void Persistency::SetCurrentLevel(std::int32_t level) {
  GameData& d = *_gameData;
  if (level > d._currentLevel) {
    d._levelWords.clear();
    d._hintedLocations.clear();
    d._pendingWordLocation.reset();
    d._boardDump.reset();
    d.levelLettersFoundWithMega.clear();
    // Listeners still read the old level through CurrentLevel().
    OnLevelUpdated.Invoke(level);
  }
  d._currentLevel = level;
  Flush();
}

std::int32_t Persistency::AddCoins(std::int32_t coins) {
  // A balance read from a file may sit at the limit; saturate rather than wrap.
  _gameData->_coins = CoinMath::Add(_gameData->_coins, coins);
  // Listeners run before Flush, so what they change goes into this snapshot too, and the balance
  // returned includes coins they moved.
  OnCoinsUpdated.Invoke(_gameData->_coins);
  Flush();
  return _gameData->_coins;
}

// Does not test the balance: charging 120 from 100 leaves -20, so the caller checks first.
std::int32_t Persistency::ChargeCoins(std::int32_t coins) {
  _gameData->_coins = CoinMath::Sub(_gameData->_coins, coins);
  OnCoinsUpdated.Invoke(_gameData->_coins);
  Flush();
  return _gameData->_coins;
}

// More than a getter: a due time too far ahead is pulled in and saved. With an interval of 360
// minutes, a bonus 600 minutes away becomes 360, and the answer is 21600. Zero or less means it is
// due.
std::int32_t Persistency::SecondsToBonusCollection() {
  const SaveClock::time_point now = Now();
  const std::chrono::minutes interval(_economy.BonusIntervalMins());
  if (_gameData->_nextBonusCollection - now > interval) {
    // The moment was set by a clock that ran ahead of this one: the player waits one interval at most.
    eng::log::Info("The next daily bonus was more than " + std::to_string(interval.count()) +
                   " minutes away (the clock was set back): it is due in " + std::to_string(interval.count()) +
                   " minutes");
    _gameData->_nextBonusCollection = now + interval;
    Flush();
  }
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(_gameData->_nextBonusCollection - now).count();
  // A clock far off either way still gives a usable answer.
  if (secs > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (secs < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(secs);
}

bool Persistency::CollectBonus() {
  if (SecondsToBonusCollection() > 0) return false;
  // Counted from now, not from the old due time, so missed intervals do not pile up: ten hours
  // late still pays once. Set before AddCoins, whose Flush then saves the new time and the coins
  // together.
  _gameData->_nextBonusCollection = Now() + std::chrono::minutes(_economy.BonusIntervalMins());
  AddCoins(_economy.TimeBonusCoins());
  return true;
}

// Clears the list whatever its length, so the caller checks that enough words were found. AddCoins
// does the Flush.
void Persistency::CollectExtraWordsBonus() {
  _gameData->_extraWords.clear();
  AddCoins(_economy.XtraWordsBonus());
}

// A word already held changes nothing and writes nothing.
void Persistency::AddWordForCurrentLevel(const std::string& word) {
  auto& words = _gameData->_levelWords;
  for (const auto& w : words)
    if (w == word) return;
  words.push_back(word);
  Flush();
}

void Persistency::SetLevelWords(std::vector<std::string> words) {
  _gameData->_levelWords = std::move(words);
  Flush();
}

// Takes a duplicate as it is, unlike AddWordForCurrentLevel.
void Persistency::AddExtraWordForCurrentLevel(const std::string& word) {
  _gameData->_extraWords.push_back(word);
  Flush();
}

void Persistency::SetPendingWordLocation(std::optional<WordLocation> location) {
  _gameData->_pendingWordLocation = std::move(location);
  Flush();
}

void Persistency::SetHintedLocations(std::vector<WordLocation> locations) {
  _gameData->_hintedLocations = std::move(locations);
  Flush();
}

void Persistency::SetBoardDump(std::optional<TextGrid> board) {
  _gameData->_boardDump = std::move(board);
  Flush();
}

void Persistency::SetLevelLettersFoundWithMega(std::vector<std::string> letters) {
  _gameData->levelLettersFoundWithMega = std::move(letters);
  Flush();
}

void Persistency::SetSoundsEnabled(bool on) {
  _gameData->soundsEnabled = on;
  Flush();
}

void Persistency::SetMusicEnabled(bool on) {
  _gameData->musicEnabled = on;
  Flush();
}

void Persistency::SetNotificationsEnabled(bool on) {
  _gameData->notificationsEnabled = on;
  Flush();
}

void Persistency::SetAdsRelativeEnabled(bool on) {
  _gameData->adsRelativeEnabled = on;
  Flush();
}

void Persistency::SetEUPolicyPopupShown(bool shown) {
  _gameData->euPolicyPopupShown = shown;
  Flush();
}

void Persistency::SetPushNotificationsToken(std::optional<std::string> token) {
  _gameData->pushNotificationsToken = std::move(token);
  Flush();
}

void Persistency::SetLocale(std::optional<std::string> locale) {
  _gameData->_locale = std::move(locale);
  Flush();
}

// The event is raised on each call, for false or an unchanged value too, and at once even inside a
// Batch.
void Persistency::SetHintPowerupUsed(bool used) {
  _gameData->hintPowerupUsed = used;
  Flush();
  OnHintPowerUpUsed.Invoke();
}

void Persistency::SetMegaPowerupUsed(bool used) {
  _gameData->megaPowerupUsed = used;
  Flush();
  OnMegaPowerUpUsed.Invoke();
}

bool Persistency::PowerupTooltipShown(const std::string& powerup) const {
  const auto& shown = _gameData->powerupTooltipsShown;
  return std::find(shown.begin(), shown.end(), powerup) != shown.end();
}

void Persistency::SetPowerupTooltipShown(const std::string& powerup) {
  if (PowerupTooltipShown(powerup)) return;
  _gameData->powerupTooltipsShown.push_back(powerup);
  Flush();
}

// The pointer to member picks which GameData switch to set. An unchanged value neither writes nor
// raises the event.
void Persistency::SetAccessibility(bool GameData::*field, bool on) {
  GameData& d = *_gameData;
  if (d.*field == on) return;
  d.*field = on;
  Flush();
  OnAccessibilityChanged.Invoke();
}

void Persistency::SetLargerLetters(bool on) { SetAccessibility(&GameData::largerLetters, on); }
void Persistency::SetHighContrast(bool on) { SetAccessibility(&GameData::highContrast, on); }
void Persistency::SetReduceMotion(bool on) { SetAccessibility(&GameData::reduceMotion, on); }
