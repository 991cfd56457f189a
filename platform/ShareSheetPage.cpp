// The page's share sheet: only in the page build.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/Log.h"
#include "platform/ShareSheet.h"

namespace {

// The page's answers by share number, until the sheet that asked takes them.
std::map<int, platform::ShareSheet::Outcome>& Answers() {
  // Shared by every sheet, because the browser's callback brings back only a share number and no
  // object.
  static std::map<int, platform::ShareSheet::Outcome> answers;
  return answers;
}
int gNextShare = 0;

}  // namespace

// C linkage and the keepalive mark let the script below call this by its plain name with an
// underscore in front.
extern "C" EMSCRIPTEN_KEEPALIVE void qv_share_answered(int share, int outcome) {
  using Outcome = platform::ShareSheet::Outcome;
  // Codes other than 1 and 2 count as Cancelled, 3 among them.
  Answers()[share] = outcome == 1 ? Outcome::Shared : outcome == 2 ? Outcome::Downloaded : Outcome::Cancelled;
}

// The Web Share API where the browser can share this file (a phone's share sheet), else a download
// of it. 1: shared, 2: downloaded, 3: the player closed the sheet.
// clang-format off
EM_JS(void, qv_share_picture, (int share, const unsigned char* bytes, int size, const char* name, const char* title,
                               const char* text), {
  const fileName = UTF8ToString(name);
  const file = new File([HEAPU8.slice(bytes, bytes + size)], fileName, {type: 'image/png'});
  const data = {files: [file], title: UTF8ToString(title), text: UTF8ToString(text)};
  const download = function () {
    const url = URL.createObjectURL(file);
    const link = document.createElement('a');
    link.href = url;
    link.download = fileName;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The address is kept for a minute, since the browser may still be reading from it after
    // click() returns.
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    _qv_share_answered(share, 2);
  };
  let canShare = false;
  try {
    // canShare is asked with the real data, as a browser may share text yet refuse files.
    canShare = Boolean(navigator.share && navigator.canShare && navigator.canShare(data));
  } catch (e) {
    canShare = false;
  }
  if (!canShare) {
    download();
    return;
  }
  navigator.share(data).then(function () { _qv_share_answered(share, 1); }, function (e) {
    // AbortError means the player closed the sheet; other refusals still end in a download.
    if (e && e.name === 'AbortError') _qv_share_answered(share, 3);
    else download();
  });
});
// clang-format on

namespace platform {

void PageShareSheet::Share(const ShareContent& content) {
  std::ifstream in(content.file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int share = ++gNextShare;
  // Listed before the script runs, because the download path answers before qv_share_picture
  // returns.
  _waiting.emplace_back(share, content);
  // Reading through the buffer iterators does not set the stream's fail state, so !in here means
  // the file did not open.
  if (!in && bytes.empty()) {
    eng::log::Error("Share: the picture " + content.file.string() + " cannot be read");
    Answers()[share] = Outcome::NotShown;
    return;
  }
  // The script copies the bytes and strings during the call, so these buffers may go once it
  // returns.
  qv_share_picture(share, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                   content.file.filename().string().c_str(), content.subject.c_str(), content.text.c_str());
}

std::vector<ShareSheet::Finished> PageShareSheet::TakeFinished() {
  std::vector<Finished> out;
  // Goes in the order of sharing and skips the unanswered: with 1, 2 and 3 waiting and only 2
  // answered, 2 is returned and the others stay.
  for (auto it = _waiting.begin(); it != _waiting.end();) {
    auto answer = Answers().find(it->first);
    if (answer == Answers().end()) {
      ++it;
      continue;
    }
    out.push_back({it->second, answer->second});
    Answers().erase(answer);
    it = _waiting.erase(it);
  }
  return out;
}

}  // namespace platform

#endif
