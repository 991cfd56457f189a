#pragma once
// Level objects straight from a parsed level file.
#include <simdjson.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/LevelInfo.h"

// Texts of level files are a few bytes long: a plain loop beats a call into memcmp for each pair,
// and most pairs differ in length or soon after the first byte.
inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Gathers a grid's cells row by row as they are read; rows of different lengths are refused.
struct GridBuilder {
  std::vector<LevelGrid::Cell> cells;
  std::size_t rows = 0;
  std::size_t columns = 0;

  // A row of n cells has just been appended to cells; false, with the reason in error, when its
  // length differs from the first row's.
  bool AddRow(std::size_t n, std::string& error) {
    if (rows == 0) columns = n;
    if (n != columns) {
      error = "grid row " + std::to_string(rows) + " has " + std::to_string(n) + " cells, row 0 has " +
              std::to_string(columns);
      return false;
    }
    ++rows;
    return true;
  }
  LevelGrid Build() { return LevelGrid(std::move(cells), rows, columns); }
};

// Reads and checks one level object; empty, with the reason in error, when it is malformed or unsound.
std::optional<LevelInfo> LevelFromJson(simdjson::dom::element level, std::string& error);
