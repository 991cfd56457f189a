/*
 * Sets the fixed prices and rewards of the coin economy and lets one instance live at a time.
 */
#include "state/Configuration.h"

#include <stdexcept>

#include "engine/Log.h"

const Configuration* Configuration::_live = nullptr;

Configuration::Configuration()
    : _initialCoins(500),
      _levelClearedBonus(15),
      _timeBonusCoins(100),
      _bonusIntervalMins(360),
      _xtraWordsBonus(100),
      _xtraWordsForBonus(10),
      _hintCost(120),
      _megaHintCost(240) {
  if (_live) throw std::logic_error("Use Configuration.Instance");
  // Spelled as the log has always had it.
  eng::log::Info("Created Conficuration");
  _live = this;
}

// A refused second object never gets here, since its constructor threw.
Configuration::~Configuration() {
  if (_live == this) _live = nullptr;
}
