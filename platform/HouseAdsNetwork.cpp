#include "platform/HouseAdsNetwork.h"

#include <simdjson.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "platform/ClickSound.h"

namespace platform {

// ---- the worker: work off the main loop, callbacks at the main loop's next delivery ----

struct HouseAdsNetwork::Worker {
  // A job's work runs on the worker; what it returns is the callback, run there too when delivered.
  using Job = std::function<std::function<void()>()>;

  std::mutex m;
  std::condition_variable cv;
  std::deque<Job> jobs;
  std::uint64_t posted = 0, allowed = 0, delivered = 0;
  bool stop = false;
  std::thread thread;

  void Post(Job job) {
    {
      std::lock_guard l(m);
      if (stop) return;
      jobs.push_back(std::move(job));
      ++posted;
    }
    cv.notify_all();
  }

  void Run() {
    std::uint64_t index = 0;
    for (;;) {
      std::unique_lock l(m);
      cv.wait(l, [&] { return stop || !jobs.empty(); });
      if (stop) return;
      Job job = std::move(jobs.front());
      jobs.pop_front();
      l.unlock();
      std::function<void()> callback = job ? job() : nullptr;
      l.lock();
      ++index;
      cv.wait(l, [&] { return stop || allowed >= index; });
      if (stop) return;
      l.unlock();
      if (callback) callback();
      l.lock();
      delivered = index;
      l.unlock();
      cv.notify_all();
    }
  }

  // Main loop: everything posted so far is delivered before this returns.
  void Deliver() {
    std::unique_lock l(m);
    allowed = posted;
    cv.notify_all();
    cv.wait(l, [&] { return stop || delivered >= allowed; });
  }

  void Stop() {
    {
      std::lock_guard l(m);
      stop = true;
    }
    cv.notify_all();
    if (thread.joinable()) thread.join();
  }
};

// ---- one loaded advert ----

class HouseAdsNetwork::Ad final : public RewardedAd, public std::enable_shared_from_this<Ad> {
 public:
  Ad(eng::Scene& scene, std::weak_ptr<Worker> worker, std::shared_ptr<eng::Ref<eng::Object>> shown,
     std::shared_ptr<std::function<std::string()>> language, HouseCard card, AdReward reward, double seconds)
      : _scene(scene),
        _worker(std::move(worker)),
        _shown(std::move(shown)),
        _language(std::move(language)),
        _card(std::move(card)),
        _reward(std::move(reward)),
        _seconds(seconds) {}

  void Show(std::function<void(const AdReward&)> onReward) override {
    if (_destroyed) return;
    if (*_shown)
      return Event([](Events& e) {
        if (e.fullScreenFailed) e.fullScreenFailed("an advert is already on the screen");
      });
    eng::Object* card = eng::Templates::Has(CARD_TEMPLATE) ? _scene.Instantiate(CARD_TEMPLATE) : nullptr;
    auto* script = card ? card->GetComponent<HouseAdCard>() : nullptr;
    if (!script) {
      if (card) _scene.Destroy(card);
      return Event([](Events& e) {
        if (e.fullScreenFailed) e.fullScreenFailed(std::string("no advert card: template ") + CARD_TEMPLATE);
      });
    }
    *_shown = card;
    std::weak_ptr<Ad> self = weak_from_this();
    script->Setup(
        _card.In(*_language ? (*_language)() : std::string()), _seconds,
        [self, onReward, reward = _reward] {
          if (auto ad = self.lock())
            ad->Post([onReward, reward] {
              if (onReward) onReward(reward);
            });
        },
        [self] {
          if (auto ad = self.lock())
            ad->Event([](Events& e) {
              if (e.fullScreenClosed) e.fullScreenClosed();
            });
        });
    Event([](Events& e) {
      if (e.impressionRecorded) e.impressionRecorded();
      if (e.fullScreenOpened) e.fullScreenOpened();
    });
  }

  void Destroy() override { _destroyed = true; }

 private:
  // A callback for the worker to deliver; none once the advert is destroyed.
  void Post(std::function<void()> callback) {
    auto worker = _worker.lock();
    if (!worker) return;
    std::weak_ptr<Ad> self = weak_from_this();
    worker->Post([self, callback = std::move(callback)]() -> std::function<void()> {
      return [self, callback] {
        auto ad = self.lock();
        if (ad && !ad->_destroyed) callback();
      };
    });
  }
  void Event(std::function<void(Events&)> raise) {
    std::weak_ptr<Ad> self = weak_from_this();
    Post([self, raise = std::move(raise)] {
      if (auto ad = self.lock()) raise(ad->events);
    });
  }

  eng::Scene& _scene;
  std::weak_ptr<Worker> _worker;
  std::shared_ptr<eng::Ref<eng::Object>> _shown;
  std::shared_ptr<std::function<std::string()>> _language;
  HouseCard _card;
  AdReward _reward;
  double _seconds;
  bool _destroyed = false;
};

// ---- the network ----

HouseAdsNetwork::HouseAdsNetwork(eng::Scene& scene, std::filesystem::path resourcesRoot, AdReward reward,
                                 double seconds)
    : _scene(scene), _root(std::move(resourcesRoot)), _reward(std::move(reward)), _seconds(seconds) {
  _worker = std::make_shared<Worker>();
  _worker->thread = std::thread([w = _worker.get()] { w->Run(); });
}

HouseAdsNetwork::~HouseAdsNetwork() {
  // A card still up reports to nobody from now on (its advert's worker is gone).
  _worker->Stop();
}

void HouseAdsNetwork::DeliverPending() { _worker->Deliver(); }

eng::Object* HouseAdsNetwork::ShownCard() const { return _shown->Get(); }

void HouseAdsNetwork::Initialize(std::function<void()> onComplete) {
  _worker->Post([onComplete = std::move(onComplete)]() -> std::function<void()> { return onComplete; });
}

std::optional<std::vector<HouseCard>> HouseAdsNetwork::ParseCards(const std::string& text, std::string* reason) {
  auto fail = [&](std::string why) -> std::optional<std::vector<HouseCard>> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  if (auto err = parser.parse(text).get(doc)) return fail(simdjson::error_message(err));
  simdjson::dom::array list;
  if (doc.get(list)) return fail("not a list of cards");
  std::vector<HouseCard> cards;
  for (simdjson::dom::element e : list) {
    std::string_view heading, body, word, icon, headingEn, bodyEn;
    if (e["heading"].get(heading) || e["text"].get(body))
      return fail("card " + std::to_string(cards.size() + 1) + " has no heading or text");
    if (e["word"].get(word)) word = {};
    if (e["icon"].get(icon)) icon = {};
    // The English texts are optional: a card without them shows its Greek ones in English too.
    if (e["heading_en"].get(headingEn)) headingEn = {};
    if (e["text_en"].get(bodyEn)) bodyEn = {};
    if (heading.empty() || body.empty()) return fail("card " + std::to_string(cards.size() + 1) + " is empty");
    cards.push_back({std::string(heading), std::string(word), std::string(body), std::string(icon),
                     std::string(headingEn), std::string(bodyEn)});
  }
  if (cards.empty()) return fail("no cards");
  return cards;
}

void HouseAdsNetwork::LoadRewardedAd(const std::string& unitId, LoadCallback onLoaded) {
  std::weak_ptr<Worker> worker = _worker;
  _worker->Post([this, worker, unitId, onLoaded = std::move(onLoaded), file = _root / CARDS_FILE,
                 next = _nextCard]() -> std::function<void()> {
    auto failed = [onLoaded](std::string error) -> std::function<void()> {
      return [onLoaded, error] {
        if (onLoaded) onLoaded(nullptr, error);
      };
    };
    if (unitId.empty()) return failed("no ad unit id");
    std::ifstream in(file, std::ios::binary);
    if (!in) return failed(std::string("advert cards ") + CARDS_FILE + " are missing");
    std::ostringstream text;
    text << in.rdbuf();
    std::string reason;
    auto cards = ParseCards(text.str(), &reason);
    if (!cards) return failed(std::string("advert cards ") + CARDS_FILE + " are damaged: " + reason);
    const HouseCard card = (*cards)[static_cast<std::size_t>(*next) % cards->size()];
    *next = (*next + 1) % static_cast<int>(cards->size());
    // Made here, handed over at delivery; the advert only touches the scene when shown (main loop).
    auto ad = std::make_shared<Ad>(_scene, worker, _shown, _language, card, _reward, _seconds);
    return [onLoaded, ad] {
      if (onLoaded) onLoaded(ad, "");
    };
  });
}

// ---- the card ----

HouseCard HouseCard::In(std::string_view locale) const {
  HouseCard shown = *this;
  if (locale.starts_with("en")) {
    if (!headingEn.empty()) shown.heading = headingEn;
    if (!textEn.empty()) shown.text = textEn;
  }
  return shown;
}

void HouseAdCard::Setup(const HouseCard& card, double seconds, std::function<void()> onEarned,
                        std::function<void()> onClosed) {
  _card = card;
  _remaining = seconds;
  _onEarned = std::move(onEarned);
  _onClosed = std::move(onClosed);
  auto set = [this](const char* path, const std::string& value) {
    eng::Transform* t = GetTransform().Find(path);
    if (auto* text = t ? t->GetObject().GetComponent<eng::Text>() : nullptr) text->SetText(value);
  };
  set("MainContainer/Heading/Label", card.heading);
  set("MainContainer/Word/Label", card.word);
  set("MainContainer/Body/Label", card.text);
  if (eng::Transform* w = GetTransform().Find("MainContainer/Word")) w->GetObject().SetActive(!card.word.empty());
  if (eng::Transform* icon = GetTransform().Find("MainContainer/Icon"))
    if (auto* image = icon->GetObject().GetComponent<eng::Image>(); image && !card.icon.empty())
      image->SetSprite(GetScene().Service<eng::Sprites>().Get("Art/" + card.icon));
  ShowRemaining();
}

void HouseAdCard::Start() {
  eng::Transform* t = GetTransform().Find(CLOSE_PATH);
  if (auto* button = t ? t->GetObject().GetComponent<eng::UIButton>() : nullptr)
    _closeClick = button->OnClick().Add([this] { Close(); });
  ShowRemaining();
}

void HouseAdCard::Update() {
  if (_earned || _closed) return;
  // Game time: while the game holds still (its window minimised or without the focus), so does the
  // countdown, and an advert nobody sees earns nothing.
  _remaining -= GetScene().GetTime().deltaTime;
  if (_remaining <= 0) {
    _remaining = 0;
    _earned = true;
    if (auto earned = std::exchange(_onEarned, nullptr)) earned();
  }
  ShowRemaining();
}

void HouseAdCard::ShowRemaining() {
  eng::Transform* t = GetTransform().Find(COUNTDOWN_PATH);
  auto* text = t ? t->GetObject().GetComponent<eng::Text>() : nullptr;
  if (!text) return;
  // Done: the badge's tick in place of the number (a picture: the game's font has no tick mark).
  text->SetText(_earned ? std::string() : std::to_string(static_cast<int>(std::ceil(_remaining - 1e-9))));
  if (eng::Transform* done = GetTransform().Find(DONE_PATH)) done->GetObject().SetActive(_earned);
}

void HouseAdCard::Close() {
  if (_closed) return;
  _closed = true;
  _closeClick.Disconnect();
  _onEarned = nullptr;
  if (auto* click = GetScene().FindService<ClickSound>()) click->PlayClick();
  GetScene().Destroy(&GetObject());
  if (auto closed = std::exchange(_onClosed, nullptr)) closed();
}

void HouseAdCard::OnDestroy() {
  _closeClick.Disconnect();
  // Taken away without its close button (the scene ending): still a closed advert.
  if (!_closed) {
    _closed = true;
    if (auto closed = std::exchange(_onClosed, nullptr)) closed();
  }
}

}  // namespace platform
