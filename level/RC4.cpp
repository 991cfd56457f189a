/*
 * Turns level text into the Base64 of its enciphered bytes and back, using one process-wide key
 * for the text operations. Both directions get that key through Key(), which turns to the settings
 * at first need, and then build a fresh Stream, so each message starts at the beginning of the
 * keystream. Reading passes the Base64 decoder's output straight through the Stream and then
 * checks it as UTF-8. The raw byte operations take their key from the caller and do not touch the
 * shared one.
 */
#include "level/RC4.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/Base64.h"
#include "level/Base64Decode.h"
#include "engine/Utf8.h"
#include "platform/DeploymentSettings.h"

namespace {
struct KeyState {
  std::optional<std::string> key;
  bool settled = false;  // set, or looked up in the settings once
};
KeyState& State() {
  static KeyState state;
  return state;
}

// Lengths 1 and 256 pass, 0 and 257 do not: an empty key gives the key schedule no byte to read,
// and its 256 steps would never reach a 257th.
bool UsableKey(std::string_view key) { return !key.empty() && key.size() <= 256; }

constexpr const char* kKeySetting = "level_cipher_key";
}  // namespace

void RC4::SetKey(std::string key) {
  State().key = std::move(key);
  State().settled = true;
}

const std::optional<std::string>& RC4::Key() {
  // Whoever needs the key first makes it come from the settings, so tests and tools need no set-up step.
  if (!State().settled) LoadKeyFromSettings();
  return State().key;
}

bool RC4::LoadKeyFromSettings() {
  DeploymentSettings settings;
  settings.LoadFile(eng::Resources::DefaultRoot() / DeploymentSettings::FILE_NAME);
  return LoadKeyFromSettings(settings);
}

bool RC4::LoadKeyFromSettings(const DeploymentSettings& settings) {
  // Settled before the lookup, so a missing key is reported once and not at every Key() call;
  // after that only SetKey or another explicit load changes the outcome.
  State().settled = true;
  auto key = settings.String(kKeySetting);
  if (!key || !UsableKey(*key)) {
    eng::log::Error(std::string("Deployment setting ") + kKeySetting +
                    " is missing or not 1 to 256 bytes: level files cannot be read");
    State().key.reset();
    return false;
  }
  State().key = std::move(*key);
  return true;
}

namespace {
// The cipher's running state; Next() gives the next keystream byte.
class Stream {
 public:
  explicit Stream(std::string_view key) {
    if (!UsableKey(key)) throw std::invalid_argument("RC4 key must be 1 to 256 bytes");
    for (int i = 0; i < 256; ++i) _s[i] = static_cast<std::uint8_t>(i);
    std::uint8_t j = 0;
    const std::size_t klen = key.size();
    // k walks the key and wraps, so a 3-byte key is read as 0, 1, 2, 0, 1 and so on. Each step
    // swaps two entries, which keeps _s a permutation of 0 to 255.
    for (std::size_t i = 0, k = 0; i < 256; ++i) {
      const std::uint8_t si = _s[i];
      j = static_cast<std::uint8_t>(j + si + static_cast<std::uint8_t>(key[k]));
      _s[i] = _s[j];
      _s[j] = si;
      if (++k == klen) k = 0;
    }
  }

  // Every call moves the state on, so bytes must be drawn in message order, one per data byte. The
  // casts wrap the indexes at 256: sx 200 and sy 100 read entry 44.
  std::uint8_t Next() {
    _x = static_cast<std::uint8_t>(_x + 1);
    const std::uint8_t sx = _s[_x];
    _y = static_cast<std::uint8_t>(_y + sx);
    const std::uint8_t sy = _s[_y];
    _s[_x] = sy;
    _s[_y] = sx;
    return _s[static_cast<std::uint8_t>(sx + sy)];
  }

  // As a Base64 sink: deciphers each group as it is decoded.
  std::uint32_t Group(std::uint32_t v) {
    // Declarators are evaluated left to right, so k0 is surely the earliest byte and meets the
    // group's first byte in bits 16 to 23. Three calls inside one expression would have no fixed
    // order.
    const std::uint32_t k0 = Next(), k1 = Next(), k2 = Next();
    return v ^ ((k0 << 16) | (k1 << 8) | k2);
  }
  std::uint8_t Byte(std::uint8_t b) { return b ^ Next(); }

 private:
  std::uint8_t _s[256];
  std::uint8_t _x = 0, _y = 0;
};
}  // namespace

void RC4::Apply(std::string_view key, std::uint8_t* data, std::size_t size) {
  Stream stream(key);
  for (std::size_t n = 0; n < size; ++n) data[n] ^= stream.Next();
}

std::vector<std::uint8_t> RC4::Encrypt(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out = data;
  Apply(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()), out.data(), out.size());
  return out;
}

std::vector<std::uint8_t> RC4::Decrypt(const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& data) {
  // XOR with the same keystream undoes itself: 0x41 ^ 0x0F is 0x4E, and 0x4E ^ 0x0F is 0x41 again.
  return Encrypt(key, data);
}

bool RC4::TryDecrypt(std::string_view data, std::string& text, std::string& error) {
  const auto& key = Key();
  if (!key) {
    error = "no cipher key";
    return false;
  }
  text.clear();
  // One pass: each group is deciphered as soon as it is decoded.
  Stream stream(*key);
  if (!base64::detail::DecodeInto(data, text, &error, stream)) {
    text.clear();
    return false;
  }
  // The cipher yields bytes for any usable key, so a wrong one shows only in what comes out.
  if (!utf8::IsValid(text)) {
    error = "does not decipher to UTF-8 text (wrong key or damaged data)";
    text.clear();
    return false;
  }
  return true;
}

std::string RC4::Decrypt(std::string_view data) {
  std::string text, error;
  if (!TryDecrypt(data, text, error)) throw std::runtime_error(error);
  return text;
}

std::string RC4::Encrypt(std::string_view data) {
  const auto& key = Key();
  if (!key) throw std::runtime_error("no cipher key");
  // Refused up front, because TryDecrypt would reject the same bytes when the text is read back.
  if (!utf8::IsValid(data)) throw std::runtime_error("text is not valid UTF-8");
  std::string bytes(data);
  Apply(*key, reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  return base64::Encode(bytes);
}
