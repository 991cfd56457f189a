#include "app/LevelFileCommands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Resources.h"
#include "level/RC4.h"
#include "platform/DeploymentSettings.h"

namespace {

// The whole file, or false with the reason: a folder or a failed read must not pass for an empty file.
bool ReadWhole(const std::string& path, std::string& out, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  const int failure = std::ferror(f) ? errno : 0;
  std::fclose(f);
  if (failure) error = std::strerror(failure);
  return failure == 0;
}

}  // namespace

int RunLevelFileCommand(const Options& opt) {
  const bool decrypt = !opt.decryptLevelFile.empty();
  if (decrypt && !opt.encryptLevelFile.empty()) {
    std::fputs("quorvane: give either --decrypt-level-file or --encrypt-level-file, not both\n", stderr);
    return 2;
  }
  const std::string& path = decrypt ? opt.decryptLevelFile : opt.encryptLevelFile;
  std::string input, readError;
  if (!ReadWhole(path, input, readError)) {
    std::fprintf(stderr, "quorvane: cannot read %s: %s\n", path.c_str(), readError.c_str());
    return 1;
  }
  const auto root = opt.app.resourcesDir.empty() ? eng::Resources::DefaultRoot() : opt.app.resourcesDir;
  DeploymentSettings settings;
  settings.LoadFile(root / DeploymentSettings::FILE_NAME);
  if (!RC4::LoadKeyFromSettings(settings)) {
    std::fprintf(stderr, "quorvane: no level cipher key in %s\n", (root / DeploymentSettings::FILE_NAME).c_str());
    return 1;
  }
  if (decrypt) {
    std::string text, error;
    if (!RC4::TryDecrypt(input, text, error)) {
      std::fprintf(stderr, "quorvane: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  try {
    const std::string text = RC4::Encrypt(input);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvane: %s: %s\n", path.c_str(), e.what());
    return 1;
  }
  return 0;
}
