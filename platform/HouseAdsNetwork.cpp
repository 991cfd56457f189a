#include "platform/HouseAdsNetwork.h"

#include <simdjson.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/Files.h"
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
  using Clock = std::chrono::steady_clock;

  std::mutex m;
  std::condition_variable cv;
  std::deque<Job> jobs;
  std::uint64_t posted = 0, allowed = 0, delivered = 0;
  bool stop = false;
  bool working = false;     // a job's work is under way
  bool delivering = false;  // the main loop is inside Deliver: callbacks may run
  bool inCallback = false;
  bool late = false;  // a delivery gave up on work still under way; until it ends none waits for work
  std::uint64_t wakeups = 0;  // times the idle worker woke up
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

  // Holds itself: a worker left stuck at shutdown ends on its own, whenever its work returns.
  static void Run(std::shared_ptr<Worker> self) {
    Worker& w = *self;
    std::uint64_t index = 0;
    for (;;) {
      std::unique_lock l(w.m);
      while (!w.stop && w.jobs.empty()) {
        w.cv.wait(l);
        ++w.wakeups;
      }
      if (w.stop) return;
      Job job = std::move(w.jobs.front());
      w.jobs.pop_front();
      w.working = true;
      w.cv.notify_all();
      l.unlock();
      std::function<void()> callback = job ? job() : nullptr;
      job = nullptr;
      l.lock();
      w.working = false;
      w.late = false;
      ++index;
      w.cv.notify_all();
      // Only while the main loop waits in Deliver, so the callback never races the main loop.
      w.cv.wait(l, [&] { return w.stop || (w.delivering && w.allowed >= index); });
      if (w.stop) return;
      w.inCallback = true;
      l.unlock();
      if (callback) callback();
      callback = nullptr;
      l.lock();
      w.inCallback = false;
      w.delivered = index;
      l.unlock();
      w.cv.notify_all();
    }
  }

  // Main loop: everything posted so far is delivered before this returns, as long as its work ends
  // in good time. Work that does not (a file system that hangs) is left to a later delivery: the
  // main loop goes on without it, and does not wait for work again until that work has ended.
  // False when it gave up.
  bool Deliver() {
    if (!thread.joinable()) return DeliverHere();
    std::unique_lock l(m);
    // Nothing new since the last delivery: the worker sleeps on (this runs every frame).
    if (stop || delivered >= posted) return true;
    allowed = posted;
    delivering = true;
    cv.notify_all();
    const Clock::time_point deadline = Clock::now() + (late ? Clock::duration::zero() : kWorkWait);
    bool timedOut = false;
    for (;;) {
      if (stop || delivered >= allowed) break;
      // A callback under way is quick and is never left running alone.
      if (timedOut && working && !inCallback) break;
      if (timedOut) cv.wait(l);
      else if (cv.wait_until(l, deadline) == std::cv_status::timeout) timedOut = true;
    }
    delivering = false;
    const bool gaveUp = !stop && delivered < allowed && !late;
    if (gaveUp) late = true;
    return !gaveUp;
  }

  // No thread: the jobs posted so far run here, work then callback; those their callbacks post wait
  // for the next delivery, as they would for the worker.
  bool DeliverHere() {
    std::deque<Job> due;
    {
      std::lock_guard l(m);
      if (stop) return true;
      due.swap(jobs);
    }
    for (Job& job : due) {
      std::function<void()> callback = job ? job() : nullptr;
      {
        std::lock_guard l(m);
        if (stop) return true;
        ++wakeups;
      }
      if (callback) callback();
      std::lock_guard l(m);
      ++delivered;
    }
    return true;
  }

  void Stop() {
    std::unique_lock l(m);
    stop = true;
    cv.notify_all();
    // Work under way gets a moment to end; a worker stuck in it is left behind rather than waited for.
    cv.wait_for(l, kWorkWait, [&] { return !working; });
    const bool stuck = working;
    l.unlock();
    if (!thread.joinable()) return;
    if (stuck) thread.detach();
    else thread.join();
  }

  // How long the main loop waits for a job's work before it goes on without it. Reading the cards
  // takes well under a millisecond, so only a hung file system ever reaches it.
  static constexpr Clock::duration kWorkWait = std::chrono::milliseconds(500);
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

  // Leaves a card on the screen alone. The flag is read at delivery, so callbacks already queued
  // are silenced too.
  void Destroy() override { _destroyed = true; }

 private:
  // A callback for the worker to deliver; none once the advert is destroyed.
  void Post(std::function<void()> callback) {
    auto worker = _worker.lock();
    if (!worker) return;
    std::weak_ptr<Ad> self = weak_from_this();
    // The job itself does nothing but return the callback; the checks sit inside that, to be made
    // when it is delivered.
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
                                 double seconds, bool threaded)
    : _scene(scene), _root(std::move(resourcesRoot)), _reward(std::move(reward)), _seconds(seconds) {
  _worker = std::make_shared<Worker>();
  if (threaded) _worker->thread = std::thread(&Worker::Run, _worker);
}

HouseAdsNetwork::~HouseAdsNetwork() {
  // A card still up reports to nobody from now on (its advert's worker is gone).
  _worker->Stop();
}

void HouseAdsNetwork::DeliverPending() {
  // Held here: a callback may end the network that delivers it.
  const std::shared_ptr<Worker> worker = _worker;
  if (!worker->Deliver())
    eng::log::Warning("House adverts: the worker is still busy; the game goes on and takes its answer later");
}

eng::Object* HouseAdsNetwork::ShownCard() const { return _shown->Get(); }

std::uint64_t HouseAdsNetwork::WorkerWakeups() const {
  std::lock_guard l(_worker->m);
  return _worker->wakeups;
}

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
  // Nothing of this network is captured: a worker left stuck at shutdown may end after it.
  _worker->Post([worker, unitId, onLoaded = std::move(onLoaded), file = _root / CARDS_FILE, next = _nextCard,
                 read = _read, scene = &_scene, shown = _shown, language = _language, reward = _reward,
                 seconds = _seconds]() -> std::function<void()> {
    auto failed = [onLoaded](std::string error) -> std::function<void()> {
      return [onLoaded, error] {
        if (onLoaded) onLoaded(nullptr, error);
      };
    };
    if (unitId.empty()) return failed("no ad unit id");
    std::string text;
    // Never a blocking open: a named pipe in the file's place would hold the worker for ever.
    const eng::files::Result got = read ? read(file, text) : eng::files::ReadRegular(file, text);
    if (got.err == ENOENT) return failed(std::string("advert cards ") + CARDS_FILE + " are missing");
    if (!got.Ok()) return failed(std::string("advert cards ") + CARDS_FILE + " cannot be read: " + got.error);
    std::string reason;
    auto cards = ParseCards(text, &reason);
    if (!cards) return failed(std::string("advert cards ") + CARDS_FILE + " are damaged: " + reason);
    const HouseCard card = (*cards)[static_cast<std::size_t>(*next) % cards->size()];
    *next = (*next + 1) % static_cast<int>(cards->size());
    // Made here, handed over at delivery; the advert only touches the scene when shown (main loop).
    auto ad = std::make_shared<Ad>(*scene, worker, shown, language, card, reward, seconds);
    return [onLoaded, ad] {
      if (onLoaded) onLoaded(ad, "");
    };
  });
}

void HouseAdsNetwork::SetCardsReader(CardsReader read) { _read = std::move(read); }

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
  set(houseadpaths::HEADING_LABEL_PATH, card.heading);
  set(houseadpaths::WORD_LABEL_PATH, card.word);
  set(houseadpaths::BODY_LABEL_PATH, card.text);
  if (eng::Transform* w = GetTransform().Find(houseadpaths::WORD_PATH)) w->GetObject().SetActive(!card.word.empty());
  if (eng::Transform* icon = GetTransform().Find(houseadpaths::ICON_PATH))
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
