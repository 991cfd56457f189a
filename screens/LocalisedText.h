#pragma once
// A canvas text set from the locale, as a template asks for fixed texts.
#include <string>
#include <utility>

#include "engine/Object.h"

// A canvas text whose words come from the locale: set once, before its first frame, from its string id.
class LocalisedText : public eng::Component {
 public:
  explicit LocalisedText(std::string id) : _id(std::move(id)) {}
  const std::string& Id() const { return _id; }

 private:
  void Start() override;
  std::string _id;
};
