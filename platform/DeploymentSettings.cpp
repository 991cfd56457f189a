/*
 * Turns one flat JSON object into two maps, one of single texts and one of lists of texts, and
 * answers look-ups from them. LoadFile reads the text and hands it to LoadText, which fills local
 * maps and moves them into the members only once the whole document has passed. Number builds on
 * String, so a bad number is found when it is asked for, not at load.
 */
#include "platform/DeploymentSettings.h"

#include <simdjson.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Numbers.h"

bool DeploymentSettings::LoadText(std::string_view json, const std::string& source) {
  _values.clear();
  _lists.clear();
  decltype(_values) values;
  decltype(_lists) lists;
  auto fail = [&](const std::string& why) {
    eng::log::Error("Deployment settings " + source + " are damaged: " + why);
    return false;
  };
  // The parser reads a little past the end of its input, so the text is copied into a padded
  // buffer, which must outlive doc and the views taken from it.
  simdjson::padded_string padded(json);
  simdjson::ondemand::parser parser;
  simdjson::ondemand::document doc;
  if (auto err = parser.iterate(padded).get(doc)) return fail(simdjson::error_message(err));
  simdjson::ondemand::object obj;
  if (auto err = doc.get_object().get(obj))
    return fail(std::string("not a JSON object: ") + simdjson::error_message(err));
  for (auto field : obj) {
    std::string_view key;
    if (auto err = field.unescaped_key().get(key)) return fail(simdjson::error_message(err));
    // Copied, since the name outlives this step as a map key. A key repeated with the same kind of
    // value keeps the later one.
    std::string name(key);
    simdjson::ondemand::value v;
    if (auto err = field.value().get(v)) return fail(simdjson::error_message(err));
    simdjson::ondemand::json_type type;
    if (auto err = v.type().get(type)) return fail(simdjson::error_message(err));
    switch (type) {
      case simdjson::ondemand::json_type::string: {
        std::string_view s;
        if (auto err = v.get_string().get(s)) return fail(name + ": " + simdjson::error_message(err));
        values[name] = std::string(s);
        break;
      }
      case simdjson::ondemand::json_type::number:
      case simdjson::ondemand::json_type::boolean: {
        std::string_view raw = v.raw_json_token();
        // The raw token can carry the white space that follows it: "12 \n" is stored as "12".
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' || raw.back() == '\t'))
          raw.remove_suffix(1);
        values[name] = std::string(raw);
        break;
      }
      case simdjson::ondemand::json_type::array: {
        std::vector<std::string> items;
        simdjson::ondemand::array arr;
        if (auto err = v.get_array().get(arr)) return fail(name + ": " + simdjson::error_message(err));
        for (auto item : arr) {
          std::string_view s;
          if (item.get_string().get(s) != simdjson::SUCCESS) return fail(name + ": entries must be texts");
          items.emplace_back(s);
        }
        // An empty array is stored too: Has is then true while Strings gives an empty list.
        lists[name] = std::move(items);
        break;
      }
      case simdjson::ondemand::json_type::null: break;  // the same as absent
      default: return fail(name + ": nested objects are not supported");
    }
  }
  // On-demand parsing reads only what is asked for: make sure nothing follows the object.
  if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) return fail("text after the settings object");
  _values = std::move(values);
  _lists = std::move(lists);
  return true;
}

bool DeploymentSettings::LoadFile(const std::filesystem::path& file) {
  std::string text;
  const eng::files::Result read = eng::files::ReadRegular(file, text);
  if (!read.Ok()) {
    // LoadText, which clears the old settings itself, is not reached on this path.
    _values.clear();
    _lists.clear();
    eng::log::Error("Deployment settings " +
                    (read.err == ENOENT ? file.string() + " cannot be read: no such file" : read.error));
    return false;
  }
  return LoadText(text, file.string());
}

std::optional<std::string> DeploymentSettings::String(std::string_view key) const {
  if (auto it = _values.find(key); it != _values.end()) return it->second;
  return std::nullopt;
}

std::vector<std::string> DeploymentSettings::Strings(std::string_view key) const {
  // The list wins if a repeated key left an entry in both maps.
  if (auto it = _lists.find(key); it != _lists.end()) return it->second;
  if (auto it = _values.find(key); it != _values.end()) return {it->second};
  return {};
}

bool DeploymentSettings::Has(std::string_view key) const {
  return _values.find(key) != _values.end() || _lists.find(key) != _lists.end();
}

// A setting given as an array counts as absent here, because String looks only at single texts.
// The fallback is returned as it is, without a check against min and max.
double DeploymentSettings::Number(std::string_view key, double fallback, double min, double max) const {
  const auto text = String(key);
  if (!text) return fallback;
  // The same reading whatever the process's locale.
  double v = 0;
  // An infinite value is reported as not a number rather than as out of range.
  const bool number = eng::ParseDouble(*text, v) && std::isfinite(v);
  // Both ends are allowed: with 1 to 3, "3" is taken, while "5" is logged and gives the fallback.
  if (number && v >= min && v <= max) return v;
  std::ostringstream why;
  why << "Deployment setting " << key << " ";
  if (number) why << "is out of range (" << min << " to " << max << "): ";
  else why << "is not a number: ";
  why << *text << "; using " << fallback;
  eng::log::Error(why.str());
  return fallback;
}
