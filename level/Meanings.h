#pragma once
// The meanings of the level words (resources "Meanings/en"): each word as the wheel spells it, with
// its accented form, the headword it is a form of, and one or two short English glosses. Made by the
// level tools; read once, off the main loop (services/WordMeanings).
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct WordSense {
  std::string accented;              // "θάλασσες"
  std::string lemma;                 // "θάλασσα"; empty when the word is its own headword
  std::vector<std::string> glosses;  // "sea"; empty when no meaning is stored
};

class Meanings {
 public:
  static constexpr std::string_view HEADER = "#QVMEANINGS 1 ";

  // The file's text; nothing, with the reason, when it is damaged (a bad header or line, fewer or
  // more lines than the header counts).
  static std::optional<Meanings> Parse(std::string_view text, std::string& error);

  // The senses of a word in capitals (ΘΑΛΑΣΣΑ), or null when the file does not hold it.
  const std::vector<WordSense>* Find(std::string_view word) const;
  std::size_t WordCount() const { return _words.size(); }

 private:
  std::unordered_map<std::string, std::vector<WordSense>> _words;
};
