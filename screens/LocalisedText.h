#pragma once
// A canvas text set from the locale, as a template asks for fixed texts.
#include <string>
#include <utility>

#include "engine/Event.h"
#include "engine/Object.h"

// A canvas text whose words come from the locale: set before its first frame from its string id, and
// again whenever the player changes the language.
class LocalisedText : public eng::Component {
 public:
  explicit LocalisedText(std::string id) : _id(std::move(id)) {}
  const std::string& Id() const { return _id; }

 private:
  void Start() override;
  void OnDestroy() override;
  void Refresh();
  std::string _id;
  eng::Connection _localeChanged;
};
