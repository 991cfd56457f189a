/*
 * Runs xdg-email as a child process for a share and turns the way it ends into an outcome. Share
 * keeps the child's id with its content; TakeFinished polls through Reap, which passes an ended
 * launch to Ended. A failed start and a failed exit both lead to Fallback, which tries xdg-open.
 * Outcomes collect in _finished until TakeFinished hands them over.
 */
#include "platform/ShareSheet.h"

#include <sys/wait.h>

#include <cerrno>
#include <utility>

#include "engine/Log.h"
#include "platform/Spawn.h"

namespace platform {
namespace {

std::string StatusText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace

DesktopShareSheet::~DesktopShareSheet() {
  // Launches still running are left to run; the viewers that ended are reaped.
  Reap(false);
}

std::vector<std::string> DesktopShareSheet::MailArguments(const ShareContent& content) {
  // --utf8: the subject and the body are Greek whatever the desktop's locale. An absolute path can
  // never be taken for an option.
  const std::filesystem::path file = std::filesystem::absolute(content.file);
  return {"xdg-email", "--utf8", "--subject", content.subject, "--body", content.text, "--attach", file.string()};
}

void DesktopShareSheet::Share(const ShareContent& content) {
  std::string error;
  const pid_t pid = SpawnDetached(MailArguments(content), error);
  if (pid < 0) {
    eng::log::Warning("Share: xdg-email cannot be started (" + error + ")");
    Fallback(content);
    return;
  }
  _mail.push_back({pid, content});
}

void DesktopShareSheet::Fallback(const ShareContent& content) {
  std::string error;
  const std::filesystem::path file = std::filesystem::absolute(content.file);
  const pid_t pid = SpawnDetached({"xdg-open", file.string()}, error);
  if (pid < 0) {
    eng::log::Warning("Share: xdg-open cannot be started (" + error + ")");
    _finished.push_back({content, Outcome::NotShown});
    return;
  }
  // Opened is reported as soon as the viewer starts: its exit status is never looked at, and the
  // id is kept only for reaping.
  _viewers.push_back(pid);
  _finished.push_back({content, Outcome::Opened});
}

void DesktopShareSheet::Ended(const Launch& launch, int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    _finished.push_back({launch.content, Outcome::Composer});
    return;
  }
  eng::log::Warning("Share: xdg-email failed (" + StatusText(status) + ")");
  Fallback(launch.content);
}

// Without block, waitpid answers 0 for a child still running and its entry stays; an interrupted
// wait also leaves the entry for the next pass.
void DesktopShareSheet::Reap(bool block) {
  for (std::size_t i = 0; i < _mail.size();) {
    int status = 0;
    const pid_t r = ::waitpid(_mail[i].pid, &status, block ? 0 : WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR)) {
      ++i;
      continue;
    }
    // The launch leaves the list before Ended runs. Ended may add a viewer, which the second loop
    // then polls in this same pass.
    const Launch done = std::move(_mail[i]);
    _mail.erase(_mail.begin() + static_cast<std::ptrdiff_t>(i));
    // 1 << 8 is 256, the wait status of a child that exited with code 1, so Ended logs "exit
    // status 1" and falls back.
    if (r < 0) status = 1 << 8;  // already gone: counted as a failure, so the player is told
    Ended(done, status);
  }
  for (std::size_t i = 0; i < _viewers.size();) {
    int status = 0;
    const pid_t r = ::waitpid(_viewers[i], &status, block ? 0 : WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR)) {
      ++i;
      continue;
    }
    _viewers.erase(_viewers.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

std::vector<ShareSheet::Finished> DesktopShareSheet::TakeFinished() {
  if (!_mail.empty() || !_viewers.empty()) Reap(false);
  return std::exchange(_finished, {});
}

// Loops because an interrupted wait leaves its entry listed.
void DesktopShareSheet::WaitForAll() {
  while (!_mail.empty() || !_viewers.empty()) Reap(true);
}

void RecordingShareSheet::Share(const ShareContent& content) {
  _shared.push_back(content);
  _finished.push_back({content, _outcome});
}

std::vector<ShareSheet::Finished> RecordingShareSheet::TakeFinished() { return std::exchange(_finished, {}); }

}  // namespace platform
