#include "engine/Resources.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/Files.h"
#include "engine/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <fstream>
#include <map>
#endif

namespace eng {
namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
namespace {

struct Fetch {
  fs::path file;  // where it is kept once here
  std::function<void(LoadResult)> done;
  std::string bytes;
};
std::map<int, Fetch>& Fetches() {
  static std::map<int, Fetch> fetches;
  return fetches;
}
int gNextFetch = 0;

}  // namespace
}  // namespace eng

// The page's fetch asks for room for the bytes, then says how it ended (200, or the server's status).
extern "C" EMSCRIPTEN_KEEPALIVE char* qv_resource_room(int fetch, int size) {
  auto it = eng::Fetches().find(fetch);
  if (it == eng::Fetches().end() || size < 0) return nullptr;
  it->second.bytes.resize(static_cast<std::size_t>(size));
  return it->second.bytes.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void qv_resource_fetched(int fetch, int status) {
  namespace fs = std::filesystem;
  auto node = eng::Fetches().extract(fetch);
  if (node.empty()) return;
  eng::Fetch& f = node.mapped();
  eng::LoadResult result;
  result.file = f.file;
  if (status == 200) {
    // Kept in the page's memory, so a later load of it is at once.
    std::error_code ec;
    fs::create_directories(f.file.parent_path(), ec);
    std::ofstream(f.file, std::ios::binary | std::ios::trunc)
        .write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    result.ok = true;
    result.data = std::move(f.bytes);
  } else {
    result.error = status == 404 ? "no such resource" : "the server answered " + std::to_string(status);
  }
  f.done(std::move(result));
}

// Fetches resources/<path> beside the page. While the network is away (no answer, or the server
// busy) it tries again, soon after the browser says it is back and at growing intervals meanwhile:
// a level waits for its file rather than fail.
// clang-format off
EM_JS(void, qv_fetch_resource, (int fetchId, const char* path), {
  const address = 'resources/' + UTF8ToString(path);
  let wait = 1000;
  const attempt = function () {
    fetch(address).then(function (response) {
      if (!response.ok && response.status < 500) {
        _qv_resource_fetched(fetchId, response.status);
        return;
      }
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer().then(function (buffer) {
        const bytes = new Uint8Array(buffer);
        const room = _qv_resource_room(fetchId, bytes.length);
        if (room) HEAPU8.set(bytes, room);
        _qv_resource_fetched(fetchId, 200);
      });
    }).catch(function () {
      let timer = 0;
      const again = function () {
        window.removeEventListener('online', again);
        clearTimeout(timer);
        attempt();
      };
      timer = setTimeout(again, wait);
      wait = Math.min(wait * 2, 15000);
      window.addEventListener('online', again);
    });
  };
  attempt();
});
// clang-format on

namespace eng {

void Resources::FetchLater(std::string path, fs::path file, std::function<void(LoadResult)> done) {
  const int fetch = ++gNextFetch;
  Fetches()[fetch] = Fetch{std::move(file), std::move(done), {}};
  log::Info("Resources: fetching " + path + " from beside the page");
  qv_fetch_resource(fetch, path.c_str());
}
#endif

namespace {
// Tried in this order, so the empty entry lets an exact name win, and "Data/1" finds 1.json before
// 1.txt.
const char* kExtensions[] = {"", ".json", ".txt", ".bytes", ".wav", ".ogg", ".png", ".svg", ".ttf", ".otf"};

bool SafeRelative(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  fs::path p(path);
  for (auto& part : p)
    if (part == ".." || part == ".") return false;
  return path.find('\0') == std::string_view::npos;
}

fs::path ExecutableDir() {
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}
}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {}

fs::path Resources::DefaultRoot() {
  if (const char* env = std::getenv("QV_RESOURCES"); env && *env) return env;
  auto dir = ExecutableDir();
  std::error_code ec;
  for (auto candidate : {dir / "resources", dir / ".." / "share" / "quorvane" / "resources"})
    if (!dir.empty() && fs::is_directory(candidate, ec)) return candidate.lexically_normal();
#ifdef QV_SOURCE_RESOURCES
  return QV_SOURCE_RESOURCES;
#else
  return "resources";
#endif
}

fs::path Resources::Resolve(std::string_view path) const {
  if (!SafeRelative(path)) return {};
  std::error_code ec;
  for (const char* ext : kExtensions) {
    fs::path candidate = root_ / (std::string(path) + ext);
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

LoadResult Resources::Load(std::string_view path) const {
  LoadResult r;
  if (!SafeRelative(path)) {
    r.error = "not a resource path";
    return r;
  }
  r.file = Resolve(path);
  if (r.file.empty()) {
    r.error = "no such resource";
    return r;
  }
  // Something put in the file's place since it was resolved is still never waited on.
  if (auto read = files::ReadRegular(r.file, r.data); !read.Ok()) {
    r.error = read.error;
    return r;
  }
  r.ok = true;
  return r;
}

void Resources::LoadAsync(std::string_view path, std::function<void(const LoadResult&)> done,
                          std::optional<std::weak_ptr<const void>> owner) {
  Request req;
  req.done = std::move(done);
  req.hasOwner = owner.has_value();
  if (owner) req.owner = std::move(*owner);
#ifdef __EMSCRIPTEN__
  // The page's package leaves some files beside the page (the level files past the first two), to
  // be fetched when first asked for. The load completes when the file has arrived, however long the
  // network takes; a file the server does not have is as missing as on a disk.
  if (SafeRelative(path) && Resolve(path).empty()) {
    FetchLater(std::string(path), root_ / std::string(path),
               [arrived = arrived_, req = std::move(req)](LoadResult result) mutable {
                 req.result = std::move(result);
                 arrived->push_back(std::move(req));
               });
    return;
  }
#endif
  req.result = Load(path);
  queue_.push_back(std::move(req));
}

void Resources::Deliver() {
#ifdef __EMSCRIPTEN__
  for (auto& req : *arrived_) queue_.push_back(std::move(req));
  arrived_->clear();
#endif
  if (queue_.empty()) return;
  auto batch = std::move(queue_);
  queue_.clear();
  for (auto& req : batch) {
    if (req.hasOwner && req.owner.expired()) continue;
    if (req.done) req.done(req.result);
  }
}

// A variable that is set but empty counts as unset. Without HOME the folders fall back to the
// temporary directory.
Paths::Paths() {
  const char* home = std::getenv("HOME");
  fs::path homeDir = home && *home ? fs::path(home) : fs::temp_directory_path();
  const char* xdgData = std::getenv("XDG_DATA_HOME");
  const char* xdgCache = std::getenv("XDG_CACHE_HOME");
  data_ = (xdgData && *xdgData ? fs::path(xdgData) : homeDir / ".local" / "share") / "quorvane";
  cache_ = (xdgCache && *xdgCache ? fs::path(xdgCache) : homeDir / ".cache") / "quorvane";
}

namespace {

fs::path Absolute(const fs::path& p) {
  std::error_code ec;
  fs::path out = p.empty() ? p : fs::absolute(p, ec);
  return ec ? p : out.lexically_normal();
}

}  // namespace

void Paths::SetPersistentDataPath(const fs::path& p) { data_ = Absolute(p); }
void Paths::SetTemporaryCachePath(const fs::path& p) { cache_ = Absolute(p); }

bool Paths::Ensure() const {
  bool ok = true;
  for (auto& p : {data_, cache_}) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) {
      log::Error("Cannot create folder " + p.string() + ": " + ec.message());
      ok = false;
    }
  }
  return ok;
}

}  // namespace eng
