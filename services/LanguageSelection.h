#pragma once
// The language popup: a row per language the game knows (named in its own language), the current one
// ticked; a tap loads that language's texts and every open screen writes its labels again.
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "services/PopUp.h"
#include "services/SettingsPaths.h"

namespace eng {
class UIButton;
}

class LanguageSelection : public PopUp {
 public:
  // The rows: a button per locale code under it, each with a check child.
  static constexpr const char* LANGUAGES = settingspaths::LANGUAGES_PATH;

  eng::Ref<eng::UIButton> closeButton;

  // Closes with only the slide's woosh, no click.
  LanguageSelection() : PopUp(CloseSound::Silent) {}

  void Choose(const std::string& locale);
  void Close() { ClosePopUp(); }

 private:
  void Start() override;
  void ShowCurrent();

  struct Row {
    std::string locale;
    eng::Ref<eng::UIButton> button;
  };
  std::vector<Row> _rows;
};
