/*
 * Plays the entrance of the end-of-game popup in timed stages, then offers two buttons that each
 * raise an event and close it. Awake finds the parts, works out where they rest and hides them
 * where their entrance starts; Start subscribes to the owl's animation, which begins half a second
 * later. From there the animation's events drive the rest: the intro's start grows the rays and
 * then releases the stars, and its completion brings in the texts and buttons. A notch lowers the
 * resting places during Awake, before any tween reads them. Parts are checked before use, so a
 * template lacking one skips that step.
 */
#include "screens/GameOver.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/GameOverPaths.h"
#include "engine/Camera.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/UI.h"
#include "screens/LevelWords.h"
#include "services/LocaleManager.h"
#include "services/SceneLookups.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"

namespace {

using lookup::Path;
using lookup::Play;
using lookup::Str;

namespace tw = eng::tween;
using SE = SoundManager::SoundEvents;

// The text of a node: on the node itself or the first one below it.
eng::Text* TextOf(eng::Transform* t) { return t ? t->GetObject().GetComponentInChildren<eng::Text>(true) : nullptr; }

// The top (+1) or bottom (-1) edge of a canvas element, in its parent's units.
float Edge(eng::Transform* t, int side) {
  // The scaled height is split by the pivot: 200 high at scale 0.5 with pivot 0.5 gives edges 50
  // above and 50 below the local position. An element without a RectTransform counts as a point at
  // its own height, and a null one as 0.
  auto* rt = t ? t->GetObject().GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return t ? t->LocalPosition().y : 0;
  const float h = rt->Size().y * t->LocalScale().y;
  return t->LocalPosition().y + (side > 0 ? h * (1 - rt->Pivot().y) : -h * rt->Pivot().y);
}

void MoveDown(eng::Transform* t, float by) {
  if (!t || by <= 0) return;
  const eng::Vec3 p = t->LocalPosition();
  t->SetLocalPosition({p.x, p.y - by, p.z});
}

void Hide(eng::Transform* t) {
  if (t) t->GetObject().SetActive(false);
}

void Show(eng::Transform* t) {
  if (t) t->GetObject().SetActive(true);
}

}  // namespace

// ---- on creation ----

void GameOver::Awake() {
  // The order matters: the size measured first gives the later steps their off-screen places, and
  // KeepClearOfNotch needs the ribbon, the text and the stars' container already found.
  MeasureMain();
  _starsContainer = Path(GetTransform(), gameoverpaths::STARS_PATH);
  PrepareCongrats();
  PrepareMainText();
  KeepClearOfNotch();
  HideMainText();
  PrepareRing();
  WireWaysOn();
  _tweensEase = eng::Ease::OutCubic;
}

void GameOver::MeasureMain() {
  if (eng::Transform* main = Path(GetTransform(), gameoverpaths::MAIN_CONTAINER))
    _mainRectTrans = main->GetObject().GetComponent<eng::RectTransform>();
  // Without a main container both sizes stay 0: the waiting places computed from them become 0 as
  // well, and NotchOverlap reports nothing hidden.
  if (eng::RectTransform* rt = _mainRectTrans.Get()) {
    const eng::Vec2 size = rt->Size();
    _w = size.x;
    _h = size.y;
  }
}

void GameOver::PrepareCongrats() {
  _congratsTrans = Path(GetTransform(), gameoverpaths::CONGRATS_TEXT_PATH);
  eng::Transform* t = _congratsTrans.Get();
  _congratsText = TextOf(t);
  // One line on the ribbon's band in every language: a longer word takes a smaller font, never a
  // second line across the ribbon's edge.
  if (eng::Text* text = _congratsText.Get())
    LevelWords::FitOnOneLine(*text, Str(GetScene(), StringIds::kGameOverCongrats));
  if (t) {
    // Waits two container heights up, until the intro's end brings it down to congratsTextFinalY.
    t->SetLocalPosition({t->LocalPosition().x, 2 * _h, 0});
    Hide(t);
  }
}

void GameOver::PrepareMainText() {
  _mainTextTrans = Path(GetTransform(), gameoverpaths::MAIN_TEXT_PATH);
  _mainText = TextOf(_mainTextTrans.Get());
  if (eng::Text* text = _mainText.Get()) text->SetText(Str(GetScene(), StringIds::kGameOverMain));
}

// A notch hides the top of the screen: the ribbon comes to rest below it, and the text and the ring
// (rays, stars, owl) move down only as far as they would touch what is above them.
void GameOver::KeepClearOfNotch() {
  const float down = NotchOverlap();
  if (down <= 0) return;
  eng::Transform* ribbon = _congratsTrans.Get();
  // The ribbon already waits high above the screen, so its bottom edge is shifted back by the
  // distance to its resting place. This must be taken before the next line lowers that place. The
  // ribbon can't be null here, because NotchOverlap returns 0 without one.
  const float ribbonBottom = Edge(ribbon, -1) - (ribbon->LocalPosition().y - congratsTextFinalY);
  congratsTextFinalY -= down;
  eng::Transform* text = _mainTextTrans.Get();
  if (!text) return;
  // Each gap absorbs part of the drop and only the remainder is passed on. With a drop of 60, a
  // gap of 20 between ribbon and text and one of 30 between text and ring, the text moves 40 and
  // the ring 10.
  const float textDown = std::max(0.0f, down - (ribbonBottom - Edge(text, +1)));
  const std::optional<float> ringTop = RingTop();
  // Both edges are read before MoveDown changes them. Without stars there is no ring to measure,
  // and the parts follow the text's whole drop.
  const float ringDown = ringTop ? std::max(0.0f, textDown - (Edge(text, -1) - *ringTop)) : textDown;
  MoveDown(text, textDown);
  for (const char* part : {gameoverpaths::STRIPES_PATH, gameoverpaths::STARS_PATH, gameoverpaths::CHARACTER_PATH})
    MoveDown(Path(GetTransform(), part), ringDown);
}

std::optional<float> GameOver::RingTop() const {
  eng::Transform* ring = _starsContainer.Get();
  if (!ring || ring->ChildCount() == 0) return std::nullopt;
  float top = -1e9f;
  for (int i = 0; i < ring->ChildCount(); ++i) {
    eng::Transform& star = *ring->GetChild(i);
    auto* rt = star.GetObject().GetComponent<eng::RectTransform>();
    // The ring turns, so any star can come to the top: what counts is its distance from the
    // centre, plus half its diagonal to cover every angle of the star itself. A 60 by 80 star at
    // (300, 400) reaches 500 + 50 = 550 above the ring's centre.
    const float reach = rt ? 0.5f * std::hypot(rt->Size().x, rt->Size().y) : 0;
    const eng::Vec3 p = star.LocalPosition();
    top = std::max(top, ring->LocalPosition().y + std::hypot(p.x, p.y) + reach);
  }
  return top;
}

void GameOver::HideMainText() {
  if (eng::Transform* t = _mainTextTrans.Get()) {
    // Three container widths to the right. The height is kept, since the entrance slides along x
    // alone and the notch may have lowered the text.
    t->SetLocalPosition({3 * _w, t->LocalPosition().y, 0});
    Hide(t);
  }
}

// The rays, the owl and the stars wait hidden for the intro; each star remembers its place on the ring.
void GameOver::PrepareRing() {
  _stripesTrans = Path(GetTransform(), gameoverpaths::STRIPES_PATH);
  if (eng::Transform* t = _stripesTrans.Get()) {
    t->SetLocalScale({0, 0, 0});
    Hide(t);
  }

  if (eng::Transform* c = Path(GetTransform(), gameoverpaths::CHARACTER_PATH)) {
    _character = c->GetObject().GetComponent<eng::SkeletonAnimation>();
    if (eng::SkeletonAnimation* owl = _character.Get()) {
      owl->Initialize(true);
      owl->GetSkeleton().SetToSetupPose();
    }
    Hide(c);
  }

  if (eng::Transform* ring = _starsContainer.Get()) {
    for (int i = 0; i < ring->ChildCount(); ++i) {
      eng::Transform& star = *ring->GetChild(i);
      // Both lists grow in step, so index i means the same star in each, which StripesFull relies
      // on. The places are relative to the container, so lowering it for the notch leaves them
      // valid.
      _stars.emplace_back(star);
      _starHomes.push_back(star.LocalPosition());
      Hide(&star);
    }
  }
}

// The two ways on; their captions are the template's texts, in the player's language.
void GameOver::WireWaysOn() {
  struct Way {
    const char* path;
    std::string_view caption;
    eng::Ref<eng::UIButton>* button;
    void (GameOver::*handler)();
  };
  // Each row ties a node to its caption, the member that keeps its button and the method it calls.
  // A missing node skips its own row, and the other is still wired.
  for (const Way& way : {Way{gameoverpaths::PLAY_FROM_START_PATH, StringIds::kGameOverPlayFromStart,
                             &_playFromStartButton, &GameOver::OnPlayFromStartHandler},
                         Way{gameoverpaths::PLAY_FROM_THOUSAND_PATH, StringIds::kGameOverPlayFromThousand,
                             &_playFromThousandButton, &GameOver::OnPlayFromThousandHandler}}) {
    eng::Transform* t = Path(GetTransform(), way.path);
    if (!t) continue;
    t->SetLocalPosition({t->LocalPosition().x, -2 * _h, 0});
    if (eng::Text* label = TextOf(Path(*t, gameoverpaths::LABEL))) label->SetText(Str(GetScene(), way.caption));
    if (auto* b = t->GetObject().GetComponent<eng::UIButton>()) {
      *way.button = b;
      // The handler is copied into the callback, because the table's rows are gone once the loop
      // ends, long before a click.
      OnClick(b, [this, h = way.handler] { (this->*h)(); });
    }
    Hide(t);
  }
}

std::vector<eng::Transform*> GameOver::Stars() const {
  std::vector<eng::Transform*> out;
  // Stars whose node is gone are left out, so an index in the result need not match one in
  // _starHomes.
  for (const auto& star : _stars)
    if (eng::Transform* t = star.Get()) out.push_back(t);
  return out;
}

float GameOver::NotchOverlap() const {
  const eng::Screen& screen = GetScene().GetCamera().GetScreen();
  if (!_congratsTrans || _h <= 0 || screen.height <= 0) return 0;
  // Pixels above the safe area become canvas units, with the container's height standing for the
  // whole screen: 120 of 2400 pixels at a height of 1920 give 96.
  const float hidden = std::max(0.0f, static_cast<float>(screen.height) - screen.safeArea.YMax()) * _h /
                       static_cast<float>(screen.height);
  auto* rt = _congratsTrans->GetObject().GetComponent<eng::RectTransform>();
  const float top = congratsTextFinalY + (rt ? rt->Size().y * (1 - rt->Pivot().y) : 0);
  // Height 0 is the container's middle, so in that example the visible part ends at 960 - 96 =
  // 864, and a ribbon with its top at 900 overlaps by 36. A ribbon that clears the notch gives 0
  // rather than a negative drop.
  return std::max(0.0f, top - (_h / 2 - hidden));
}

// ---- before the first frame ----

void GameOver::Start() {
  // Subscribed before DelayedStart sets the animation, because the intro's start event is what
  // launches the rays.
  if (_character) {
    Subscribe(_character->GetAnimationState().OnStart().Add(
        [this](const eng::TrackEntry& e) { OnSkeletonAnimationStart(e); }));
    _animComplete = Subscribe(_character->GetAnimationState().OnComplete().Add(
        [this](const eng::TrackEntry& e) { OnSkeletonAnimationComplete(e); }));
  }
  StartRoutine(DelayedStart());
}

eng::Routine GameOver::DelayedStart() {
  co_await eng::WaitForSeconds(0.5);
  if (_character) {
    _character->GetObject().SetActive(true);
    _character->GetAnimationState().SetAnimation(0, INTRO_ANIMATION, false);
  }
}

// ---- the intro: rays and stars ----

void GameOver::OnSkeletonAnimationStart(const eng::TrackEntry& trackEntry) {
  // The idle animation is set on the same state later; without this test its start would run the
  // rays and the sound again.
  if (trackEntry.AnimationName() != INTRO_ANIMATION) return;
  if (_stripesTrans) {
    Show(_stripesTrans.Get());
    Record(tw::Scale(*_stripesTrans, {1, 1, 1}, 1).SetEase(eng::Ease::InCirc).SetLink(*this).OnComplete([this] {
      StripesFull();
    }));
  }
  Play(GetScene(), SE::LevelCleared);
}

void GameOver::StripesFull() {
  // One whole relative turn per loop at constant speed: each restart lands on the angle it left,
  // so no jump shows.
  if (_stripesTrans)
    Record(tw::LocalRotate(*_stripesTrans, {0, 0, -360}, 15, eng::RotateMode::FastBeyond360)
               .SetRelative()
               .SetEase(eng::Ease::Linear)
               .SetLoops(-1, eng::LoopType::Restart)
               .SetLink(*this));
  if (!_starsContainer) return;
  // The stars burst out from one point to their places on the ring.
  const eng::Vec3 from = _starsContainer->LocalPosition();
  for (std::size_t i = 0; i < _stars.size(); ++i) {
    eng::Transform* star = _stars[i].Get();
    // A star that is gone is skipped without shifting the index, which keeps the others paired
    // with their own places.
    if (!star) continue;
    Show(star);
    star->SetLocalPosition(from);
    Record(tw::LocalMove(*star, _starHomes[i], 0.2f).SetEase(_tweensEase).SetLink(*this));
  }
  Record(tw::LocalRotate(*_starsContainer, {0, 0, 360}, 55, eng::RotateMode::FastBeyond360)
             .SetRelative()
             .SetEase(eng::Ease::Linear)
             .SetLoops(-1, eng::LoopType::Restart)
             .SetLink(*this));
  // Breathes with the tween facility's own ease.
  Record(tw::Scale(*_starsContainer, 0.6f, 30).SetLoops(-1, eng::LoopType::Yoyo).SetLink(*this));
}

// ---- the intro's end: texts and buttons ----

void GameOver::OnSkeletonAnimationComplete(const eng::TrackEntry& trackEntry) {
  if (trackEntry.AnimationName() != INTRO_ANIMATION) return;
  // The intro plays once, so its handler is dropped before the looping idle animation takes over.
  _animComplete.Disconnect();
  if (_character) _character->GetAnimationState().SetAnimation(0, IDLE_ANIMATION, true);
  eng::Transform* startButton = _playFromStartButton ? &_playFromStartButton->GetTransform() : nullptr;
  eng::Transform* thousandButton = _playFromThousandButton ? &_playFromThousandButton->GetTransform() : nullptr;
  for (eng::Transform* t : {_congratsTrans.Get(), _mainTextTrans.Get(), startButton, thousandButton}) Show(t);

  if (_congratsTrans)
    Record(tw::LocalMoveY(*_congratsTrans, congratsTextFinalY, 0.5f).SetEase(_tweensEase).SetLink(*this));
  // One after another: the text, then the first button, then the second.
  // Each step looks its button up when it comes: one gone meanwhile is passed over.
  auto thousand = [this] {
    if (eng::UIButton* b = _playFromThousandButton.Get())
      Record(tw::LocalMoveY(b->GetTransform(), thousandBtnFinalY, 0.2f)
                 .SetDelay(0.1f)
                 .SetEase(_tweensEase)
                 .SetLink(*this));
  };
  // The closures run from tween callbacks after this method has returned, so thousand is captured
  // by copy. With no first button the chain goes on at once and the second still arrives.
  auto start = [this, thousand] {
    if (eng::UIButton* b = _playFromStartButton.Get())
      Record(tw::LocalMoveY(b->GetTransform(), startZeroBtnFinalY, 0.3f)
                 .SetEase(_tweensEase)
                 .SetLink(*this)
                 .OnComplete(thousand));
    else thousand();
  };
  // The text takes 0.4 seconds, the first button 0.3 and the second a 0.1 delay plus 0.2, so the
  // last one is in place about a second after the intro ends.
  if (_mainTextTrans)
    Record(tw::LocalMoveX(*_mainTextTrans, 0, 0.4f).SetEase(_tweensEase).SetLink(*this).OnComplete(start));
  else start();
}

// ---- the buttons ----

void GameOver::OnPlayFromStartHandler() {
  AnswerAndClose([this] {
    if (OnPlayFromStart.HasSubscribers()) OnPlayFromStart.Invoke();
  });
}

void GameOver::OnPlayFromThousandHandler() {
  AnswerAndClose([this] {
    if (OnPlayFromThousand.HasSubscribers()) OnPlayFromThousand.Invoke();
  });
}
