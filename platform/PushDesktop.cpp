/*
 * Sends push messages to an HTTP endpoint, or keeps them as local reminders and shows them when
 * due. Work goes through Run as a job, and the function a job returns waits in _done until Poll
 * calls it on the main loop. Reminders, permission and shown ids are therefore touched on the main
 * loop alone, while _mutex guards _jobs, _done and _busy. With one worker taking jobs in order, a
 * later save of the reminders file lands after an earlier one. Initialize comes first, then Poll
 * regularly, or no answer or reminder is ever handed out.
 */
#include "platform/PushDesktop.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif
#include <simdjson.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <functional>
#include <map>
#endif

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace platform {

namespace {

#ifndef __EMSCRIPTEN__
// Shared by every service in the process, since libcurl's global setup is to be done once, before
// any handle is made.
std::once_flag gCurlInit;
#endif

// The file's text; nothing when it is missing, or (logged) unreadable or not a regular file,
// which is never opened for a blocking read.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::string text;
  const eng::files::Result read = eng::files::ReadRegular(file, text);
  if (read.Ok()) return text;
  if (read.err != ENOENT) eng::log::Warning("Push: " + read.error);
  return std::nullopt;
}

// The file is readable and writable by its owner only. On success why is overwritten too, with the
// result's own error text.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, bool sync, std::string& why) {
  const eng::files::Result wrote = eng::files::WriteAtomically(file, text, {.mode = 0600, .sync = sync});
  why = wrote.error;
  return wrote.Ok();
}

// Thirty-two hex digits, with a dash put before digits 8, 12, 16 and 20. Counting the dashes
// already written, these land at positions 8, 13, 18 and 23 of a 36-character string, which is the
// shape IsId checks for.
std::string RandomId() {
  std::random_device rd;
  std::uniform_int_distribution<int> nibble(0, 15);
  const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    id += hex[nibble(rd)];
  }
  return id;
}

// Checks the shape only: hex digits of either case, with dashes at the four fixed positions. The
// cast to unsigned char is needed because isxdigit is undefined for negative values.
bool IsId(const std::string& s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

#ifndef __EMSCRIPTEN__
// libcurl's write callback, called once for each piece of the answer. Returning fewer bytes than
// were handed over makes libcurl end the transfer with an error, so an answer growing past 1 MiB
// (1 << 20 bytes) fails as a whole rather than being used cut short.
size_t Collect(char* data, size_t size, size_t n, void* out) {
  auto* body = static_cast<std::string*>(out);
  // An answer is a small document; a flood is cut off.
  if (body->size() + size * n > (1u << 20)) return 0;
  body->append(data, size * n);
  return size * n;
}

// libcurl's progress callback: a nonzero return ends the transfer. This lets the destructor join
// the worker without waiting out the full timeout of a post.
int Abort(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

#endif

// The whole text must parse and its root must be an object: {} passes, while [] or 3 does not. The
// copy into a padded_string gives simdjson the spare bytes it reads beyond the end.
bool IsJsonObject(const std::string& text) {
  simdjson::padded_string padded(text);
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  return parser.parse(padded).get(doc) == simdjson::SUCCESS && doc.is_object();
}

// Either result holds the JSON answer, or it is empty and why says what went wrong.
struct PostResult {
  std::optional<std::string> result;
  std::string why;
};

#ifndef __EMSCRIPTEN__
// Blocks until the answer, the timeout or a stop, so it belongs in a job. A transport error is
// looked at first, as the status means something only after a finished transfer, and the body is
// parsed only for a 2xx status.
PostResult HttpPost(const std::string& url, const std::string& appId, const std::string& body, long timeoutMs,
                    std::atomic<bool>& stopping) {
  PostResult out;
  CURL* curl = curl_easy_init();
  if (!curl) {
    out.why = "libcurl could not start";
    return out;
  }
  std::string answer;
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: application/json; charset=utf-8");
  headers = curl_slist_append(headers, "Accept: application/json");
  // An empty value removes the header libcurl would add by itself, so a larger body is sent
  // without first waiting for a 100 Continue.
  headers = curl_slist_append(headers, "Expect:");
  const std::string appHeader = "X-App-Id: " + appId;
  headers = curl_slist_append(headers, appHeader.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its timeouts, which would be unsafe in a process with
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps the pointer and makes no copy, so body must live until curl_easy_perform
  // returns. The explicit size means it does not have to look for the terminating zero.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  // Connecting gets at most five seconds of the total: with the default 10000 ms the limit is
  // 5000, with a total of 3000 it is 3000.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, 5000L));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  // Progress is off by default in libcurl; without this line Abort would never be called.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Abort);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping);
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) {
    out.why = curl_easy_strerror(rc);
  } else if (status < 200 || status > 299) {
    out.why = "HTTP status " + std::to_string(status);
  } else if (!IsJsonObject(answer)) {
    out.why = "the answer is not a JSON object";
  } else {
    out.result = std::move(answer);
  }
  return out;
}
#endif

}  // namespace
}  // namespace platform

#ifdef __EMSCRIPTEN__
// The page posts with the browser's fetch, which answers later on the main loop; the endpoint must
// allow the page's origin (CORS). Answers by post number, until the service that posted takes them.
namespace {

// A post under way: body is filled from JavaScript through qv_push_room, then qv_push_answered
// judges it and hands the outcome to answered.
struct PagePost {
  std::string body;
  std::function<void(platform::PostResult)> answered;
};
std::map<int, PagePost>& PagePosts() {
  static std::map<int, PagePost> posts;
  return posts;
}
// Shared by all services, so post numbers stay unique in the one map.
int gNextPost = 0;

}  // namespace

// clang-format off
EM_JS(void, qv_push_post, (int post, const char* url, const char* appId, const char* body, int timeoutMs), {
  const controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
  const answer = function (status, text) {
    // The timer is declared further down, but answer runs only from the fetch's promise, by which
    // time it has been set.
    clearTimeout(timer);
    const bytes = new TextEncoder().encode(text);
    // Making room may grow the heap and replace its views, so HEAPU8 is read only after this call.
    // Room is null when the post has been dropped, and then nothing is copied.
    const room = _qv_push_room(post, bytes.length);
    if (room) HEAPU8.set(bytes, room);
    _qv_push_answered(post, status);
  };
  const timer = setTimeout(function () { if (controller) controller.abort(); }, timeoutMs);
  fetch(UTF8ToString(url), {method: 'POST', mode: 'cors', body: UTF8ToString(body),
                            headers: {'Content-Type': 'application/json', 'X-App-Id': UTF8ToString(appId)},
                            signal: controller ? controller.signal : undefined})
    .then(function (r) { return r.text().then(function (t) { answer(r.status, t); }); })
    .catch(function (e) { answer(0, String(e)); });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE char* qv_push_room(int post, int size) {
  auto it = PagePosts().find(post);
  // The service that posted may be gone by now, its entries erased by its destructor.
  if (it == PagePosts().end() || size < 0) return nullptr;
  it->second.body.resize(static_cast<std::size_t>(size));
  return it->second.body.data();
}

// Status 0 stands for a fetch that failed or was aborted, and the body is then the error's text.
// Taking the entry out of the map first makes a second answer to the same post do nothing, and
// lets the callback post again freely.
extern "C" EMSCRIPTEN_KEEPALIVE void qv_push_answered(int post, int status) {
  auto node = PagePosts().extract(post);
  if (node.empty()) return;
  platform::PostResult r;
  const std::string& body = node.mapped().body;
  if (status == 0) r.why = "no answer (" + body + ")";
  else if (status < 200 || status >= 300) r.why = "HTTP " + std::to_string(status);
  else if (!platform::IsJsonObject(body)) r.why = "the answer is not a JSON object";
  else r.result = body;
  node.mapped().answered(std::move(r));
}

#endif

namespace platform {

std::string JsonString(std::string_view text) {
  std::string out;
  utf8::AppendJsonString(out, text);
  return out;
}

// The notifier is settled here and never replaced, which is why jobs may hold a plain pointer to
// it. On the page the browser's notifier is already in place when the session bus would be chosen.
DesktopPushService::DesktopPushService(Config config) : _config(std::move(config)) {
#ifndef __EMSCRIPTEN__
  std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
#else
  if (!_config.notifier) _config.notifier = MakeBrowserNotifier();
#endif
  if (!_config.notifier) _config.notifier = MakeSessionBusNotifier();
  if (_config.threaded) _worker = std::thread([this] { WorkerLoop(); });
}

DesktopPushService::~DesktopPushService() {
#ifdef __EMSCRIPTEN__
  // The callbacks hold this, so an answer arriving later must find no entry.
  for (int post : _pagePosts) PagePosts().erase(post);
#endif
  {
    std::lock_guard lock(_mutex);
    // Set under the lock so the worker cannot miss it between testing its condition and going to
    // sleep. After the join, whatever is left in _done is dropped uncalled, so a post's answer may
    // never come.
    _stopping = true;  // a post under way gives up; queued file writes still run
  }
  _wake.notify_all();
  if (_worker.joinable()) _worker.join();
}

// Stops only once the queue is empty, so jobs queued before the destructor still run.
void DesktopPushService::WorkerLoop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
    if (_jobs.empty()) return;
    auto job = std::move(_jobs.front());
    _jobs.pop_front();
    // The job has left the queue but is not finished; _busy keeps WaitIdle from taking the empty
    // queue for idleness.
    _busy = true;
    lock.unlock();
    std::function<void()> then = job();
    lock.lock();
    // Stored before _busy is cleared, so a Poll right after WaitIdle finds the outcome.
    if (then) _done.push_back(std::move(then));
    _busy = false;
    _idle.notify_all();
  }
}

// Must be called without _mutex held, as it takes the lock itself. The job must not touch
// main-loop members when there is a worker; that belongs in the function it returns.
void DesktopPushService::Run(std::function<std::function<void()>()> job) {
  // No worker: the job runs now; what it hands back still waits for the next Poll.
  if (!_worker.joinable()) {
    std::function<void()> then = job();
    std::lock_guard lock(_mutex);
    if (then) _done.push_back(std::move(then));
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
  }
  _wake.notify_one();
}

// False when the time runs out first. Without a worker nothing is ever queued, so it returns true
// at once.
bool DesktopPushService::WaitIdle(std::chrono::milliseconds atMost) {
  std::unique_lock lock(_mutex);
  return _idle.wait_for(lock, atMost, [this] { return _jobs.empty() && !_busy; });
}

// Fractions are dropped: 12.9 seconds counts as 12.
std::int64_t DesktopPushService::NowSeconds() const {
  const auto now = _config.clock ? _config.clock() : std::chrono::system_clock::now();
  return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

// Later calls do nothing. The application id is set before Posting reads it, and when posting, a
// reminders file from an earlier run is left untouched.
void DesktopPushService::Initialize(const std::string& appId) {
  if (_initialized) return;
  _initialized = true;
  _appId = appId;
  LoadUserId();
  if (Posting()) eng::log::Info("Push: messages go to the push endpoint");
  else LoadReminders();
  if (!_config.desktop) {
    eng::log::Info("Push: no desktop in this run; no desktop notifications");
    _permission = Permission::Denied;
    // Raised inside Initialize itself, not at a later Poll, so a listener must be attached
    // beforehand to hear it.
    PermissionChanged.Invoke(_permission, Permission::NotDetermined);
    return;
  }
  CheckPermission();
}

// Listeners are told after each check, even when the permission has not changed.
void DesktopPushService::CheckPermission() {
  DesktopNotifier* notifier = _config.notifier.get();
  Run([this, notifier] {
    std::string why;
    const bool available = notifier->Available(why);
    return std::function<void()>([this, available, why] {
      if (!available) eng::log::Warning("Push: no desktop notifications (" + why + "); the game goes on without them");
      const Permission before = _permission;
      _permission = available ? Permission::Authorized : Permission::Denied;
      PermissionChanged.Invoke(_permission, before);
    });
  });
}

void DesktopPushService::AskPermission() {
  if (!_initialized || !_config.desktop) return;
  // The notifier dies with this service, and with it any answer still to come.
  _config.notifier->AskPermission([this] { CheckPermission(); });
}

// If the new id cannot be written it still serves for this run, and the next start makes another.
void DesktopPushService::LoadUserId() {
  const std::filesystem::path file = _config.dataDir / USER_ID_FILE;
  if (auto text = ReadFile(file)) {
    std::string id = *text;
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    if (IsId(id)) {
      _userId = id;
      return;
    }
    eng::log::Warning("Push: " + file.string() + " holds no valid id; making a new one");
  }
  _userId = RandomId();
  std::string why;
  // Small and not precious (a lost id only means a new one): written at once, without a disk sync.
  if (!WriteFileAtomically(file, _userId + "\n", false, why))
    eng::log::Warning("Push: cannot keep the push user id in " + file.string() + ": " + why);
}

// All or nothing: one bad entry discards those already read. _missed is filled only after the
// whole list has been read, so a damaged file hands nothing to the game.
void DesktopPushService::LoadReminders() {
  const std::filesystem::path file = _config.dataDir / REMINDERS_FILE;
  auto text = ReadFile(file);
  if (!text) return;
  auto damaged = [&](const std::string& why) {
    // Beside any earlier damaged copy, never over it.
    eng::files::Result failed;
    const auto aside = eng::files::MoveAside(file, file.string() + ".damaged", &failed);
    eng::log::Error("Push reminders " + file.string() + " are damaged: " + why +
                    (aside ? "; set aside as " + aside->filename().string() : "; " + failed.error));
    _reminders.clear();
  };
  simdjson::padded_string padded(*text);
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  if (auto err = parser.parse(padded).get(doc)) return damaged(simdjson::error_message(err));
  simdjson::dom::array list;
  if (doc.get_array().get(list)) return damaged("not a list");
  for (simdjson::dom::element item : list) {
    std::string_view heading, contents;
    std::int64_t due = 0;
    if (item["heading"].get_string().get(heading) || item["contents"].get_string().get(contents) ||
        item["due"].get_int64().get(due))
      return damaged("a reminder without heading, contents or due time");
    // The views point into the parser's memory, which ends with this function, hence the copies.
    _reminders.push_back({std::string(heading), std::string(contents), due});
  }
  // What fell due while the game was closed is the game's to show now.
  const std::int64_t now = NowSeconds();
  const std::size_t before = _reminders.size();
  // A reminder due exactly now counts as missed: with now at 100, due 100 moves to _missed and due
  // 101 stays.
  std::erase_if(_reminders, [&](const Reminder& r) {
    if (r.due > now) return false;
    _missed.push_back({r.heading, r.contents});
    return true;
  });
  // Written back without the missed ones, so the next start does not hand them over again.
  if (_reminders.size() != before) SaveReminders();
}

// The text is built here, on the main loop, so the job carries its own copy and never reads
// _reminders. An empty list gives [] and a newline.
void DesktopPushService::SaveReminders() {
  std::string text = "[";
  for (std::size_t i = 0; i < _reminders.size(); ++i) {
    const Reminder& r = _reminders[i];
    text += (i ? ",\n " : "\n ");
    text += "{\"heading\": " + JsonString(r.heading) + ", \"contents\": " + JsonString(r.contents) +
            ", \"due\": " + std::to_string(r.due) + "}";
  }
  text += _reminders.empty() ? "]\n" : "\n]\n";
  const std::filesystem::path file = _config.dataDir / REMINDERS_FILE;
  Run([file, text] {
    std::string why;
    // Synced to disk, unlike the user id: a lost reminder cannot be made again.
    if (WriteFileAtomically(file, text, true, why)) return std::function<void()>();
    return std::function<void()>(
        [file, why] { eng::log::Error("Push reminders cannot be written to " + file.string() + ": " + why); });
  });
}

// The answer is never called before this returns: each path leaves it for a later Poll, and a
// message refused or not sent is answered with nullopt.
void DesktopPushService::PostNotification(std::string document, PostAnswer answer) {
  if (!_pushEnabled) {
    // Switched off: nothing is sent or kept.
    Run([answer] {
      return std::function<void()>([answer] {
        eng::log::Info("Push: notifications are off; the message is not sent");
        if (answer) answer(std::nullopt);
      });
    });
    return;
  }
  if (Posting()) {
#ifdef __EMSCRIPTEN__
    const int post = ++gNextPost;
    _pagePosts.push_back(post);
    // Entered before the post starts, because the answer is looked up by this number.
    PagePosts()[post] = {{}, [this, post, answer = std::move(answer)](PostResult r) {
                           std::erase(_pagePosts, post);
                           if (!r.result) eng::log::Warning("Push: the post failed: " + r.why);
                           std::lock_guard lock(_mutex);
                           _done.push_back([r = std::move(r), answer] {
                             if (answer) answer(r.result);
                           });
                         }};
    // The strings are copied into JavaScript during this call, so the pointers need not outlive
    // it.
    qv_push_post(post, _config.endpoint.c_str(), _appId.c_str(), document.c_str(), static_cast<int>(_config.timeoutMs));
#else
    // Copies of the endpoint and id keep the worker off the members; _stopping is atomic, and the
    // destructor joins before it goes.
    Run([this, url = _config.endpoint, appId = _appId, timeout = _config.timeoutMs, document = std::move(document),
         answer = std::move(answer)] {
      PostResult r = HttpPost(url, appId, document, timeout, _stopping);
      return std::function<void()>([r = std::move(r), answer] {
        if (!r.result) eng::log::Warning("Push: the post failed: " + r.why);
        if (answer) answer(r.result);
      });
    });
#endif
    return;
  }
  // Kept here: read the document as the service would.
  auto refuse = [&](const std::string& why) {
    Run([answer, why] {
      return std::function<void()>([answer, why] {
        eng::log::Warning("Push: message refused: " + why);
        if (answer) answer(std::nullopt);
      });
    });
  };
  simdjson::padded_string padded(document);
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  if (parser.parse(padded).get(doc)) return refuse("not JSON");
  std::string_view heading, contents, sendAfter;
  simdjson::dom::array ids;
  if (doc["headings"]["en"].get_string().get(heading) || doc["contents"]["en"].get_string().get(contents) ||
      doc["send_after"].get_string().get(sendAfter) || doc["include_player_ids"].get_array().get(ids))
    return refuse("a key is missing");
  const auto due = ParseUniversalFullDateTime(sendAfter);
  if (!due) return refuse("\"send_after\" is not a date");
  // Only a message addressed to this player's id is kept. With ids A and B and the own id A,
  // recipients is 1; without A it is 0, nothing is stored, and the answer is still a result. An id
  // listed twice counts twice but stores one reminder.
  int recipients = 0;
  for (simdjson::dom::element id : ids) {
    std::string_view s;
    if (!id.get_string().get(s) && s == _userId) ++recipients;
  }
  if (recipients > 0) {
    _reminders.push_back({std::string(heading), std::string(contents),
                          std::chrono::duration_cast<std::chrono::seconds>(due->time_since_epoch()).count()});
    SaveReminders();
  }
  const std::string result =
      "{\"id\": \"local-" + std::to_string(++_posted) + "\", \"recipients\": " + std::to_string(recipients) + "}";
  // Queued behind the save, so the file write has been tried before the answer is handed out.
  Run([answer, result] {
    return std::function<void()>([answer, result] {
      if (answer) answer(result);
    });
  });
}

// Takes its own copy of the reminder into the job, as the caller's goes away. Ids are recorded on
// the main loop for ClearAllNotifications.
void DesktopPushService::Deliver(const Reminder& r) {
  DesktopNotifier* notifier = _config.notifier.get();
  Run([this, notifier, r] {
    std::string why;
    const std::uint32_t id = notifier->Show(r.heading, r.contents, why);
    return std::function<void()>([this, id, why] {
      if (id) _shown.push_back(id);
      else eng::log::Warning("Push: the reminder could not be shown: " + why);
    });
  });
}

void DesktopPushService::Poll() {
  std::vector<std::function<void()>> done;
  {
    std::lock_guard lock(_mutex);
    done.swap(_done);
  }
  // Run without the lock, since a callback may post again and Run takes the same mutex. What it
  // adds goes into _done, not this list, and waits for the next Poll.
  for (auto& fn : done) fn();
  if (!_initialized || _reminders.empty()) return;
  const std::int64_t now = NowSeconds();
  bool changed = false;
  for (std::size_t i = 0; i < _reminders.size();) {
    if (_reminders[i].due > now) {
      ++i;
      continue;
    }
    // Copied before the erase, which would leave a reference pointing at the next reminder. The
    // index stays put because that one has moved into its place.
    const Reminder r = _reminders[i];
    _reminders.erase(_reminders.begin() + static_cast<std::ptrdiff_t>(i));
    changed = true;
    // The reminder has left the list either way: one falling due while notifications are off is
    // not tried again.
    if (_pushEnabled && _permission == Permission::Authorized) {
      eng::log::Info("Push: the bonus reminder is due");
      Deliver(r);
    } else {
      eng::log::Info("Push: the bonus reminder is due, but notifications are off");
    }
  }
  // One save covers all reminders that fell due in this Poll.
  if (changed) SaveReminders();
}

// Empties the list, so each missed reminder is handed out once.
std::vector<PushService::Missed> DesktopPushService::TakeMissed() { return std::exchange(_missed, {}); }

// Covers the ids recorded by Poll so far, and forgets them at once without waiting for the
// closing.
void DesktopPushService::ClearAllNotifications() {
  DesktopNotifier* notifier = _config.notifier.get();
  std::vector<std::uint32_t> ids = std::exchange(_shown, {});
  if (ids.empty()) return;
  Run([notifier, ids] {
    for (std::uint32_t id : ids) notifier->Close(id);
    return std::function<void()>();
  });
}

}  // namespace platform
