#include "level/LevelFile.h"

#include "level/LevelJson.h"
#include "level/RC4.h"

namespace od = simdjson::ondemand;

LevelFileContent ParseLevelFile(std::string& json) {
  LevelFileContent out;
  auto fail = [&](std::string why) {
    out.ok = false;
    out.error = "does not parse as a JSON array: " + why;
    out.levels.clear();
    out.rejected.clear();
    return out;
  };
  if (json.capacity() < json.size() + simdjson::SIMDJSON_PADDING) json.reserve(json.size() + simdjson::SIMDJSON_PADDING);
  // Main thread only: one parser kept for every file.
  static od::parser parser;
  od::document doc;
  if (auto err = parser.iterate(simdjson::padded_string_view(json.data(), json.size(), json.capacity())).get(doc))
    return fail(simdjson::error_message(err));
  od::array arr;
  if (auto err = doc.get_array().get(arr)) return fail(simdjson::error_message(err));
  int index = 0;
  for (auto item : arr) {
    od::value v;
    if (auto err = item.get(v)) return fail(simdjson::error_message(err));
    std::string why;
    out.levels.push_back(LevelFromJson(v, why));
    if (!out.levels.back()) out.rejected.emplace_back(index, std::move(why));
    ++index;
  }
  // On-demand parsing stops where reading stops: make sure the array was the whole text.
  if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) return fail("text after the array");
  out.ok = true;
  return out;
}

LevelFileContent ReadLevelFile(std::string_view enciphered) {
  std::string json, error;
  // Room for the decoded bytes plus the parser's padding, so the text is never copied again.
  json.reserve(enciphered.size() / 4 * 3 + 3 + simdjson::SIMDJSON_PADDING);
  if (!RC4::TryDecrypt(enciphered, json, error)) {
    LevelFileContent out;
    out.error = error;
    return out;
  }
  return ParseLevelFile(json);
}
