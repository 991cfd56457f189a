#pragma once
// The player's texts: one locale file (a JSON object of string id -> text) loaded at start-up.
// GetString fills the placeholders "$0", "$1", ... with its parameters.
#include <concepts>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"

namespace eng {
class Resources;
}

// One parameter of GetString, kept as the text it is written as.
class LocaleValue {
 public:
  LocaleValue(const char* s) : _text(s ? s : "") {}     // NOLINT: parameters read like plain values
  LocaleValue(std::string s) : _text(std::move(s)) {}   // NOLINT
  LocaleValue(std::string_view s) : _text(s) {}         // NOLINT
  LocaleValue(bool b) : _text(b ? "True" : "False") {}  // NOLINT
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) LocaleValue(T n) : _text(std::to_string(n)) {}  // NOLINT
  LocaleValue(double d);                                         // NOLINT: shortest form that reads back the same
  LocaleValue(float f) : LocaleValue(static_cast<double>(f)) {}  // NOLINT

  const std::string& Text() const { return _text; }

 private:
  std::string _text;
};

class LocaleManager : public eng::Tracked {
 public:
  static constexpr std::string_view el_GR = "el_GR";
  static constexpr std::string_view en_US = "en_US";

  // Checks the code (an unknown one throws "Locale <code> not found!") and starts loading
  // "Locales/" + code; OnFilesLoaded is raised on a later frame, once the file is parsed.
  LocaleManager(std::string locale, eng::Resources& resources);

  const std::string& Locale() const { return _locale; }
  // Locale code -> display name.
  const std::map<std::string, std::string>& Locales() const { return _locales; }
  bool Loaded() const { return _loaded; }

  // Raised once the file is in; also when it is missing or damaged (logged), so start-up goes on
  // and every text shows its id.
  eng::Event<> OnFilesLoaded;

  // The player's choice of language: checks the code as the constructor does and loads that locale's
  // file; once it is in, its texts replace the old ones and OnLocaleChanged is raised with the code,
  // so every visible label can be set again. A missing or damaged file is logged and the running
  // texts stay. Of several changes in flight the last one wins.
  void ChangeLocale(const std::string& locale);
  eng::Event<const std::string&> OnLocaleChanged;

  // The text for id, or id itself when the file does not define it (or has not loaded yet).
  std::string GetString(std::string_view id) const;
  std::string GetString(std::string_view id, const std::vector<LocaleValue>& parameters) const;

  // Parses a locale file's text; false with the reason when it is not a JSON object of texts.
  static bool Parse(std::string_view json, std::unordered_map<std::string, std::string>& out, std::string& error);

 private:
  void OnLoaded(bool ok, const std::string& data, const std::string& error);
  void OnChangeLoaded(const std::string& locale, int request, bool ok, const std::string& data,
                      const std::string& error);

  eng::Resources* _resources;
  int _changeRequest = 0;
  std::map<std::string, std::string> _locales;
  std::string _locale;
  std::unordered_map<std::string, std::string> _localeData;
  bool _loaded = false;
};
