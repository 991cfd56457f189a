/*
 * Makes the links in a text respond to the pointer. Each LateUpdate finds the link under it, moves
 * the hover colour when that link changes, and opens a link when a press and its release both land
 * on the text. _pCurrentLink and the saved colours belong together: Highlight fills the colours
 * for that link and Restore writes them back, so the old link must be restored before the index
 * changes.
 */
#include "services/OpenHyperlinks.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "platform/Browser.h"

void OpenHyperlinks::Awake() {
  _text = GetComponent<eng::Text>();
  _pCanvas = GetObject().GetComponentInParent<eng::Canvas>();
  _pCamera = nullptr;
}

// The index of the link in the text's list, or -1 when the point is outside the text's box or on
// no link.
int OpenHyperlinks::LinkAt(eng::Vec2 screenPoint) const {
  eng::Text* text = _text.Get();
  auto* rect = text ? text->GetRectTransform() : nullptr;
  if (!rect || !rect->ContainsScreenPoint(screenPoint)) return -1;
  return text->FindIntersectingLink(screenPoint);
}

void OpenHyperlinks::LateUpdate() {
  eng::Text* text = _text.Get();
  if (!text || !GetObject().ActiveInHierarchy()) return;
  const eng::Input& input = GetScene().GetInput();
  const eng::Vec2 pointer = input.PointerPosition();
  const int found = LinkAt(pointer);

  // Going straight from link 2 to link 5, this block restores 2 and resets the index, and the next
  // one highlights 5 in the same frame. Restore reads _pCurrentLink, so the reset comes after it.
  if (_pCurrentLink != -1 && found != _pCurrentLink) {
    Restore();
    _pCurrentLink = -1;
  }
  if (found != -1 && found != _pCurrentLink) {
    _pCurrentLink = found;
    if (doesColorChangeOnHover) Highlight(found);
  }

  // A tap: pressed and released on the text.
  auto* rect = text->GetRectTransform();
  const bool onText = rect && rect->ContainsScreenPoint(pointer);
  // The press is handled before the release, so a tap that begins and ends within one frame still
  // counts. A press that began elsewhere opens nothing when let go over the text.
  if (input.GetPointerDown()) _pressedOnText = onText;
  if (input.GetPointerUp()) {
    if (_pressedOnText && onText) OpenLinkAt(pointer);
    _pressedOnText = false;
  }
}

void OpenHyperlinks::OpenLinkAt(eng::Vec2 screenPoint) {
  // Looked up afresh at the release point: after a drag from one link to another, the one under
  // the release opens. The link's id is used as the address.
  const int link = LinkAt(screenPoint);
  eng::Text* text = _text.Get();
  if (link < 0 || !text || link >= static_cast<int>(text->Links().size())) return;
  const eng::richtext::Link& info = text->Links()[static_cast<std::size_t>(link)];
  eng::log::Info("id: " + info.id + ", text: " + info.text);
  platform::OpenUrl(info.id);
}

void OpenHyperlinks::Highlight(int link) {
  eng::Text* text = _text.Get();
  if (!text || link < 0 || link >= static_cast<int>(text->Links().size())) return;
  const eng::richtext::Link& info = text->Links()[static_cast<std::size_t>(link)];
  _pOriginalVertexColors.clear();
  for (int i = info.firstCharacter; i < info.firstCharacter + info.length && i < text->CharacterCount(); ++i) {
    // Saved for invisible characters too, though only visible ones are coloured: entry k must
    // belong to character firstCharacter + k. For a link of length 4 starting at 10, entries 0 to
    // 3 are characters 10 to 13.
    _pOriginalVertexColors.push_back(text->CharacterColor(i));
    if (text->Block().Character(i).visible) text->SetCharacterColor(i, hoverColor);
  }
}

void OpenHyperlinks::Restore() {
  eng::Text* text = _text.Get();
  // The text may have changed since the highlight. If it no longer has a link with this index, the
  // saved colours have no place to go and are dropped.
  if (!text || _pCurrentLink < 0 || _pCurrentLink >= static_cast<int>(text->Links().size())) {
    _pOriginalVertexColors.clear();
    return;
  }
  const eng::richtext::Link& info = text->Links()[static_cast<std::size_t>(_pCurrentLink)];
  for (std::size_t k = 0; k < _pOriginalVertexColors.size(); ++k) {
    const int i = info.firstCharacter + static_cast<int>(k);
    // A text that has become shorter may end before the saved colours do.
    if (i >= text->CharacterCount()) break;
    text->SetCharacterColor(i, _pOriginalVertexColors[k]);
  }
  _pOriginalVertexColors.clear();
}
