#pragma once
// Settings that belong to a deployment rather than to the code (cipher key of the level files,
// advert unit ids, push application id, privacy-policy address): one JSON object in
// resources/settings.json, read at start-up. Values are texts, or arrays of texts. The run's own are
// held by the game's top (flow/Shared.h) and reached below it through the scene.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DeploymentSettings {
 public:
  static constexpr const char* FILE_NAME = "settings.json";

  // Replaces the settings with those of the JSON object text. On a parse error the settings are
  // left empty and false is returned, with a log line naming source and reason.
  bool LoadText(std::string_view json, const std::string& source);
  // Reads the file; a missing or unreadable file is logged and leaves the settings empty.
  bool LoadFile(const std::filesystem::path& file);

  // A text value; numbers and booleans are given as their JSON text. Empty when absent.
  std::optional<std::string> String(std::string_view key) const;
  // An array of texts (a single text counts as a one-element array). Empty when absent.
  std::vector<std::string> Strings(std::string_view key) const;
  bool Has(std::string_view key) const;
  // A number from min to max (a JSON number or a text holding one). Absent: the fallback. Not a
  // number, or out of that range: logged with the key, and the fallback.
  double Number(std::string_view key, double fallback, double min, double max) const;

 private:
  std::map<std::string, std::string, std::less<>> _values;
  std::map<std::string, std::vector<std::string>, std::less<>> _lists;
};
