#include "grid/Crossword.h"

#include <algorithm>

#include "engine/Fail.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "grid/LetterContainer.h"
#include "grid/SavedLevel.h"
#include "level/LevelInfo.h"
#include "level/LevelLoader.h"
#include "services/Accessibility.h"
#include "services/GameFlow.h"
#include "state/Persistency.h"

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

void Crossword::Awake() { CreateLevel(); }

void Crossword::OnDestroy() {
  _hintResponse.Disconnect();
  _megaAction.Disconnect();
}

// The screen around the grid is built by now, for this level: only then may it be found complete and
// the saved level move on.
void Crossword::Start() {
  if (_completeAtCreation && LevelComplete()) ReportLevelCleared();
}

LevelInfo* Crossword::Level() const {
  LevelLoader* loader = _loader.Get();
  return loader && _levelIndex >= 0 ? loader->GetLevel(_levelIndex) : nullptr;
}

void Crossword::CreateLevel() {
  eng::Scene& scene = GetScene();

  // The cell pitch is the size of one cell as the template makes it.
  eng::Vec2 cell{1, 1};
  if (eng::Object* probe = scene.Instantiate(letterContainer, eng::Vec3{}, eng::Vec3{})) {
    if (auto* container = probe->GetComponent<LetterContainer>()) cell = container->GetSize();
    probe->SetActive(false);  // gone at the end of the frame; never drawn meanwhile
    scene.Destroy(probe);
  }
  if (cell.x <= 0 || cell.y <= 0) {
    eng::log::Warning("Crossword: the cell template \"" + letterContainer + "\" has no size; using 1 x 1");
    cell = {1, 1};
  }

  // The grid keeps to the level it was built for, also once the saved level has moved on.
  Persistency* store = &GetScene().Service<Persistency>();
  _loader = GetScene().FindService<LevelLoader>();
  _levelIndex = store->CurrentLevel();
  LevelInfo* level = Level();
  QV_FAIL_IF_VOID(!level, "Crossword: level " + std::to_string(_levelIndex) + " is not loaded; the grid stays empty");

  const LevelInfo::GridCells& grid = level->Grid();
  const int rows = static_cast<int>(grid.size());
  const int columns = level->Columns();
  _crossWordLetters.assign(rows, std::vector<std::optional<CrossWordLetter>>(columns));
  // What the save holds for this level and the level does not have is dropped first.
  savedlevel::Fit(*store, *level, _levelIndex);
  const std::optional<TextGrid>& dump = store->BoardDump();

  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns && c < static_cast<int>(grid[r].size()); ++c) {
      if (!grid[r][c]) continue;
      eng::Vec3 at{cell.x / 2 + c * cell.x, -cell.y / 2 - r * cell.y, 0};
      eng::Object* object = scene.Instantiate(letterContainer, at, eng::Vec3{}, &GetTransform(), false);
      auto* container = object ? object->GetComponent<LetterContainer>() : nullptr;
      if (!container) continue;
      const std::optional<std::string>* saved = dump ? &(*dump)[r][c] : nullptr;  // same size as the grid
      if (saved && *saved) {
        container->SetHasParticle(false);
        container->SetLetter(**saved, false);
      } else {
        container->SetHasParticle(true);
      }
      _crossWordLetters[r][c].emplace(container, object->GetTransform().Position().XY());
    }
  }
  _size = {cell.x * columns, cell.y * rows};

  // Every found word shows its letters, whatever the board holds: the board is saved only when a
  // reveal ends, so a stop while reveals overlap leaves found words off it. The pending word is left
  // to its replay below. The crossings its found words mark are not saved either: they are marked
  // again, so a word that crossings complete after a restart still counts as found.
  const std::optional<WordLocation>& pending = store->PendingWordLocation();
  for (const std::string& found : store->GetLevelWords()) {
    auto& words = level->WordsLocation();
    auto it = std::find_if(words.begin(), words.end(), [&](const WordLocation& w) { return w.Word() == found; });
    if (it == words.end()) continue;
    if (!pending || pending->Word() != found) {
      for (const HintPos& p : it->ToPoints()) {
        const CrossWordLetter* slot = At(p.X(), p.Y());
        if (!slot || !slot->letterContainer || slot->letterContainer->GetLetter()) continue;
        slot->letterContainer->SetHasParticle(false);
        slot->letterContainer->SetLetter(p.C(), false);
      }
    }
    MarkCrossings(*it);
  }
  // A board saved by a run that missed a word shown whole: it counts now, also towards the level.
  RecordWordsShownWhole();

  if (pending) StartMarkUp(std::nullopt, false);
  _completeAtCreation = LevelComplete();
}

const CrossWordLetter* Crossword::At(int row, int column) const {
  if (row < 0 || row >= Rows() || column < 0 || column >= static_cast<int>(_crossWordLetters[row].size()))
    return nullptr;
  const auto& slot = _crossWordLetters[row][column];
  return slot ? &*slot : nullptr;
}

std::vector<const WordLocation*> Crossword::FoundWordsAt(int row, int column) const {
  std::vector<const WordLocation*> out;
  const CrossWordLetter* slot = At(row, column);
  LevelInfo* level = Level();
  if (!slot || !slot->letterContainer || !slot->letterContainer->GetLetter() || !level) return out;
  Persistency& store = GetScene().Service<Persistency>();
  // Once the level is cleared the saved words are the next level's: every word here was found.
  const bool cleared = store.CurrentLevel() != _levelIndex;
  const std::vector<std::string>& found = store.GetLevelWords();
  for (const WordLocation& w : level->WordsLocation()) {
    if (!cleared && !Contains(found, w.Word())) continue;
    for (const HintPos& p : w.ToPoints())
      if (p.X() == row && p.Y() == column) {
        out.push_back(&w);
        break;
      }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const WordLocation* a, const WordLocation* b) { return a->Direction() == "x" && b->Direction() != "x"; });
  return out;
}

eng::Vec2 Crossword::CellSize() const {
  if (Rows() == 0 || Columns() == 0) return {1, 1};
  return {_size.x / static_cast<float>(Columns()), _size.y / static_cast<float>(Rows())};
}

TextGrid Crossword::DumpBoard() const {
  TextGrid board(_crossWordLetters.size());
  for (std::size_t r = 0; r < _crossWordLetters.size(); ++r) {
    board[r].resize(_crossWordLetters[r].size());
    for (std::size_t c = 0; c < _crossWordLetters[r].size(); ++c) {
      const auto& slot = _crossWordLetters[r][c];
      if (slot && slot->letterContainer) board[r][c] = slot->letterContainer->GetLetter();
    }
  }
  // Letters a power-up has paid for count as shown: a reveal ending meanwhile must not save a board
  // without them.
  for (const HintPos& p : _powerUpCellsToCome)
    if (At(p.X(), p.Y())) board[p.X()][p.Y()] = p.C();
  return board;
}

void Crossword::MarkCrossings(const WordLocation& word) {
  LevelInfo* level = Level();
  if (!level) return;
  const std::vector<HintPos> cells = word.ToPoints();
  for (WordLocation& other : level->WordsLocation()) {
    if (other.Word() == word.Word()) continue;
    for (const HintPos& p : other.ToPoints())
      for (const HintPos& q : cells)
        if (p.X() == q.X() && p.Y() == q.Y() && p.C() == q.C()) other.AddHint(q);
  }
}

// Judged on the board, not on the words' own marks: those know only of typed crossings, not of
// letters a power-up or an earlier run put there.
void Crossword::RecordWordsShownWhole(const WordLocation* showing) {
  LevelInfo* level = Level();
  Persistency* store = &GetScene().Service<Persistency>();
  if (!level || store->CurrentLevel() != _levelIndex) return;
  TextGrid board = KnownBoard();
  if (showing)
    for (const HintPos& p : showing->ToPoints())
      if (At(p.X(), p.Y())) board[p.X()][p.Y()] = p.C();
  for (const WordLocation& w : level->WordsLocation()) {
    if ((showing && w.Word() == showing->Word()) || Contains(store->GetLevelWords(), w.Word())) continue;
    const std::vector<HintPos> cells = w.ToPoints();
    const bool whole = std::all_of(cells.begin(), cells.end(),
                                   [&](const HintPos& p) { return At(p.X(), p.Y()) && board[p.X()][p.Y()] == p.C(); });
    if (whole) store->AddWordForCurrentLevel(w.Word());
  }
}

WordMarkUp Crossword::ValidateWord(const std::string& word, bool markup) {
  LevelInfo* level = Level();
  Persistency* store = &GetScene().Service<Persistency>();
  // Once the level is cleared the saved lists belong to the next one: nothing more is recorded here.
  if (!level || store->CurrentLevel() != _levelIndex) return WordMarkUp::Wrong;
  const bool alreadyFound = Contains(store->GetLevelWords(), word);
  const bool alreadyExtra = Contains(store->GetExtraWords(), word);

  auto& words = level->WordsLocation();
  auto it = std::find_if(words.begin(), words.end(), [&](const WordLocation& w) { return w.Word() == word; });
  if (it != words.end()) {
    MarkCrossings(*it);
    if (!alreadyFound) {
      RecordWordsShownWhole(&*it);
      store->AddWordForCurrentLevel(word);
    }
    store->SetPendingWordLocation(*it);
    if (markup) StartMarkUp(std::nullopt, alreadyFound);
    return alreadyFound ? WordMarkUp::ALREADY_FOUND : WordMarkUp::Correct;
  }

  if (alreadyExtra) return WordMarkUp::ALREADY_EXTRA_FOUND;
  if (!Contains(level->ExtraWords(), word)) return WordMarkUp::Wrong;
  store->AddExtraWordForCurrentLevel(word);
  return store->GetExtraWords().size() >= EXTRA_WORDS_POPUP ? WordMarkUp::DISPLAY_EXTRA_POP : WordMarkUp::Extra;
}

void Crossword::StartMarkUp(std::optional<std::vector<HintPos>> hintsPosition, bool alreadyFound) {
  GetScene().StartRoutine(*this, MarkUpLocation(std::move(hintsPosition), alreadyFound));
}

void Crossword::ShowLetter(int row, int column, const std::string& letter, bool shake) {
  const CrossWordLetter* slot = At(row, column);
  if (!slot || !slot->letterContainer) {
    // Saved places are held against the grid when it is built; should one slip through, the rest
    // of the word is still shown.
    eng::log::Warning("Crossword: no cell at row " + std::to_string(row) + ", column " + std::to_string(column) +
                      " for the letter " + letter);
    return;
  }
  slot->letterContainer->SetLetter(letter, shake);
}

eng::Routine Crossword::MarkUpLocation(std::optional<std::vector<HintPos>> hintsPosition, bool alreadyFound) {
  Persistency* store = &GetScene().Service<Persistency>();

  if (!hintsPosition) {
    if (const std::optional<WordLocation> word = store->PendingWordLocation()) {
      const int id = ++_nextRevealId;
      _revealingWords.push_back({id, *word});
      const std::vector<HintPos> cells = word->ToPoints();
      const double step = static_cast<double>(cells.size()) * LETTER_STEP;
      // Reduced motion shows the word at once; what follows the reveal keeps its time.
      const bool atOnce = accessibility::ReduceMotion(GetScene());
      if (atOnce)
        for (const HintPos& cell : cells) ShowLetter(cell.X(), cell.Y(), cell.C(), alreadyFound);
      for (const HintPos& cell : cells) {
        if (!atOnce) ShowLetter(cell.X(), cell.Y(), cell.C(), alreadyFound);
        co_await eng::WaitForSeconds(step);
      }
      store = &GetScene().Service<Persistency>();
      std::erase_if(_revealingWords, [id](const RevealingWord& w) { return w.id == id; });
      // Reveals can overlap: the save keeps the newest word still being revealed, so a restart
      // replays it; only when none is left does the pending word go.
      std::optional<WordLocation> still;
      if (!_revealingWords.empty()) still = _revealingWords.back().word;
      const std::optional<WordLocation>& saved = store->PendingWordLocation();
      const bool same = saved && still ? saved->SamePlace(*still) : !saved && !still;
      if (store->CurrentLevel() == _levelIndex && !same) store->SetPendingWordLocation(still);
    }
  } else {
    const bool atOnce = accessibility::ReduceMotion(GetScene());
    if (atOnce)
      for (const HintPos& cell : *hintsPosition) ShowLetter(cell.X(), cell.Y(), cell.C(), alreadyFound);
    for (const HintPos& cell : *hintsPosition) {
      if (!atOnce) ShowLetter(cell.X(), cell.Y(), cell.C(), alreadyFound);
      if (auto it = std::find(_powerUpCellsToCome.begin(), _powerUpCellsToCome.end(), cell);
          it != _powerUpCellsToCome.end())
        _powerUpCellsToCome.erase(it);
      co_await eng::WaitForSeconds(POWERUP_CELL_STEP);
    }
  }

  // Once the level has been cleared the save belongs to the next level: this grid no longer writes it.
  store = &GetScene().Service<Persistency>();
  if (store->CurrentLevel() == _levelIndex) store->SetBoardDump(DumpBoard());
  _lockPowerUps = false;

  if (LevelComplete() && !_clearedReported) {
    _clearedReported = true;  // before the wait, so reveals ending meanwhile do not report it again
    co_await eng::WaitForSeconds(LEVEL_CLEARED_DELAY);
    if (GameFlow* flow = GetScene().FindService<GameFlow>()) flow->LevelCleared();
  }
}

bool Crossword::LevelComplete() const {
  LevelInfo* level = Level();
  Persistency& store = GetScene().Service<Persistency>();
  if (!level || store.CurrentLevel() != _levelIndex) return false;
  // Every grid word among the found ones; how many words are saved says nothing.
  const std::vector<std::string>& found = store.GetLevelWords();
  return std::all_of(level->WordsLocation().begin(), level->WordsLocation().end(),
                     [&](const WordLocation& w) { return Contains(found, w.Word()); });
}

void Crossword::ReportLevelCleared() {
  if (_clearedReported) return;
  _clearedReported = true;
  if (GameFlow* flow = GetScene().FindService<GameFlow>()) flow->LevelCleared();
}
