#pragma once
// A canvas text set from the locale, as a template asks for fixed texts.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "services/LocaleManager.h"

// A canvas text whose words come from the locale: set before its first frame from its string id, and
// again whenever the player changes the language.
class LocalisedText : public eng::Component {
 public:
  // The values of the text's placeholders, read again at each writing (a price may change).
  using Parameters = std::function<std::vector<LocaleValue>(eng::Scene&)>;
  explicit LocalisedText(std::string id, Parameters parameters = {})
      : _id(std::move(id)), _parameters(std::move(parameters)) {}
  const std::string& Id() const { return _id; }

 private:
  void Start() override;
  void OnDestroy() override;
  void Refresh();
  std::string _id;
  Parameters _parameters;
  eng::Connection _localeChanged;
};
