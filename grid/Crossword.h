#pragma once
// The current level's crossword: one cell per letter position, restored from the saved board, and
// the validation of every word formed on the wheel, with the timed letter-by-letter reveal and the
// report of a cleared level. The origin is the grid's top-left corner; cells run right and down.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "grid/LetterContainer.h"
#include "grid/WordMarkUp.h"
#include "level/HintPos.h"
#include "level/WordLocation.h"
#include "state/GameData.h"

class LevelInfo;
class LevelLoader;

// One grid slot: its cell and the cell's world position when it was made.
class CrossWordLetter {
 public:
  CrossWordLetter(LetterContainer* letterContainer, eng::Vec2 position)
      : letterContainer(letterContainer), position(position) {}

  eng::Ref<LetterContainer> letterContainer;
  eng::Vec2 position;
};

class Crossword : public eng::Component {
 public:
  // Template of the cell (set by the crossword template).
  std::string letterContainer = "LetterContainer";

  // Per letter of a typed word, times the word's length; per cell revealed by a power-up; and the
  // pause between the last reveal and the level counting as cleared.
  static constexpr double LETTER_STEP = 0.02;
  static constexpr double POWERUP_CELL_STEP = 0.5;
  static constexpr double LEVEL_CLEARED_DELAY = 1.0;
  // Extra words stored from which a new one opens the extra-words popup.
  static constexpr std::size_t EXTRA_WORDS_POPUP = 10;

  // Width and height of the whole grid, in its own units.
  eng::Vec2 GetSize() const { return _size; }

  // Classifies and records the word; with markup, a grid word's letters are revealed.
  WordMarkUp ValidateWord(const std::string& wordToValidate, bool markup);

  // The slot at [row, column]; null outside the grid or where it has no cell.
  const CrossWordLetter* At(int row, int column) const;
  int Rows() const { return static_cast<int>(_crossWordLetters.size()); }
  int Columns() const { return _crossWordLetters.empty() ? 0 : static_cast<int>(_crossWordLetters.front().size()); }

  // The found words that cover [row, column] where the cell shows its letter, the across word first.
  // Empty for a cell of words not found yet, so a tap there gives nothing away.
  std::vector<const WordLocation*> FoundWordsAt(int row, int column) const;
  // Cell pitch in the grid's own units.
  eng::Vec2 CellSize() const;

  // True while a power-up is applied; cleared at the end of every reveal.
  bool LockPowerUps() const { return _lockPowerUps; }

  // Hint and mega power-ups (CrosswordPowerUps.cpp).
  static constexpr std::string_view HINT = "hint";
  static constexpr std::string_view MEGA = "mega";
  static constexpr std::string_view MEGA_NEEDS_LETTER = "Mega power up requires a letter to be provided";
  // "hint" asks the player to confirm, "mega" opens the letter picker; the answer applies it. Any
  // other name does nothing, and so does a power-up asked for while another one is revealing.
  void StartPowerUp(const std::string& powerType);
  // Pays (or takes the free first use), chooses the cells, records them and starts their reveal.
  // The level screen goes through StartPowerUp; the player's answer lands here. A mega without a
  // letter is a programming error (MEGA_NEEDS_LETTER).
  void ActivatePowerUp(std::string_view powerType, const std::optional<std::string>& letter);
  // Cells a power-up has paid for that are not shown yet; the saved board already holds them, so a
  // restart shows them at once.
  const std::vector<HintPos>& PowerUpCellsToCome() const { return _powerUpCellsToCome; }

 private:
  void Awake() override;
  void OnDestroy() override;
  void OnMegaAction(const std::string& letter);
  // What the grid shows or will show: the board with the power-up cells to come and every found
  // word's letters, also those whose reveal is still running.
  TextGrid KnownBoard() const;
  // A level already complete is reported here, not at creation: by then the level screen is built.
  void Start() override;

  void CreateLevel();
  TextGrid DumpBoard() const;
  // hintsPosition empty: the saved pending word, letter by letter; otherwise those cells.
  eng::Routine MarkUpLocation(std::optional<std::vector<HintPos>> hintsPosition, bool alreadyFound);
  void StartMarkUp(std::optional<std::vector<HintPos>> hintsPosition, bool alreadyFound);
  void ShowLetter(int row, int column, const std::string& letter, bool shake);
  // Marks in every other grid word the cells it shares with word.
  void MarkCrossings(const WordLocation& word);
  // Records as found every grid word whose cells all show, or are about to show, its letters, however
  // they came to be shown (typed crossings, power-ups, the saved board). `showing`: a word about to be
  // shown, whose cells count as shown; it is left to its caller to record.
  void RecordWordsShownWhole(const WordLocation* showing = nullptr);
  bool LevelComplete() const;
  // Reports the level cleared, once per grid.
  void ReportLevelCleared();
  LevelInfo* Level() const;

  std::vector<std::vector<std::optional<CrossWordLetter>>> _crossWordLetters;
  eng::Vec2 _size{};
  bool _lockPowerUps = false;

  eng::Ref<LevelLoader> _loader;
  int _levelIndex = -1;  // the saved current level this grid was built for
  bool _clearedReported = false;
  bool _completeAtCreation = false;  // reported before the first frame; later words end in a reveal
  // Typed words whose reveal is running, oldest first: the save keeps the newest of them pending.
  struct RevealingWord {
    int id;
    WordLocation word;
  };
  std::vector<RevealingWord> _revealingWords;
  int _nextRevealId = 0;

  std::vector<HintPos> _powerUpCellsToCome;
  eng::Connection _hintResponse, _megaAction;
};
