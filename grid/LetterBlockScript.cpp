/*
 * Looks up the block's text component by child name and writes letters to it, repeating the lookup
 * while no text is held.
 */
#include "grid/LetterBlockScript.h"

#include "engine/UI.h"

void LetterBlockScript::Awake() { FindText(); }

void LetterBlockScript::FindText() {
  if (eng::Transform* t = GetTransform().Find("letterText")) _letterText = t->GetObject().GetComponent<eng::Text>();
}

void LetterBlockScript::SetLetter(const std::string& value) {
  if (!_letterText) FindText();  // written before the block was first active
  if (_letterText) _letterText->SetText(value);
}
