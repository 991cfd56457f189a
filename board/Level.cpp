#include "board/Level.h"

#include <algorithm>
#include <cstdio>

#include "board/LevelNotification.h"
#include "board/SelectionBoard.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/ScreenLayout.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextRenderer.h"
#include "engine/Utf8.h"
#include "grid/Crossword.h"
#include "level/LevelInfo.h"
#include "level/LevelLoader.h"
#include "services/Accessibility.h"
#include "services/Button.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/SceneLookups.h"
#include "services/ShareManager.h"
#include "services/StringIds.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

namespace {

using lookup::Str;

eng::SpriteRenderer* SpriteOf(eng::Object* o) { return o ? o->GetComponent<eng::SpriteRenderer>() : nullptr; }

eng::Vec3 Extents(eng::SpriteRenderer* r) { return r ? r->GetBounds().extents : eng::Vec3{}; }

void ScaleTo(eng::Object* o, float s) {
  if (o) o->GetTransform().SetLocalScale({s, s, 0});
}

void MoveTo(eng::Object* o, eng::Vec3 world) {
  if (o) o->GetTransform().SetPosition(world);
}

eng::TextRenderer* LabelOf(eng::Object* holder) {
  eng::Transform* label = holder ? holder->GetTransform().Find("Label") : nullptr;
  return label ? label->GetObject().GetComponent<eng::TextRenderer>() : nullptr;
}

// Shrinks a label uniformly until its text fits the box its template gave it (no box: left as it is).
void FitToBox(eng::TextRenderer* text) {
  if (!text) return;
  const eng::Vec2 box = text->RectSize();
  const eng::Vec3 size = text->TextBounds().size();
  float s = 1;
  if (box.x > 0 && size.x > box.x) s = std::min(s, box.x / size.x);
  if (box.y > 0 && size.y > box.y) s = std::min(s, box.y / size.y);
  text->GetTransform().SetLocalScale({s, s, 1});
}

}  // namespace

int Level::WordLength(const std::string& word) {
  // One unit per character, two for a character outside the basic plane.
  return static_cast<int>(utf8::Utf16Length(word));
}

float Level::SafeTopInset(const eng::Camera& camera) {
  const eng::Screen& screen = camera.GetScreen();
  if (screen.height <= 0) return 0;
  const float hidden = static_cast<float>(screen.height) - screen.safeArea.YMax();
  return std::max(0.0f, hidden) / static_cast<float>(screen.height) * camera.GetCameraSize().y;
}

LevelInfo* Level::CurrentLevelInfo() const {
  LevelLoader* loader = GetScene().FindService<LevelLoader>();
  if (!loader) return nullptr;
  // Once cleared, the saved level has moved on while this screen still shows its own level.
  return _levelIndex >= 0 ? loader->GetLevel(_levelIndex) : loader->GetCurrentLevel();
}

void Level::Start() {
  eng::Scene& scene = GetScene();
  Persistency* store = &GetScene().Service<Persistency>();
  eng::log::Info("Level START called.");
  eng::log::Info("Persistency.Instance.CurrentLevel: " + std::to_string(store->CurrentLevel()));
  _levelIndex = store->CurrentLevel();

  eng::Transform& self = GetTransform();
  if (eng::Object* grid = scene.Instantiate(crossWord, {0, 0, 0}, {0, 0, 0}, &self))
    _cross = grid->GetComponent<Crossword>();
  if (eng::Object* wheel = scene.Instantiate(selectionBoard, {0, 0, 0}, {0, 0, 0}, &self))
    _board = wheel->GetComponent<SelectionBoard>();
  // The wheel holds the letters of the level this screen is built for: the grid may find that level
  // complete before the wheel's own start-up, and the saved level then names the next one.
  if (SelectionBoard* b = _board.Get())
    if (LevelInfo* level = CurrentLevelInfo()) b->UseLevel(*level, _levelIndex);

  if (SelectionBoard* b = _board.Get()) {
    _wordSelected = b->OnWordSelected.Add([this](const std::string& w) { OnWordSelected(w); });
    _powerUpSelected = b->OnPowerUpSelected.Add([this](const std::string& p) { OnPowerUpSelected(p); });
  }
  _levelUpdated = store->OnLevelUpdated.Add([this](int level) { LevelUpdated(level); });
  _coinsUpdated = store->OnCoinsUpdated.Add([this](int coins) { CoinsUpdated(coins); });
  if (LocaleManager* locale = scene.FindService<LocaleManager>())
    _localeChanged = locale->OnLocaleChanged.Add([this](const std::string&) { LocaleChanged(); });

  _rSelectionBoard = _board ? _board->GetComponent<eng::SpriteRenderer>() : nullptr;
  _rBookIcon = SpriteOf(bookIcon.Get());
  _rCoinsHolder = SpriteOf(coinsHolder.Get());
  _rLevelsHolder = SpriteOf(levelsHolder.Get());

  SetLabel(bookIcon.Get(), Str(GetScene(), StringIds::kExtraWords));
  SetLabel(coinsHolder.Get(), std::to_string(store->Coins()));
  SetLevelLabel(_levelIndex + 1);
  FitToBox(LabelOf(coinsHolder.Get()));

  auto wire = [this](eng::Object* holder, eng::Connection& conn, std::string popup) {
    if (auto* button = holder ? holder->GetComponent<Button>() : nullptr)
      conn = button->OnClick.Add([this, popup] { OpenPopUp(popup); });
  };
  wire(bookIcon.Get(), _bookClick, std::string(PopUpManager::EXTRA_WORDS));
  wire(coinsHolder.Get(), _coinsClick, std::string(PopUpManager::STORE));
  wire(levelsHolder.Get(), _levelsClick, std::string(PopUpManager::SETTINGS));

  if (eng::Object* strip = scene.Instantiate(_levelNotification, {0, 0, 0}, {0, 0, 0}, &self)) {
    const eng::Camera::ReferenceScale ref = scene.GetCamera().GetReferenceScale();
    strip->GetTransform().SetLocalScale({ref.ScaleX(), ref.ScaleY(), 0});
    _notification = strip->GetComponent<LevelNotification>();
    strip->SetActive(false);
  }

  Invalidate();
  ShowBookBonus();

  LevelInfo* level = CurrentLevelInfo();
  if (level && level->AllLetters().size() >= NOTIFICATION_MIN_LETTERS) scene.StartRoutine(*this, DisplayNotification());

  ShowHowToPlayOnce(*store);

  ShowScreenshotBanner(false);
  _screenshotReady = scene.Service<ShareManager>().ScreenshotReadyEvent.Add(
      [this](bool finished) { OnScreenshotReadyEvent(finished); });
}

void Level::ShowHowToPlayOnce(Persistency& store) {
  // A newcomer meets how to play over the first level, once: a player who closed it finds it again in
  // the settings. Kept with the introductions already shown, so a restart does not show it again.
  const std::string shown(HOW_TO_PLAY_SHOWN);
  if (_levelIndex != 0 || store.PowerupTooltipShown(shown)) return;
  PopUpManager* popups = GetScene().FindService<PopUpManager>();
  if (!popups) return;
  store.SetPowerupTooltipShown(shown);
  popups->CreatePopup(PopUpManager::TUTORIAL, true);
}

void Level::Update() {
  if (_laidOutWithLabels) return;
  if (SelectionBoard* b = _board.Get(); b && b->LiveDisplay()) {
    _laidOutWithLabels = true;
    Invalidate();
  }
}

bool Level::HasNotification() const {
  LevelInfo* level = CurrentLevelInfo();
  return level && level->AllLetters().size() >= NOTIFICATION_MIN_LETTERS;
}

void Level::SetLevelLabel(int shownNumber) {
  // Past the last level there is no level to name: the label stays on the last one.
  shownNumber = std::min(shownNumber, LevelLoader::MAX_LEVELS);
  _shownLevelNumber = shownNumber;
  char size[16];
  _topLabelScale = accessibility::TextScale(GetScene());
  std::snprintf(size, sizeof size, "%g", 6 * _topLabelScale);
  const std::string number =
      std::string("<color=green><size=") + size + ">" + std::to_string(shownNumber) + "</size></color>";
  SetLabel(levelsHolder.Get(), Str(GetScene(), StringIds::kCurrentLevel, {number}));
  PlaceLevelHolder();
}

void Level::PlaceLevelHolder() {
  eng::Object* holder = levelsHolder.Get();
  eng::SpriteRenderer* sprite = _rLevelsHolder.Get();
  eng::TextRenderer* label = LabelOf(holder);
  if (!holder || !sprite || !label) return;
  if (!_levelHolderMeasured) {
    _levelHolderMeasured = true;
    _levelHolderSize = sprite->Size();
    _levelLabelBox = label->RectSize();
  }
  const eng::Camera& camera = GetScene().GetCamera();
  const float viewWidth = camera.GetCameraSize().x;
  const float sx = std::max(1e-6f, holder->GetTransform().LossyScale().x);
  // A long label stretches the holder's middle to the left, as far as the book leaves room; what is
  // still too long is shrunk.
  float extra = 0;
  if (sprite->DrawMode() == eng::SpriteDrawMode::Sliced && _levelLabelBox.x > 0) {
    float bookRight = _rBookIcon ? _rBookIcon->GetBounds().max().x : 0;
    if (eng::TextRenderer* bookLabel = LabelOf(bookIcon.Get()))
      bookRight = std::max(bookRight, bookLabel->GetBounds().max().x);
    const float room = (viewWidth / 2 - bookRight - BOOK_GAP) / sx - _levelHolderSize.x;
    extra = std::clamp(label->TextBounds().size().x - _levelLabelBox.x, 0.0f, std::max(0.0f, room));
    sprite->SetSize({_levelHolderSize.x + extra, _levelHolderSize.y});
    if (auto* hit = holder->GetComponent<eng::BoxCollider2D>()) hit->SetSize(sprite->Size());
    label->SetRectSize({_levelLabelBox.x + extra, _levelLabelBox.y});
  }
  FitToBox(label);
  // Right edge on the view's right edge, level with the coins.
  const eng::Vec3 at = holder->GetTransform().Position();
  MoveTo(holder, {viewWidth / 2 - Extents(sprite).x, at.y, 0});
}

void Level::OnScreenChanged() {
  if (LevelNotification* strip = _notification.Get()) {
    const eng::Camera::ReferenceScale ref = GetScene().GetCamera().GetReferenceScale();
    strip->GetTransform().SetLocalScale({ref.ScaleX(), ref.ScaleY(), 0});
  }
  Invalidate();
}

void Level::OnDestroy() {
  if (SelectionBoard* b = _board.Get()) b->HideTutorialHelp();
  _wordSelected.Disconnect();
  _powerUpSelected.Disconnect();
  _levelUpdated.Disconnect();
  _coinsUpdated.Disconnect();
  _bookClick.Disconnect();
  _coinsClick.Disconnect();
  _levelsClick.Disconnect();
  _screenshotReady.Disconnect();
  _localeChanged.Disconnect();
}

void Level::LocaleChanged() {
  // The player chose another language: the labels this screen wrote are written again in it.
  SetLabel(bookIcon.Get(), Str(GetScene(), StringIds::kExtraWords));
  SetLevelLabel(_shownLevelNumber);
  if (LevelNotification* strip = _notification.Get()) strip->SetText(GetMinWordLengthMessage());
  if (SelectionBoard* b = _board.Get())
    for (const PowerUp::Kind& kind : PowerUp::Kinds())
      if (PowerUp* button = b->PowerUpButton(kind.type)) button->Refresh();
}

void Level::SetLabel(eng::Object* holder, const std::string& text) {
  if (!holder) return;
  if (eng::Transform* label = holder->GetTransform().Find("Label"))
    if (auto* r = label->GetObject().GetComponent<eng::TextRenderer>()) r->SetText(text);
}

void Level::Invalidate() {
  if (eng::ScreenLayout(GetScene().GetCamera()).Landscape()) {
    InvalidateLandscape();
    return;
  }
  const eng::Camera& camera = GetScene().GetCamera();
  const eng::Vec2 view = camera.GetCameraSize();
  const float viewWidth = view.x, viewHeight = view.y;
  const eng::Camera::ReferenceScale ref = camera.GetReferenceScale();
  const float sx = ref.ScaleX();

  // Each item is scaled first: its extents below are those of its bounds at the new scale.
  const float boardScale =
      camera.GetCameraOrientation() == eng::Camera::CameraPortraitType::Square ? ref.ScaleY() - 0.1f : sx;
  eng::Object* boardObject = _board ? &_board->GetObject() : nullptr;
  ScaleTo(boardObject, boardScale);
  const float boardEy = Extents(_rSelectionBoard.Get()).y;
  MoveTo(boardObject, {0, boardEy - viewHeight / 2, 0});  // bottom edge on the bottom of the view

  // The top bar: book in the middle, coins on the left, level on the right, level with the coins.
  // A notch moves it down by the height it hides, so nothing of the bar sits under the cut-out.
  // From the top down: the top bar, the word-length strip's lane (on levels that show it), the grid's
  // band, the room the word labels take when they pop, the board. Nothing is drawn over a cell.
  const float barBottom = PlaceTopBar(sx, -viewWidth / 2, viewWidth / 2, SafeTopInset(camera));
  float laneHeight = 0;
  if (LevelNotification* strip = _notification.Get(); strip && HasNotification())
    laneHeight = strip->GetBounds().size().y * NOTIFICATION_GROWTH;
  const float boardY = boardObject ? boardObject->GetTransform().Position().y : -viewHeight / 2;
  const float labelsReach = _board ? _board->WordLabelReach() : 0;
  const float left = -viewWidth / 2 + 0.2f, right = viewWidth / 2 - 0.2f;
  const float top = barBottom - laneHeight - BAND_GAP;
  const float bottom = boardY + boardEy + labelsReach + BAND_GAP;
  for (eng::Object* o : GetScene().FindObjectsWithTag("top")) o->GetTransform().SetPosition({left, top, 0});
  for (eng::Object* o : GetScene().FindObjectsWithTag("bottom")) o->GetTransform().SetPosition({right, bottom, 0});
  // The translucent band behind the top bar, if the template has one, spans the view down to the bar's bottom.
  PlaceTopBand(barBottom);

  // The grid, centred in the band, never larger than MAX_GRID_SCALE.
  if (Crossword* grid = _cross.Get()) {
    const eng::Vec2 size = grid->GetSize();
    float s = MAX_GRID_SCALE;
    if (size.x > 0) s = std::min(s, (right - left) / size.x);
    if (size.y > 0) s = std::min(s, std::max(0.0f, top - bottom) / size.y);
    eng::Transform& g = grid->GetTransform();
    g.SetLocalScale({s, s, 0});
    g.SetPosition({-size.x * s / 2, top - ((top - bottom) - size.y * s) / 2, 0});
  }

  if (LevelNotification* strip = _notification.Get())
    strip->GetTransform().SetPosition({0, barBottom - laneHeight / 2, 0});
  if (SelectionBoard* b = _board.Get()) b->FollowDisc();
}

void Level::ScaleTopBarLabels() {
  const float k = accessibility::TextScale(GetScene());
  eng::Object* holders[3] = {coinsHolder.Get(), bookIcon.Get(), levelsHolder.Get()};
  for (int i = 0; i < 3; ++i)
    if (eng::TextRenderer* label = LabelOf(holders[i])) {
      if (_topLabelBase[i] <= 0) _topLabelBase[i] = label->FontSize();
      label->SetFontSize(_topLabelBase[i] * k);
    }
  // The level's number carries its own size.
  if (k != _topLabelScale) SetLevelLabel(_shownLevelNumber);
  // A larger number may no longer fit the coins' box.
  FitToBox(LabelOf(coinsHolder.Get()));
}

float Level::PlaceTopBar(float scale, float left, float right, float topInset) {
  const float viewHeight = GetScene().GetCamera().GetCameraSize().y;
  ScaleTopBarLabels();
  const float t = std::max(HOLDER_TOP_GAP, topInset);
  ScaleTo(bookIcon.Get(), scale);
  MoveTo(bookIcon.Get(), {(left + right) / 2, viewHeight / 2 - Extents(_rBookIcon.Get()).y - topInset, 0});
  ScaleTo(coinsHolder.Get(), scale);
  const eng::Vec3 coinsE = Extents(_rCoinsHolder.Get());
  MoveTo(coinsHolder.Get(), {left + coinsE.x, viewHeight / 2 - coinsE.y - t, 0});
  ScaleTo(levelsHolder.Get(), scale);
  MoveTo(levelsHolder.Get(), {0, viewHeight / 2 - coinsE.y - t, 0});
  PlaceLevelHolder();
  const float coinsY = coinsHolder ? coinsHolder->GetTransform().Position().y : viewHeight / 2 - coinsE.y - t;
  float barBottom = coinsY - coinsE.y - 0.8f;
  if (eng::TextRenderer* bookLabel = LabelOf(bookIcon.Get()))
    barBottom = std::min(barBottom, bookLabel->GetBounds().min().y - BAND_GAP);
  return barBottom;
}

void Level::PlaceTopBand(float barBottom) {
  const eng::Vec2 view = GetScene().GetCamera().GetCameraSize();
  if (eng::Transform* bar = GetTransform().Find("TopBar"))
    if (auto* r = bar->GetObject().GetComponent<eng::SpriteRenderer>()) {
      bar->SetPosition({0, view.y / 2, 0});
      r->SetSize({view.x / std::max(1e-3f, bar->LossyScale().x),
                  std::max(0.0f, view.y / 2 - barBottom) / std::max(1e-3f, bar->LossyScale().y)});
    }
}

void Level::InvalidateLandscape() {
  const eng::ScreenLayout layout(GetScene().GetCamera());
  const eng::Vec2 view = layout.View();
  // A cut-out on the left (a phone turned sideways) keeps everything to its right.
  const float left = -view.x / 2 + layout.LeftInset(), right = view.x / 2;
  const float barBottom = PlaceTopBar(layout.ItemScale(), left, right, layout.TopInset());
  PlaceTopBand(barBottom);

  // Below the bar and the word-length strip's lane: the grid on the left, the wheel on the right, each
  // as large as the height allows. The wheel keeps at most half the width, so the grid keeps the rest.
  float laneHeight = 0;
  if (LevelNotification* strip = _notification.Get(); strip && HasNotification())
    laneHeight = strip->GetBounds().size().y * NOTIFICATION_GROWTH;
  const float top = barBottom - laneHeight - BAND_GAP;
  const float bottom = -view.y / 2;
  eng::Object* boardObject = _board ? &_board->GetObject() : nullptr;
  float boardScale = 1;
  if (boardObject && _rSelectionBoard) {
    const float now = std::max(1e-6f, boardObject->GetTransform().LossyScale().x);
    const eng::Vec2 disc = _rSelectionBoard->GetBounds().size().XY() / now;  // at scale 1
    // The word labels above the disc grow with it: their reach per unit of the disc's scale.
    const float reach = _board->WordLabelReach();
    const float reachPerScale =
        reach > 0 ? std::max(0.0f, reach - SelectionBoard::LABEL_ABOVE_BOARD) / now : 0;
    const float fixed = (reach > 0 ? SelectionBoard::LABEL_ABOVE_BOARD : 0) + 2 * BAND_GAP;
    const float sideRoom = 2 * (SelectionBoard::TOP_PUSH + LANDSCAPE_GAP);
    const float byHeight = (top - bottom - fixed) / std::max(1e-6f, disc.y + reachPerScale);
    const float byWidth = ((right - left) * LANDSCAPE_WHEEL_SHARE - sideRoom) / std::max(1e-6f, disc.x);
    boardScale = std::max(0.1f, std::min(byHeight, byWidth));
    ScaleTo(boardObject, boardScale);
  }
  const eng::Vec3 boardE = Extents(_rSelectionBoard.Get());
  const float wheelLeft = right - 2 * boardE.x - 2 * (SelectionBoard::TOP_PUSH + LANDSCAPE_GAP);
  const float boardY = bottom + BAND_GAP + boardE.y;
  MoveTo(boardObject, {(wheelLeft + right) / 2, boardY, 0});

  // The grid's band: left of the wheel, from under the lane down to the bottom of the view.
  const float bandLeft = left + 0.2f, bandRight = wheelLeft - LANDSCAPE_GAP;
  const float bandTop = top, bandBottom = bottom + BAND_GAP;
  for (eng::Object* o : GetScene().FindObjectsWithTag("top")) o->GetTransform().SetPosition({bandLeft, bandTop, 0});
  for (eng::Object* o : GetScene().FindObjectsWithTag("bottom")) o->GetTransform().SetPosition({bandRight, bandBottom, 0});
  if (Crossword* grid = _cross.Get()) {
    const eng::Vec2 size = grid->GetSize();
    // A small grid grows with the wheel, so the two keep the proportions they have in portrait.
    float s = MAX_GRID_SCALE * std::max(1.0f, boardScale);
    if (size.x > 0) s = std::min(s, std::max(0.0f, bandRight - bandLeft) / size.x);
    if (size.y > 0) s = std::min(s, std::max(0.0f, bandTop - bandBottom) / size.y);
    eng::Transform& g = grid->GetTransform();
    g.SetLocalScale({s, s, 0});
    g.SetPosition({(bandLeft + bandRight) / 2 - size.x * s / 2, bandTop - ((bandTop - bandBottom) - size.y * s) / 2, 0});
  }

  if (LevelNotification* strip = _notification.Get())
    strip->GetTransform().SetPosition({0, barBottom - laneHeight / 2, 0});
  if (SelectionBoard* b = _board.Get()) b->FollowDisc();
}

void Level::OnWordSelected(const std::string& word) {
  Crossword* grid = _cross.Get();
  if (!grid) return;
  const WordMarkUp m = grid->ValidateWord(word, true);
  if (SelectionBoard* b = _board.Get()) b->UpdateWordDisplay(m);
  switch (m) {
    case WordMarkUp::Correct:
      // On the first two levels the tutorial hand moves on to the next word.
      if (_levelIndex <= 1)
        if (SelectionBoard* b = _board.Get()) b->ShowTutorialHelp();
      break;
    case WordMarkUp::Wrong: {
      LevelInfo* level = CurrentLevelInfo();
      if (!level || level->AllLetters().size() < NOTIFICATION_MIN_LETTERS) break;
      const std::vector<int> lengths = CalculateLetters();
      if (std::find(lengths.begin(), lengths.end(), WordLength(word)) == lengths.end())
        ShowNotification(0.5f, 0.6f, 3, NOTIFICATION_GROWTH);
      break;
    }
    case WordMarkUp::Extra:
    case WordMarkUp::ALREADY_EXTRA_FOUND:
      if (eng::Object* book = bookIcon.Get()) {
        // A shake still running from the word before ends first, so the book settles at its own size.
        _bookShake.Kill(true);
        _bookShake = eng::tween::ShakeScale(book->GetTransform(), 2, 0.5f, 7, 90, true).SetEase(eng::Ease::Linear);
      }
      ShowBookBonus();
      break;
    case WordMarkUp::DISPLAY_EXTRA_POP:
      ShowBookBonus();
      OpenPopUp(std::string(PopUpManager::EXTRA_WORDS));
      break;
    case WordMarkUp::Selection:
    case WordMarkUp::ALREADY_FOUND: break;
  }
}

void Level::OnPowerUpSelected(const std::string& powerup) {
  if (Crossword* grid = _cross.Get()) grid->StartPowerUp(powerup);
}

void Level::LevelUpdated(int level) {
  eng::log::Info("LevelUpdated: " + std::to_string(level) + " , Persistency.Instance.CurrentLevel: " +
                 std::to_string(GetScene().Service<Persistency>().CurrentLevel()));
  // The next level's number, in the same style as the one the screen opened with.
  SetLevelLabel(level + 1);
}

void Level::CoinsUpdated(int coins) {
  SetLabel(coinsHolder.Get(), std::to_string(coins));
  FitToBox(LabelOf(coinsHolder.Get()));
  // Collecting the extra-words bonus pays coins.
  ShowBookBonus();
}

void Level::ShowBookBonus() {
  eng::Transform* badge = bookIcon ? bookIcon->GetTransform().Find("Badge") : nullptr;
  if (!badge) return;
  const bool due = static_cast<int>(GetScene().Service<Persistency>().GetExtraWords().size()) >=
                   GetScene().Service<Configuration>().XtraWordsForBonus();
  badge->GetObject().SetActive(due);
  if (due == _badgePulse.IsActive()) return;
  _badgePulse.Kill();
  badge->SetLocalScale({1, 1, 1});
  if (due)
    _badgePulse = eng::tween::Scale(*badge, 1.2f, 0.5f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
}

void Level::OnScreenshotReadyEvent(bool finished) {
  eng::log::Info(std::string("onScreenshotReadyEvent , finished? ") + (finished ? "True" : "False"));
  ShowScreenshotBanner(!finished);
}

void Level::OpenPopUp(const std::string& popup) {
  if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) popups->CreatePopup(popup, true);
}

void Level::ShowNotification(float moveEffectDuration1, float moveEffectDuration2, float scaleEffectDuration,
                             float scaleEffectFactor) {
  LevelNotification* strip = _notification.Get();
  if (!strip) return;
  strip->GetObject().SetActive(true);
  strip->PlayText(GetMinWordLengthMessage(), moveEffectDuration1, moveEffectDuration2, scaleEffectDuration,
                  scaleEffectFactor);
}

eng::Routine Level::DisplayNotification() {
  co_await eng::WaitForSeconds(NOTIFICATION_DELAY);
  ShowNotification(0.5f, 0.6f, 3, NOTIFICATION_GROWTH);
}

std::vector<int> Level::CalculateLetters() const {
  std::vector<int> lengths;
  if (LevelInfo* level = CurrentLevelInfo())
    for (const std::string& w : level->AllWords()) {
      const int n = WordLength(w);
      if (std::find(lengths.begin(), lengths.end(), n) == lengths.end()) lengths.push_back(n);
    }
  return lengths;
}

std::string Level::GetMinWordLengthMessage() const {
  std::vector<int> lengths = CalculateLetters();
  std::sort(lengths.begin(), lengths.end());
  if (lengths.empty()) return "";
  if (lengths.size() == 1) return Str(GetScene(), StringIds::kMinWordNotification1, {std::to_string(lengths[0])});
  std::string a;
  for (std::size_t i = 0; i + 1 < lengths.size(); ++i) a += (i ? ", " : "") + std::to_string(lengths[i]);
  return Str(GetScene(), StringIds::kMinWordNotification0, {a, std::to_string(lengths.back())});
}

void Level::ShowScreenshotBanner(bool show) {
  eng::Object* banner = _screenshotBanner.Get();
  if (banner) {
    banner->SetActive(show);
    eng::Transform* back = banner->GetTransform().Find("Back");
    auto* backSprite = back ? back->GetObject().GetComponent<eng::SpriteRenderer>() : nullptr;
    if (backSprite) {
      const eng::Camera& camera = GetScene().GetCamera();
      const eng::Screen& screen = camera.GetScreen();
      const float x = back->Position().x;
      const float w = backSprite->GetBounds().size().x;
      const float m =
          static_cast<float>(screen.width) / static_cast<float>(screen.height) * camera.OrthographicSize() * 2 - 0.5f;
      if (x + w > m) banner->GetTransform().SetLocalScale({m / (x + w), m / (x + w), 1});
    }
  }
  for (eng::Object* o : {bookIcon.Get(), coinsHolder.Get(), levelsHolder.Get()})
    if (o) o->SetActive(!show);
}
