#pragma once
// The desktop consent service: its first layer is a banner the game draws itself, over everything,
// asking once whether adverts may be personalised. The answer and a small record (time, version,
// choice) are kept in CONSENT_FILE in the data folder, so a later start does not ask again.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "platform/ConsentBannerPaths.h"
#include "platform/ConsentService.h"

namespace eng {
class Scene;
class UIButton;
}  // namespace eng

namespace platform {

// The banner's own component, on the root of the BANNER_TEMPLATE instance: two answers, one callback.
class ConsentBanner : public eng::Component {
 public:
  static constexpr const char* AGREE_PATH = consentbannerpaths::AGREE_BUTTON_PATH;
  static constexpr const char* DENY_PATH = consentbannerpaths::DENY_BUTTON_PATH;

  // Called once, with true for personalised adverts; the banner then removes itself.
  std::function<void(bool personalised)> onAnswer;
  void Answer(bool personalised);

 private:
  void Start() override;
  void OnDestroy() override;
  eng::Connection _agree, _deny;
  bool _answered = false;
};

class DesktopConsentService final : public ConsentService {
 public:
  static constexpr const char* CONSENT_FILE = "consent.json";
  static constexpr const char* BANNER_TEMPLATE = "ConsentBanner";
  // The version of the question asked; a record of another version asks again.
  static constexpr int CONSENT_VERSION = 1;
  static constexpr const char* PERSONALISED = "personalised";
  static constexpr const char* NON_PERSONALISED = "non-personalised";

  struct Record {
    std::string time;  // UTC, ISO 8601
    int version = 0;
    std::string choice;  // PERSONALISED or NON_PERSONALISED
  };

  DesktopConsentService(eng::Scene& scene, std::filesystem::path dataFolder);
  ~DesktopConsentService() override;

  // Ready at once: consent is to be collected when there is no usable record of this version.
  // Fails when the banner cannot be drawn (no template), since no answer could then be had.
  void Initialize(ReadyCallback onReady, ErrorCallback onError) override;
  // Reports to onError when no banner can be shown (no template, or a template without the
  // banner's component) or one is already up; that one stays and answers its own caller.
  void ShowFirstLayer(const BannerSettings& settings, DismissCallback onDismiss, ErrorCallback onError) override;
  // The record as a short consent string, "QV<version>.<P|N>" ("" before any answer). The time stays
  // in the file: the string is logged, and two runs log alike.
  void GetTCFData(std::function<void(const std::string& tcfData)> onData) override;
  std::optional<bool> Personalised() const override;
  // A new record with this choice, timed now.
  void RecordAnswer(bool personalised) override;

  const std::optional<Record>& Current() const { return _record; }
  eng::Object* Banner() const { return _banner.Get(); }

  // The record in a file's text, or nothing (with the reason) when it is not one.
  static std::optional<Record> Parse(const std::string& text, std::string* reason = nullptr);
  static std::string Format(const Record& record);

 private:
  void Read();
  void Write(const Record& record);

  eng::Scene& _scene;
  std::filesystem::path _file;
  std::optional<Record> _record;
  eng::Ref<eng::Object> _banner;
};

}  // namespace platform
