#pragma once
// The stored extra words, in the order they were found: the first ones that count towards the bonus,
// one row each, filling columns of ROWS_PER_COLUMN top to bottom, left to right, centred in the list's
// rectangle; and "+k" below them for the k words beyond.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {
class Text;
}
class ExtraWordsRow;

class ExtraWordsList : public eng::Component {
 public:
  // Template data: the row template, rows per column and the gaps between rows and columns (canvas units).
  std::string rowPrefab = "ExtraWordsRow";
  int rowsPerColumn = 5;
  float rowGap = 6;
  float columnGap = 24;

  // Replaces the rows with the first `shown` of the words; "+k" on the "More" child for the rest.
  void Show(const std::vector<std::string>& words, int shown);

  std::vector<ExtraWordsRow*> Rows() const;
  // The "More" text ("+k"), or null without one.
  eng::Text* More() const;

 private:
  std::vector<eng::Ref<eng::Object>> _rows;
};
