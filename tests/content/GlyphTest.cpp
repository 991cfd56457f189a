// Every character the game ships to be read has a glyph in the font that draws it: a missing one
// shows as a box. The texts of both locales, the advert cards and the word meanings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

#include "engine/Text.h"
#include "engine/Utf8.h"
#include "platform/HouseAdsNetwork.h"
#include "services/LocaleManager.h"

namespace {

namespace fs = std::filesystem;

fs::path Resources() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "resources"; }

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Characters without a glyph, each with the first place it was met.
class Missing {
 public:
  void Check(std::string_view text, const std::string& where) {
    for (char32_t c : eng::utf8::Decode(text)) {
      if (c < 0x20 || c == 0x7F) continue;  // line breaks and tabs are layout, not glyphs
      if (!eng::FontHasGlyph(c)) _found.emplace(c, where);
    }
  }
  std::string Report() const {
    std::ostringstream out;
    for (const auto& [c, where] : _found)
      out << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c) << " in " << where << "\n";
    return out.str();
  }
  bool Empty() const { return _found.empty(); }

 private:
  std::map<char32_t, std::string> _found;
};

TEST(Glyphs, TheFontKnowsWhatItLacks) {
  EXPECT_TRUE(eng::FontHasGlyph(U'Ω'));
  EXPECT_TRUE(eng::FontHasGlyph(U'ά'));
  EXPECT_TRUE(eng::FontHasGlyph(U'é'));
  EXPECT_FALSE(eng::FontHasGlyph(U'\u2713')) << "a tick mark: this font has none, so the game draws it as a picture";
}

TEST(Glyphs, EveryShippedTextIsDrawnWithoutABox) {
  Missing missing;
  for (const char* code : {"el_GR", "en_US"}) {
    std::unordered_map<std::string, std::string> texts;
    std::string error;
    ASSERT_TRUE(LocaleManager::Parse(ReadAll(Resources() / "Locales" / (std::string(code) + ".json")), texts, error))
        << code << ": " << error;
    for (const auto& [id, text] : texts) missing.Check(eng::richtext::Parse(text).plain, std::string(code) + " " + id);
  }

  std::string reason;
  const auto cards =
      platform::HouseAdsNetwork::ParseCards(ReadAll(Resources() / platform::HouseAdsNetwork::CARDS_FILE), &reason);
  ASSERT_TRUE(cards) << reason;
  for (std::size_t i = 0; i < cards->size(); ++i) {
    const platform::HouseCard& c = (*cards)[i];
    const std::string where = "card " + std::to_string(i + 1);
    for (const std::string* text : {&c.heading, &c.word, &c.text, &c.headingEn, &c.textEn}) missing.Check(*text, where);
  }

  std::ifstream meanings(Resources() / "Meanings" / "en.txt", std::ios::binary);
  ASSERT_TRUE(meanings);
  std::string line;
  int lineNumber = 0, read = 0;
  while (std::getline(meanings, line)) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    ++read;
    missing.Check(line, "Meanings/en.txt line " + std::to_string(lineNumber));
  }
  EXPECT_GT(read, 1000) << "the meanings were read";

  EXPECT_TRUE(missing.Empty()) << missing.Report();
}

}  // namespace
