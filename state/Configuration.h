#pragma once
// The numbers of the coin economy. Fixed when built; nothing reads them from a file. The run's one
// is made by the game's top (flow/Shared.h); code below reaches it through its scene, or is handed it.
#include <cstdint>

class Configuration {
 public:
  // One at a time: fails with "Use Configuration.Instance" while another lives.
  Configuration();
  ~Configuration();
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;

  std::int32_t InitialCoins() const { return _initialCoins; }
  std::int32_t LevelClearedBonus() const { return _levelClearedBonus; }
  std::int32_t TimeBonusCoins() const { return _timeBonusCoins; }
  std::int32_t BonusIntervalMins() const { return _bonusIntervalMins; }
  std::int32_t XtraWordsBonus() const { return _xtraWordsBonus; }
  std::int32_t XtraWordsForBonus() const { return _xtraWordsForBonus; }
  std::int32_t HintCost() const { return _hintCost; }
  std::int32_t MegaHintCost() const { return _megaHintCost; }

 private:
  static const Configuration* _live;

  std::int32_t _initialCoins;
  std::int32_t _levelClearedBonus;
  std::int32_t _timeBonusCoins;
  std::int32_t _bonusIntervalMins;
  std::int32_t _xtraWordsBonus;
  std::int32_t _xtraWordsForBonus;
  std::int32_t _hintCost;
  std::int32_t _megaHintCost;
};
