/*
 * Shows a bubble with a word's meaning when a found word's cell is tapped in the crossword. Update
 * pairs each press with its release and passes a tap on one cell to Tapped, which picks the word
 * and hands it to Open for the text and the placing. A press closes the bubble before anything
 * else, so the word it showed is remembered until the release. If the meanings are still loading,
 * the tapped cell waits and is tried again once they arrive.
 */
#include "board/GridMeanings.h"

#include <algorithm>
#include <cmath>

#include "board/Level.h"
#include "board/WordBubble.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "grid/Crossword.h"
#include "level/WordLocation.h"
#include "services/Button.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/StringIds.h"
#include "services/WordMeanings.h"

void GridMeanings::Start() {
  // The first level screen is the first that may need a meaning: the file is read from here on.
  WordMeanings& meanings = GetScene().Service<WordMeanings>();
  meanings.Load();
  // Nothing can be waiting yet, so a load that finished before this line loses no tap: Tapped asks
  // for readiness itself.
  _loaded = meanings.OnLoaded.Add([this] {
    if (!_waiting) return;
    const auto [row, column] = *_waiting;
    // The cell is copied and cleared first, because Tapped may store a new wait, which a later
    // reset would wipe.
    _waiting.reset();
    Tapped(row, column);
  });
}

// The handler captures this object and must not outlive it.
void GridMeanings::OnDestroy() { _loaded.Disconnect(); }

// A bubble that is gone gives an empty word, even if _shown still holds the old one.
std::string GridMeanings::ShownWord() const { return _bubble.Get() ? _shown : std::string(); }

void GridMeanings::Update() {
  for (const eng::PointerEvent& e : GetScene().GetInput().PointerEvents()) {
    if (e.kind == eng::PointerEvent::Kind::Press) {
      // A press anywhere closes the bubble; the wheel hears it all the same.
      _closedByPress = ShownWord();
      // Comes after ShownWord was read, since Close clears it.
      Close();
      _waiting.reset();
      _pressed = !Covered(e.position) && CellAt(e.position, _pressRow, _pressColumn);
    } else if (e.kind == eng::PointerEvent::Kind::Release) {
      int row = -1, column = -1;
      // Both ends must hit the same cell, so a drag across the grid opens nothing.
      if (_pressed && !Covered(e.position) && CellAt(e.position, row, column) && row == _pressRow &&
          column == _pressColumn)
        Tapped(row, column);
      _pressed = false;
      // Cleared only after Tapped has compared against it.
      _closedByPress.clear();
    }
  }
}

// False means no cell there, yet row and column may already be overwritten; use them only on true.
bool GridMeanings::CellAt(eng::Vec2 screenPoint, int& row, int& column) const {
  const Level* level = GetObject().GetComponent<Level>();
  const Crossword* cross = level ? level->Cross() : nullptr;
  if (!cross) return false;
  const eng::Vec2 world = GetScene().GetCamera().ScreenToWorldPoint(screenPoint).XY();
  const eng::Vec2 local = cross->GetTransform().InverseTransformPoint(world);
  const eng::Vec2 pitch = cross->CellSize();
  if (pitch.x <= 0 || pitch.y <= 0) return false;
  // Floor rather than a plain cast: with a pitch of 50, x = -10 gives column -1, where a cast
  // would give 0 and hit the first column.
  column = static_cast<int>(std::floor(local.x / pitch.x));
  // Rows count downwards while y grows upwards: y = -120 with a pitch of 50 gives row 2.
  row = static_cast<int>(std::floor(-local.y / pitch.y));
  return cross->At(row, column) != nullptr;
}

bool GridMeanings::Covered(eng::Vec2 screenPoint) const {
  eng::Scene& scene = GetScene();
  if (const PopUpManager* popups = scene.FindService<PopUpManager>(); popups && !popups->Popups().empty()) return true;
  if (eng::UI::IsOverUI(scene, screenPoint)) return true;
  // A tooltip's shadow, or any pressable drawn over the grid, has the tap.
  const eng::Vec2 world = scene.GetCamera().ScreenToWorldPoint(screenPoint).XY();
  for (eng::Collider2D* c : eng::Physics2D::OverlapPointAll(scene, world))
    if (c->GetObject().GetComponent<Button>()) return true;
  return false;
}

// For a cell with a single word, repeated taps open, close and open again, as a press with no
// bubble up leaves _closedByPress empty.
void GridMeanings::Tapped(int row, int column) {
  const Level* level = GetObject().GetComponent<Level>();
  const Crossword* cross = level ? level->Cross() : nullptr;
  if (!cross) return;
  const std::vector<const WordLocation*> words = cross->FoundWordsAt(row, column);
  if (words.empty()) return;
  WordMeanings& meanings = GetScene().Service<WordMeanings>();
  if (!meanings.Available()) return;
  if (!meanings.Ready()) {
    _waiting = std::make_pair(row, column);
    return;
  }
  // Tapping a crossing again moves to its next word and wraps round: after index 1 of 2 comes (1 +
  // 1) % 2 = 0. Another cell, or a last word not in the list, starts at 0.
  std::size_t index = 0;
  if (row == _lastRow && column == _lastColumn && words.size() > 1) {
    auto it = std::find_if(words.begin(), words.end(), [&](const WordLocation* w) { return w->Word() == _lastWord; });
    if (it != words.end()) index = (static_cast<std::size_t>(it - words.begin()) + 1) % words.size();
  }
  const WordLocation& word = *words[index];
  _lastRow = row;
  _lastColumn = column;
  _lastWord = word.Word();
  // A second tap on the word whose bubble was up closes it, and that is all.
  if (words.size() == 1 && word.Word() == _closedByPress) return;
  std::vector<std::pair<int, int>> cells;
  // X holds the row and Y the column, the order in which Open unpacks them.
  for (const HintPos& p : word.ToPoints()) cells.emplace_back(p.X(), p.Y());
  Open(word.Word(), cells);
}

// Joins the distinct accented forms in the order they first occur, such as "a / b"; two senses
// with the same form give it once.
std::string GridMeanings::TitleFor(const std::string& word, const std::vector<WordSense>* senses) {
  if (!senses || senses->empty()) return word;
  std::vector<std::string> forms;
  for (const WordSense& s : *senses)
    if (std::find(forms.begin(), forms.end(), s.accented) == forms.end()) forms.push_back(s.accented);
  std::string out;
  for (const std::string& f : forms) out += (out.empty() ? "" : " / ") + f;
  return out;
}

// One line per sense that has glosses. A lone sense reads "(lemma) g1, g2"; with several, each
// line starts with its form, followed by a colon if it has no lemma.
std::string GridMeanings::BodyFor(const std::vector<WordSense>* senses, const std::string& noMeaning) {
  std::vector<const WordSense*> glossed;
  if (senses)
    for (const WordSense& s : *senses)
      if (!s.glosses.empty()) glossed.push_back(&s);
  if (glossed.empty()) return noMeaning;
  std::string out;
  for (const WordSense* s : glossed) {
    if (!out.empty()) out += "\n";
    if (glossed.size() > 1) out += s->accented + (s->lemma.empty() ? ": " : " ");
    if (!s->lemma.empty()) out += "(" + s->lemma + ") ";
    for (std::size_t i = 0; i < s->glosses.size(); ++i) out += (i ? ", " : "") + s->glosses[i];
  }
  return out;
}

// Doesn't close an earlier bubble: the press before the tap has done that.
void GridMeanings::Open(const std::string& word, const std::vector<std::pair<int, int>>& cells) {
  const Level* level = GetObject().GetComponent<Level>();
  const Crossword* cross = level ? level->Cross() : nullptr;
  if (!cross || cells.empty()) return;
  eng::Scene& scene = GetScene();
  const WordMeanings& meanings = scene.Service<WordMeanings>();
  const std::vector<WordSense>* senses = meanings.Find(word);
  const LocaleManager* locale = scene.FindService<LocaleManager>();
  const std::string none = locale ? locale->GetString(StringIds::kMeaningNone) : std::string(StringIds::kMeaningNone);

  eng::Object* object = scene.Instantiate(wordBubble, {}, {}, &GetTransform());
  WordBubble* bubble = object ? object->GetComponent<WordBubble>() : nullptr;
  if (!bubble) {
    eng::log::Warning("GridMeanings: the template \"" + wordBubble + "\" makes no bubble");
    // An object without the bubble component would otherwise stay in the scene with nothing to
    // close it.
    if (object) scene.Destroy(object);
    return;
  }
  // The text goes in first because the placing below needs the resulting size.
  const eng::Vec2 size = bubble->Show(TitleFor(word, senses), BodyFor(senses, none));

  // The word's box in the world, from the corners of its cells.
  const eng::Vec2 pitch = cross->CellSize();
  const eng::Transform& grid = cross->GetTransform();
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& [r, c] : cells)
    for (const eng::Vec2 corner :
         {eng::Vec2{c * pitch.x, -r * pitch.y}, eng::Vec2{(c + 1) * pitch.x, -(r + 1) * pitch.y}}) {
      // Cell (1, 2) with a pitch of 50 has the local corners (100, -50) and (150, -100), taken to
      // the world before the extremes are compared.
      const eng::Vec2 p = grid.TransformPoint(corner);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  const eng::Vec2 view = scene.GetCamera().GetCameraSize();
  const float margin = 0.1f;
  // A view 10 wide and a bubble 4 wide leave 5 - 2 - 0.1 = 2.9 either side of the centre. The
  // floor of 0 centres a bubble that is too wide and keeps the clamp's bounds in order.
  const float halfRoom = std::max(0.0f, view.x / 2 - size.x / 2 - margin);
  const float x = std::clamp((minX + maxX) / 2, -halfRoom, halfRoom);
  // Above the word while it stays below the top of the grid's band, else below the word.
  float top = view.y / 2;
  if (const eng::Transform* band = GetTransform().Find("BandTop")) top = band->Position().y;
  float y = maxY + BUBBLE_GAP + size.y / 2;
  // With the top at 4, a bubble 2 high over a word ending at 3 would pass 5, so it goes below.
  if (y + size.y / 2 > top) y = minY - BUBBLE_GAP - size.y / 2;
  object->GetTransform().SetPosition({x, y, 0});
  _bubble = bubble;
  _shown = word;
}

void GridMeanings::Close() {
  if (WordBubble* b = _bubble.Get()) b->Close();
  // Dropped at once, so ShownWord is empty however long the bubble takes to leave.
  _bubble = nullptr;
  _shown.clear();
}
