#pragma once
// The consent-management service: initialise it, show its first layer (the banner asking whether
// adverts may be personalised), read the consent record in the form of the IAB TCF data. The
// desktop service is ConsentBanner.h; FakeConsentService is the test double. Callbacks arrive on the
// main loop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How the banner looks; the defaults are the service's own.
struct BannerSettings {
  std::string font;
  std::string logo;
  std::string layout;
  std::string style;
};

class ConsentService {
 public:
  using ReadyCallback = std::function<void(bool shouldCollectConsent)>;
  using ErrorCallback = std::function<void(const std::string& message)>;
  using DismissCallback = std::function<void(const std::string& response)>;

  virtual ~ConsentService() = default;
  virtual void Initialize(ReadyCallback onReady, ErrorCallback onError) = 0;
  // Shows the banner; onDismiss follows the answer. When none can be shown, onError is called at
  // once with the reason instead, and no dismissal follows.
  virtual void ShowFirstLayer(const BannerSettings& settings, DismissCallback onDismiss, ErrorCallback onError) = 0;
  virtual void GetTCFData(std::function<void(const std::string& tcfData)> onData) = 0;
  // The answer on record: true for personalised adverts; empty while the question is unanswered.
  virtual std::optional<bool> Personalised() const = 0;
  // Keeps an answer given elsewhere (the settings' switch) as if the banner had been answered so.
  virtual void RecordAnswer(bool personalised) = 0;
};

// Holds the callbacks; a test answers them.
class FakeConsentService final : public ConsentService {
 public:
  void Initialize(ReadyCallback onReady, ErrorCallback onError) override {
    ++initializations;
    ready = std::move(onReady);
    error = std::move(onError);
  }
  void ShowFirstLayer(const BannerSettings&, DismissCallback onDismiss, ErrorCallback onError) override {
    ++banners;
    if (!showError.empty()) {
      if (onError) onError(showError);
      return;
    }
    dismiss = std::move(onDismiss);
  }
  void GetTCFData(std::function<void(const std::string&)> onData) override {
    if (onData) onData(tcfData);
  }
  std::optional<bool> Personalised() const override { return answer; }
  void RecordAnswer(bool personalised) override {
    answer = personalised;
    recorded.push_back(personalised);
  }

  int initializations = 0;
  int banners = 0;
  std::string showError;  // ShowFirstLayer reports this to its onError when set
  std::string tcfData = "TCF-TEST";
  std::optional<bool> answer;  // what Personalised() reports; a test sets it before dismissing
  std::vector<bool> recorded;  // RecordAnswer's calls
  ReadyCallback ready;
  ErrorCallback error;
  DismissCallback dismiss;
};

}  // namespace platform
