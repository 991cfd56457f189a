#pragma once
// The level-cleared screen's "words of this level": a small chip in the bottom-left corner, clear of
// the next-level button, opens a panel with the grid words of the level just cleared; a tap on one
// shows its accented form and meaning in the panel's foot. A second tap on the chip closes the panel.
// Hidden when the level or the meanings cannot be had.
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class Text;
class UIButton;
}  // namespace eng

class LevelWords : public eng::Component {
 public:
  // A long word keeps to one line in its chip: the font shrinks until the word fits the label's width.
  static void FitOnOneLine(eng::Text& text, const std::string& word);
  // Template data: the template of one word's chip, and the panel's columns.
  std::string chipPrefab = "LevelWordsChip";
  int rowsPerColumn = 5;
  float rowGap = 12;
  float columnGap = 30;

  const std::vector<std::string>& Words() const { return _words; }
  bool PanelShown() const;
  // The chips of the words, in the level's order (empty while the panel was never opened).
  std::vector<eng::UIButton*> Chips() const;
  eng::UIButton* Toggle() const { return _toggle.Get(); }
  eng::Text* Meaning() const { return _meaning.Get(); }

  void ShowPanel(bool show);
  void SelectWord(const std::string& word);

 private:
  void Start() override;
  void OnDestroy() override;
  void BuildChips();

  std::vector<std::string> _words;
  eng::Ref<eng::UIButton> _toggle;
  eng::Ref<eng::Object> _panel;
  eng::Ref<eng::Object> _list;
  eng::Ref<eng::Text> _meaning;
  std::vector<eng::Ref<eng::Object>> _chips;
  std::vector<eng::Connection> _clicks;
  eng::Connection _toggleClick;
  std::string _selected;
};
