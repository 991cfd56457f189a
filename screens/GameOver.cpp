#include "screens/GameOver.h"

#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonAnimation.h"
#include "engine/UI.h"
#include "services/LocaleManager.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"
#include "services/StringIds.h"

namespace {

namespace tw = eng::tween;
using SE = SoundManager::SoundEvents;

std::string Str(eng::Scene& scene, std::string_view id) {
  LocaleManager* locale = scene.FindService<LocaleManager>();
  return locale ? locale->GetString(id) : std::string(id);
}

void Play(eng::Scene& scene, SE e) {
  if (SoundManager* sound = scene.FindService<SoundManager>()) sound->PlaySound(e);
}

eng::Transform* Path(eng::Transform& root, std::string_view path) { return eng::SearchTransform(&root, path); }

// The text of a node: on the node itself or the first one below it.
eng::Text* TextOf(eng::Transform* t) { return t ? t->GetObject().GetComponentInChildren<eng::Text>(true) : nullptr; }

void Hide(eng::Transform* t) {
  if (t) t->GetObject().SetActive(false);
}

void Show(eng::Transform* t) {
  if (t) t->GetObject().SetActive(true);
}

}  // namespace

// ---- on creation ----

void GameOver::Awake() {
  eng::Transform& root = GetTransform();
  if (eng::Transform* main = Path(root, "MainContainer"))
    _mainRectTrans = main->GetObject().GetComponent<eng::RectTransform>();
  if (_mainRectTrans) {
    const eng::Vec2 size = _mainRectTrans->Size();
    W = size.x;
    H = size.y;
  }
  tweenersToKill.clear();
  starsContainer = Path(root, "MainContainer/Stars");

  congratsTrans = Path(root, "MainContainer/CongratsText");
  congratsText = TextOf(congratsTrans);
  if (congratsText) congratsText->SetText(Str(GetScene(), StringIds::GameOverCongrats));
  if (congratsTrans) {
    congratsTrans->SetLocalPosition({congratsTrans->LocalPosition().x, 2 * H, 0});
    Hide(congratsTrans);
  }

  mainTextTrans = Path(root, "MainContainer/MainText");
  mainText = TextOf(mainTextTrans);
  if (mainText) mainText->SetText(Str(GetScene(), StringIds::GameOverMain));
  if (mainTextTrans) {
    mainTextTrans->SetLocalPosition({3 * W, mainTextTrans->LocalPosition().y, 0});
    Hide(mainTextTrans);
  }

  _stripesTrans = Path(root, "MainContainer/Stripes");
  if (_stripesTrans) {
    _stripesTrans->SetLocalScale({0, 0, 0});
    Hide(_stripesTrans);
  }

  if (eng::Transform* c = Path(root, "MainContainer/Character")) {
    character = c->GetObject().GetComponent<eng::SkeletonAnimation>();
    if (character) {
      character->Initialize(true);
      character->GetSkeleton().SetToSetupPose();
    }
    Hide(c);
  }

  if (starsContainer) {
    for (int i = 0; i < starsContainer->ChildCount(); ++i) {
      eng::Transform& star = starsContainer->GetChild(i);
      stars.push_back(&star);
      starHomes.push_back(star.LocalPosition());
      Hide(&star);
    }
  }

  // The two ways on; their captions are the template's texts, in the player's language.
  struct Way {
    const char* path;
    std::string_view caption;
    eng::Ref<eng::UIButton>* button;
    eng::Connection* click;
    void (GameOver::*handler)();
  };
  for (const Way& way : {Way{"MainContainer/PlayFromStartButton", StringIds::GameOverPlayFromStart,
                             &playFromStartButton, &_startClick, &GameOver::onPlayFromStartHandler},
                         Way{"MainContainer/PlayFromThousandButton", StringIds::GameOverPlayFromThousand,
                             &playFromThousandButton, &_thousandClick, &GameOver::onPlayFromThousandHandler}}) {
    eng::Transform* t = Path(root, way.path);
    if (!t) continue;
    t->SetLocalPosition({t->LocalPosition().x, -2 * H, 0});
    if (eng::Text* label = TextOf(Path(*t, "Label"))) label->SetText(Str(GetScene(), way.caption));
    if (auto* b = t->GetObject().GetComponent<eng::UIButton>()) {
      *way.button = b;
      *way.click = b->OnClick().Add([this, h = way.handler] { (this->*h)(); });
    }
    Hide(t);
  }
  tweensEase = eng::Ease::OutCubic;
}

// ---- before the first frame ----

void GameOver::Start() {
  if (character) {
    _animStart =
        character->GetAnimationState().OnStart().Add([this](const eng::TrackEntry& e) { onSkeletonAnimationStart(e); });
    _animComplete = character->GetAnimationState().OnComplete().Add(
        [this](const eng::TrackEntry& e) { onSkeletonAnimationComplete(e); });
  }
  _delayedStart = GetScene().StartRoutine(*this, DelayedStart());
}

eng::Routine GameOver::DelayedStart() {
  co_await eng::WaitForSeconds(0.5);
  if (character) {
    character->GetObject().SetActive(true);
    character->GetAnimationState().SetAnimation(0, INTRO_ANIMATION, false);
  }
}

// ---- the intro: rays and stars ----

void GameOver::onSkeletonAnimationStart(const eng::TrackEntry& trackEntry) {
  if (trackEntry.AnimationName() != INTRO_ANIMATION) return;
  if (_stripesTrans) {
    Show(_stripesTrans);
    Record(tw::Scale(*_stripesTrans, {1, 1, 1}, 1).SetEase(eng::Ease::InCirc).SetLink(*this).OnComplete([this] {
      StripesFull();
    }));
  }
  Play(GetScene(), SE::LevelCleared);
}

void GameOver::StripesFull() {
  if (_stripesTrans)
    Record(tw::LocalRotate(*_stripesTrans, {0, 0, -360}, 15, eng::RotateMode::FastBeyond360)
               .SetRelative()
               .SetEase(eng::Ease::Linear)
               .SetLoops(-1, eng::LoopType::Restart)
               .SetLink(*this));
  if (!starsContainer) return;
  // The stars burst out from one point to their places on the ring.
  const eng::Vec3 from = starsContainer->LocalPosition();
  for (std::size_t i = 0; i < stars.size(); ++i) {
    eng::Transform* star = stars[i];
    Show(star);
    star->SetLocalPosition(from);
    Record(tw::LocalMove(*star, starHomes[i], 0.2f).SetEase(tweensEase).SetLink(*this));
  }
  Record(tw::LocalRotate(*starsContainer, {0, 0, 360}, 55, eng::RotateMode::FastBeyond360)
             .SetRelative()
             .SetEase(eng::Ease::Linear)
             .SetLoops(-1, eng::LoopType::Restart)
             .SetLink(*this));
  // Breathes with the tween facility's own ease.
  Record(tw::Scale(*starsContainer, 0.6f, 30).SetLoops(-1, eng::LoopType::Yoyo).SetLink(*this));
}

// ---- the intro's end: texts and buttons ----

void GameOver::onSkeletonAnimationComplete(const eng::TrackEntry& trackEntry) {
  if (trackEntry.AnimationName() != INTRO_ANIMATION) return;
  _animComplete.Disconnect();
  if (character) character->GetAnimationState().SetAnimation(0, IDLE_ANIMATION, true);
  eng::Transform* startButton = playFromStartButton ? &playFromStartButton->GetTransform() : nullptr;
  eng::Transform* thousandButton = playFromThousandButton ? &playFromThousandButton->GetTransform() : nullptr;
  for (eng::Transform* t : {congratsTrans, mainTextTrans, startButton, thousandButton}) Show(t);

  if (congratsTrans)
    Record(tw::LocalMoveY(*congratsTrans, congratsTextFinalY, 0.5f).SetEase(tweensEase).SetLink(*this));
  // One after another: the text, then the first button, then the second.
  auto thousand = [this, thousandButton] {
    if (thousandButton)
      Record(
          tw::LocalMoveY(*thousandButton, thousandBtnFinalY, 0.2f).SetDelay(0.1f).SetEase(tweensEase).SetLink(*this));
  };
  auto start = [this, startButton, thousand] {
    if (startButton)
      Record(tw::LocalMoveY(*startButton, startZeroBtnFinalY, 0.3f)
                 .SetEase(tweensEase)
                 .SetLink(*this)
                 .OnComplete(thousand));
    else thousand();
  };
  if (mainTextTrans)
    Record(tw::LocalMoveX(*mainTextTrans, 0, 0.4f).SetEase(tweensEase).SetLink(*this).OnComplete(start));
  else start();
}

// ---- the buttons ----

void GameOver::onPlayFromStartHandler() {
  if (closing) return;
  if (OnPlayFromStart.HasSubscribers()) OnPlayFromStart.Invoke();
  CloseMe();
}

void GameOver::onPlayFromThousandHandler() {
  if (closing) return;
  if (OnPlayFromThousand.HasSubscribers()) OnPlayFromThousand.Invoke();
  CloseMe();
}

void GameOver::CloseMe() {
  if (closing) return;
  closing = true;
  Play(GetScene(), SE::AbstractClick);
  _startClick.Disconnect();
  _thousandClick.Disconnect();
  Disconnect();
  for (eng::Tween& t : tweenersToKill) t.Kill();
  tweenersToKill.clear();
  if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) {
    popups->ClosePopup(&GetObject());
  } else {
    eng::log::Warning("GameOver: no popup manager to close the screen; destroying it");
    GetScene().Destroy(&GetObject());
  }
}

void GameOver::Disconnect() {
  // A closing screen starts no more of its show.
  _animStart.Disconnect();
  _animComplete.Disconnect();
  if (_delayedStart) GetScene().StopRoutine(_delayedStart);
  _delayedStart = {};
}

void GameOver::OnDestroy() {
  _startClick.Disconnect();
  _thousandClick.Disconnect();
  _animStart.Disconnect();
  _animComplete.Disconnect();
  for (eng::Tween& t : tweenersToKill) t.Kill();
  tweenersToKill.clear();
}
