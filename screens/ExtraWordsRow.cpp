/*
 * Puts a word on its chip and fits the gloss beneath it. SetWord stores the word and calls
 * ShowGloss, which lays out both texts and runs again once the meanings have loaded, so it has to
 * give the same result however often it is called.
 */
#include "screens/ExtraWordsRow.h"

#include "engine/UI.h"
#include "services/WordMeanings.h"

namespace {

// The word alone fills the chip; with a gloss it takes the upper part, a little smaller.
constexpr float kWordBottomWithGloss = 0.4f;
constexpr float kWordSizeWithGloss = 0.8f;

}  // namespace

eng::Text* ExtraWordsRow::Label() const {
  eng::Transform* label = GetTransform().Find("Label");
  return label ? label->GetObject().GetComponent<eng::Text>() : nullptr;
}

eng::Text* ExtraWordsRow::Gloss() const {
  eng::Transform* gloss = GetTransform().Find("Gloss");
  return gloss ? gloss->GetObject().GetComponent<eng::Text>() : nullptr;
}

void ExtraWordsRow::SetWord(const std::string& word) {
  _word = word;
  if (eng::Text* text = Label()) text->SetText(word);
  ShowGloss();
}

void ExtraWordsRow::ShowGloss() {
  eng::Text* gloss = Gloss();
  if (!gloss) return;
  WordMeanings& meanings = GetScene().Service<WordMeanings>();
  meanings.Load();
  _gloss = meanings.Ready() ? meanings.ShortGloss(_word) : std::string();
  // Subscribes only while a load can still succeed, and only once: a row given a new word keeps
  // its connection, and the callback reads the current _word.
  if (!meanings.Ready() && meanings.Available() && !_loaded.Connected())
    _loaded = meanings.OnLoaded.Add([this] { ShowGloss(); });
  gloss->SetText(_gloss);
  gloss->GetObject().SetActive(!_gloss.empty());
  // Two stress forms make a longer line: it shrinks to the chip's width rather than run past it.
  if (_glossSize <= 0) _glossSize = gloss->FontSize();
  gloss->SetEnableWordWrapping(false);
  // Back to full size before measuring, as the width below must belong to _glossSize.
  gloss->SetFontSize(_glossSize);
  if (auto* rt = gloss->GetObject().GetComponent<eng::RectTransform>(); rt && !_gloss.empty()) {
    const float room = rt->GetRect().width;
    const float width = gloss->TextBounds().width;
    // Scales by the overrun: size 20 at a width of 250 in a room of 200 becomes 16.
    if (room > 0 && width > room) gloss->SetFontSize(_glossSize * room / width);
  }
  if (eng::Text* label = Label()) {
    if (_wordSize <= 0) _wordSize = label->FontSize();
    label->SetFontSize(_gloss.empty() ? _wordSize : _wordSize * kWordSizeWithGloss);
    if (auto* rt = label->GetObject().GetComponent<eng::RectTransform>()) {
      // Held across the change of anchors and put back after it.
      const eng::Vec2 at = rt->AnchoredPosition();
      rt->SetAnchors({0, _gloss.empty() ? 0.0f : kWordBottomWithGloss}, {1, 1});
      rt->SetAnchoredPosition(at);
    }
  }
}
