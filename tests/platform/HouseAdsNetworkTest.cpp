// The house advertising network: cards read and callbacks run on its worker thread, delivered at the
// main loop's RunMainThreadActions; the card's countdown, its end and its close button.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "platform/HouseAdPaths.h"
#include "platform/HouseAdsNetwork.h"
#include "support/CountingClick.h"
#include "support/TempSave.h"

namespace {

namespace fs = std::filesystem;
using platform::AdReward;
using platform::HouseAdCard;
using platform::HouseAdsNetwork;
using platform::RewardedAd;

const char* kCards = R"([
  {"heading": "Λέξη της ημέρας", "word": "ΜΕΡΑΚΙ", "text": "Η αγάπη που βάζεις σε ό,τι κάνεις.", "icon": "Icons/book"},
  {"heading": "Συμβουλή", "text": "Ανακάτεψε τον τροχό."}
])";

class HouseAdsNetworkTest : public ::testing::Test {
 protected:
  explicit HouseAdsNetworkTest(const std::string& cards = kCards) {
    scene.Provide<platform::ClickSound>(click);
    fs::create_directories(save.Dir() / "Ads");
    WriteCards(cards);
  }
  void WriteCards(const std::string& text) { std::ofstream(save.Dir() / HouseAdsNetwork::CARDS_FILE) << text; }
  std::unique_ptr<HouseAdsNetwork> Network(double seconds = 3, bool threaded = true) {
    return std::make_unique<HouseAdsNetwork>(scene, save.Dir(), AdReward{"coins", 25}, seconds, threaded);
  }
  // The loaded advert, or null with the error.
  std::shared_ptr<RewardedAd> Load(HouseAdsNetwork& network, std::string* error = nullptr,
                                   const std::string& unit = "house/test") {
    std::shared_ptr<RewardedAd> got;
    bool answered = false;
    network.LoadRewardedAd(unit, [&](std::shared_ptr<RewardedAd> ad, const std::string& e) {
      answered = true;
      got = std::move(ad);
      if (error) *error = e;
    });
    EXPECT_FALSE(answered) << "never inside the call";
    network.RunMainThreadActions();
    EXPECT_TRUE(answered) << "delivered at the main loop's next run";
    return got;
  }
  eng::Object* Card() { return scene.Find(HouseAdsNetwork::CARD_TEMPLATE); }
  void TapClose() {
    eng::Transform* t = Card()->GetTransform().Find(HouseAdCard::CLOSE_PATH);
    ASSERT_NE(t, nullptr);
    auto* rt = t->GetObject().GetComponent<eng::RectTransform>();
    const eng::Vec2 at = rt->LocalToScreen(rt->GetRect().Center());
    scene.GetInput().PressPointer(at);
    scene.Frame();
    scene.GetInput().ReleasePointer(at);
    scene.Frame();
  }
  std::string Countdown() {
    eng::Transform* t = Card()->GetTransform().Find(HouseAdCard::COUNTDOWN_PATH);
    return t ? t->GetObject().GetComponent<eng::Text>()->GetText() : "<none>";
  }

  bool Done() {
    eng::Transform* t = Card()->GetTransform().Find(HouseAdCard::DONE_PATH);
    return t && t->GetObject().ActiveSelf() && t->GetObject().GetComponent<eng::Image>();
  }
  std::string Heading() {
    eng::Transform* t = Card()->GetTransform().Find(houseadpaths::HEADING_LABEL_PATH);
    return t ? t->GetObject().GetComponent<eng::Text>()->GetText() : "<none>";
  }
  std::string Body() {
    eng::Transform* t = Card()->GetTransform().Find(houseadpaths::BODY_LABEL_PATH);
    return t ? t->GetObject().GetComponent<eng::Text>()->GetText() : "<none>";
  }

  testsupport::TempSave save;
  eng::Scene scene;
  testsupport::CountingClick click;
};

TEST_F(HouseAdsNetworkTest, CallbacksRunOnTheWorkerAtTheMainLoopsNextRun) {
  auto network = Network();
  // Atomic because the worker sets it while this thread may be reading it. The thread id is
  // written before the flag, so it can be read once the flag is seen to be true.
  std::atomic<bool> done{false};
  std::thread::id on;
  network->Initialize([&] {
    on = std::this_thread::get_id();
    done = true;
  });
  // Gives the worker a chance to run the callback too early, which the next check would catch.
  std::this_thread::yield();
  EXPECT_FALSE(done) << "not before the main loop lets it";
  network->RunMainThreadActions();
  ASSERT_TRUE(done);
  EXPECT_NE(on, std::this_thread::get_id());
}

// Without threads (the page) there is no worker: the work and its callbacks run on the main loop,
// still only at its next run, in the order posted; what a callback posts waits for the run after.
TEST_F(HouseAdsNetworkTest, WithoutThreadsEverythingRunsOnTheMainLoopAtItsNextRun) {
  auto network = Network(1, false);
  std::vector<std::string> order;
  std::thread::id on;
  network->Initialize([&] {
    on = std::this_thread::get_id();
    order.push_back("initialized");
    network->Initialize([&] { order.push_back("posted by a callback"); });
  });
  std::shared_ptr<RewardedAd> ad;
  network->LoadRewardedAd("house/test", [&](std::shared_ptr<RewardedAd> got, const std::string& error) {
    order.push_back(error.empty() ? "loaded" : "failed: " + error);
    ad = std::move(got);
  });
  EXPECT_TRUE(order.empty()) << "never inside the calls";
  network->RunMainThreadActions();
  EXPECT_EQ(order, (std::vector<std::string>{"initialized", "loaded"}));
  EXPECT_EQ(on, std::this_thread::get_id());
  network->RunMainThreadActions();
  EXPECT_EQ(order.back(), "posted by a callback");
  ASSERT_NE(ad, nullptr);
  int rewards = 0;
  ad->Show([&](const AdReward& r) { rewards += r.amount; });
  scene.RunSeconds(1.1);
  EXPECT_EQ(rewards, 0) << "only at the next run";
  network->RunMainThreadActions();
  EXPECT_EQ(rewards, 25);
}

// The main loop asks for deliveries every frame; the worker only wakes for a job.
TEST_F(HouseAdsNetworkTest, TheWorkerSleepsThroughFramesWithNothingPosted) {
  auto network = Network();
  bool done = false;
  network->Initialize([&] { done = true; });
  network->RunMainThreadActions();
  ASSERT_TRUE(done);
  const std::uint64_t woken = network->WorkerWakeups();
  for (int frame = 0; frame < 300; ++frame) network->RunMainThreadActions();
  EXPECT_EQ(network->WorkerWakeups(), woken);
  // A job still gets done at the next delivery.
  EXPECT_NE(Load(*network), nullptr);
}

TEST_F(HouseAdsNetworkTest, MissingDamagedOrEmptyCardsFailTheLoad) {
  const auto cardsFile = save.Dir() / HouseAdsNetwork::CARDS_FILE;
  struct Case {
    const char* name;
    const char* cards;  // nullptr: no file, or what make puts there
    const char* unit;
    const char* error;
    std::function<void(const fs::path&)> make = nullptr;
  } cases[] = {
      {"no file", nullptr, "house/test", "advert cards Ads/cards.json are missing"},
      // Never opened for a blocking read: the worker would wait for a writer for ever.
      {"a named pipe", nullptr, "house/test",
       "cannot be read: ", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
      {"a folder", nullptr, "house/test", "cannot be read: ", [](const fs::path& f) { fs::create_directory(f); }},
      {"not JSON", "[{\"heading\": ", "house/test", "advert cards Ads/cards.json are damaged: "},
      {"no list", "{}", "house/test", "advert cards Ads/cards.json are damaged: not a list of cards"},
      {"a card without text", R"([{"heading": "x"}])", "house/test", "are damaged: card 1 has no heading or text"},
      {"empty list", "[]", "house/test", "are damaged: no cards"},
      {"no unit", kCards, "", "no ad unit id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(cardsFile);
    if (c.cards) WriteCards(c.cards);
    if (c.make) c.make(cardsFile);
    auto network = Network();
    std::string error;
    EXPECT_EQ(Load(*network, &error, c.unit), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(HouseAdsNetworkTest, WatchedToTheEndRewardsClosedEarlyDoesNot) {
  for (bool toTheEnd : {true, false}) {
    SCOPED_TRACE(toTheEnd ? "to the end" : "closed early");
    auto network = Network(3);
    auto ad = Load(*network);
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> events;
    std::vector<AdReward> rewards;
    std::thread::id rewardThread;
    ad->events.fullScreenOpened = [&] { events.push_back("opened"); };
    ad->events.impressionRecorded = [&] { events.push_back("impression"); };
    ad->events.fullScreenClosed = [&] { events.push_back("closed"); };
    ad->Show([&](const AdReward& r) {
      rewards.push_back(r);
      rewardThread = std::this_thread::get_id();
    });
    ASSERT_NE(Card(), nullptr);
    network->RunMainThreadActions();
    EXPECT_EQ(events, (std::vector<std::string>{"impression", "opened"}));
    scene.Frame();
    EXPECT_EQ(Countdown(), "3");
    scene.RunSeconds(toTheEnd ? 3.1 : 1.5);
    network->RunMainThreadActions();
    if (toTheEnd) {
      ASSERT_EQ(rewards.size(), 1u);
      EXPECT_EQ(rewards[0].type, "coins");
      EXPECT_EQ(rewards[0].amount, 25);
      EXPECT_NE(rewardThread, std::this_thread::get_id());
      EXPECT_EQ(Countdown(), "") << "the tick takes the number's place";
      for (char32_t c : eng::utf8::Decode(Countdown())) EXPECT_TRUE(eng::FontHasGlyph(c)) << "no box on the badge";
      EXPECT_TRUE(Done());
    } else {
      EXPECT_EQ(Countdown(), "2");
      EXPECT_FALSE(Done());
    }
    const int clicks = click.clicks;
    TapClose();
    EXPECT_EQ(click.clicks, clicks + 1) << "the close button clicks";
    network->RunMainThreadActions();
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(rewards.size(), toTheEnd ? 1u : 0u);
    scene.RunSeconds(5);
    network->RunMainThreadActions();
    EXPECT_EQ(rewards.size(), toTheEnd ? 1u : 0u) << "nothing after the close";
  }
}

// Destroy comes after Show but before the main loop's next run, so the opened event is still
// waiting and must be dropped. The scene then runs 2 seconds on a 1-second card, past the moment
// when the reward would have been due.
TEST_F(HouseAdsNetworkTest, ADestroyedAdvertReportsNothing) {
  auto network = Network(1);
  auto ad = Load(*network);
  ASSERT_NE(ad, nullptr);
  int calls = 0;
  ad->events.fullScreenOpened = [&] { ++calls; };
  ad->Show([&](const AdReward&) { ++calls; });
  ad->Destroy();
  scene.RunSeconds(2);
  network->RunMainThreadActions();
  EXPECT_EQ(calls, 0);
}

TEST_F(HouseAdsNetworkTest, CardsTakeTurns) {
  auto network = Network();
  std::vector<std::string> headings;
  for (int i = 0; i < 3; ++i) {
    auto ad = Load(*network);
    ASSERT_NE(ad, nullptr);
    ad->Show(nullptr);
    scene.Frame();
    eng::Transform* t = Card()->GetTransform().Find(houseadpaths::HEADING_LABEL_PATH);
    headings.push_back(t->GetObject().GetComponent<eng::Text>()->GetText());
    TapClose();
    network->RunMainThreadActions();
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"Λέξη της ημέρας", "Συμβουλή", "Λέξη της ημέρας"}));
}

// The cards speak the player's language: English texts where a card has them, its Greek ones where it
// has none; the word itself stays Greek. The language is asked as each card is shown.
TEST_F(HouseAdsNetworkTest, CardsShowTheirTextsInTheLanguageInUse) {
  WriteCards(R"([
    {"heading": "Λέξη της ημέρας", "word": "ΜΕΡΑΚΙ", "text": "Η αγάπη που βάζεις σε ό,τι κάνεις.",
     "heading_en": "Word of the day", "text_en": "The love you put into what you do."},
    {"heading": "Συμβουλή", "text": "Ανακάτεψε τον τροχό."}
  ])");
  struct Case {
    const char* language;
    const char* heading;
    const char* body;
  } cases[] = {
      // The cards take turns: the first, the second, the first again.
      {"el_GR", "Λέξη της ημέρας", "Η αγάπη που βάζεις σε ό,τι κάνεις."},
      {"en_US", "Συμβουλή", "Ανακάτεψε τον τροχό."},  // no English texts: the Greek ones
      {"en_US", "Word of the day", "The love you put into what you do."},
  };
  auto network = Network();
  std::string language;
  network->SetLanguage([&] { return language; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.heading);
    auto ad = Load(*network);
    ASSERT_NE(ad, nullptr);
    language = c.language;
    ad->Show(nullptr);
    scene.Frame();
    EXPECT_EQ(Heading(), c.heading);
    EXPECT_EQ(Body(), c.body);
    TapClose();
    network->RunMainThreadActions();
  }
}

TEST(HouseCards, TheShippedCardsHaveEnglishTexts) {
  std::ifstream in(fs::path(__FILE__).parent_path().parent_path().parent_path() / "resources" /
                   HouseAdsNetwork::CARDS_FILE);
  std::stringstream text;
  text << in.rdbuf();
  std::string reason;
  const auto cards = HouseAdsNetwork::ParseCards(text.str(), &reason);
  ASSERT_TRUE(cards) << reason;
  for (const platform::HouseCard& c : *cards) {
    EXPECT_FALSE(c.headingEn.empty()) << c.heading;
    EXPECT_FALSE(c.textEn.empty()) << c.text;
    EXPECT_EQ(c.In("en_US").text, c.textEn);
    EXPECT_EQ(c.In("el_GR").text, c.text);
  }
}

// A read that hangs (a broken file system) holds neither the main loop nor the end of the run: the
// main loop goes on, takes the answer at a later run once the read returns, and a network ended
// while its worker is still stuck ends at once.
TEST_F(HouseAdsNetworkTest, AReadThatHangsHoldsNeitherTheMainLoopNorTheEnd) {
  for (bool returnsInTime : {true, false}) {
    SCOPED_TRACE(returnsInTime ? "the read returns later" : "still stuck at the end");
    auto release = std::make_shared<std::promise<void>>();
    auto released = release->get_future().share();
    auto reading = std::make_shared<std::atomic<bool>>(false);
    auto network = Network();
    network->SetCardsReader([released, reading](const fs::path& file, std::string& text) {
      *reading = true;
      released.wait();
      return eng::files::ReadRegular(file, text);
    });
    bool answered = false;
    std::shared_ptr<RewardedAd> got;
    network->LoadRewardedAd("house/test", [&](std::shared_ptr<RewardedAd> ad, const std::string&) {
      answered = true;
      got = std::move(ad);
    });
    eng::LogCapture log;
    network->RunMainThreadActions();
    EXPECT_TRUE(*reading);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(log.ContainsSubstring("House adverts: the worker is still busy"));
    // Said once; later runs do not wait for it again.
    network->RunMainThreadActions();
    network->RunMainThreadActions();
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& l) { return l.find("still busy") != std::string::npos; }),
              1);
    EXPECT_FALSE(answered);
    if (returnsInTime) {
      release->set_value();
      // Delivered at the first run after the read has returned, whenever the worker gets there.
      for (int run = 0; !answered && run < 10'000'000; ++run) {
        network->RunMainThreadActions();
        std::this_thread::yield();
      }
      EXPECT_TRUE(answered);
      EXPECT_NE(got, nullptr);
      // And the next load is delivered at the next run again.
      EXPECT_NE(Load(*network), nullptr);
      network.reset();
    } else {
      network.reset();
      EXPECT_FALSE(answered);
      // The stuck worker ends on its own once the read returns, answering nobody.
      release->set_value();
    }
  }
}

}  // namespace
