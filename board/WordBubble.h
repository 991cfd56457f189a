#pragma once
// The small bubble that tells a found word's meaning: its accented form on top, the glosses below.
// It catches no pointer (it has no collider), so a drag that starts on the wheel while it is up goes
// on as ever; it closes by itself after CLOSE_AFTER seconds.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class SpriteRenderer;
class TextRenderer;
}  // namespace eng

class WordBubble : public eng::Component {
 public:
  static constexpr float CLOSE_AFTER = 4;
  static constexpr float PADDING = 0.25f;

  // Template data.
  eng::Ref<eng::SpriteRenderer> back;
  eng::Ref<eng::TextRenderer> title;
  eng::Ref<eng::TextRenderer> body;

  // Sets the two texts and fits the back around them; returns the bubble's size in world units.
  eng::Vec2 Show(const std::string& titleText, const std::string& bodyText);
  eng::Vec2 Size() const { return _size; }
  const std::string& TitleText() const { return _title; }
  const std::string& BodyText() const { return _body; }
  float CloseTimer() const { return _closeTimer; }
  void Close();

 private:
  void Update() override;

  eng::Vec2 _size{};
  std::string _title, _body;
  float _closeTimer = CLOSE_AFTER;
  float _titleSize = 0, _bodySize = 0;  // the template's font sizes
};
