// The desktop push service: posts to an HTTP server on 127.0.0.1 started by the test, or keeps the
// reminder in a data folder and delivers it through a stand-in for the session bus's notification
// service, under a clock the test moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/Log.h"
#include "platform/PushDesktop.h"
#include "support/FakeNotifier.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempSave.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using Permission = platform::PushService::Permission;
using platform::DesktopPushService;

using testsupport::Desktop;
using testsupport::FakeNotifier;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty text, so tests that care whether it exists ask fs::exists.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Holds what outlives a single service: the data folder, the clock and the fake desktop. A test
// can therefore end one service and start another on the same folder, as two runs of the game
// would. The services' clock refers back to the fixture, so they must end before it does.
class PushDesktopTest : public ::testing::Test {
 protected:
  // A service as one run of the game makes it, initialised, its permission in.
  std::unique_ptr<DesktopPushService> Start(std::string endpoint = {}, long timeoutMs = 5000) {
    DesktopPushService::Config config;
    config.dataDir = save.Dir();
    config.endpoint = std::move(endpoint);
    config.timeoutMs = timeoutMs;
    config.clock = [this] { return now; };
    config.notifier = std::make_unique<FakeNotifier>(desktop);
    config.threaded = threaded;
    auto s = std::make_unique<DesktopPushService>(std::move(config));
    s->Initialize("app-1");
    // The permission reaches the game through Poll, so without this a test would begin with it
    // still undetermined.
    Settle(*s);
    return s;
  }
  // The worker's work done and its answers handed out, as the next frame would.
  static void Settle(DesktopPushService& s) {
    // The wait must come before the Poll, which hands out only answers that are already in. A
    // failed assertion here leaves this helper without polling, but the calling test goes on.
    ASSERT_TRUE(s.WaitIdle(std::chrono::seconds(10)));
    s.Poll();
  }
  // A bonus document for this device, due that many seconds from now.
  std::string Document(const DesktopPushService& s, long dueIn, const std::string& id = {}) const {
    // An empty id stands for this device's own. With the clock at its starting value and dueIn 60,
    // send_after ends in 00:45:39, a minute after 00:44:39.
    return R"({"contents": {"en": "Come back"}, "headings": {"en": "Bonus!"}, "include_player_ids": [")" +
           (id.empty() ? s.PushUserId() : id) + R"("], "send_after": ")" +
           platform::FormatUniversalFullDateTime(now + seconds(dueIn)) + "\"}";
  }
  // Posts and returns the answer once it is in.
  std::optional<std::string> Post(DesktopPushService& s, const std::string& doc) {
    // A refused message also answers with nullopt, so this flag tells such an answer from no
    // answer at all. The callback holds references to these locals, which is sound because Settle
    // runs it before the method returns.
    bool answered = false;
    std::optional<std::string> result;
    s.PostNotification(doc, [&](std::optional<std::string> r) {
      answered = true;
      result = std::move(r);
    });
    Settle(s);
    EXPECT_TRUE(answered);
    return result;
  }
  fs::path Reminders() const { return save.Dir() / DesktopPushService::REMINDERS_FILE; }
  std::size_t Shown() {
    // The worker may be adding to the list while the test reads it, hence the lock.
    std::lock_guard lock(desktop->mutex);
    return desktop->shown.size();
  }

  testsupport::TempSave save;
  // A fixed start lets tests write the expected due times as plain numbers. It moves only when a
  // test adds to it.
  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(seconds(1798159479));
  // The notifier is moved into the service, so the fixture keeps its own pointer to see what was
  // shown, even after that service has ended.
  std::shared_ptr<Desktop> desktop = std::make_shared<Desktop>();
  // Read when Start builds the service, so a test has to change it before that call.
  bool threaded = true;
};

TEST(PushDate, FullDateTimeInTheInvariantCultureReadsBackToTheSecond) {
  struct Case {
    long long secs;
    const char* text;
  };
  // The expected texts are in UTC. The last case is the final second of a leap day: 1835481600 is
  // a whole number of days, and one second less gives 23:59:59.
  for (const Case c :
       {Case{0, "Thursday, 01 January 1970 00:00:00"}, Case{1798159479, "Friday, 25 December 2026 00:44:39"},
        Case{1835481599, "Tuesday, 29 February 2028 23:59:59"}}) {
    const auto t = std::chrono::system_clock::time_point(seconds(c.secs));
    EXPECT_EQ(platform::FormatUniversalFullDateTime(t), c.text);
    EXPECT_EQ(platform::ParseUniversalFullDateTime(c.text), t) << c.text;
  }
  // Parts of a second are not written, and read back as the whole second.
  const auto t = std::chrono::system_clock::time_point(seconds(1798159479)) + std::chrono::milliseconds(900);
  EXPECT_EQ(platform::ParseUniversalFullDateTime(platform::FormatUniversalFullDateTime(t)),
            std::chrono::system_clock::time_point(seconds(1798159479)));
}

TEST(PushDate, TextsNotInThePatternAreNoDate) {
  // The pattern is strict: the weekday has to agree with the date, so a Monday is refused for the
  // date that passes as a Friday above. Days take two digits, months their full names, and hours
  // stop at 23.
  for (const char* text :
       {"", "Friday, 25 December 2026", "Friday, 25 December 2026 00:44:39Z", "Monday, 25 December 2026 00:44:39",
        "Saturday, 31 February 2026 00:00:00", "Friday, 25 Dec 2026 00:44:39", "Friday, 5 December 2026 00:44:39",
        "Friday, 25 December 2026 24:00:00", "Friday 25 December 2026 00:44:39", "2026-12-25T00:44:39Z"})
    EXPECT_FALSE(platform::ParseUniversalFullDateTime(text)) << text;
}

TEST_F(PushDesktopTest, PostsTheDocumentToTheEndpointAndHandsBackItsAnswer) {
  testsupport::LoopbackHttpServer server(200, R"({"id": "b5a0", "recipients": 1})");
  auto s = Start(server.Url());
  ASSERT_TRUE(s->Posting());
  const std::string doc = Document(*s, 21600);
  EXPECT_EQ(Post(*s, doc), R"({"id": "b5a0", "recipients": 1})");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, doc);
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // head begins with the request line.
  EXPECT_EQ(requests[0].head.rfind("POST /notifications HTTP/1.1\r\n", 0), 0u) << requests[0].head;
  EXPECT_NE(requests[0].head.find("Content-Type: application/json"), std::string::npos);
  EXPECT_NE(requests[0].head.find("X-App-Id: app-1"), std::string::npos);
  // Sent on, not kept here.
  EXPECT_EQ(s->PendingReminders(), 0u);
  EXPECT_FALSE(fs::exists(Reminders()));
}

TEST_F(PushDesktopTest, WithoutAnApplicationIdNothingGoesToTheEndpoint) {
  testsupport::LoopbackHttpServer server(200, "{}");
  // Built by hand because Start always initialises with an application id, and this test needs an
  // empty one beside a working endpoint.
  DesktopPushService::Config config;
  config.dataDir = save.Dir();
  config.endpoint = server.Url();
  config.clock = [this] { return now; };
  config.notifier = std::make_unique<FakeNotifier>(desktop);
  DesktopPushService s(std::move(config));
  s.Initialize("");
  Settle(s);
  EXPECT_FALSE(s.Posting());
  EXPECT_TRUE(Post(s, Document(s, 60)));
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(s.PendingReminders(), 1u) << "kept on this machine instead";
}

TEST_F(PushDesktopTest, AFailingEndpointAnswersNothingAndChangesNothingElse) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    bool refused, hold;
    const char* why;
  };
  // The refused case posts to a closed port instead of the running server, and the timeout case
  // has the server hold its answer past the 300 ms limit. Each case must log its own reason, and
  // none may fall back to keeping the reminder on this machine.
  for (const Case c : {Case{"HTTP error", 500, R"({"errors": ["boom"]})", false, false, "HTTP status 500"},
                       Case{"garbage", 200, "<html>ok</html>", false, false, "not a JSON object"},
                       Case{"not an object", 200, "[1, 2]", false, false, "not a JSON object"},
                       Case{"refused", 200, "{}", true, false, "connect to server"},
                       Case{"timeout", 200, "{}", false, true, "Timeout"}}) {
    SCOPED_TRACE(c.name);
    testsupport::LoopbackHttpServer server(c.status, c.body, c.hold);
    const std::string url =
        c.refused ? "http://127.0.0.1:" + std::to_string(testsupport::LoopbackHttpServer::ClosedPort()) + "/n"
                  : server.Url();
    auto s = Start(url, 300);
    eng::LogCapture log;
    EXPECT_EQ(Post(*s, Document(*s, 21600)), std::nullopt);
    EXPECT_TRUE(log.ContainsSubstring("Push: the post failed")) << (log.Lines().empty() ? "" : log.Lines().back());
    EXPECT_TRUE(log.ContainsSubstring(c.why)) << (log.Lines().empty() ? "" : log.Lines().back());
    EXPECT_EQ(s->PendingReminders(), 0u);
    EXPECT_EQ(Shown(), 0u);
    EXPECT_EQ(s->CurrentPermission(), Permission::Authorized);
    // Ends the service while the server it posts to and the log capture are both still there.
    s.reset();
  }
  EXPECT_FALSE(fs::exists(Reminders()));
}

TEST_F(PushDesktopTest, APostThatHangsNeverHoldsTheMainLoop) {
  testsupport::LoopbackHttpServer server(200, R"({"id": "late"})", true);
  auto s = Start(server.Url());
  bool answered = false;
  // The flag turns true only for an answer with a value, so a post that failed at the end would
  // not pass for a late success.
  s->PostNotification(Document(*s, 21600), [&](std::optional<std::string> r) { answered = r.has_value(); });
  // Makes sure the post is really under way before the frames begin; otherwise they might all go
  // by before the worker had sent anything.
  ASSERT_TRUE(server.WaitForRequests(1));
  // The server holds its answer: frame after frame goes by, each handing out nothing.
  for (int frame = 0; frame < 600; ++frame) s->Poll();
  EXPECT_FALSE(answered);
  server.Release();
  Settle(*s);
  EXPECT_TRUE(answered);
}

TEST_F(PushDesktopTest, AReminderDueWhileTheGameRunsIsShownOnTheDesktopOnce) {
  auto s = Start();
  ASSERT_FALSE(s->Posting());
  ASSERT_EQ(s->CurrentPermission(), Permission::Authorized);
  // With no endpoint the service keeps the reminder itself and writes an answer of its own, which
  // counts this device as one recipient.
  const auto result = Post(*s, Document(*s, 60));
  ASSERT_TRUE(result);
  EXPECT_NE(result->find("\"recipients\": 1"), std::string::npos) << *result;
  EXPECT_EQ(s->PendingReminders(), 1u);
  // The due time is stored as whole seconds: 1798159479 + 60 = 1798159539.
  EXPECT_NE(ReadText(Reminders()).find("\"due\": " + std::to_string(1798159479 + 60)), std::string::npos);

  // One second early shows nothing; at exactly 60 seconds the reminder is due.
  now += seconds(59);
  Settle(*s);
  EXPECT_EQ(Shown(), 0u);
  now += seconds(1);
  // Settle waits before it polls, so this Poll lets the service see the moved clock first. The
  // first Settle then covers the showing, and the second would bring out a repeat.
  s->Poll();
  Settle(*s);
  Settle(*s);
  {
    std::lock_guard lock(desktop->mutex);
    ASSERT_EQ(desktop->shown.size(), 1u);
    EXPECT_EQ(desktop->shown[0].first, "Bonus!");
    EXPECT_EQ(desktop->shown[0].second, "Come back");
  }
  EXPECT_EQ(s->PendingReminders(), 0u);
  // Once the last reminder is gone the file stays, holding an empty list.
  EXPECT_EQ(ReadText(Reminders()), "[]\n");
  // Clearing the tray closes what was shown.
  s->ClearAllNotifications();
  Settle(*s);
  std::lock_guard lock(desktop->mutex);
  EXPECT_EQ(desktop->closed, std::vector<std::uint32_t>{1});
}

// Without threads (the page) each job runs as it is handed over; its answer still comes from the
// next Poll, as the worker's would.
TEST_F(PushDesktopTest, WithoutThreadsAnswersStillComeFromTheNextPoll) {
  threaded = false;
  auto s = Start();
  ASSERT_EQ(s->CurrentPermission(), Permission::Authorized);
  bool answered = false;
  s->PostNotification(Document(*s, 60), [&](std::optional<std::string> r) { answered = r.has_value(); });
  EXPECT_FALSE(answered) << "never inside the call";
  s->Poll();
  EXPECT_TRUE(answered);
  EXPECT_NE(ReadText(Reminders()).find("\"due\": " + std::to_string(1798159479 + 60)), std::string::npos);
  now += seconds(60);
  s->Poll();
  s->Poll();
  EXPECT_EQ(Shown(), 1u);
  EXPECT_EQ(s->PendingReminders(), 0u);
}

TEST_F(PushDesktopTest, ADocumentForAnotherDeviceOrWithoutADateKeepsNothing) {
  auto s = Start();
  // A well-formed document for another id is still answered, with no recipients. That differs from
  // a document that cannot be used, which answers nothing.
  const auto other = Post(*s, Document(*s, 60, "00000000-0000-0000-0000-000000000000"));
  ASSERT_TRUE(other);
  EXPECT_NE(other->find("\"recipients\": 0"), std::string::npos);
  eng::LogCapture log;
  EXPECT_EQ(
      Post(*s, R"({"contents": {"en": "x"}, "headings": {"en": "y"}, "include_player_ids": [], "send_after": "soon"})"),
      std::nullopt);
  EXPECT_EQ(Post(*s, "{not json"), std::nullopt);
  // The text that is not JSON is refused too, but not with this message, so the count stays at
  // one.
  EXPECT_EQ(log.Count("Push: message refused: \"send_after\" is not a date"), 1);
  EXPECT_EQ(s->PendingReminders(), 0u);
}

TEST_F(PushDesktopTest, SwitchedOffNothingIsSentOrKept) {
  testsupport::LoopbackHttpServer server(200, R"({"id": "b5a0", "recipients": 1})");
  for (bool endpoint : {true, false}) {
    SCOPED_TRACE(endpoint ? "to the endpoint" : "on this machine");
    auto s = Start(endpoint ? server.Url() : std::string());
    // Both rounds share one server, so requests are counted from here rather than from zero: the
    // first round goes from 0 to 1, the second stays at 1.
    const std::size_t before = server.Requests().size();
    s->SetPushEnabled(false);
    EXPECT_EQ(Post(*s, Document(*s, 60)), std::nullopt);
    EXPECT_EQ(server.Requests().size(), before) << "nothing leaves the machine";
    EXPECT_EQ(s->PendingReminders(), 0u);
    // Back on, the same message goes as before.
    s->SetPushEnabled(true);
    EXPECT_TRUE(Post(*s, Document(*s, 60)));
    EXPECT_EQ(server.Requests().size(), before + (endpoint ? 1u : 0u));
    EXPECT_EQ(s->PendingReminders(), endpoint ? 0u : 1u);
  }
}

TEST_F(PushDesktopTest, AReminderDueWhilePushIsOffIsDroppedUnshown) {
  auto s = Start();
  ASSERT_TRUE(Post(*s, Document(*s, 60)));
  // Switched off only after the reminder has been taken, since nothing is kept while push is off.
  s->SetPushEnabled(false);
  now += seconds(61);
  eng::LogCapture log;
  s->Poll();
  Settle(*s);
  EXPECT_EQ(Shown(), 0u);
  EXPECT_EQ(s->PendingReminders(), 0u);
  EXPECT_TRUE(log.Contains("Push: the bonus reminder is due, but notifications are off"));
}

TEST_F(PushDesktopTest, AReminderDueWhileTheGameWasClosedIsHandedToTheNextStartOnce) {
  {
    // The inner block is the first run of the game; the service ends with it, before the clock
    // moves. An hour later the reminder due after 60 seconds has been missed, while the one due
    // after 7200 still has 3600 to go.
    auto s = Start();
    ASSERT_TRUE(Post(*s, Document(*s, 60)));
    ASSERT_TRUE(Post(*s, Document(*s, 7200)));
  }
  now += seconds(3600);
  auto s = Start();
  const auto missed = s->TakeMissed();
  ASSERT_EQ(missed.size(), 1u);
  EXPECT_EQ(missed[0].heading, "Bonus!");
  EXPECT_EQ(missed[0].contents, "Come back");
  // Taking the missed reminders empties the list, so a second call in the same run gets none.
  EXPECT_TRUE(s->TakeMissed().empty());
  EXPECT_EQ(s->PendingReminders(), 1u) << "the later one still waits";
  EXPECT_EQ(Shown(), 0u);
  s.reset();
  // Told once: the next start does not tell it again.
  auto again = Start();
  EXPECT_TRUE(again->TakeMissed().empty());
  EXPECT_EQ(again->PendingReminders(), 1u);
}

// Each damaged file is kept beside the earlier ones, none written over.
TEST_F(PushDesktopTest, ADamagedReminderFileIsSetAsideAndLogged) {
  // In turn: text cut short, an object where a list belongs, an entry without a due time, and a
  // heading that is a number.
  const char* const texts[] = {"{broken", R"({"due": 1})", R"([{"heading": "a", "contents": "b"}])",
                               R"([{"heading": 1, "contents": "b", "due": 5}])"};
  int n = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the service starts.
    std::ofstream(Reminders(), std::ios::binary | std::ios::trunc) << text;
    eng::LogCapture log;
    auto s = Start();
    // The first copy has no number: n is 0 when tested and 1 afterwards. The second round tests 1
    // and then writes 2, so the names run .damaged, .damaged-2, .damaged-3, .damaged-4.
    const std::string aside = Reminders().string() + ".damaged" + (n++ ? "-" + std::to_string(n) : "");
    EXPECT_TRUE(log.ContainsSubstring("Push reminders " + Reminders().string() + " are damaged: "));
    EXPECT_TRUE(log.ContainsSubstring("set aside as " + fs::path(aside).filename().string()));
    EXPECT_EQ(ReadText(aside), text);
    EXPECT_FALSE(fs::exists(Reminders()));
    EXPECT_TRUE(s->TakeMissed().empty());
    EXPECT_EQ(s->PendingReminders(), 0u);
    // Reminders are kept again from here on.
    ASSERT_TRUE(Post(*s, Document(*s, 60)));
    EXPECT_EQ(s->PendingReminders(), 1u);
    s.reset();
    // The reminder posted above left a good file behind. It goes once the service has ended, so
    // that service cannot write it again.
    fs::remove(Reminders());
  }
  EXPECT_EQ(ReadText(Reminders().string() + ".damaged"), texts[0]) << "the first copy is still there";
}

TEST_F(PushDesktopTest, ThePushUserIdIsMadeOnceAndKept) {
  std::string id;
  {
    auto s = Start();
    id = s->PushUserId();
  }
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(ReadText(save.Dir() / DesktopPushService::USER_ID_FILE), id + "\n");
  EXPECT_EQ(Start()->PushUserId(), id) << "the next run keeps it";
  // A damaged id file gives way to a fresh id, kept in its place.
  std::ofstream(save.Dir() / DesktopPushService::USER_ID_FILE, std::ios::trunc) << "not-an-id\n";
  eng::LogCapture log;
  // The service lives only until the end of this statement, so the id is copied out of it.
  const std::string fresh = Start()->PushUserId();
  EXPECT_NE(fresh, id);
  EXPECT_EQ(fresh.size(), 36u);
  EXPECT_TRUE(log.ContainsSubstring("holds no valid id"));
  EXPECT_EQ(ReadText(save.Dir() / DesktopPushService::USER_ID_FILE), fresh + "\n");
  EXPECT_EQ(platform::ShortId(fresh), fresh.substr(0, 8) + "…");
}

TEST_F(PushDesktopTest, WithoutADesktopItIsDeniedAtOnceAndNothingIsAsked) {
  DesktopPushService::Config config;
  config.dataDir = save.Dir();
  config.clock = [this] { return now; };
  config.notifier = std::make_unique<FakeNotifier>(desktop);
  config.desktop = false;
  DesktopPushService s(std::move(config));
  int changes = 0;
  // Connected before Initialize, because without a desktop the denial is reported inside that
  // call.
  auto conn = s.PermissionChanged.Add([&](Permission, Permission) { ++changes; });
  s.Initialize("");
  EXPECT_EQ(s.CurrentPermission(), Permission::Denied) << "before any frame";
  EXPECT_EQ(changes, 1);
  Settle(s);
  EXPECT_EQ(changes, 1);
  // Zero calls shows that the notifier was never asked whether it is available.
  EXPECT_EQ(desktop->availableCalls, 0);
  // The handler refers to the counter, which is destroyed before the service because it was
  // declared later, so it is disconnected first.
  conn.Disconnect();
}

TEST_F(PushDesktopTest, NoNotificationServiceOnTheBusMeansDenied) {
  desktop->available = false;
  DesktopPushService::Config config;
  config.dataDir = save.Dir();
  config.clock = [this] { return now; };
  config.notifier = std::make_unique<FakeNotifier>(desktop);
  DesktopPushService s(std::move(config));
  std::vector<std::pair<Permission, Permission>> changes;
  auto conn = s.PermissionChanged.Add([&](Permission a, Permission b) { changes.emplace_back(a, b); });
  eng::LogCapture log;
  s.Initialize("");
  // The answer is handed out by Poll, so the permission stays undetermined here however quickly
  // the worker finishes.
  EXPECT_EQ(s.CurrentPermission(), Permission::NotDetermined) << "until the bus has answered";
  Settle(s);
  EXPECT_EQ(s.CurrentPermission(), Permission::Denied);
  ASSERT_EQ(changes.size(), 1u);
  // The handler gets the new permission first and the previous one second.
  EXPECT_EQ(changes[0], std::pair(Permission::Denied, Permission::NotDetermined));
  EXPECT_TRUE(log.ContainsSubstring("no desktop notifications (no session bus)"));
  conn.Disconnect();
}

}  // namespace
