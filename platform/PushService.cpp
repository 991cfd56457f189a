/*
 * Converts between time points and the fixed English date text, and shortens ids for the log.
 * Formatting and parsing share the same two name tables and both work in UTC, so a formatted
 * moment parses back to the same whole second. Parsing rebuilds the date and compares it with the
 * text before accepting it.
 */
#include "platform/PushService.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {
// Sunday comes first and January leads the months because tm_wday and tm_mon count from 0 in that
// order and index these tables directly.
constexpr std::array<std::string_view, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};

// The length must match exactly and from_chars must use up the text, so "5" fails where two digits
// are wanted and "2x" fails on its second character.
bool Number(std::string_view s, int digits, int& out) {
  if (static_cast<int>(s.size()) != digits) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string_view PushService::PermissionName(Permission p) {
  switch (p) {
    case Permission::NotDetermined: return "NotDetermined";
    case Permission::Denied: return "Denied";
    case Permission::Authorized: return "Authorized";
    case Permission::Provisional: return "Provisional";
    case Permission::Ephemeral: return "Ephemeral";
  }
  return "NotDetermined";
}

std::string FormatUniversalFullDateTime(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  if (!gmtime_r(&secs, &tm)) return {};
  char buf[80];
  // The names are string literals, so data() ends in a zero byte as %s needs.
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d", kDays[tm.tm_wday].data(), tm.tm_mday,
                kMonths[tm.tm_mon].data(), tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::optional<std::chrono::system_clock::time_point> ParseUniversalFullDateTime(std::string_view text) {
  // dddd, dd MMMM yyyy HH:mm:ss
  const auto comma = text.find(", ");
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view day = text.substr(0, comma);
  std::string_view rest = text.substr(comma + 2);
  // Cuts off the text up to the next space and moves rest past it. Without a space it takes all
  // that is left and leaves rest empty, so later words fail the length checks.
  auto word = [&rest]() {
    const auto sp = rest.find(' ');
    std::string_view w = rest.substr(0, sp);
    rest = sp == std::string_view::npos ? std::string_view{} : rest.substr(sp + 1);
    return w;
  };
  // The order matters, since each call consumes text: "25 December 2026 00:44:39" gives "25",
  // "December", "2026", and rest keeps "00:44:39".
  const std::string_view dd = word(), month = word(), yyyy = word(), time = rest;
  std::tm tm{};
  int mday = 0, year = 0, h = 0, m = 0, s = 0;
  if (!Number(dd, 2, mday) || !Number(yyyy, 4, year) || time.size() != 8 || time[2] != ':' || time[5] != ':' ||
      !Number(time.substr(0, 2), 2, h) || !Number(time.substr(3, 2), 2, m) || !Number(time.substr(6, 2), 2, s))
    return std::nullopt;
  int mon = -1;
  for (int i = 0; i < 12; ++i)
    if (kMonths[i] == month) mon = i;
  if (mon < 0 || mday < 1 || mday > 31 || h > 23 || m > 59 || s > 59) return std::nullopt;
  tm.tm_year = year - 1900;
  tm.tm_mon = mon;
  tm.tm_mday = mday;
  tm.tm_hour = h;
  tm.tm_min = m;
  tm.tm_sec = s;
  const std::time_t secs = timegm(&tm);
  // The weekday and the day of the month must name the same day (31 February does not exist).
  std::tm back{};
  // timegm rolls an impossible day over instead of failing: 31 February 2026 becomes 3 March, and
  // 3 differs from 31.
  if (!gmtime_r(&secs, &back) || back.tm_mday != mday || kDays[back.tm_wday] != day) return std::nullopt;
  return std::chrono::system_clock::from_time_t(secs);
}

std::string ShortId(std::string_view id) {
  // Cutting would show a short id whole, so each of its characters becomes a star.
  if (id.size() <= 8) return std::string(id.size(), '*');
  return std::string(id.substr(0, 8)) + "…";
}

}  // namespace platform
