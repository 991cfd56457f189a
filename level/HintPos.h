#pragma once
// One letter cell of the grid. Mind the axes: X is the ROW and Y the COLUMN, the other way round
// from WordLocation and the level file.
#include <string>

class HintPos {
 public:
  HintPos(int x, int y, std::string c) : _x(x), _y(y), _c(std::move(c)) {}

  int X() const { return _x; }  // row
  int Y() const { return _y; }  // column
  const std::string& C() const { return _c; }

  std::string ToString() const { return "_x: " + std::to_string(_x) + ", _y: " + std::to_string(_y) + ", _c:" + _c; }
  bool operator==(const HintPos&) const = default;

 private:
  int _x;
  int _y;
  std::string _c;
};
