#pragma once
// The player's whole saved record. Field order is also the key order of the save file.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/WordLocation.h"

// Letters of a grid, [row][column]; an empty optional is a slot that shows no letter.
using TextGrid = std::vector<std::vector<std::optional<std::string>>>;
using SaveClock = std::chrono::system_clock;

class Configuration;

struct GameData {
  // Sets the values of a new record (coins from the economy) and logs "Initializing GameData".
  explicit GameData(const Configuration& economy);

  // Named as the save file names its keys.
  // NOLINTBEGIN(readability-identifier-naming)
  bool _inited = false;
  std::optional<std::string> _locale = "el_GR";
  std::int32_t _currentLevel = 0;
  std::int32_t _coins = 0;
  SaveClock::time_point _nextBonusCollection;
  std::vector<std::string> _levelWords;
  std::vector<std::string> _extraWords;
  std::optional<TextGrid> _boardDump;
  std::optional<WordLocation> _pendingWordLocation;
  std::vector<WordLocation> _hintedLocations;
  // NOLINTEND(readability-identifier-naming)
  bool soundsEnabled = true;
  bool musicEnabled = true;
  bool notificationsEnabled = true;
  bool adsRelativeEnabled = true;
  std::optional<std::string> pushNotificationsToken;
  bool euPolicyPopupShown = false;
  bool megaPowerupUsed = false;
  bool hintPowerupUsed = false;
  std::vector<std::string> levelLettersFoundWithMega;
  // Power-ups ("shuffle", "askfriend", "hint", "mega") whose tooltip has been shown, in that order.
  std::vector<std::string> powerupTooltipsShown;
  // The player's ways to see and feel the game more easily; a save from before them reads them off.
  bool largerLetters = false;
  bool highContrast = false;
  bool reduceMotion = false;

  // 4 March 2019, 00:00 local time: a new record offers the daily bonus at once.
  static SaveClock::time_point FirstBonusTime();
};
