/*
 * Asks through a banner whether adverts may be personalised, and keeps the answer as a small JSON
 * record. Initialize reads the record and reports whether to ask; ShowFirstLayer then puts up the
 * banner, whose two buttons both end in Answer. From there the choice goes to the service's
 * callback, which writes the record, updates the copy in memory and only then tells the caller.
 * Personalised and GetTCFData look at that copy alone, so they have nothing to report until
 * Initialize has read a record or RecordAnswer has made one.
 */
#include "platform/ConsentBanner.h"

#include <simdjson.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Templates.h"
#include "engine/UI.h"
#include "platform/ClickSound.h"

namespace platform {

namespace {

// gmtime_r fills the tm given to it instead of a shared static one. With a four-digit year the
// text has 20 characters, so it fits buf together with its terminator.
std::string NowUtc() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Puts a backslash before quotes and backslashes, and drops control characters, which JSON does
// not allow raw inside a string: a line break in s simply vanishes.
std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out;
}

}  // namespace

// ---- the banner ----

void ConsentBanner::Start() {
  auto wire = [this](const char* path, bool personalised, eng::Connection& conn) {
    eng::Transform* t = eng::SearchTransform(&GetTransform(), path);
    auto* button = t ? t->GetObject().GetComponent<eng::UIButton>() : nullptr;
    if (button) conn = button->OnClick().Add([this, personalised] { Answer(personalised); });
  };
  wire(AGREE_PATH, true, _agree);
  wire(DENY_PATH, false, _deny);
}

void ConsentBanner::OnDestroy() {
  // The click handlers hold this component's address, so they must be cut before it goes away.
  _agree.Disconnect();
  _deny.Disconnect();
}

void ConsentBanner::Answer(bool personalised) {
  // Both buttons lead here; the flag lets only the first answer count, even if Answer is called
  // directly afterwards.
  if (_answered) return;
  _answered = true;
  _agree.Disconnect();
  _deny.Disconnect();
  if (auto* click = GetScene().FindService<ClickSound>()) click->PlayClick();
  GetScene().Destroy(&GetObject());
  // Moved into a local first, so the running callback does not depend on the member, and a second
  // call finds nothing to run.
  if (auto answer = std::exchange(onAnswer, nullptr)) answer(personalised);
}

// ---- the service ----

DesktopConsentService::DesktopConsentService(eng::Scene& scene, std::filesystem::path dataFolder)
    : _scene(scene), _file(std::move(dataFolder) / CONSENT_FILE) {}

// The answer callback holds this service's address, so it is cleared here in case the banner
// outlives the service.
DesktopConsentService::~DesktopConsentService() {
  // A banner left open answers nobody once the service is gone.
  if (eng::Object* banner = _banner.Get())
    if (auto* script = banner->GetComponent<ConsentBanner>()) script->onAnswer = nullptr;
}

std::optional<DesktopConsentService::Record> DesktopConsentService::Parse(const std::string& text,
                                                                          std::string* reason) {
  auto fail = [&](std::string why) -> std::optional<Record> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  simdjson::dom::parser parser;
  simdjson::dom::element doc;
  if (auto err = parser.parse(text).get(doc)) return fail(simdjson::error_message(err));
  Record r;
  std::string_view time, choice;
  int64_t version = 0;
  if (doc["time"].get(time) || doc["choice"].get(choice) || doc["version"].get(version))
    return fail("time, version or choice missing");
  // The views point into memory owned by the parser, which ends with this call, so the record
  // takes copies.
  r.time = std::string(time);
  r.choice = std::string(choice);
  r.version = static_cast<int>(version);
  // Checked here because later code compares only with PERSONALISED and would take any other word
  // as the non-personalised choice.
  if (r.choice != PERSONALISED && r.choice != NON_PERSONALISED) return fail("unknown choice " + r.choice);
  return r;
}

std::string DesktopConsentService::Format(const Record& r) {
  std::ostringstream s;
  s << "{\n  \"time\": \"" << Escaped(r.time) << "\",\n  \"version\": " << r.version << ",\n  \"choice\": \""
    << Escaped(r.choice) << "\"\n}\n";
  return s.str();
}

void DesktopConsentService::Read() {
  // Starts from no record, so each early return below leaves the question open.
  _record.reset();
  std::string text;
  const eng::files::Result read = eng::files::ReadRegular(_file, text);
  if (read.err == ENOENT) return;  // never asked yet
  std::string reason;
  if (!read.Ok()) {
    // Something else in its place (a pipe, a device) is never opened for a blocking read: asked again,
    // and the answer's write replaces it.
    eng::log::Error("Consent record " + read.error + "; asking again");
    return;
  }
  if (auto r = Parse(text, &reason)) {
    _record = std::move(r);
    return;
  }
  // Asked again; the damaged record is kept aside for whoever looks, beside any earlier one.
  eng::files::Result why;
  const auto aside = eng::files::MoveAside(_file, _file.string() + ".damaged", &why);
  eng::log::Error("Consent record " + _file.string() + " is damaged: " + reason + "; asking again" +
                  (aside ? "; set aside as " + aside->filename().string() : "; " + why.error));
}

void DesktopConsentService::Write(const Record& record) {
  // Beside the file, then over it: a crash leaves the old record or the new one, never half.
  const eng::files::Result wrote = eng::files::WriteAtomically(_file, Format(record));
  if (!wrote.Ok())
    eng::log::Error("Consent record " + _file.string() + " could not be written (" + wrote.error +
                    "); it will be asked again");
}

void DesktopConsentService::Initialize(ReadyCallback onReady, ErrorCallback onError) {
  if (!eng::Templates::Has(BANNER_TEMPLATE)) {
    if (onError) onError(std::string("Consent banner template ") + BANNER_TEMPLATE + " is missing");
    return;
  }
  Read();
  // With CONSENT_VERSION 1 a version 1 record is enough; raising the constant to 2 would make that
  // same record ask again.
  const bool collect = !_record || _record->version != CONSENT_VERSION;
  if (onReady) onReady(collect);
}

void DesktopConsentService::ShowFirstLayer(const BannerSettings&, DismissCallback onDismiss, ErrorCallback onError) {
  auto refuse = [&onError](const std::string& why) {
    if (onError) onError(why);
  };
  if (_banner) return refuse("the consent banner is already open");
  eng::Object* banner = _scene.Instantiate(BANNER_TEMPLATE);
  auto* script = banner ? banner->GetComponent<ConsentBanner>() : nullptr;
  if (!script) {
    // An instance without the script could never report an answer, so it is removed and not left
    // on screen.
    if (banner) _scene.Destroy(banner);
    return refuse(std::string("no consent banner: template ") + BANNER_TEMPLATE);
  }
  _banner = banner;
  script->onAnswer = [this, onDismiss = std::move(onDismiss)](bool personalised) {
    // Comes first because it fills _record, which is dereferenced below, and so that
    // Personalised() already gives the new choice when onDismiss runs.
    RecordAnswer(personalised);
    // Let go before the caller is told, so onDismiss may itself call ShowFirstLayer without being
    // refused.
    _banner = nullptr;
    if (onDismiss) onDismiss(_record->choice);
  };
}

void DesktopConsentService::RecordAnswer(bool personalised) {
  Record r{NowUtc(), CONSENT_VERSION, personalised ? PERSONALISED : NON_PERSONALISED};
  Write(r);
  // Set whether or not the write succeeded, so the choice holds for the rest of this run.
  _record = std::move(r);
}

std::optional<bool> DesktopConsentService::Personalised() const {
  // A record of an older question is no answer to this one.
  if (!_record || _record->version != CONSENT_VERSION) return std::nullopt;
  return _record->choice == PERSONALISED;
}

void DesktopConsentService::GetTCFData(std::function<void(const std::string&)> onData) {
  if (!onData) return;
  if (!_record) {
    onData("");
    return;
  }
  // A version 1 record gives "QV1.P" or "QV1.N". The version is passed on as recorded and not
  // compared with CONSENT_VERSION, as Personalised() does.
  onData("QV" + std::to_string(_record->version) + "." + (_record->choice == PERSONALISED ? "P" : "N"));
}

}  // namespace platform
