#include "state/Persistency.h"

#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "state/Configuration.h"
#include "state/SaveFile.h"

Persistency* Persistency::_instance = nullptr;
std::unique_ptr<Persistency> Persistency::owned_;

namespace {

std::optional<std::filesystem::path>& DataFolder() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

Persistency::Clock& ClockFn() {
  static Persistency::Clock clock;
  return clock;
}

std::string FileStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

Persistency* Persistency::Instance() {
  if (!_instance) owned_ = std::make_unique<Persistency>();
  return _instance;
}

void Persistency::SetDataPath(std::filesystem::path folder) { DataFolder() = std::move(folder); }

std::filesystem::path Persistency::DataPath() {
  if (!DataFolder()) DataFolder() = eng::Paths().PersistentDataPath();
  return *DataFolder();
}

void Persistency::SetClock(Clock clock) { ClockFn() = std::move(clock); }

SaveClock::time_point Persistency::Now() { return ClockFn() ? ClockFn()() : SaveClock::now(); }

void Persistency::ResetForTests() { owned_.reset(); }

Persistency::Persistency() {
  if (_instance) throw std::logic_error("Use Persistency.Instance");
  eng::log::Info("Created Persistency");
  _path = DataPath() / DUMP_FILE;
  Load();
  _instance = this;
}

Persistency::~Persistency() {
  if (_instance == this) _instance = nullptr;
}

void Persistency::Load() {
  std::string bytes, error;
  bool missing = false;
  bool ok = savefile::ReadFile(_path, bytes, error, missing) && savefile::CheckDocument(bytes, error);
  if (ok) {
    _gameData = std::make_unique<GameData>();
    ok = savefile::Decode(bytes, *_gameData, error);
  }
  if (ok) {
    for (const auto& note : savefile::Repair(*_gameData, MAX_LEVEL)) eng::log::Warning(note);
    return;
  }
  eng::log::Info("Dump data not found");
  eng::log::Info(error);
  // Whatever was there stays on disk under another name: a damaged save is never silently lost.
  if (!missing) MoveAside();
  _gameData = std::make_unique<GameData>();
  Flush();
}

void Persistency::MoveAside() {
  std::error_code ec;
  if (!std::filesystem::exists(_path, ec)) return;
  std::filesystem::path aside = _path;
  aside += ".corrupt-" + FileStamp();
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = _path;
    aside += ".corrupt-" + FileStamp() + "-" + std::to_string(n);
  }
  std::filesystem::rename(_path, aside, ec);
  if (ec) eng::log::Error("Cannot move the unreadable save " + _path.string() + " aside: " + ec.message());
  else eng::log::Warning("Moved the unreadable save to " + aside.string());
}

void Persistency::Flush() {
  std::string error;
  _lastFlushOk = savefile::WriteAtomically(_path, savefile::Encode(*_gameData), error);
  // The record in memory stays as it is; the next change writes it again.
  if (!_lastFlushOk) eng::log::Error("Cannot save " + _path.string() + ": " + error);
  else if (!error.empty()) eng::log::Warning("Saved " + _path.string() + " but " + error);
}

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

namespace {
// A balance read from a file may sit at the limit; saturate rather than wrap.
std::int32_t Saturated(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
}  // namespace

std::int32_t Persistency::AddCoins(std::int32_t coins) {
  _gameData->_coins = Saturated(static_cast<std::int64_t>(_gameData->_coins) + coins);
  OnCoinsUpdated.Invoke(_gameData->_coins);
  Flush();
  return _gameData->_coins;
}

std::int32_t Persistency::ChargeCoins(std::int32_t coins) {
  _gameData->_coins = Saturated(static_cast<std::int64_t>(_gameData->_coins) - coins);
  OnCoinsUpdated.Invoke(_gameData->_coins);
  Flush();
  return _gameData->_coins;
}

std::int32_t Persistency::SecondsToBonusCollection() const {
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(_gameData->_nextBonusCollection - Now()).count();
  // A clock far off either way still gives a usable answer.
  return Saturated(secs);
}

bool Persistency::CollectBonus() {
  if (SecondsToBonusCollection() > 0) return false;
  _gameData->_nextBonusCollection = Now() + std::chrono::minutes(Configuration::Instance()->BonusIntervalMins());
  AddCoins(Configuration::Instance()->TimeBonusCoins());
  return true;
}

void Persistency::CollectExtraWordsBonus() {
  _gameData->_extraWords.clear();
  AddCoins(Configuration::Instance()->XtraWordsBonus());
}

void Persistency::AddWordForCurrentLevel(const std::string& word) {
  auto& words = _gameData->_levelWords;
  for (const auto& w : words)
    if (w == word) return;
  words.push_back(word);
  Flush();
}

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
