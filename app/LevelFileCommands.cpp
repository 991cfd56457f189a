#include "app/LevelFileCommands.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Resources.h"
#include "level/RC4.h"
#include "platform/DeploymentSettings.h"

namespace {

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = std::move(ss).str();
  return !in.bad();
}

}  // namespace

int RunLevelFileCommand(const Options& opt) {
  const bool decrypt = !opt.decryptLevelFile.empty();
  if (decrypt && !opt.encryptLevelFile.empty()) {
    std::fputs("quorvane: give either --decrypt-level-file or --encrypt-level-file, not both\n", stderr);
    return 2;
  }
  const std::string& path = decrypt ? opt.decryptLevelFile : opt.encryptLevelFile;
  std::string input;
  if (!ReadWhole(path, input)) {
    std::fprintf(stderr, "quorvane: cannot read %s\n", path.c_str());
    return 1;
  }
  const auto root = opt.app.resourcesDir.empty() ? eng::Resources::DefaultRoot() : opt.app.resourcesDir;
  DeploymentSettings::LoadShared(root);
  if (!RC4::LoadKeyFromSettings()) {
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
