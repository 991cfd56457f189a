#pragma once
// One cell of the crossword: an empty tile until its letter is shown, then a filled, outlined tile
// with the letter. Showing a letter plays the letter sound and either bursts (a new letter) or gives
// the cell a short horizontal shake (a word that was already found).
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Tween.h"

namespace eng {
class SpriteRenderer;
class TextRenderer;
}  // namespace eng

class LetterContainer : public eng::Component {
 public:
  // Set by the cell template.
  eng::Ref<eng::Object> letterContainer;         // base tile, always shown
  eng::Ref<eng::Object> letterContainerOutline;  // shown with the letter
  eng::Ref<eng::Object> letterContainerFill;     // shown with the letter
  eng::Ref<eng::TextRenderer> letterText;

  // Shows value; shake instead of bursting when the word was found before.
  void SetLetter(const std::string& value, bool shake);
  // The letter shown, or empty while the cell is empty.
  const std::optional<std::string>& GetLetter() const { return _letter; }
  // Largest world width and height among the three tiles: the crossword's cell pitch.
  eng::Vec2 GetSize() const;

  bool HasParticle() const { return _hasParticle; }
  void SetHasParticle(bool on) { _hasParticle = on; }

  // The three tiles' renderers, taken on creation (null when the template lacks one).
  eng::SpriteRenderer* BaseRenderer() const { return _rLetterContainer.Get(); }
  eng::SpriteRenderer* OutlineRenderer() const { return _rLetterContainerOutline.Get(); }
  eng::SpriteRenderer* FillRenderer() const { return _rLetterContainerFill.Get(); }

  static constexpr float SHAKE_DURATION = 0.2f;

 private:
  void Awake() override;
  void Start() override { ShowEmpty(); }
  void OnScreenChanged() override { ShowEmpty(); }
  // High contrast fills an empty cell too, so it stands out from the dark backdrop.
  void ShowEmpty();

  eng::Ref<eng::SpriteRenderer> _rLetterContainer;
  eng::Ref<eng::SpriteRenderer> _rLetterContainerOutline;
  eng::Ref<eng::SpriteRenderer> _rLetterContainerFill;
  bool _hasParticle = false;
  std::optional<std::string> _letter;
  // Only one shake at a time: a shake started while another runs would settle off the cell's place.
  eng::Tween _shake;
};
