/*
 * Sets the economy numbers once in the constructor and keeps a single registered instance, which
 * the constructor and destructor record and clear themselves.
 */
#include "state/Configuration.h"

#include <stdexcept>

#include "engine/Log.h"

Configuration* Configuration::_instance = nullptr;
std::unique_ptr<Configuration> Configuration::_owned;

Configuration* Configuration::Instance() {
  // The constructor sets _instance, so the return below is not null even though only _owned is
  // assigned here.
  if (!_instance) _owned = std::make_unique<Configuration>();
  return _instance;
}

Configuration::Configuration()
    : _initialCoins(500),
      _levelClearedBonus(15),
      _timeBonusCoins(100),
      _bonusIntervalMins(360),
      _xtraWordsBonus(100),
      _xtraWordsForBonus(10),
      _hintCost(120),
      _megaHintCost(240) {
  if (_instance) throw std::logic_error("Use Configuration.Instance");
  // Spelled as the log has always had it.
  eng::log::Info("Created Conficuration");
  _instance = this;
}

Configuration::~Configuration() {
  if (_instance == this) _instance = nullptr;
}

void Configuration::ResetForTests() { _owned.reset(); }
