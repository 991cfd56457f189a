#pragma once
// One letter tile of the wheel. It is a Button whose press and hover go to a callback (the board),
// and it knows whether it is part of the current selection.
#include <functional>
#include <string>
#include <string_view>

#include "services/Button.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class TextRenderer;
}

class BoardLetter;

// Receiver of a tile's pointer events: (tile, state, the tile's Locked value).
using CallBackFunction = std::function<void(BoardLetter& ins, std::string_view state, bool locked)>;

class BoardLetter : public Button {
 public:
  // The template's parts: the highlight shown while locked, the tile's visual and its letter.
  void SetParts(eng::Object* selectionEffect, eng::Object* visual, eng::TextRenderer* text);
  eng::Object* SelectionEffect() const { return _boardLetterSelectionEffect.Get(); }
  eng::TextRenderer* LetterText() const { return _letterText.Get(); }

  void SetLetter(const std::string& value);
  std::string Value() const;
  void RegisterCallBack(CallBackFunction f) { _func = std::move(f); }

  bool Locked() const { return _locked; }
  // Shows or hides the selection effect; a change of value also pops or settles the tile.
  void SetLocked(bool value);
  bool Selected() const { return _selected; }
  void SetSelected(bool value) { _selected = value; }
  bool HasTweens() const { return _hasTweens; }
  void SetHasTweens(bool value) { _hasTweens = value; }
  // Picker tiles ignore hovering.
  bool SelectionMode() const { return _selectionMode; }
  void SetSelectionMode(bool value) { _selectionMode = value; }
  eng::Vec3 StartingLocalScale() const { return _startingLocalScale; }
  // The disc's parts were resized: the tile rests, and swells while held, at its new size.
  void Rescale(float factor);

  // World width and height of the selection effect's sprite.
  eng::Vec2 GetSize() const;

  void MouseDown();
  void MouseOver();

 private:
  void ButtonAwake() override;
  void ButtonStart() override;
  void ButtonDestroy() override;

  eng::Ref<eng::Object> _boardLetterSelectionEffect;
  eng::Ref<eng::Object> _boardLetter;
  eng::Ref<eng::TextRenderer> _letterText;
  CallBackFunction _func;
  bool _locked = false;
  bool _selected = false;
  bool _hasTweens = true;
  bool _selectionMode = false;
  eng::Vec3 _startingLocalScale{1, 1, 1};
  eng::Connection _downConnection, _overConnection;
};
