#pragma once
// The language popup: a row per language the game knows (named in its own language), the current one
// ticked; a tap loads that language's texts and every open screen writes its labels again.
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class UIButton;
}

class LanguageSelection : public eng::Component {
 public:
  // The rows: "MainContainer/Languages/<locale code>", each a button with a "Check" child.
  static constexpr const char* LANGUAGES = "MainContainer/Languages";

  eng::Ref<eng::UIButton> closeButton;

  void Choose(const std::string& locale);
  void Close();

 private:
  void Start() override;
  void OnDestroy() override;
  void ShowCurrent();

  struct Row {
    std::string locale;
    eng::Ref<eng::UIButton> button;
    eng::Connection click;
  };
  std::vector<Row> _rows;
  eng::Connection _closeConn, _localeChanged;
  bool _closing = false;
};
