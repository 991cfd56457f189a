/*
 * Converts doubles to text and back, using from_chars and to_chars where the library announces
 * them and the C library forms otherwise. The C forms are compiled in both cases, so the two can
 * be compared. Parsing succeeds only when the whole text has been read.
 */
#include "engine/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace eng {

bool ParseDoubleC(std::string_view text, double& out) {
  // from_chars takes no leading space or '+' and no hexadecimal: strtod would.
  if (text.empty() || text.front() == '+' || text.front() == ' ' || text.find_first_of("xX") != std::string_view::npos)
    return false;
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = v;
  return true;
}

std::string FormatDoubleC(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Negative zero equals 0, so only the sign bit tells them apart.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The fewest digits that read back as the value, then the shorter of the plain and the exponent
  // forms (the plain one on a tie), as to_chars chooses.
  char buf[64];
  // Precision p writes p + 1 digits; 17 significant digits are enough for any double to read back,
  // so the loop ends with a faithful text. 0.1 already stops at precision 0.
  for (int precision = 0; precision <= 16; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  std::string text(buf);
  const bool negative = text.front() == '-';
  if (negative) text.erase(0, 1);
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (std::size_t k = 0; k < e; ++k)
    if (text[k] != '.') digits += text[k];
  const int count = static_cast<int>(digits.size());
  const int magnitude = exponent < 0 ? -exponent : exponent;
  const std::string scientific = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : std::string()) + "e" +
                                 (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
  // Places the point among the digits by the exponent. 1500 has digits 15 and exponent 3, so two
  // zeros are added and "1500" beats "1.5e+03"; for 100000 the form "1e+05" is shorter and wins.
  std::string plain;
  if (exponent >= count - 1) plain = digits + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0');
  else if (exponent >= 0)
    plain = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<std::size_t>(exponent) + 1);
  else plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const std::string& shorter = plain.size() <= scientific.size() ? plain : scientific;
  return negative ? "-" + shorter : shorter;
}

#if defined(__cpp_lib_to_chars)

bool ParseDouble(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  // "12ab" is refused: its number parses, but the reading stops before the end.
  const auto [at, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && at == end;
}

std::string FormatDouble(double value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

#else

bool ParseDouble(std::string_view text, double& out) { return ParseDoubleC(text, out); }
std::string FormatDouble(double value) { return FormatDoubleC(value); }

#endif

}  // namespace eng
