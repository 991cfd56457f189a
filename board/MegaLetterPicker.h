#pragma once
// The mega power-up's letter picker: a popup of letter tiles, one per letter that still has a hidden
// cell in the grid (and was not chosen with mega before in this level). The player presses a tile
// and confirms with OK; the letter goes to OnAction and the popup closes. Closing reports nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "grid/LetterPicker.h"
#include "state/GameData.h"

namespace eng {
class TextRenderer;
}
class BoardLetter;
class Button;

class MegaLetterPicker : public LetterPicker {
 public:
  // Where the second row of tiles sits below the picker's centre, and where a first row of two starts.
  static constexpr float ROW_OFFSET = 1.5f;

  // Closes without a click: the tiles and OK have their own sounds.
  MegaLetterPicker() : LetterPicker(CloseSound::Silent) {}

  // Template data.
  std::string _boardLetter = "BoardLetter";
  eng::Ref<eng::TextRenderer> _textLabel;
  eng::Ref<Button> _closeButton;
  eng::Ref<Button> _okButton;
  eng::Ref<eng::TextRenderer> _okButtonLabel;
  eng::Ref<eng::TextRenderer> _titleLabel;  // optional: the power-up's name

  // The distinct letters that still have a hidden cell, less those of megaLetters, in the order
  // their first cell is met; before the random order is laid over them.
  static std::vector<std::string> LettersToOffer(const LevelInfo& level, const std::optional<TextGrid>& boardDump,
                                                 const std::vector<std::string>& megaLetters);
  // The first tile's place and the tile after which the second row starts (-1: one row), for n
  // tiles of width b and height h.
  struct Layout {
    eng::Vec2 first;
    int rowBreak;
  };
  static Layout LayoutFor(std::size_t n, float b, float h);

  void SetLetters(const LevelInfo& lvlInfo) override;
  // Every tile's press lands here, whatever its state.
  void OnLetterCallBack(BoardLetter& letter, std::string_view status, bool locked);
  void OKPressed();

  const std::vector<eng::Ref<BoardLetter>>& BoardLetters() const { return _boardLetters; }
  const std::optional<std::string>& LetterPicked() const { return _letterPicked; }
  Button* OkButton() const { return _okButton.Get(); }
  Button* CloseButton() const { return _closeButton.Get(); }

 private:
  void Start() override;

  std::optional<std::string> _letterPicked;
  std::vector<eng::Ref<BoardLetter>> _boardLetters;
};
