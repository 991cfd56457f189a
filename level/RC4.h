#pragma once
// The level files' cipher: the text is encoded as UTF-8, run through RC4 and written as Base64.
// The key is a deployment setting ("level_cipher_key" in resources/settings.json), never part of
// the program; it must be the key the level files were made with.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DeploymentSettings;

class RC4 {
 public:
  RC4() = delete;

  // The key of the text operations. Read from the default resources folder's settings on first use
  // unless set before; empty when the setting is missing, and the text operations then fail.
  static void SetKey(std::string key);
  static const std::optional<std::string>& Key();
  // (Re)reads the key from these settings, or from those of the default resources folder. False,
  // with a log line, when it is absent.
  static bool LoadKeyFromSettings(const DeploymentSettings& settings);
  static bool LoadKeyFromSettings();

  // Base64-decode, decipher with the key, check the UTF-8. Throws std::runtime_error with the reason.
  static std::string Decrypt(std::string_view data);
  // UTF-8 bytes of data, enciphered with the key, as Base64. Throws std::runtime_error without a key.
  static std::string Encrypt(std::string_view data);

  // The same as Decrypt, reporting failure instead of throwing.
  static bool TryDecrypt(std::string_view data, std::string& text, std::string& error);

  // The raw cipher; both are the same transform. Every call starts from a fresh state.
  static std::vector<std::uint8_t> Encrypt(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& data);
  static std::vector<std::uint8_t> Decrypt(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& data);

  // In place over a byte range; key must be 1 to 256 bytes.
  static void Apply(std::string_view key, std::uint8_t* data, std::size_t size);
};
