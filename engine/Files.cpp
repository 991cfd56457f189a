#include "engine/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include "engine/Storage.h"

namespace eng::files {

namespace fs = std::filesystem;

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

Result Failed(int err, const std::string& what) {
  Result r;
  r.err = err;
  r.error = what + ": " + std::strerror(err);
  return r;
}

Result NotRegular(const fs::path& file, mode_t mode) {
  Result r;
  r.notRegular = true;
  r.error = file.string() + " is " + KindOf(mode) + ", not a regular file";
  return r;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A name no earlier write of this or another process is likely to hold; O_EXCL settles the rest.
fs::path TemporaryBeside(const fs::path& file) {
  static std::atomic<std::uint64_t> counter{0};
  thread_local std::mt19937_64 random(std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 32));
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".tmp-%08llx%04llx", static_cast<unsigned long long>(random() & 0xffffffffu),
                static_cast<unsigned long long>(++counter & 0xffffu));
  fs::path tmp = file;
  tmp += suffix;
  return tmp;
}

int SyncFolder(const fs::path& dir) {
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return errno;
  const int err = ::fsync(dfd) == 0 ? 0 : errno;
  ::close(dfd);
  return err;
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

fs::path Candidate(const fs::path& aside, int n) {
  if (n == 1) return aside;
  fs::path p = aside;
  p += "-" + std::to_string(n);
  return p;
}

constexpr int kAsideNames = 1000;

}  // namespace

Result ReadRegular(const fs::path& file, std::string& bytes, std::size_t maxBytes) {
  // Looked at before opening: opening a named pipe for reading waits for a writer.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return Failed(errno, "cannot open " + file.string());
  if (!S_ISREG(st.st_mode)) return NotRegular(file, st.st_mode);
  // Non-blocking too, in case something else takes its place in between.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Failed(errno, "cannot open " + file.string());
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return NotRegular(file, st.st_mode);
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    Result r;
    r.err = EFBIG;
    r.error = file.string() + " is too large (" + std::to_string(st.st_size) + " bytes)";
    return r;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return Failed(err, "cannot read " + file.string());
    }
    if (n == 0) break;
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      Result r;
      r.err = EFBIG;
      r.error = file.string() + " is too large";
      return r;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  bytes = std::move(out);
  return {};
}

Result WriteAtomically(const fs::path& file, std::string_view bytes, bool& written, const WriteOptions& options) {
  written = false;
  const fs::path dir = FolderOf(file);
  Result made;
  fs::path tmp;
  int fd = -1;
  // Whatever lies at a name already (a link, a folder, a stale file) is stepped round, never used.
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = TemporaryBeside(file);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, options.mode);
    if (fd >= 0) break;
    const int err = errno;
    if (err == EEXIST) continue;
    // The folder has gone (removed while the game runs): made again, once.
    if (err == ENOENT && !made.madeFolder) {
      std::error_code ec;
      fs::create_directories(dir, ec);
      if (ec) return Failed(ec.value(), "cannot make folder " + dir.string());
      made.madeFolder = true;
      continue;
    }
    Result r = Failed(err, "cannot create the temporary file of " + file.string());
    r.madeFolder = made.madeFolder;
    return r;
  }
  if (fd < 0) return Failed(EEXIST, "cannot create a temporary file beside " + file.string());

  // A failed step: its errno is taken before anything else can change it. The message names the
  // file, not the temporary's name of the moment, so that a repeated failure reads the same.
  auto fail = [&](const char* what) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    Result r = Failed(err, std::string("cannot ") + what + " " + file.string());
    r.madeFolder = made.madeFolder;
    return r;
  };
  if (!WriteAll(fd, bytes)) return fail("write the temporary file of");
  if (options.sync && ::fsync(fd) != 0) return fail("sync the temporary file of");
  const int toClose = std::exchange(fd, -1);
  if (::close(toClose) != 0) return fail("close the temporary file of");
  if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("replace");
  written = true;
  // What is meant to last is also copied to the page's storage (nothing to do on a desktop).
  if (options.sync) storage::FilesChanged();
  if (options.sync) {
    // The rename itself is durable only once the folder is synced.
    if (const int err = SyncFolder(dir)) {
      Result r = Failed(err, "cannot sync folder " + dir.string());
      r.madeFolder = made.madeFolder;
      return r;
    }
  }
  return made;
}

Result WriteAtomically(const fs::path& file, std::string_view bytes, const WriteOptions& options) {
  bool written = false;
  return WriteAtomically(file, bytes, written, options);
}

namespace {

// rename that never replaces: 0, or the error number.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef __EMSCRIPTEN__
  // A page's file system has neither the no-replace rename nor links; nothing else runs beside the
  // game there, so a look first is enough.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#else
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
#endif
}

}  // namespace

std::optional<fs::path> MoveAside(const fs::path& file, const fs::path& aside, Result* why) {
  for (int n = 1; n <= kAsideNames; ++n) {
    const fs::path to = Candidate(aside, n);
    int err = RenameNoReplace(file, to);
    if (err == 0) {
      storage::FilesChanged();
      return to;
    }
    if (err == EINVAL || err == ENOSYS) {
      // A file system without the no-replace rename: a second link, then the old name goes.
      if (::link(file.c_str(), to.c_str()) == 0) {
        ::unlink(file.c_str());
        storage::FilesChanged();
        return to;
      }
      err = errno;
    }
    if (err == EEXIST) continue;
    if (why) *why = Failed(err, "cannot move " + file.string() + " to " + to.string());
    return std::nullopt;
  }
  if (why) *why = Failed(EEXIST, "cannot move " + file.string() + " aside");
  return std::nullopt;
}

std::optional<fs::path> KeepCopy(std::string_view bytes, const fs::path& aside, Result* why) {
  for (int n = 1; n <= kAsideNames; ++n) {
    const fs::path to = Candidate(aside, n);
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      if (why) *why = Failed(errno, "cannot create " + to.string());
      return std::nullopt;
    }
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok) {
      ::unlink(to.c_str());
      if (why) *why = Failed(err, "cannot write " + to.string());
      return std::nullopt;
    }
    SyncFolder(FolderOf(to));
    storage::FilesChanged();
    return to;
  }
  if (why) *why = Failed(EEXIST, "cannot keep a copy at " + aside.string());
  return std::nullopt;
}

std::string DisplayPath(const fs::path& file) {
  std::error_code ec;
  const fs::path whole = fs::absolute(file, ec);
  std::string path = (ec ? file : whole).lexically_normal().string();
  const char* home = std::getenv("HOME");
  if (!home || !*home) return path;
  std::string prefix = home;
  if (prefix.back() != '/') prefix += '/';
  if (path.rfind(prefix, 0) == 0) path = "~/" + path.substr(prefix.size());
  return path;
}

}  // namespace eng::files
