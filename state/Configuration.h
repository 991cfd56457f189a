#pragma once
// The numbers of the coin economy. Fixed when built; nothing reads them from a file.
#include <cstdint>
#include <memory>

class Configuration {
 public:
  // Builds the one instance on first use.
  static Configuration* Instance();

  // Fails with "Use Configuration.Instance" when an instance already exists.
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

  // Tests only: drops the instance so the next Instance() builds a fresh one.
  static void ResetForTests();

 private:
  static Configuration* _instance;
  static std::unique_ptr<Configuration> _owned;

  std::int32_t _initialCoins;
  std::int32_t _levelClearedBonus;
  std::int32_t _timeBonusCoins;
  std::int32_t _bonusIntervalMins;
  std::int32_t _xtraWordsBonus;
  std::int32_t _xtraWordsForBonus;
  std::int32_t _hintCost;
  std::int32_t _megaHintCost;
};
