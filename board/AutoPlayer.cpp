#include "board/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/BoardLetter.h"
#include "board/DailyBonusPaths.h"
#include "board/ExtraWordsPaths.h"
#include "board/GameOverPaths.h"
#include "board/HomePaths.h"
#include "board/Level.h"
#include "board/LevelClearedPaths.h"
#include "board/MegaLetterPicker.h"
#include "board/PowerUp.h"
#include "board/SelectionBoard.h"
#include "board/StorePaths.h"
#include "board/ToolTip.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "engine/Window.h"
#include "grid/Crossword.h"
#include "grid/LetterContainer.h"
#include "level/LevelInfo.h"
#include "level/WordLocation.h"
#include "platform/ConsentBanner.h"
#include "platform/HouseAdsNetwork.h"
#include "services/AdsManager.h"
#include "services/GameFlow.h"
#include "services/LanguageSelection.h"
#include "services/LocaleManager.h"
#include "services/Notification.h"
#include "services/PopUpManager.h"
#include "services/PopupPaths.h"
#include "services/SettingsPaths.h"
#include "services/WordMeanings.h"
#include "state/CoinMath.h"
#include "state/Configuration.h"
#include "state/Persistency.h"

namespace {

std::string LevelName(int index) { return "level " + std::to_string(index + 1); }

bool Contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// A wheel letter as a player types it: in Greek lowercase (a final sigma at the end of the word), or
// with the Latin key at its place on a Greek keyboard.
std::string Typed(const std::string& letter, bool last, bool latin) {
  static constexpr std::u32string_view kGreek = U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ";
  static constexpr std::string_view kLatin = "abgdezhuiklmnjoprstyfxcv";
  const std::u32string code = utf8::Decode(letter);
  if (code.size() != 1) return letter;
  const auto at = kGreek.find(code[0]);
  if (at == std::u32string_view::npos) return letter;
  if (latin) return std::string(1, kLatin[at]);
  std::string out;
  utf8::Append(out, code[0] == U'Σ' && last ? U'ς' : code[0] + (U'α' - U'Α'));
  return out;
}

}  // namespace

AutoPlayer::AutoPlayer(eng::Scene& scene) : scene_(scene) {}

std::vector<BoardLetter*> AutoPlayer::TilesFor(const SelectionBoard& board, const std::string& word) {
  std::vector<BoardLetter*> tiles;
  if (!utf8::IsValid(word)) return {};
  for (const std::string& letter : utf8::Letters(word)) {
    BoardLetter* pick = nullptr;
    for (const auto& ref : board.LetterInstances()) {
      BoardLetter* t = ref.Get();
      if (t && t->Value() == letter && std::find(tiles.begin(), tiles.end(), t) == tiles.end()) {
        pick = t;
        break;
      }
    }
    if (!pick) return {};
    tiles.push_back(pick);
  }
  return tiles;
}

Level* AutoPlayer::ShownLevel() const {
  GameFlow* flow = scene_.FindService<GameFlow>();
  eng::Object* o = flow ? flow->LevelObject() : nullptr;
  return o && !o->IsDestroying() ? o->GetComponent<Level>() : nullptr;
}

bool AutoPlayer::Spell(const std::string& word) {
  Level* level = ShownLevel();
  SelectionBoard* board = level ? level->Board() : nullptr;
  if (!board) return false;
  const std::vector<BoardLetter*> tiles = TilesFor(*board, word);
  if (tiles.empty()) return false;
  if (keyboard_) {
    QueueTyping(word);
  } else {
    std::vector<eng::Vec3> points;
    for (BoardLetter* t : tiles) points.push_back(t->GetTransform().Position());
    QueueDrag(points, board->GetTransform().Position());
  }
  played_.push_back(word);
  return true;
}

void AutoPlayer::QueueTyping(const std::string& word) {
  const bool latin = typedWords_++ % 2 == 1;
  const std::vector<std::string> letters = utf8::Letters(word);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    Step step{Step::Kind::Text, {}};
    step.text = Typed(letters[i], i + 1 == letters.size(), latin);
    steps_.push_back(step);
    steps_.push_back({Step::Kind::Wait, {}});
  }
  QueueKey(eng::Key::Enter, FRAMES_AFTER_WORD);
}

void AutoPlayer::QueueKey(eng::Key key, int wait) {
  Step step{Step::Kind::Key, {}};
  step.key = key;
  steps_.push_back(step);
  for (int f = 0; f < wait; ++f) steps_.push_back({Step::Kind::Wait, {}});
}

void AutoPlayer::QueueTap(eng::Vec3 world, eng::Key key, int wait) {
  if (keyboard_) {
    QueueKey(key, wait);
    return;
  }
  steps_.push_back({Step::Kind::Press, world});
  steps_.push_back({Step::Kind::Release, world});
  for (int f = 0; f < wait; ++f) steps_.push_back({Step::Kind::Wait, world});
}

void AutoPlayer::QueueDrag(const std::vector<eng::Vec3>& tiles, eng::Vec3 centre) {
  if (tiles.empty()) return;
  using K = Step::Kind;
  steps_.push_back({K::Press, tiles.front()});
  steps_.push_back({K::Move, tiles.front()});
  // Each next tile is reached through the wheel's centre: the way out of a tile and in to the next
  // crosses no third tile, so no letter joins or leaves the selection by accident.
  for (std::size_t i = 1; i < tiles.size(); ++i) {
    const eng::Vec3 from = tiles[i - 1], to = tiles[i];
    for (int f = 1; f <= FRAMES_PER_HALF_MOVE; ++f) {
      const float u = static_cast<float>(f) / FRAMES_PER_HALF_MOVE;
      steps_.push_back({K::Move, from + (centre - from) * u});
    }
    for (int f = 1; f <= FRAMES_PER_HALF_MOVE; ++f) {
      const float u = static_cast<float>(f) / FRAMES_PER_HALF_MOVE;
      steps_.push_back({K::Move, centre + (to - centre) * u});
    }
    steps_.push_back({K::Move, to});
  }
  steps_.push_back({K::Release, tiles.back()});
  for (int f = 0; f < FRAMES_AFTER_WORD; ++f) steps_.push_back({K::Wait, tiles.back()});
}

void AutoPlayer::Play(int levels, Finished finished, bool keyboard) {
  keyboard_ = keyboard;
  typedWords_ = 0;
  target_ = levels;
  cleared_ = 0;
  finished_ = std::move(finished);
  done_ = false;
  tally_ = {};
  askFriendDone_ = false;
  meaningDone_ = false;
  levelWordsStage_ = 0;
  // The settings have no key.
  NextTour(keyboard ? Tour::Done : Tour::OtherLanguage);
  firstLocale_.clear();
  bookOpened_ = refused_ = false;
  hintPrice_.reset();
  playStart_ = clock_;
  if (levels <= 0) {
    Finish(0, "0 levels cleared");
    return;
  }
  Enter(Phase::Loading);
}

bool AutoPlayer::WindowAway() const {
  const eng::Window* window = scene_.FindService<eng::Window>();
  return window && (!window->Focused() || window->Hidden());
}

void AutoPlayer::FrameStart() {
  // While the window is away the game holds still: a tap would meet a screen that does not move (a
  // popup frozen on its way in or out), so nothing is fed and the player's clock stops with it.
  const bool away = WindowAway();
  if (away != away_ && phase_ != Phase::Idle)
    eng::log::Info(away ? "Autoplay: the window is away; waiting for it" : "Autoplay: the window is back");
  away_ = away;
  if (away) return;
  clock_ += scene_.GetTime().unscaledDeltaTime;
  if (phase_ != Phase::Idle) {
    ++tally_.frames;
    tally_.seconds = clock_ - playStart_;
  }
  if (!steps_.empty()) {
    const Step step = steps_.front();
    steps_.pop_front();
    eng::Input& input = scene_.GetInput();
    const eng::Vec2 at = scene_.GetCamera().WorldToScreenPoint(step.world);
    switch (step.kind) {
      case Step::Kind::Press: input.PressPointer(at); break;
      case Step::Kind::Move: input.MovePointer(at); break;
      case Step::Kind::Release: input.ReleasePointer(at); break;
      case Step::Kind::Key: {
        eng::KeyEvent key;
        key.key = step.key;
        key.character = step.character;
        key.ctrl = step.ctrl;
        input.PushKey(key);
        break;
      }
      case Step::Kind::Text: input.PushText(step.text); break;
      case Step::Kind::Wait: break;
    }
    return;
  }
  Think();
}

std::string AutoPlayer::Summary() const {
  const Tally& t = tally_;
  std::string s = std::to_string(cleared_) + (cleared_ == 1 ? " level" : " levels") + " cleared";
  if (t.firstLevel >= 0 && cleared_ > 0) {
    const int afterLast = Persistency::MAX_LEVEL - t.firstLevel;  // levels up to the last one
    if (t.lastLevel == t.firstLevel + cleared_ - 1 || cleared_ <= afterLast) {
      s += " (" + std::to_string(t.firstLevel + 1) + " to " + std::to_string(t.firstLevel + cleared_) + ")";
    } else {
      // Past the last level the game-over screen led back to an earlier one.
      s += " (" + std::to_string(t.firstLevel + 1) + " to " + std::to_string(Persistency::MAX_LEVEL) + ", then " +
           std::to_string(t.lastLevel + 2 - (cleared_ - afterLast)) + " to " + std::to_string(t.lastLevel + 1) + ")";
    }
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", t.seconds);
  s += "; words typed: " + std::to_string(t.grid + t.extra + t.wrong) + " (grid " + std::to_string(t.grid) +
       ", extra " + std::to_string(t.extra) + ", wrong " + std::to_string(t.wrong) + ")";
  s += "; power-ups used: " + std::to_string(t.powerUps);
  if (t.powerUps > 0)
    s += " (shuffle " + std::to_string(t.shuffles) + ", ask a friend " + std::to_string(t.askFriends) + ", hint " +
         std::to_string(t.hints) + ", mega " + std::to_string(t.megas) + "; " + std::to_string(t.coinsPaid) +
         " coins paid)";
  if (t.adverts > 0) s += "; adverts watched: " + std::to_string(t.adverts);
  s += "; " + std::to_string(t.frames) + " frames, " + seconds + " s of game time";
  return s;
}

void AutoPlayer::Enter(Phase phase) {
  phase_ = phase;
  phaseStart_ = clock_;
}

double AutoPlayer::Since() const { return clock_ - phaseStart_; }

void AutoPlayer::Finish(int status, const std::string& message) {
  phase_ = Phase::Idle;
  done_ = true;
  status_ = status;
  message_ = message;
  steps_.clear();
  (status == 0 ? eng::log::Info : eng::log::Error)("Autoplay: " + message);
  if (auto f = std::exchange(finished_, nullptr)) f(status, message);
}

namespace {

// Where a button is on the screen: a canvas element's centre, or a world object's position.
std::optional<eng::Vec2> ScreenPointOf(const eng::Scene& scene, eng::Transform* t) {
  if (!t || !t->GetObject().ActiveInHierarchy()) return std::nullopt;
  if (auto* rt = t->GetObject().GetComponent<eng::RectTransform>(); rt && rt->GetCanvas())
    return rt->LocalToScreen(rt->GetRect().center());
  return scene.GetCamera().WorldToScreenPoint(t->Position());
}

}  // namespace

std::optional<eng::Vec2> AutoPlayer::PointOf(eng::Transform* t) const { return ScreenPointOf(scene_, t); }

std::optional<eng::Vec2> AutoPlayer::StartButton() const {
  GameFlow* flow = scene_.FindService<GameFlow>();
  eng::Object* intro = flow ? flow->IntroObject() : nullptr;
  return intro ? ScreenPointOf(scene_, intro->GetTransform().Find(homepaths::START_BUTTON)) : std::nullopt;
}

std::optional<eng::Vec2> AutoPlayer::NextLevelButton() const {
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  if (!popups) return std::nullopt;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::LEVEL_CLEARED), 0) == 0)
      if (auto at = ScreenPointOf(scene_, p->GetTransform().Find(levelclearedpaths::NEXT_LEVEL_BUTTON_PATH))) return at;
  return std::nullopt;
}

eng::Object* AutoPlayer::GameOverPopup() const {
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  if (!popups) return nullptr;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::GAME_OVER), 0) == 0) return p;
  return nullptr;
}

std::optional<eng::Vec2> AutoPlayer::GameOverButton(bool fromThousand) const {
  eng::Object* popup = GameOverPopup();
  const char* path = fromThousand ? gameoverpaths::PLAY_FROM_THOUSAND_PATH : gameoverpaths::PLAY_FROM_START_PATH;
  return popup ? ScreenPointOf(scene_, popup->GetTransform().Find(path)) : std::nullopt;
}

Notification* AutoPlayer::TopMessage() const {
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  if (!popups) return nullptr;
  // The newest box lies on top: one under it cannot be reached until it has gone.
  const auto& open = popups->Popups();
  for (auto p = open.rbegin(); p != open.rend(); ++p)
    if (auto* note = (*p)->GetComponent<Notification>(); note && note->YesButton())
      if (ScreenPointOf(scene_, &note->YesButton()->GetTransform())) return note;
  return nullptr;
}

void AutoPlayer::AnswerMessage(Notification& note) {
  eng::UIButton* no = note.NoButton();
  if (const auto at = no && !refused_ ? ScreenPointOf(scene_, &no->GetTransform()) : std::nullopt) {
    const std::size_t queued = steps_.size();
    TapWhenSettled(at, eng::Key::Escape);
    if (steps_.size() == queued) return;
    refused_ = true;
    eng::log::Info("Autoplay: answering no");
    // A refused hint is neither used nor paid: it is asked for again, and answered yes.
    if (hintPrice_) {
      --tally_.powerUps;
      --tally_.hints;
      tally_.coinsPaid -= *hintPrice_;
      hintPrice_.reset();
      hintDue_ = true;
    }
    return;
  }
  const std::size_t queued = steps_.size();
  TapWhenSettled(ScreenPointOf(scene_, &note.YesButton()->GetTransform()));
  if (steps_.size() != queued) hintPrice_.reset();
}

bool AutoPlayer::CollectBonus() {
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  GameFlow* flow = scene_.FindService<GameFlow>();
  eng::Object* intro = flow ? flow->IntroObject() : nullptr;
  if (!popups || !intro) return false;
  for (eng::Object* p : popups->Popups()) {
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::DAILY_BONUS), 0) != 0) continue;
    eng::Transform* ok = p->GetTransform().Find(dailybonuspaths::OK_BUTTON_PATH);
    auto* button = ok ? ok->GetObject().GetComponent<eng::UIButton>() : nullptr;
    const bool ready = button && button->Interactable();
    TapWhenSettled(ScreenPointOf(scene_, ready ? ok : p->GetTransform().Find(popuppaths::CLOSE_BUTTON_PATH)),
                   ready ? eng::Key::Enter : eng::Key::Escape);
    return true;
  }
  // The bonus's coin rain falls before play starts: a second rain over the level (the extra-words
  // bonus) would keep the shadow up until the first one ends, and drags would meet the shadow.
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::COIN_RAIN), 0) == 0) return true;
  if (scene_.Service<Persistency>().SecondsToBonusCollection() > 0) return false;
  if (!popups->Popups().empty()) return false;  // a box being read
  if (keyboard_) return false;                  // the bonus button has no key
  return TapWhenSettled(ScreenPointOf(scene_, intro->GetTransform().Find(homepaths::BONUS_BUTTON)));
}

bool AutoPlayer::AnswerConsent() {
  eng::Object* banner = scene_.Find(platform::DesktopConsentService::BANNER_TEMPLATE);
  if (!banner || !banner->ActiveInHierarchy()) return false;
  TapWhenSettled(ScreenPointOf(scene_, banner->GetTransform().Find(platform::ConsentBanner::AGREE_PATH)));
  return true;
}

eng::Object* AutoPlayer::StorePopup() const {
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  if (!popups) return nullptr;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::STORE), 0) == 0) return p;
  return nullptr;
}

bool AutoPlayer::WatchAdvert() {
  eng::Object* card = scene_.Find(platform::HouseAdsNetwork::CARD_TEMPLATE);
  if (!card) return false;
  // Over everything, the reward's message too: watched to its end, then closed.
  auto* script = card->GetComponent<platform::HouseAdCard>();
  if (script && script->Earned()) {
    if (store_ == StoreVisit::Watching) {
      eng::log::Info("Autoplay: the advert ran to its end");
      ++tally_.adverts;
    }
    store_ = StoreVisit::Closing;
    TapWhenSettled(ScreenPointOf(scene_, card->GetTransform().Find(platform::HouseAdCard::CLOSE_PATH)));
  }
  return true;
}

bool AutoPlayer::VisitStore(Level& level) {
  if (keyboard_) store_ = StoreVisit::Done;  // the coins holder has no key
  if (store_ == StoreVisit::Done) return false;
  eng::Object* store = StorePopup();
  if (store_ == StoreVisit::Closing) {
    if (store) {
      TapWhenSettled(ScreenPointOf(scene_, store->GetTransform().Find(popuppaths::CLOSE_BUTTON_PATH)));
      return true;
    }
    store_ = StoreVisit::Done;
    return false;
  }
  if (store) {
    // Free coins, pressed once the store has slid in; the card follows.
    store_ = StoreVisit::Watching;
    TapWhenSettled(ScreenPointOf(scene_, store->GetTransform().Find(storepaths::FREE_COINS_PATH)));
    return true;
  }
  AdsManager* ads = scene_.FindService<AdsManager>();
  if (!ads || !ads->HasRewardedAd()) {
    // The first advert loads a few seconds after the start, once the consent banner is answered.
    if (ads && Since() < ADVERT_WAIT) return true;
    eng::log::Warning("Autoplay: no advert loaded; the store is not visited on " + LevelName(levelIndex_));
    store_ = StoreVisit::Done;
    return false;
  }
  TapWhenSettled(ScreenPointOf(scene_, level.coinsHolder ? &level.coinsHolder->GetTransform() : nullptr));
  return true;
}

bool AutoPlayer::TapWhenSettled(std::optional<eng::Vec2> button, eng::Key key) {
  // A finger reaches only what is on the screen: a button still waiting off-screen for its entrance
  // is not there yet.
  const eng::Screen& screen = scene_.GetCamera().GetScreen();
  if (button && (button->x < 0 || button->y < 0 || button->x >= static_cast<float>(screen.width) ||
                 button->y >= static_cast<float>(screen.height))) {
    buttonAt_.reset();
    buttonStill_ = 0;
    return true;
  }
  if (!button) {
    buttonAt_.reset();
    buttonStill_ = 0;
    return false;
  }
  const bool still =
      buttonAt_ && std::fabs(buttonAt_->x - button->x) < 0.5f && std::fabs(buttonAt_->y - button->y) < 0.5f;
  buttonStill_ = still ? buttonStill_ + 1 : 0;
  buttonAt_ = button;
  const double now = clock_;
  // The same button again only after a while (its first tap may still be at work); another at once.
  const bool again =
      lastTapAt_ && std::fabs(lastTapAt_->x - button->x) < 0.5f && std::fabs(lastTapAt_->y - button->y) < 0.5f;
  if (buttonStill_ < SETTLED_FRAMES || (again && now - lastTap_ < RETAP_AFTER)) return true;
  lastTap_ = now;
  lastTapAt_ = button;
  const std::string how = !keyboard_                ? "tapping"
                          : key == eng::Key::Escape ? "pressing Escape for"
                                                    : "pressing Enter for";
  eng::log::Info("Autoplay: " + how + " the button at " + std::to_string(static_cast<int>(button->x)) + ", " +
                 std::to_string(static_cast<int>(button->y)));
  QueueTap(scene_.GetCamera().ScreenToWorldPoint(*button), key, FRAMES_AFTER_WORD);
  return true;
}

void AutoPlayer::PlanLevel(Level& level) {
  words_.clear();
  LevelInfo* info = level.CurrentLevelInfo();
  SelectionBoard* board = level.Board();
  if (!info || !board) return;
  // One wrong word: two letters that make no word of the level.
  const auto& tiles = board->LetterInstances();
  for (std::size_t i = 0; i < tiles.size() && words_.empty(); ++i)
    for (std::size_t j = 0; j < tiles.size() && words_.empty(); ++j) {
      if (i == j || !tiles[i] || !tiles[j]) continue;
      const std::string w = tiles[i]->Value() + tiles[j]->Value();
      if (!Contains(info->AllWords(), w)) words_.push_back({w, WordKind::Wrong});
    }
  // One extra word, where the level has one the wheel can spell.
  for (const std::string& extra : info->ExtraWords())
    if (!TilesFor(*board, extra).empty()) {
      words_.push_back({extra, WordKind::Extra});
      break;
    }
  for (const WordLocation& w : info->WordsLocation()) words_.push_back({w.Word(), WordKind::Grid});
}

bool AutoPlayer::ShuffleFirst(Level& level) {
  SelectionBoard* board = level.Board();
  PowerUp* shuffle = board ? board->PowerUpButton(PowerUp::PowerType::Shuffle) : nullptr;
  if (!shuffleDue_ || !shuffle || !shuffle->GetObject().ActiveInHierarchy()) {
    shuffleDue_ = false;
    return false;
  }
  // The level-cleared screen may still be fading out over the new level: its shadow would take the
  // tap. Waited for a little while only, so a popup that stays up cannot hold the level.
  if (PopUpManager* popups = scene_.FindService<PopUpManager>();
      popups && (!popups->Popups().empty() || popups->ShadowAlpha() > 0) && Since() < POPUP_WAIT)
    return true;
  // The tooltip of a newly unlocked power-up catches every tap until it is closed: a tap on its
  // shadow (here, on the wheel's centre) closes it.
  if (ToolTip* tip = board->CurrentToolTip(); tip && tip->Shadow()) {
    eng::log::Info("Autoplay: closing the tooltip");
    QueueTap(board->GetTransform().Position(), eng::Key::Escape, FRAMES_AFTER_WORD);
    return true;
  }
  eng::log::Info("Autoplay: pressing shuffle");
  QueueTap(shuffle->GetTransform().Position(), eng::Key::Space, FRAMES_AFTER_SHUFFLE);
  ++tally_.powerUps;
  ++tally_.shuffles;
  shuffleDue_ = false;
  return true;
}

eng::Object* AutoPlayer::ExtraWordsPopup() const {
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  if (!popups) return nullptr;
  for (eng::Object* p : popups->Popups())
    if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::EXTRA_WORDS), 0) == 0) return p;
  return nullptr;
}

bool AutoPlayer::ExchangeExtraWords(Level& level) {
  const std::size_t queued = steps_.size();
  if (eng::Object* popup = ExtraWordsPopup()) {
    // Up by the book or by a new word once enough were stored; it covers the wheel until it has gone.
    if (auto collect = ScreenPointOf(scene_, popup->GetTransform().Find(extrawordspaths::COLLECT_BUTTON_PATH))) {
      TapWhenSettled(collect);
      if (steps_.size() != queued) eng::log::Info("Autoplay: collecting the extra-words bonus");
    } else {
      TapWhenSettled(ScreenPointOf(scene_, popup->GetTransform().Find(popuppaths::CLOSE_BUTTON_PATH)),
                     eng::Key::Escape);
    }
    return true;
  }
  if (keyboard_) return false;  // the book has no key
  const auto stored = scene_.Service<Persistency>().GetExtraWords().size();
  // Due, or once a run as soon as it holds a word: then only over a calm level, or the tap is lost.
  if (static_cast<int>(stored) < scene_.Service<Configuration>().XtraWordsForBonus()) {
    if (bookOpened_ || stored == 0) return false;
    const PopUpManager* popups = scene_.FindService<PopUpManager>();
    const SelectionBoard* board = level.Board();
    if ((popups && (!popups->Popups().empty() || popups->ShadowAlpha() > 0)) || (board && board->CurrentToolTip()))
      return false;
  }
  eng::Object* book = level.bookIcon.Get();
  if (!book || !book->ActiveInHierarchy()) return false;
  TapWhenSettled(scene_.GetCamera().WorldToScreenPoint(book->GetTransform().Position()));
  if (steps_.size() != queued) {
    bookOpened_ = true;
    eng::log::Info("Autoplay: opening the book (" + std::to_string(stored) + " extra words)");
  }
  return true;
}

bool AutoPlayer::AskFriendOnce(Level& level) {
  SelectionBoard* board = level.Board();
  PowerUp* ask = board ? board->PowerUpButton(PowerUp::PowerType::AskFriend) : nullptr;
  // Ask a friend has no key.
  if (keyboard_ || askFriendDone_ || !ask || !ask->GetObject().ActiveInHierarchy()) return false;
  if (ToolTip* tip = board->CurrentToolTip(); tip && tip->Shadow()) {
    eng::log::Info("Autoplay: closing the tooltip");
    const eng::Vec3 centre = board->GetTransform().Position();
    steps_.push_back({Step::Kind::Press, centre});
    steps_.push_back({Step::Kind::Release, centre});
    for (int f = 0; f < FRAMES_AFTER_WORD; ++f) steps_.push_back({Step::Kind::Wait, centre});
    return true;
  }
  eng::log::Info("Autoplay: pressing ask a friend");
  const eng::Vec3 at = ask->GetTransform().Position();
  steps_.push_back({Step::Kind::Press, at});
  steps_.push_back({Step::Kind::Release, at});
  for (int f = 0; f < FRAMES_AFTER_WORD; ++f) steps_.push_back({Step::Kind::Wait, at});
  askFriendDone_ = true;
  ++tally_.powerUps;
  ++tally_.askFriends;
  return true;
}

bool AutoPlayer::AnswerPicker() {
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  if (!popups) return false;
  for (eng::Object* p : popups->Popups()) {
    auto* picker = p->GetComponent<MegaLetterPicker>();
    if (!picker || picker->Closing()) continue;
    if (keyboard_) {  // the picker's tiles have no keys: closed
      TapWhenSettled(ScreenPointOf(scene_, picker->CloseButton() ? &picker->CloseButton()->GetTransform() : nullptr),
                     eng::Key::Escape);
      return true;
    }
    eng::Transform* target = nullptr;
    if (picker->LetterPicked()) {
      if (Button* ok = picker->OkButton()) target = &ok->GetTransform();
    } else if (!picker->BoardLetters().empty() && picker->BoardLetters().front()) {
      target = &picker->BoardLetters().front()->GetTransform();
    } else if (Button* close = picker->CloseButton()) {
      target = &close->GetTransform();
    }
    TapWhenSettled(ScreenPointOf(scene_, target));
    return true;
  }
  return false;
}

bool AutoPlayer::PowerUpsFirst(Level& level) {
  SelectionBoard* board = level.Board();
  Crossword* grid = level.Cross();
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  if (!board || !grid) return false;
  const double now = clock_;
  const bool popupUp = popups && (!popups->Popups().empty() || popups->ShadowAlpha() > 0);
  // What the last tap opened (a popup sliding out, letters being revealed) ends first: the shadow
  // would take the next drag, and a power-up asked for during a reveal does nothing.
  if (powerUpAt_) {
    if ((popupUp || grid->LockPowerUps()) && now - *powerUpAt_ < POWER_UP_WAIT) return true;
    powerUpAt_.reset();
  }
  if (!hintDue_ && !megaDue_) return false;
  if (popupUp && Since() < POPUP_WAIT) return true;

  Persistency& store = scene_.Service<Persistency>();
  const Configuration& economy = scene_.Service<Configuration>();
  auto use = [&](bool& due, PowerUp::PowerType type, bool used, std::int32_t cost, int& count) {
    if (!due) return false;
    due = false;
    PowerUp* button = board->PowerUpButton(type);
    if (!button || !button->GetObject().ActiveInHierarchy() || (used && !store.HasCoins(cost))) return false;
    // The mega has no key; the hint's is Ctrl+H.
    if (keyboard_ && type != PowerUp::PowerType::Hint) return false;
    eng::log::Info(std::string("Autoplay: pressing ") + std::string(PowerUp::Name(type)));
    const eng::Vec3 at = button->GetTransform().Position();
    if (keyboard_) {
      Step step{Step::Kind::Key, at};
      step.key = eng::Key::Letter;
      step.character = U'h';
      step.ctrl = true;
      steps_.push_back(step);
      for (int f = 0; f < FRAMES_AFTER_WORD; ++f) steps_.push_back({Step::Kind::Wait, at});
    } else {
      steps_.push_back({Step::Kind::Press, at});
      steps_.push_back({Step::Kind::Release, at});
      for (int f = 0; f < FRAMES_AFTER_WORD; ++f) steps_.push_back({Step::Kind::Wait, at});
    }
    powerUpAt_ = now;
    ++tally_.powerUps;
    ++count;
    if (used) tally_.coinsPaid = CoinMath::Add(tally_.coinsPaid, cost);
    if (type == PowerUp::PowerType::Hint) hintPrice_ = used ? cost : 0;
    return true;
  };
  // The mega first: on its levels it gets the coins before the hint takes them.
  if (use(megaDue_, PowerUp::PowerType::Mega, store.MegaPowerupUsed(), economy.MegaHintCost(), tally_.megas))
    return true;
  if (use(hintDue_, PowerUp::PowerType::Hint, store.HintPowerupUsed(), economy.HintCost(), tally_.hints)) return true;
  return hintDue_ || megaDue_;
}

bool AutoPlayer::MeaningOnce(Level& level) {
  const Crossword* cross = level.Cross();
  const WordMeanings* meanings = scene_.FindService<WordMeanings>();
  // A cell has no key.
  if (keyboard_ || meaningDone_ || !cross || !meanings || !meanings->Ready()) return false;
  // Only over a calm level: a popup or a tooltip would take the tap.
  const PopUpManager* popups = scene_.FindService<PopUpManager>();
  const SelectionBoard* board = level.Board();
  if ((popups && (!popups->Popups().empty() || popups->ShadowAlpha() > 0)) || (board && board->CurrentToolTip()))
    return false;
  for (int r = 0; r < cross->Rows(); ++r)
    for (int c = 0; c < cross->Columns(); ++c) {
      const std::vector<const WordLocation*> words = cross->FoundWordsAt(r, c);
      if (words.empty()) continue;
      eng::log::Info("Autoplay: reading the meaning of " + words.front()->Word());
      const eng::Vec3 at = cross->At(r, c)->letterContainer->GetTransform().Position();
      steps_.push_back({Step::Kind::Press, at});
      steps_.push_back({Step::Kind::Release, at});
      for (int f = 0; f < FRAMES_READING_MEANING; ++f) steps_.push_back({Step::Kind::Wait, at});
      meaningDone_ = true;
      return true;
    }
  return false;
}

bool AutoPlayer::LevelWordsOnce() {
  if (levelWordsStage_ >= 2 || !steps_.empty()) return levelWordsStage_ < 2 && !steps_.empty();
  PopUpManager* popups = scene_.FindService<PopUpManager>();
  eng::Transform* words = nullptr;
  if (popups)
    for (eng::Object* p : popups->Popups())
      if (p->Name().rfind(PopUpManager::WideTemplate(PopUpManager::LEVEL_CLEARED), 0) == 0)
        words = p->GetTransform().Find(levelclearedpaths::LEVEL_WORDS_PATH);
  eng::Transform* toggle = words ? words->Find(levelclearedpaths::TOGGLE) : nullptr;
  eng::Transform* panel = words ? words->Find(levelclearedpaths::PANEL) : nullptr;
  eng::Transform* list = words ? words->Find(levelclearedpaths::PANEL_WORDS_PATH) : nullptr;
  if (!toggle || !panel || !list || !toggle->GetObject().ActiveInHierarchy()) return false;
  const bool shown = panel->GetObject().ActiveSelf();
  if (levelWordsStage_ == 0 && shown && list->ChildCount() > 0) {
    eng::log::Info("Autoplay: reading the words of the level");
    if (const auto at = ScreenPointOf(scene_, list->GetChild(list->ChildCount() - 1))) {
      const eng::Vec3 world = scene_.GetCamera().ScreenToWorldPoint(*at);
      steps_.push_back({Step::Kind::Press, world});
      steps_.push_back({Step::Kind::Release, world});
      for (int f = 0; f < FRAMES_READING_MEANING; ++f) steps_.push_back({Step::Kind::Wait, world});
    }
    levelWordsStage_ = 1;
    return true;
  }
  if (levelWordsStage_ == 1 && !shown) {
    levelWordsStage_ = 2;
    return false;
  }
  TapWhenSettled(ScreenPointOf(scene_, toggle));
  return true;
}

void AutoPlayer::Think() {
  GameFlow* flow = scene_.FindService<GameFlow>();
  const int current = scene_.Service<Persistency>().CurrentLevel();
  // The consent banner lies over everything until it is answered.
  if (phase_ != Phase::Idle && phase_ != Phase::Settling && AnswerConsent()) return;
  if (phase_ != Phase::Idle && WatchAdvert()) return;
  // A message box covers everything under it: read, then closed with its button, as a player would.
  if (phase_ != Phase::Idle && phase_ != Phase::Settling)
    if (Notification* note = TopMessage()) {
      AnswerMessage(*note);
      replan_ = phase_ == Phase::Playing || phase_ == Phase::WaitClear;
      return;
    }
  if ((phase_ == Phase::Playing || phase_ == Phase::WaitClear) && AnswerPicker()) return;
  switch (phase_) {
    case Phase::Idle: return;

    case Phase::Loading:
      if (ShownLevel()) {
        Enter(Phase::WaitScreen);
        return;
      }
      if (flow && flow->CurrentState() && *flow->CurrentState() == GameFlow::STATE_HOME) {
        // With every level cleared the start button opens the game-over screen: left by playing from
        // level 1000, it comes home again with a level to play.
        if (GameOverPopup()) {
          TapWhenSettled(GameOverButton(true));
          return;
        }
        if (HomeTour()) return;
        // A due bonus first, then the home screen's start button, pressed as a player would; without a
        // home screen, the state it would switch to.
        if (CollectBonus()) return;
        if (!TapWhenSettled(StartButton())) {
          eng::log::Warning("Autoplay: no start button on the home screen; switching to the game state");
          flow->DisplayState(GameFlow::STATE_GAME);
        }
      } else if (!flow || !flow->CurrentState()) {
        if (Since() > LOADING_TIMEOUT) Finish(1, "the game did not finish loading");
        return;
      }
      if (phase_ == Phase::Loading && Since() > LOADING_TIMEOUT + SCREEN_TIMEOUT)
        Finish(1, "the home screen's start button brought up no level");
      return;

    case Phase::WaitScreen: {
      Level* level = ShownLevel();
      SelectionBoard* board = level ? level->Board() : nullptr;
      const bool fresh = level && !levelObject_.Is(&level->GetObject());
      if (fresh && board && !board->LetterInstances().empty()) {
        levelObject_ = &level->GetObject();
        if (tour_ == Tour::Resume && level->LevelIndex() == levelIndex_) {
          // Back from home: only what was left of the level, with nothing done again.
          NextTour(Tour::Done);
          PlanRest(*level);
          shuffleDue_ = hintDue_ = megaDue_ = false;
          store_ = StoreVisit::Done;
          powerUpAt_.reset();
          eng::log::Info("Autoplay: back on " + LevelName(levelIndex_));
          Enter(words_.empty() ? Phase::WaitClear : Phase::Playing);
          return;
        }
        // The screen's own level: one found complete on entry is cleared before the player looks.
        levelIndex_ = level->LevelIndex();
        if (tally_.firstLevel < 0) tally_.firstLevel = levelIndex_;
        PlanLevel(*level);
        shuffleDue_ = true;  // once per level, not again after a replan
        store_ = (levelIndex_ + 1) % STORE_EVERY == 0 ? StoreVisit::Due : StoreVisit::Done;
        if (store_ == StoreVisit::Due)
          eng::log::Info("Autoplay: free coins from the store on " + LevelName(levelIndex_));
        hintDue_ = true;
        megaDue_ = (levelIndex_ + 1) % MEGA_EVERY == 0;
        powerUpAt_.reset();
        if (words_.empty()) {
          Finish(1, LevelName(levelIndex_) + " is not loaded");
          return;
        }
        eng::log::Info("Autoplay: playing " + LevelName(levelIndex_));
        Enter(Phase::Playing);
      } else if (Since() > SCREEN_TIMEOUT) {
        Finish(1, "no level screen with a wheel came up for " + LevelName(current));
      }
      return;
    }

    case Phase::Playing:
    case Phase::WaitClear:
      // Home through the settings: the start button leads back.
      if (tour_ == Tour::Home && !ShownLevel()) {
        Enter(Phase::Loading);
        return;
      }
      if (current != levelIndex_) {
        ++cleared_;
        tally_.lastLevel = levelIndex_;
        eng::log::Info("Autoplay: " + LevelName(levelIndex_) + " cleared");
        words_.clear();
        Enter(cleared_ >= target_ ? Phase::Settling : Phase::WaitNextLevel);
        return;
      }
      if (replan_) {
        // Words already found are only found again; the others get their drag.
        replan_ = false;
        if (Level* level = ShownLevel()) PlanLevel(*level);
        Enter(Phase::Playing);
        return;
      }
      if (phase_ == Phase::WaitClear) {
        if (Since() > CLEAR_TIMEOUT) Finish(1, LevelName(levelIndex_) + " was not cleared after every word was played");
        return;
      }
      if (Level* level = ShownLevel(); level && VisitStore(*level)) return;
      if (Level* level = ShownLevel(); level && ShuffleFirst(*level)) return;
      if (Level* level = ShownLevel(); level && ExchangeExtraWords(*level)) return;
      if (Level* level = ShownLevel(); level && AskFriendOnce(*level)) return;
      if (Level* level = ShownLevel(); level && MeaningOnce(*level)) return;
      if (Level* level = ShownLevel(); level && PowerUpsFirst(*level)) return;
      if (Level* level = ShownLevel(); level && SettingsTour(*level)) return;
      // A tooltip shown again on a level entered anew (back from home) would take the drag.
      if (Level* level = ShownLevel(); level && !words_.empty() && level->Board())
        if (ToolTip* tip = level->Board()->CurrentToolTip(); tip && tip->Shadow()) {
          eng::log::Info("Autoplay: closing the tooltip");
          QueueTap(level->Board()->GetTransform().Position(), eng::Key::Escape, FRAMES_AFTER_WORD);
          return;
        }
      while (!words_.empty()) {
        const Planned next = words_.front();
        words_.pop_front();
        if (Spell(next.word)) {
          ++(next.kind == WordKind::Grid ? tally_.grid : next.kind == WordKind::Extra ? tally_.extra : tally_.wrong);
          return;
        }
        Finish(1, "the wheel of " + LevelName(levelIndex_) + " cannot spell " + next.word);
        return;
      }
      Enter(Phase::WaitClear);
      return;

    case Phase::WaitNextLevel:
      if (Level* level = ShownLevel(); level && !levelObject_.Is(&level->GetObject())) {
        Enter(Phase::WaitScreen);
        return;
      }
      // After the last level the game-over screen comes up instead: left by playing from the start,
      // it goes home, where the start button leads on. Its buttons wait hidden for the owl's intro.
      if (PopUpManager* popups = scene_.FindService<PopUpManager>(); popups && GameOverPopup()) {
        TapWhenSettled(GameOverButton(false));
      } else if (flow && flow->CurrentState() && *flow->CurrentState() == GameFlow::STATE_HOME &&
                 (!popups || popups->Popups().empty())) {
        Enter(Phase::Loading);
        return;
      } else if (!LevelWordsOnce()) {
        TapWhenSettled(NextLevelButton());
      }
      if (Since() > SCREEN_TIMEOUT)
        Finish(1, LevelName(levelIndex_) + " was cleared but no next level came up (" + std::to_string(cleared_) +
                      " of " + std::to_string(target_) + " levels played)");
      return;

    case Phase::Settling:
      if (Since() >= SETTLE_TIME)
        Finish(0, std::to_string(cleared_) + (cleared_ == 1 ? " level" : " levels") + " cleared");
      return;
  }
}
