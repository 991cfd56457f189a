#pragma once
// The per-level part of the save (found words, board, pending word, hinted locations, mega letters)
// held against the level it is for. A damaged save, or one written on other level files, can name
// words, cells and letters the level does not have: kept, they would clear the level on entry, keep
// it from ever being finished, or send a reveal outside the grid.
#include <string>
#include <vector>

class LevelInfo;
class Persistency;

namespace savedlevel {

// Drops from the saved data of level levelIndex whatever does not belong to it and saves what is
// left. Returns one line per kind of data that lost something (each also logged as a warning).
std::vector<std::string> Fit(Persistency& store, const LevelInfo& level, int levelIndex);

}  // namespace savedlevel
