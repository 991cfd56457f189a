#include "screens/ExtraWordsRow.h"

#include "engine/UI.h"

eng::Text* ExtraWordsRow::Label() const {
  eng::Transform* label = GetTransform().Find("Label");
  return label ? label->GetObject().GetComponent<eng::Text>() : nullptr;
}

void ExtraWordsRow::SetWord(const std::string& word) {
  _word = word;
  if (eng::Text* text = Label()) text->SetText(word);
}
