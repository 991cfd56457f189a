/*
 * Deciphers a level file to JSON, or enciphers a level list, and prints the result on stdout. The
 * input is read whole first, then the cipher key is loaded from the deployment settings, because
 * both directions need it. Text to encipher must also pass the level parser's checks before
 * anything is printed. Messages go to stderr, so redirected output holds only the result; the
 * status is 2 when both options are given and 1 for the other failures.
 */
#include "app/LevelFileCommands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "engine/Resources.h"
#include "level/LevelFile.h"
#include "level/LevelLoader.h"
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
  // A read of 0 bytes ends the loop both at end of file and on an error; ferror tells them apart.
  // errno is saved before fclose, which may change it.
  const int failure = std::ferror(f) ? errno : 0;
  std::fclose(f);
  if (failure) error = std::strerror(failure);
  return failure == 0;
}

// What the level loader would reject in deciphered text, element by element; nothing when it reads whole.
std::optional<std::string> LevelListFault(const std::string& text) {
  // The parser works on a copy, so the text the caller goes on to encipher stays exactly as it was
  // read.
  std::string json = text;
  LevelFileContent content = ParseLevelFile(json);
  if (!content.ok) return content.error;
  if (content.levels.empty()) return "it holds no levels";
  const int count = static_cast<int>(content.levels.size());
  if (count > LevelLoader::LEVELS_PER_FILE)
    return "it holds " + std::to_string(count) + " levels; a level file holds at most " +
           std::to_string(LevelLoader::LEVELS_PER_FILE);
  std::string faults;
  for (const auto& [index, why] : content.rejected)
    faults += (faults.empty() ? "" : "; ") + std::string("element ") + std::to_string(index) + ": " + why;
  if (!faults.empty()) return faults;
  return std::nullopt;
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
  // An empty resourcesDir means the default root, so --resources also chooses which settings file
  // supplies the key.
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
    // Written by length, with no newline added, so the output is the deciphered bytes and nothing
    // else.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  // Only what the game can read is enciphered: a file the loader would call damaged is refused.
  if (auto fault = LevelListFault(input)) {
    std::fprintf(stderr, "quorvane: %s is not a list of levels the game can read: %s\n", path.c_str(), fault->c_str());
    return 1;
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
