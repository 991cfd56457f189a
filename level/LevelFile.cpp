#include "level/LevelFile.h"

#include "level/LevelJson.h"
#include "level/RC4.h"

LevelFileContent ParseLevelFile(std::string& json) {
  LevelFileContent out;
  if (json.capacity() < json.size() + simdjson::SIMDJSON_PADDING) json.reserve(json.size() + simdjson::SIMDJSON_PADDING);
  // Main thread only: one parser (and its buffers) kept for every file.
  static simdjson::dom::parser parser;
  simdjson::dom::element doc;
  simdjson::dom::array arr;
  simdjson::error_code err = parser.parse(json.data(), json.size(), false).get(doc);
  if (!err) err = doc.get_array().get(arr);
  if (err) {
    out.error = std::string("does not parse as a JSON array: ") + simdjson::error_message(err);
    return out;
  }
  out.levels.reserve(arr.size());
  int index = 0;
  for (simdjson::dom::element item : arr) {
    std::string why;
    out.levels.push_back(LevelFromJson(item, why));
    if (!out.levels.back()) out.rejected.emplace_back(index, std::move(why));
    ++index;
  }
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
