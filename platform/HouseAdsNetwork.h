#pragma once
// The house advertising network: needs no internet. A rewarded advert is one of the game's own
// full-screen cards (a Greek word with its meaning, or a tip; CARDS_FILE in the resources) with a
// countdown and a close button; watching to the end earns the reward, closing early earns nothing.
//
// Its work (reading the cards) and its callbacks run on a worker thread, as a real network's do.
// So that two runs of the game log and pay alike, each callback waits on the worker until the main
// loop's next RunMainThreadActions, which holds the main loop while the worker delivers. Work that
// hangs (a broken file system) is not waited for beyond a short while, nor at shutdown. Without
// threads (the page) there is no worker: each delivery does the work posted so far, then its
// callbacks, in the same order, so the main loop never waits on anything.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Files.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Threads.h"
#include "platform/AdsNetwork.h"
#include "platform/HouseAdPaths.h"

namespace eng {
class Scene;
class UIButton;
class Text;
}  // namespace eng

namespace platform {

struct HouseCard {
  std::string heading;  // "Λέξη της ημέρας", "Συμβουλή"
  std::string word;     // the big line, a Greek word in every language; empty for a tip
  std::string text;     // the meaning, or the tip
  std::string icon;     // art under "Art/"
  // The English heading and text ("heading_en", "text_en" in the file); empty where the file has none.
  std::string headingEn, textEn;

  // The card as shown in a language (a locale code): English where it has English texts, else Greek.
  HouseCard In(std::string_view locale) const;
};

// The card on the screen: counts down in game time (held while the game is paused), then says it is
// done; the close button ends it.
class HouseAdCard : public eng::Component {
 public:
  static constexpr const char* CLOSE_PATH = houseadpaths::CLOSE_BUTTON_PATH;
  static constexpr const char* COUNTDOWN_PATH = houseadpaths::COUNTDOWN_LABEL_PATH;
  static constexpr const char* DONE_PATH = houseadpaths::DONE_PATH;

  void Setup(const HouseCard& card, double seconds, std::function<void()> onEarned, std::function<void()> onClosed);
  double Remaining() const { return _remaining; }
  bool Earned() const { return _earned; }
  void Close();

 private:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void ShowRemaining();

  HouseCard _card;
  double _remaining = 0;
  bool _earned = false, _closed = false;
  std::function<void()> _onEarned, _onClosed;
  eng::Connection _closeClick;
};

class HouseAdsNetwork final : public AdsNetwork {
 public:
  static constexpr const char* CARDS_FILE = "Ads/cards.json";
  static constexpr const char* CARD_TEMPLATE = "HouseAdCard";

  HouseAdsNetwork(eng::Scene& scene, std::filesystem::path resourcesRoot, AdReward reward, double seconds,
                  bool threaded = eng::kThreads);
  ~HouseAdsNetwork() override;

  void SetiOSAppPauseOnBackground(bool) override {}  // a desktop window has no such switch
  void SetRequestConfiguration(const RequestConfiguration& config) override { _config = config; }
  void Initialize(std::function<void()> onComplete) override;
  // Fails for an empty unit id, or when the cards file is missing, damaged or empty.
  void LoadRewardedAd(const std::string& unitId, LoadCallback onLoaded) override;

  // How the worker reads the cards file; a test puts one in that hangs as a broken file system would.
  using CardsReader = std::function<eng::files::Result(const std::filesystem::path&, std::string&)>;
  void SetCardsReader(CardsReader read);

  // The cards of a cards file's text; nothing (with the reason) when it is not a list of cards.
  static std::optional<std::vector<HouseCard>> ParseCards(const std::string& text, std::string* reason = nullptr);

  // The language cards are shown in (a locale code), asked on the main loop as each card is shown.
  void SetLanguage(std::function<std::string()> language) { *_language = std::move(language); }

  const RequestConfiguration& Configuration() const { return _config; }
  // The card on the screen, if any.
  eng::Object* ShownCard() const;
  // How often the idle worker has woken so far: once per job posted, never for a frame without one.
  std::uint64_t WorkerWakeups() const;

  struct Worker;

 protected:
  void DeliverPending() override;

 private:
  class Ad;

  eng::Scene& _scene;
  std::filesystem::path _root;
  AdReward _reward;
  double _seconds;
  RequestConfiguration _config;
  std::shared_ptr<Worker> _worker;
  CardsReader _read;  // empty: eng::files::ReadRegular
  // Which card the next load serves: they take turns.
  std::shared_ptr<int> _nextCard = std::make_shared<int>(0);
  std::shared_ptr<eng::Ref<eng::Object>> _shown = std::make_shared<eng::Ref<eng::Object>>();
  std::shared_ptr<std::function<std::string()>> _language = std::make_shared<std::function<std::string()>>();
};

}  // namespace platform
