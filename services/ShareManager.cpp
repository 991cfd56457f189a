#include "services/ShareManager.h"

#include "engine/Log.h"

void ShareManager::ShareHelp() {
  eng::log::Info("ShareHelp");
  eng::log::Info("ShareHelp: sharing is not available in this build");
}
