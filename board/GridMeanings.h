#pragma once
// Meanings on the level screen: a tap on a cell of a found word opens a bubble near the word with its
// accented form and glosses. On a cell two found words share, the across word comes first and the
// next tap there gives the down word. Any press closes the bubble; it closes by itself after a few
// seconds. Cells of words not found give nothing. The pointer is only read, never taken: the wheel
// hears every press as before. A component of the level screen object.
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

class WordBubble;
class WordLocation;
struct WordSense;

class GridMeanings : public eng::Component {
 public:
  // Template of the bubble.
  std::string wordBubble = "WordBubble";
  // Room between the word's cells and the bubble.
  static constexpr float BUBBLE_GAP = 0.15f;

  WordBubble* Bubble() const { return _bubble.Get(); }
  // The word (as the wheel spells it) whose bubble is up; empty when none is.
  std::string ShownWord() const;

  // The bubble's texts for a word: its accented forms, and its glosses (or "no meaning stored").
  static std::string TitleFor(const std::string& word, const std::vector<WordSense>* senses);
  static std::string BodyFor(const std::vector<WordSense>* senses, const std::string& noMeaning);

 private:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The grid cell under a screen point: true with its row and column.
  bool CellAt(eng::Vec2 screenPoint, int& row, int& column) const;
  // True when something else holds the pointer there: a popup, or a pressable over the grid.
  bool Covered(eng::Vec2 screenPoint) const;
  void Tapped(int row, int column);
  void Open(const std::string& word, const std::vector<std::pair<int, int>>& cells);
  void Close();

  eng::Ref<WordBubble> _bubble;
  std::string _shown;
  bool _pressed = false;
  int _pressRow = -1, _pressColumn = -1;
  // The cell of the last tap and the word it gave, for the across/down alternation and for a second
  // tap on the same word closing its bubble.
  int _lastRow = -1, _lastColumn = -1;
  std::string _lastWord;
  std::string _closedByPress;
  // A tap that came before the meanings were loaded waits for them.
  std::optional<std::pair<int, int>> _waiting;
  eng::Connection _loaded;
};
