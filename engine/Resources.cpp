#include "engine/Resources.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/Files.h"
#include "engine/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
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
  req.result = Load(path);
  req.done = std::move(done);
  req.hasOwner = owner.has_value();
  if (owner) req.owner = std::move(*owner);
  queue_.push_back(std::move(req));
}

void Resources::Deliver() {
  if (queue_.empty()) return;
  auto batch = std::move(queue_);
  queue_.clear();
  for (auto& req : batch) {
    if (req.hasOwner && req.owner.expired()) continue;
    if (req.done) req.done(req.result);
  }
}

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
