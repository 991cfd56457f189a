#pragma once
// The desktop's way of sending a file to someone. The desktop implementation hands it to the mail
// composer through xdg-email; where that is missing or fails it opens the file with xdg-open, so the
// player can send it by hand. The page's hands it to the browser. Headless runs and tests use the
// recording double: nothing is launched.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ShareContent {
  std::filesystem::path file;  // the attachment
  std::string subject;
  std::string text;
};

class ShareSheet {
 public:
  enum class Outcome {
    Composer,  // the mail composer has it
    Opened,    // no composer: the file was opened in the desktop's viewer
    NotShown,  // neither could be started
    // The page's ways:
    Shared,      // the browser's share sheet took the picture
    Downloaded,  // the browser cannot share files: the picture was downloaded instead
    Cancelled,   // the player closed the share sheet
  };
  struct Finished {
    ShareContent content;
    Outcome outcome;
  };

  virtual ~ShareSheet() = default;
  // Hands the content over and returns at once.
  virtual void Share(const ShareContent& content) = 0;
  // The shares whose outcome became known since the last call, oldest first. Called every frame.
  virtual std::vector<Finished> TakeFinished() = 0;
};

class DesktopShareSheet final : public ShareSheet {
 public:
  DesktopShareSheet() = default;
  ~DesktopShareSheet() override;
  void Share(const ShareContent& content) override;
  std::vector<Finished> TakeFinished() override;
  // Blocks until every launch has told how it went (tests; a composer left open keeps it waiting).
  void WaitForAll();

  // The launcher's argument list, program name first.
  static std::vector<std::string> MailArguments(const ShareContent& content);

 private:
  struct Launch {
    pid_t pid;
    ShareContent content;
  };
  void Ended(const Launch& launch, int status);
  void Fallback(const ShareContent& content);
  void Reap(bool block);

  std::vector<Launch> _mail;
  std::vector<pid_t> _viewers;  // xdg-open children, reaped as they end
  std::vector<Finished> _finished;
};

// The page's: the browser's share sheet (the Web Share API) with the picture as a file where the
// browser can share files, else a download of the picture. Answers come back on the main loop.
class PageShareSheet final : public ShareSheet {
 public:
  void Share(const ShareContent& content) override;
  std::vector<Finished> TakeFinished() override;

 private:
  std::vector<std::pair<int, ShareContent>> _waiting;  // by the number the page answers to
};

// Records what it was given and reports the outcome it was set to, at once.
class RecordingShareSheet final : public ShareSheet {
 public:
  void Share(const ShareContent& content) override;
  std::vector<Finished> TakeFinished() override;

  void SetOutcome(Outcome o) { _outcome = o; }
  const std::vector<ShareContent>& Shared() const { return _shared; }

 private:
  Outcome _outcome = Outcome::Composer;
  std::vector<ShareContent> _shared;
  std::vector<Finished> _finished;
};

}  // namespace platform
