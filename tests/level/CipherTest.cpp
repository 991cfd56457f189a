/*
 * Checks the RC4 cipher on raw bytes, its text form that wraps the ciphertext in Base64, and the
 * Base64 codec itself, against fixed vectors, round trips and damaged input. The raw calls take
 * their key as an argument, while the text calls use one process-wide key. A test that sets that
 * key therefore creates a KeyGuard first, or the change would carry over into the tests that run
 * after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Log.h"
#include "level/Base64.h"
#include "level/RC4.h"

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Takes two digits at a time, so "BBF3" gives the bytes 0xBB and 0xF3. An odd last digit is
// dropped, and std::stoi throws on a pair that starts with no hex digit.
std::vector<std::uint8_t> Hex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// Restores the process-wide key after a test changes it.
class KeyGuard {
 public:
  KeyGuard() : saved_(RC4::Key()) {}
  ~KeyGuard() {
    if (saved_) RC4::SetKey(*saved_);
  }

 private:
  std::optional<std::string> saved_;
};

TEST(RC4Test, RawCipherMatchesPublishedVectors) {
  struct Case {
    std::vector<std::uint8_t> key, plain, cipher;
  };
  const Case cases[] = {
      {Bytes("Key"), Bytes("Plaintext"), Hex("BBF316E8D940AF0AD3")},
      {Bytes("Wiki"), Bytes("pedia"), Hex("1021BF0420")},
      {Bytes("Secret"), Bytes("Attack at dawn"), Hex("459448701A190F4FA514250A38D4")},
      // RFC 6229, 40-bit key, keystream bytes 0..15 (plaintext of zeros).
      {Hex("0102030405"), std::vector<std::uint8_t>(16, 0), Hex("b2396305f03dc027ccc3524a0a1118a8")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RC4::Encrypt(c.key, c.plain), c.cipher);
    // Fresh state on every call: deciphering twice gives the same answer.
    EXPECT_EQ(RC4::Decrypt(c.key, c.cipher), c.plain);
    EXPECT_EQ(RC4::Decrypt(c.key, c.cipher), c.plain);
  }
}

TEST(RC4Test, RawCipherKeepsKeyBytesAbove127AndRejectsEmptyKey) {
  // RFC 6229, 128-bit key 0x0102..10: keystream bytes 0..7.
  EXPECT_EQ(RC4::Encrypt(Hex("0102030405060708090a0b0c0d0e0f10"), std::vector<std::uint8_t>(8, 0)),
            Hex("9ac7cc9a609d1ef7"));
  // RC4 XORs the input with a keystream, so both directions are the same operation and must agree
  // on the same bytes.
  EXPECT_EQ(RC4::Encrypt(Hex("ff80"), Bytes("ab")), RC4::Decrypt(Hex("ff80"), Bytes("ab")));
  EXPECT_THROW(RC4::Encrypt({}, Bytes("x")), std::invalid_argument);
}

TEST(RC4Test, TextFixtureMadeByAnotherImplementationDeciphers) {
  KeyGuard guard;
  // Enciphered by an independent RC4 + Base64 with this 25-character key.
  RC4::SetKey("TestKeyOf25AsciiCharacter");
  EXPECT_EQ(RC4::Decrypt("owxsyZswtuCEXAT0eAgc9xm0a49R6ZtxpZUOhRb2"), "[{\"word\":\"ΓΑΤΑ\",\"x\":\"Ω\"}]");
  RC4::SetKey("Secret");
  // These are the bytes of the "Attack at dawn" vector in Base64: 45 A0 1F becomes RaAf. Decrypt
  // accepts the trailing line break, Encrypt writes none.
  EXPECT_EQ(RC4::Decrypt("RaAfZF/DWzg1UlRLm/U=\n"), "Attack at dawn");
  EXPECT_EQ(RC4::Encrypt("Attack at dawn"), "RaAfZF/DWzg1UlRLm/U=");
}

TEST(RC4Test, GreekTextRoundTrips) {
  KeyGuard guard;
  RC4::SetKey("TestKeyOf25AsciiCharacter");
  for (std::string t : {"", "Α", "ΚΟΡΒΑΝΗ ΓΑΤΑ ΤΑΞΗ ΑΤΑ", "[{\"all_words\":[\"ΑΣΤΡΟ\",\"ΣΤΟΡΑ\"]}]", "ά έ ή ϊ ΰ ς 😀"}) {
    const std::string enc = RC4::Encrypt(t);
    EXPECT_EQ(RC4::Decrypt(enc), t);
    // RC4 keeps the length, so empty text stays empty enciphered or not and the two could not
    // differ.
    if (!t.empty()) {
      EXPECT_NE(enc, base64::Encode(t));
    }
  }
}

TEST(RC4Test, DecryptReportsWhyItFails) {
  KeyGuard guard;
  RC4::SetKey("TestKeyOf25AsciiCharacter");
  std::string text, error;
  EXPECT_FALSE(RC4::TryDecrypt("not base64 at all!", text, error));
  EXPECT_NE(error.find("not valid Base64"), std::string::npos) << error;
  // Valid Base64 of bytes that do not decipher to UTF-8 under this key.
  const std::string wrongKey = [] {
    RC4::SetKey("AnotherKeyOf25AsciiChars!");
    return RC4::Encrypt("ΓΑΤΑ ΤΑΞΗ ΑΤΑ ΚΟΡΒΑΝΗ ΓΑΤΑ ΤΑΞΗ ΑΤΑ");
  }();
  // The lambda above left the other key in force; without this line the text would decipher
  // correctly.
  RC4::SetKey("TestKeyOf25AsciiCharacter");
  EXPECT_FALSE(RC4::TryDecrypt(wrongKey, text, error));
  EXPECT_NE(error.find("UTF-8"), std::string::npos) << error;
  EXPECT_THROW(RC4::Decrypt("@@@@"), std::runtime_error);
  // The bytes 0xFF and 0xFE never occur in UTF-8, so Encrypt refuses them as text.
  EXPECT_THROW(RC4::Encrypt("\xff\xfe"), std::runtime_error);
}

TEST(RC4Test, ShippedKeyComesFromTheSettingsFile) {
  KeyGuard guard;
  eng::log::SetConsole(false);
  ASSERT_TRUE(RC4::LoadKeyFromSettings());
  ASSERT_TRUE(RC4::Key().has_value());
  EXPECT_EQ(RC4::Key()->size(), 25u);
  // Printable ASCII without the space. A byte above 127 fails either way, as a negative char or as
  // one past the upper bound.
  for (char c : *RC4::Key()) EXPECT_TRUE(c > 32 && c < 127);
}

TEST(Base64Test, EncodesAndDecodesRfc4648Vectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(base64::Encode(plain), text);
    std::string out;
    ASSERT_TRUE(base64::Decode(text, out)) << text;
    EXPECT_EQ(out, plain);
  }
}

TEST(Base64Test, SkipsLineBreaksAndRejectsDamage) {
  std::string out;
  EXPECT_TRUE(base64::Decode("Zm9v\r\nYmFy\n", out));
  EXPECT_EQ(out, "foobar");
  out = "kept";
  EXPECT_TRUE(base64::Decode(" Zm8=\n", out));
  EXPECT_EQ(out, "keptfo");  // appends

  // Wrong lengths, misplaced or excess padding, characters outside the alphabet and text after the
  // padding.
  for (std::string bad : {"Zm9", "Zm9vY", "Z===", "Zm=v", "Zm9v-A==", "Zg==Zg==", "Zm8=x", "Zm9v\x80"}) {
    out = "kept";
    std::string error;
    EXPECT_FALSE(base64::Decode(bad, out, &error)) << bad;
    EXPECT_EQ(out, "kept") << "a failed decode leaves the output as it was";
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
