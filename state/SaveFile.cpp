// The save file on disk: reading it whole and replacing it safely.
#include "state/SaveFile.h"

#include <cerrno>

#include "engine/Files.h"

namespace savefile {

// A used-up disk quota (EDQUOT) counts as a full disk, and a number without a case here becomes
// Other.
Fault FaultOf(int err) {
  switch (err) {
    case 0: return Fault::None;
    case ENOENT: return Fault::Missing;
    case EACCES: case EPERM: return Fault::NoPermission;
    case ENOSPC: case EDQUOT: return Fault::NoSpace;
    case EROFS: return Fault::ReadOnly;
    case EISDIR: return Fault::NotAFile;
    case ENOTDIR: return Fault::NoFolder;
    default: return Fault::Other;
  }
}

namespace {

FileResult FromFiles(const eng::files::Result& r) {
  FileResult out;
  out.madeFolder = r.madeFolder;
  // madeFolder is copied before this return, so a write that succeeded still reports that its
  // folder had to be made again.
  if (r.Ok()) return out;
  // notRegular is tested before the error number, since FaultOf alone gives NotAFile only for
  // EISDIR.
  out.fault = r.notRegular ? Fault::NotAFile : FaultOf(r.err);
  out.error = r.error;
  out.err = r.err;
  return out;
}

}  // namespace

FileResult ReadFile(const std::filesystem::path& file, std::string& bytes) {
  return FromFiles(eng::files::ReadRegular(file, bytes));
}

FileResult WriteAtomically(const std::filesystem::path& file, std::string_view bytes, bool& written) {
  return FromFiles(eng::files::WriteAtomically(file, bytes, written));
}

}  // namespace savefile
