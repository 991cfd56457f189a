#pragma once
// A tiny BSON writer of our own, standing in for another program that writes the save file:
// any element type, any order, any nesting.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

class Doc {
 public:
  Doc& Str(const std::string& k, const std::string& v) {
    Head(0x02, k);
    Int32Raw(static_cast<std::int32_t>(v.size() + 1));
    body_ += v;
    body_ += '\0';
    return *this;
  }
  Doc& Int(const std::string& k, std::int32_t v) {
    Head(0x10, k);
    Int32Raw(v);
    return *this;
  }
  Doc& Bool(const std::string& k, bool v) {
    Head(0x08, k);
    body_ += static_cast<char>(v ? 1 : 0);
    return *this;
  }
  Doc& Null(const std::string& k) {
    Head(0x0A, k);
    return *this;
  }
  Doc& Date(const std::string& k, std::int64_t ms) {
    Head(0x09, k);
    for (int i = 0; i < 8; ++i) body_ += static_cast<char>((static_cast<std::uint64_t>(ms) >> (8 * i)) & 0xff);
    return *this;
  }
  Doc& Double(const std::string& k, double v) {
    Head(0x01, k);
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) body_ += static_cast<char>((bits >> (8 * i)) & 0xff);
    return *this;
  }
  Doc& Int64(const std::string& k, std::int64_t v) {
    Head(0x12, k);
    for (int i = 0; i < 8; ++i) body_ += static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xff);
    return *this;
  }
  // A decimal128 from its two 64-bit halves, low first.
  Doc& Decimal128(const std::string& k, std::uint64_t low, std::uint64_t high) {
    Head(0x13, k);
    for (std::uint64_t part : {low, high})
      for (int i = 0; i < 8; ++i) body_ += static_cast<char>((part >> (8 * i)) & 0xff);
    return *this;
  }
  // An element of any type with its value's bytes as they stand.
  Doc& Raw(char type, const std::string& k, const std::string& value) {
    Head(type, k);
    body_ += value;
    return *this;
  }
  Doc& Sub(const std::string& k, const Doc& d) {
    Head(0x03, k);
    body_ += d.Bytes();
    return *this;
  }
  Doc& Array(const std::string& k, const Doc& d) {
    Head(0x04, k);
    body_ += d.Bytes();
    return *this;
  }
  std::string Bytes() const {
    std::string out;
    std::uint32_t len = static_cast<std::uint32_t>(body_.size() + 5);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((len >> (8 * i)) & 0xff);
    return out + body_ + '\0';
  }

 private:
  void Head(char type, const std::string& k) {
    body_ += type;
    body_ += k;
    body_ += '\0';
  }
  void Int32Raw(std::int32_t v) {
    for (int i = 0; i < 4; ++i) body_ += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
  }
  std::string body_;
};

// An array of strings.
inline Doc Strings(const std::vector<std::string>& v) {
  Doc d;
  for (std::size_t i = 0; i < v.size(); ++i) d.Str(std::to_string(i), v[i]);
  return d;
}

// A document holding depth documents, each inside the one before: the outer one under key,
// the others under "0". Built in one pass: 10,000 levels are 80 KB.
inline std::string Nested(int depth, const std::string& key, char type = 0x03) {
  auto le32 = [](std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  // lens[j]: the length of the document j levels up from the empty innermost one.
  std::vector<std::uint32_t> lens{5};
  for (int j = 1; j <= depth; ++j) lens.push_back(lens.back() + static_cast<std::uint32_t>(j == depth ? key.size() : 1) + 7);
  std::string out;
  for (int j = depth; j >= 1; --j) {
    le32(out, lens[static_cast<std::size_t>(j)]);
    out += type;
    out += j == depth ? key : std::string("0");
    out += '\0';
  }
  le32(out, 5);
  out += '\0';
  out.append(static_cast<std::size_t>(depth), '\0');
  return out;
}

}  // namespace testsupport
