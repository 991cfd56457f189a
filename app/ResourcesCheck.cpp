/*
 * Checks the resources folder before the game starts, returning nothing when the needed entries
 * exist and otherwise a full message ready to print. Only existence is tested, not contents.
 */
#include "app/ResourcesCheck.h"

#include "engine/Resources.h"

namespace fs = std::filesystem;

std::optional<std::string> MissingResources(const fs::path& given) {
  const fs::path root = given.empty() ? eng::Resources::DefaultRoot() : given;
  // The texts and the level files: without them nothing can be shown (damaged ones are told in the game).
  const char* const needed[] = {"Locales/el_GR.json", "Locales/en_US.json", "Data"};
  std::error_code ec;
  // The absolute path is for the message only; the checks use root as given.
  const fs::path shown = fs::absolute(root, ec).lexically_normal();
  std::string missing;
  if (!fs::is_directory(root, ec)) {
    missing = "there is no such folder";
  } else {
    // Collects each missing name, so one message can list several, as "Locales/en_US.json, Data".
    for (const char* file : needed)
      if (!fs::exists(root / file, ec)) missing += (missing.empty() ? "" : ", ") + std::string(file);
    if (missing.empty()) return std::nullopt;
    missing = "it does not hold " + missing;
  }
  return "quorvane: the game cannot start: its resources (texts, pictures, levels) were not found.\n"
         "It looked in " +
         (ec ? root : shown).string() + " (" + missing +
         ").\n"
         "Reinstall the game, or name the folder that holds them: quorvane --resources DIR\n";
}
