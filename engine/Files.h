#pragma once
// Reading and writing the game's own files safely: a reader never blocks on something that is not a
// regular file (a named pipe waits for a writer for ever), and a writer never follows or trips over
// whatever is already lying at its temporary name. Safe to call from any thread; nothing here logs.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng::files {

struct Result {
  int err = 0;              // the system's error number behind a failure, when there is one
  bool notRegular = false;  // the path holds a folder, a pipe, a device or a socket
  bool madeFolder = false;  // writing: the file's folder was missing and has been made again
  std::string error;        // what failed, with the path; empty when all went well
  bool Ok() const { return error.empty(); }
};

// Reads a whole regular file (a link is followed to one). Anything else is refused without a
// blocking open. err is ENOENT when nothing is there; a file larger than maxBytes is refused.
Result ReadRegular(const std::filesystem::path& file, std::string& bytes, std::size_t maxBytes = std::size_t{64} << 20);

struct WriteOptions {
  unsigned mode = 0644;
  bool sync = true;  // data and folder synced: the new content survives a power cut
};

// Writes bytes to a fresh temporary file beside file (a unique name, created exclusively and never
// through a link), syncs it, renames it over file and syncs the folder: at every instant file holds
// either its old or its new content. A missing folder is made again first. written tells whether
// the new content is in place: a failure with written set means only the folder sync failed.
Result WriteAtomically(const std::filesystem::path& file, std::string_view bytes, bool& written,
                       const WriteOptions& options = {});
Result WriteAtomically(const std::filesystem::path& file, std::string_view bytes, const WriteOptions& options = {});

// The first of aside, aside-2, aside-3, ... that nothing holds yet gets file (moved) or bytes (a new
// file); nothing already there is ever replaced. The name used, or empty with the reason.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside,
                                               Result* why = nullptr);
std::optional<std::filesystem::path> KeepCopy(std::string_view bytes, const std::filesystem::path& aside,
                                              Result* why = nullptr);

// A path as the player reads it in a message: absolute, the home folder written "~".
std::string DisplayPath(const std::filesystem::path& file);

}  // namespace eng::files
