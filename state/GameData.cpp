/*
 * Builds a new record and works out the bonus moment it starts with.
 */
#include "state/GameData.h"

#include <ctime>

#include "engine/Log.h"
#include "state/Configuration.h"

GameData::GameData(const Configuration& economy)
    : _coins(economy.InitialCoins()), _nextBonusCollection(FirstBonusTime()) {
  eng::log::Info("Initializing GameData");
}

SaveClock::time_point GameData::FirstBonusTime() {
  std::tm t{};
  t.tm_year = 2019 - 1900;
  // Months count from 0, so 2 is March.
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_isdst = -1;  // let the zone rules decide
  return SaveClock::from_time_t(std::mktime(&t));
}
