#include "board/SelectionBoard.h"

#include <algorithm>
#include <cmath>

#include "board/BoardLetter.h"
#include "board/SelectionDisplay.h"
#include "engine/Fail.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ScreenLayout.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tween.h"
#include "level/LevelInfo.h"
#include "level/LevelLoader.h"
#include "services/SoundManager.h"

// Each entry is a tile scale and an offset from the disc's centre. There are as many entries as
// letters, and tiles shrink as the wheel fills: 1.0 up to five letters, 0.8 for six, 0.7 for
// seven. Other lengths give nullopt, which CreateLetters reports.
std::optional<std::vector<LetterInfo>> SelectionBoard::GetLetterPositions(int len) {
  // Hand-placed slots, numbered clockwise-ish from the top so neighbouring letters never touch.
  switch (len) {
    case 3:
      return std::vector<LetterInfo>{{1.0f, {0.7f, 2.15f, 0}}, {1.0f, {-1.92f, -0.71f, 0}}, {1.0f, {2.07f, -1.43f, 0}}};
    case 4:
      return std::vector<LetterInfo>{{1.0f, {-0.21f, 2.77f, 0}},
                                     {1.0f, {-2.1f, 0.02f, 0}},
                                     {1.0f, {2.47f, 0.2f, 0}},
                                     {1.0f, {0.37f, -2.49f, 0}}};
    case 5:
      return std::vector<LetterInfo>{{1.0f, {-1.73f, 2.59f, 0}},
                                     {1.0f, {-2.32f, -0.38f, 0}},
                                     {1.0f, {2.58f, -0.24f, 0}},
                                     {1.0f, {0.3f, -2.85f, 0}},
                                     {1.0f, {1.43f, 2.8f, 0}}};
    case 6:
      return std::vector<LetterInfo>{{0.8f, {-1.19f, 2.63f, 0}}, {0.8f, {-2.65f, 0.21f, 0}},
                                     {0.8f, {2.76f, -0.17f, 0}}, {0.8f, {1.49f, -2.67f, 0}},
                                     {0.8f, {1.54f, 2.72f, 0}},  {0.8f, {-1.61f, -2.29f, 0}}};
    case 7:
      return std::vector<LetterInfo>{{0.7f, {-1.08f, 2.88f, 0}}, {0.7f, {-2.76f, 0.83f, 0}},
                                     {0.7f, {-2.5f, -1.98f, 0}}, {0.7f, {0.08f, -2.89f, 0}},
                                     {0.7f, {2.52f, -1.49f, 0}}, {0.7f, {3.1f, 0.94f, 0}},
                                     {0.7f, {1.37f, 2.83f, 0}}};
    default:
      return std::nullopt;
  }
}

void SelectionBoard::PlayLetterSound(int letterIndex) {
  if (SoundManager* s = GetScene().FindService<SoundManager>()) s->PlayLetterSelectionSound(letterIndex);
}

void SelectionBoard::PlayEffect(SoundManager::SoundEvents effect) {
  if (SoundManager* s = GetScene().FindService<SoundManager>()) s->PlaySound(effect, false, 0, 1, 1);
}

void SelectionBoard::Start() {
  // A level that cannot be shown leaves the wheel empty: the screen stays up and nothing throws.
  if (!CreateLetters()) return;
  CreateLines();
  CreateSelectionDisplay();
  CreatePowerUps();
  CreateTutorialHand();
  SubscribePowerUpUsed();
  _partFactors = CurrentPartFactors();
}

void SelectionBoard::OnDestroy() {
  ReleasePowerUps();
  // The validation label has no parent, so it does not go with the board by itself.
  if (SelectionDisplay* v = _selectionDisplayValidation.Get()) GetScene().Destroy(&v->GetObject());
}

// Has to run before Start to shape the wheel, because CreateLetters reads the override once and
// does not rebuild the tiles afterwards.
void SelectionBoard::UseLevel(const LevelInfo& level, int levelIndex) {
  _lettersOverride = level.AllLetters();
  _allWords = level.AllWords();
  _gridWords.clear();
  for (const WordLocation& w : level.WordsLocation()) _gridWords.push_back(w.Word());
  _levelIndex = levelIndex;
}

bool SelectionBoard::CreateLetters() {
  std::vector<std::string> letters;
  if (_lettersOverride) {
    letters = *_lettersOverride;
  } else {
    LevelLoader* loader = GetScene().FindService<LevelLoader>();
    LevelInfo* level = loader ? loader->GetCurrentLevel() : nullptr;
    QV_FAIL_IF(!level, false, "SelectionBoard: the current level is not loaded; the wheel stays empty");
    letters = level->AllLetters();
    _allWords = level->AllWords();
    for (const WordLocation& w : level->WordsLocation()) _gridWords.push_back(w.Word());
  }
  const auto slots = GetLetterPositions(static_cast<int>(letters.size()));
  QV_FAIL_IF(!slots, false,
             "Board size not supported: " + std::to_string(letters.size()) + " letters; the wheel stays empty");

  // A fresh order every level: each letter gets a random key, ties keep the level's order.
  eng::Scene& scene = GetScene();
  eng::Random order(static_cast<std::uint64_t>(scene.GetRandom().Next()));
  std::vector<std::pair<int, std::string>> keyed;
  keyed.reserve(letters.size());
  for (const std::string& l : letters) keyed.emplace_back(order.Next(), l);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  eng::Transform& board = GetTransform();
  // Slot offsets are from the disc's centre, wherever the level screen put it.
  const eng::Vec3 centre = board.Position();
  // The slots are offsets on the disc at its reference size: they shrink and grow with the disc, so
  // the tiles stay on it whatever scale the level screen gave the board.
  const float discScale = board.LossyScale().x;
  const eng::Camera::ReferenceScale ref = GetScene().GetCamera().GetReferenceScale();
  const float slotScale = WorldPartScale(
      GetScene().GetCamera().GetCameraOrientation() == eng::Camera::CameraPortraitType::Square ? ref.ScaleY() : ref.ScaleX());
  for (size_t i = 0; i < slots->size(); ++i) {
    const LetterInfo& slot = (*slots)[i];
    const eng::Vec3 pos = slot.GetPos();
    eng::Object* tile = scene.Instantiate(_boardLetter, {centre.x + pos.x * discScale, centre.y + pos.y * discScale, pos.z});
    if (!tile) continue;
    eng::Transform& t = tile->GetTransform();
    const float s = slot.GetScale() * slotScale;
    t.SetLocalScale({s, s, 0});
    t.SetLocalEulerAngles({0, 0, scene.GetRandom().Range(-10.0f, 10.0f)});
    t.SetParent(&board, true);
    auto* letter = tile->GetComponent<BoardLetter>();
    if (!letter) continue;
    letter->SetLetter(keyed[i].second);
    letter->RegisterCallBack([this](BoardLetter& ins, std::string_view state, bool locked) {
      CallBack(ins, state, locked);
    });
    _letterInstances.emplace_back(letter);
  }
  return true;
}

void SelectionBoard::CreateLines() {
  eng::Scene& scene = GetScene();
  const float sy = WorldPartScale(GetScene().GetCamera().GetReferenceScale().ScaleY());
  for (int i = 0; i < 8; ++i) {
    eng::Object* line = scene.Instantiate(_selectionLine);
    if (!line) continue;
    line->GetTransform().SetLocalScale({sy, sy, 0});
    line->GetTransform().SetParent(&GetTransform(), true);
    line->SetActive(false);
    if (auto* r = line->GetComponent<eng::SpriteRenderer>()) r->SetDrawMode(eng::SpriteDrawMode::Sliced);
    if (i < 7)
      _lineInstances.emplace_back(line);
    else
      _activeLine = line;
  }
}

void SelectionBoard::CreateSelectionDisplay() {
  eng::Scene& scene = GetScene();
  if (eng::Object* live = scene.Instantiate(_selectionDisplayPrefab, {}, {}, &GetTransform(), true)) {
    const float sy = LocalPartScale(GetScene().GetCamera().GetReferenceScale().ScaleY());
    live->GetTransform().SetLocalScale({sy, sy, 0});
    live->GetTransform().SetLocalPosition({0, 0, 0});  // on the disc's axis, wherever the disc is
    _selectionDisplay = live->GetComponent<SelectionDisplay>();
    if (eng::Object* v = scene.Instantiate(_selectionDisplayPrefab, live->GetTransform().Position())) {
      _validationRestScale = v->GetTransform().LocalScale();
      v->SetActive(false);
      _selectionDisplayValidation = v->GetComponent<SelectionDisplay>();
    }
  }
}

// While a typed word is up, hovering is ignored and a press takes over. The locked flag passed in
// was read before CancelTyped ran, so it is read again from the tile.
void SelectionBoard::CallBack(BoardLetter& ins, std::string_view state, bool locked) {
  if (_typing) {
    if (state != Button::ON_MOUSE_DOWN) return;
    CancelTyped();
    locked = ins.Locked();
  }
  Select(ins, state, locked);
}

// A tile's lock marks it as part of the word. A press starts a trace, hovering a free tile adds
// it, and hovering the last but one takes the last back: from A, B, C, returning to B unlocks C
// and leaves A, B. Hovering C itself or A changes nothing.
void SelectionBoard::Select(BoardLetter& ins, std::string_view state, bool locked) {
  if (state == Button::ON_MOUSE_DOWN) {
    if (_startTracing || locked) return;
    EndVerdict();
    ins.SetLocked(true);
    _lastInstanceLetter = &ins;
    _startTracing = true;
    _letterSeq.emplace_back(&ins);
    // The pitch argument is the word's new length, starting at 1.
    PlayLetterSound(static_cast<int>(_letterSeq.size()));
  } else if (state == Button::ON_MOUSE_OVER) {
    if (!_startTracing) return;
    if (!locked) {
      ins.SetLocked(true);
      _lastInstanceLetter = &ins;
      _letterSeq.emplace_back(&ins);
      PlayLetterSound(static_cast<int>(_letterSeq.size()));
    } else if (_letterSeq.size() >= 2 && _letterSeq[_letterSeq.size() - 2].Is(&ins)) {
      // Back onto the previous tile: take the last letter back.
      if (BoardLetter* last = _letterSeq.back().Get()) last->SetLocked(false);
      _lastInstanceLetter = &ins;
      _letterSeq.pop_back();
    }
  }
}

std::string SelectionBoard::GetSelectedWord() const {
  std::string word;
  for (const auto& l : _letterSeq)
    if (BoardLetter* b = l.Get()) word += b->Value();
  return word;
}

// Passing null sends the traced word; a given word is sent in its place, though the label still
// shows the traced one. The label is shown before subscribers run, because a verdict they report
// through UpdateWordDisplay may hide it at once.
void SelectionBoard::DispatchWord(const std::string* word) {
  if (!OnWordSelected.HasSubscribers()) return;
  const std::string selected = GetSelectedWord();
  if (SelectionDisplay* v = _selectionDisplayValidation.Get()) {
    v->GetObject().SetActive(true);
    v->DisplayWord(selected);
  }
  OnWordSelected.Invoke(word ? *word : selected);
}

// Called when a new trace begins, so an old verdict does not cover the word being formed.
void SelectionBoard::EndVerdict() {
  SelectionDisplay* v = _selectionDisplayValidation.Get();
  if (!v || !v->GetObject().ActiveSelf()) return;
  // Run the verdict's animation to its end, so its scale and place are what they would have been;
  // its own completion hides it. A verdict without an animation is hidden here.
  eng::tween::Kill(v->GetTransform(), true);
  v->GetObject().SetActive(false);
}

void SelectionBoard::UpdateWordDisplay(WordMarkUp m) {
  SelectionDisplay* v = _selectionDisplayValidation.Get();
  if (!v) return;
  v->MarkUp(m);
  eng::Object& obj = v->GetObject();
  eng::Transform& t = obj.GetTransform();
  eng::Ref<eng::Object> label(&obj);
  auto hide = [label] {
    if (eng::Object* o = label.Get()) o->SetActive(false);
  };
  // A verdict still animating from the word before would hide this one half-way; each verdict
  // grows from the label's own size, not from where the last one left it.
  if (m != WordMarkUp::Selection) {
    eng::tween::Kill(t);
    t.SetLocalScale(ValidationRestScale());
  }
  const eng::Vec3 popped = ValidationRestScale() * VERDICT_POP;
  switch (m) {
    case WordMarkUp::Correct:
      PlayEffect(SoundManager::SoundEvents::CorrectWord);
      eng::tween::Scale(t, popped, 0.9f).SetEase(eng::Ease::InOutSine).OnComplete(hide);
      break;
    case WordMarkUp::Wrong:
      PlayEffect(SoundManager::SoundEvents::WrongWord);
      eng::tween::ShakePosition(t, 0.9f, eng::Vec3{0.8f, 0, 0}, 20, 30, false, true).OnComplete(hide);
      break;
    case WordMarkUp::Extra:
      PlayEffect(SoundManager::SoundEvents::ExtraWord);
      eng::tween::Scale(t, popped, 0.9f).SetEase(eng::Ease::InOutElastic).OnComplete(hide);
      break;
    case WordMarkUp::Selection:
      break;
    case WordMarkUp::ALREADY_FOUND:
    case WordMarkUp::ALREADY_EXTRA_FOUND:
      // Shown as long as the other verdicts, still, with its loop mark: found before, not wrong.
      PlayEffect(SoundManager::SoundEvents::WrongWord);
      eng::tween::Scale(t, _validationRestScale, 0.9f).OnComplete(hide);
      break;
    case WordMarkUp::DISPLAY_EXTRA_POP:
      hide();
      break;
  }
}

// Input is settled before drawing, so a release clears the sequence and the lines and live label
// disappear in the same frame.
void SelectionBoard::Update() {
  eng::Input& input = GetScene().GetInput();
  // A press anywhere ends a typed word; a release hands over only a dragged one.
  if (_typing && input.GetPointerDown()) CancelTyped();
  if (_startTracing && !_typing && input.GetPointerUp()) ReleaseSelection();
  if (eng::Object* active = _activeLine.Get()) {
    // A typed word has no finger for the line to follow.
    if (BoardLetter* last = _lastInstanceLetter.Get(); last && !_typing) {
      active->SetActive(true);
      active->GetTransform().SetPosition(last->GetTransform().Position());
    } else {
      active->SetActive(false);
    }
  }
  DrawSelectionLines();
  DisplayCurrentLine();
  DisplayWordSelection();
  DisplayPowerUps();
}

// The word is dispatched before _letterSeq is cleared, since GetSelectedWord reads it. Tiles and
// tracing flags are reset first, so subscribers find the wheel already released. No minimum length
// applies: a single pressed letter is handed over too.
void SelectionBoard::ReleaseSelection() {
  _lastInstanceLetter.Reset();
  _startTracing = false;
  _typing = false;
  for (const auto& l : _letterInstances)
    if (BoardLetter* b = l.Get()) b->SetLocked(false);
  DispatchWord(nullptr);
  _letterSeq.clear();
}

void SelectionBoard::StretchLine(eng::Object& line, eng::Vec2 to) {
  eng::Transform& t = line.GetTransform();
  const eng::Vec2 from = t.Position().XY();
  const eng::Vec2 d = to - from;
  t.SetRotationZ(std::atan2(d.y, d.x) * eng::kRad2Deg);
  if (auto* r = line.GetComponent<eng::SpriteRenderer>()) {
    // The sprite's width is in the line's own units; its world scale is the reference scale.
    const float sx = t.LossyScale().x;
    r->SetSize({d.Length() / (sx != 0 ? sx : 1.0f), r->Size().y});
  }
}

void SelectionBoard::DrawSelectionLines() {
  for (const auto& l : _lineInstances)
    if (eng::Object* o = l.Get()) o->SetActive(false);
  for (size_t i = 1; i < _letterSeq.size() && i - 1 < _lineInstances.size(); ++i) {
    BoardLetter* c = _letterSeq[i].Get();
    BoardLetter* q = _letterSeq[i - 1].Get();
    eng::Object* line = _lineInstances[i - 1].Get();
    if (!c || !q || !line) continue;
    line->GetTransform().SetPosition(c->GetTransform().Position());
    StretchLine(*line, q->GetTransform().Position().XY());
    line->SetActive(true);
  }
}

void SelectionBoard::DisplayCurrentLine() {
  eng::Object* active = _activeLine.Get();
  if (!active || !active->ActiveSelf()) return;
  eng::Scene& scene = GetScene();
  const eng::Vec2 p = scene.GetCamera().ScreenToWorldPoint(scene.GetInput().PointerPosition()).XY();
  StretchLine(*active, p);
}

void SelectionBoard::DisplayWordSelection() {
  SelectionDisplay* live = _selectionDisplay.Get();
  if (!live) return;
  std::string word = GetSelectedWord();
  // A rejected letter on an empty label is shown while the label shakes, so the shake is seen.
  const bool rejecting = _rejectShake.IsActive() && !_rejectShake.IsComplete();
  live->MarkUp(word.empty() && rejecting ? WordMarkUp::Wrong : WordMarkUp::Selection);
  if (word.empty() && rejecting) word = _rejected;
  if (word.empty()) {
    live->DisplayWord(nullptr);
    return;
  }
  live->DisplayWord(word);
  float boardHalfHeight = 0;
  if (auto* r = GetComponent<eng::SpriteRenderer>()) boardHalfHeight = r->GetBounds().extents.y;
  const float boardY = GetTransform().Position().y;
  eng::Transform& lt = live->GetTransform();
  lt.SetPosition({lt.Position().x, boardY + boardHalfHeight + LABEL_ABOVE_BOARD, 0});
  if (SelectionDisplay* v = _selectionDisplayValidation.Get()) v->GetTransform().SetPosition(lt.Position());
}

float SelectionBoard::WorldPartScale(float portrait) const {
  if (!eng::ScreenLayout(GetScene().GetCamera()).Landscape()) return portrait;
  return GetTransform().LossyScale().x;
}

SelectionBoard::PartFactors SelectionBoard::CurrentPartFactors() const {
  // The same sums the parts are made with: a tall portrait screen sizes them by its width, a squarer
  // one by its height, landscape by the disc.
  const eng::Camera& camera = GetScene().GetCamera();
  const eng::Camera::ReferenceScale ref = camera.GetReferenceScale();
  const float shape =
      camera.GetCameraOrientation() == eng::Camera::CameraPortraitType::Square ? ref.ScaleY() : ref.ScaleX();
  const float disc = std::max(1e-6f, GetTransform().LossyScale().x);
  return {WorldPartScale(shape) / disc, WorldPartScale(ref.ScaleY()) / disc, LocalPartScale(shape),
          LocalPartScale(ref.ScaleY())};
}

void SelectionBoard::FollowDisc() {
  if (!(_partFactors.tile > 0)) return;  // the parts are not made yet: they are made at this size
  const PartFactors now = CurrentPartFactors();
  // The same screen shape and disc: nothing to do, and a tile swelling under the finger goes on.
  if (now.tile == _partFactors.tile && now.line == _partFactors.line && now.powerUp == _partFactors.powerUp &&
      now.label == _partFactors.label)
    return;
  const float tile = now.tile / _partFactors.tile, line = now.line / _partFactors.line,
              powerUp = now.powerUp / _partFactors.powerUp, label = now.label / _partFactors.label;
  _partFactors = now;
  for (const eng::Ref<BoardLetter>& t : _letterInstances)
    if (BoardLetter* letter = t.Get()) letter->Rescale(tile);
  auto rescale = [](eng::Object* o, float k) {
    if (!o) return;
    eng::Transform& t = o->GetTransform();
    t.SetLocalScale(t.LocalScale() * k);
  };
  for (const eng::Ref<eng::Object>& l : _lineInstances) rescale(l.Get(), line);
  rescale(_activeLine.Get(), line);
  for (const auto& [type, button] : _powerDict) rescale(button.Get(), powerUp);
  if (SelectionDisplay* live = _selectionDisplay.Get()) rescale(&live->GetObject(), label);
  rescale(_tutorialHand.Get(), label);
}

float SelectionBoard::LocalPartScale(float portrait) const {
  return eng::ScreenLayout(GetScene().GetCamera()).Landscape() ? 1 : portrait;
}

eng::Vec3 SelectionBoard::ValidationRestScale() const {
  return _validationRestScale * WorldPartScale(1);
}

float SelectionBoard::WordLabelReach() const {
  float half = 0;
  if (SelectionDisplay* live = _selectionDisplay.Get())
    if (auto* r = live->GetComponent<eng::SpriteRenderer>()) half = r->GetBounds().extents.y;
  if (SelectionDisplay* v = _selectionDisplayValidation.Get())
    if (auto* r = v->GetComponent<eng::SpriteRenderer>()) {
      // Measured at rest; the elastic ease of an extra word overshoots its end by about a tenth of the growth.
      const float restHalf = r->GetBounds().extents.y * ValidationRestScale().y / std::max(1e-6f, v->GetTransform().LocalScale().y);
      half = std::max(half, restHalf * (1 + (VERDICT_POP - 1) * 1.25f));
    }
  return half > 0 ? LABEL_ABOVE_BOARD + half : 0;
}
