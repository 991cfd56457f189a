/*
 * Loads locale files as JSON, keeps their entries as a map from id to text, and answers GetString
 * from that map. The constructor and ChangeLocale both go through Parse, but they end differently:
 * a failed first load still counts as loaded and lets start-up go on, while a failed change leaves
 * the map and the code untouched. The map and _locale are replaced together before listeners of
 * OnLocaleChanged run, so a label set from a listener reads the new language.
 */
#include "services/LocaleManager.h"

#include <simdjson.h>

#include <stdexcept>

#include "engine/Fail.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"

LocaleValue::LocaleValue(double d) : _text(eng::FormatDouble(d)) {}

LocaleManager::LocaleManager(std::string locale, eng::Resources& resources) : _resources(&resources) {
  _locales.emplace(std::string(el_GR), "Ελληνικά");
  _locales.emplace(std::string(en_US), "English");
  if (!_locales.contains(locale)) throw std::logic_error("Locale " + locale + " not found!");
  _locale = std::move(locale);
  resources.LoadAsync(
      "Locales/" + _locale, [this](const eng::LoadResult& r) { OnLoaded(r.ok, r.data, r.error); }, Token());
}

void LocaleManager::OnLoaded(bool ok, const std::string& data, const std::string& error) {
  const std::string file = "Locales/" + _locale;
  std::string why = error;
  std::unordered_map<std::string, std::string> parsed;
  if (ok && !Parse(data, parsed, why)) ok = false;
  if (ok) _localeData = std::move(parsed);
  else eng::log::Error("Locale file " + file + " could not be loaded: " + why);
  // Set on failure too. The map is then left as it was, and GetString answers an id it lacks with
  // the id itself.
  _loaded = true;
  if (OnFilesLoaded.HasSubscribers()) OnFilesLoaded.Invoke();
}

void LocaleManager::ChangeLocale(const std::string& locale) {
  if (!_locales.contains(locale)) throw std::logic_error("Locale " + locale + " not found!");
  // Each call takes the next number and its callback keeps it. Two quick choices get 1 and 2; when
  // file 1 arrives the counter stands at 2, so it is dropped, whichever file comes in first.
  const int request = ++_changeRequest;
  _resources->LoadAsync(
      "Locales/" + locale,
      [this, locale, request](const eng::LoadResult& r) { OnChangeLoaded(locale, request, r.ok, r.data, r.error); },
      Token());
}

void LocaleManager::OnChangeLoaded(const std::string& locale, int request, bool ok, const std::string& data,
                                   const std::string& error) {
  if (request != _changeRequest) return;  // a later choice is on its way
  std::string why = error;
  std::unordered_map<std::string, std::string> parsed;
  if (ok && !Parse(data, parsed, why)) ok = false;
  QV_FAIL_IF_VOID(!ok,
                  "Locale file Locales/" + locale + " could not be loaded: " + why + "; the texts stay in " + _locale);
  _localeData = std::move(parsed);
  _locale = locale;
  _loaded = true;
  eng::log::Info("Locale changed to " + _locale);
  const std::string changed = _locale;  // a listener may ask for another change
  if (OnLocaleChanged.HasSubscribers()) OnLocaleChanged.Invoke(changed);
}

bool LocaleManager::Parse(std::string_view json, std::unordered_map<std::string, std::string>& out,
                          std::string& error) {
  // A UTF-8 byte order mark is three bytes that are not part of the JSON text; a file saved with
  // one is still read.
  if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
  // The elements read below point into this parser's storage, so it has to live until the loop is
  // done. The padded copy of the input may go right after parsing, because the DOM keeps its own
  // copy of the strings.
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (auto e = parser.parse(simdjson::padded_string(json)).get(root)) {
    error = simdjson::error_message(e);
    return false;
  }
  simdjson::dom::object obj;
  if (root.get(obj)) {
    error = "not a JSON object";
    return false;
  }
  // Collected aside and moved to out only at the end, so a file rejected halfway leaves the
  // caller's map as it was.
  std::unordered_map<std::string, std::string> result;
  for (auto [key, value] : obj) {
    std::string entry;
    // Numbers and booleans are accepted and kept as text; a null, array or object rejects the
    // whole file. A boolean in the file becomes "true", whereas a bool passed as a GetString
    // parameter is written "True".
    switch (value.type()) {
      case simdjson::dom::element_type::STRING: entry = std::string_view(value); break;
      case simdjson::dom::element_type::INT64: entry = std::to_string(int64_t(value)); break;
      case simdjson::dom::element_type::UINT64: entry = std::to_string(uint64_t(value)); break;
      case simdjson::dom::element_type::DOUBLE: entry = LocaleValue(double(value)).Text(); break;
      case simdjson::dom::element_type::BOOL: entry = bool(value) ? "true" : "false"; break;
      default: error = "the value of \"" + std::string(key) + "\" is not a text"; return false;
    }
    // Assignment, not insertion: when a key occurs twice, the later value stands.
    result[std::string(key)] = std::move(entry);
  }
  out = std::move(result);
  return true;
}

std::string LocaleManager::GetString(std::string_view id) const {
  auto it = _localeData.find(std::string(id));
  return it == _localeData.end() ? std::string(id) : it->second;
}

// With the text "$0 of $1" and the parameters 3 and 10, the first round gives "3 of $1" and the
// second "3 of 10". A placeholder without a parameter stays in the text as written.
std::string LocaleManager::GetString(std::string_view id, const std::vector<LocaleValue>& parameters) const {
  auto it = _localeData.find(std::string(id));
  if (it == _localeData.end()) return std::string(id);
  std::string result = it->second;
  // In index order, each over the text the previous one produced: "$1" also matches the start of "$10".
  for (size_t i = 0; i < parameters.size(); ++i) {
    std::string placeholder = std::to_string(i);
    placeholder.insert(placeholder.begin(), '$');  // not "$" + ...: GCC 12 warns falsely at -O3
    const std::string& value = parameters[i].Text();
    // The search goes on behind the inserted value, so a value that contains its own placeholder,
    // such as "$0" given for "$0", is not replaced again without end.
    for (size_t pos = result.find(placeholder); pos != std::string::npos;
         pos = result.find(placeholder, pos + value.size())) {
      result.replace(pos, placeholder.size(), value);
    }
  }
  return result;
}
