// The save document as readable JSON, for --print-save.
#include <bson/bson.h>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/Utf8.h"
#include "state/SaveFile.h"

namespace savefile {

namespace {

std::string IsoUtc(std::int64_t ms) {
  std::int64_t secs = ms / 1000, rem = ms % 1000;
  // Division truncates toward zero, so a moment before 1970 leaves a negative remainder. For -1
  // ms, secs 0 and rem -1 become -1 and 999, printed as 1969-12-31T23:59:59.999Z.
  if (rem < 0) {
    rem += 1000;
    secs -= 1;
  }
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(rem));
  return buf;
}

bool IsContainer(const bson_iter_t* it) { return BSON_ITER_HOLDS_ARRAY(it) || BSON_ITER_HOLDS_DOCUMENT(it); }

bool JsonValue(std::string& out, const bson_iter_t* it, int depth, std::string& error);

// Calls itself through JsonValue once per nested level. ToJson runs CheckDocument first, which
// keeps that depth within kMaxNesting.
bool JsonContainer(std::string& out, const bson_iter_t* it, int depth, std::string& error) {
  const bool array = BSON_ITER_HOLDS_ARRAY(it);
  bson_iter_t child, probe;
  // Two iterators over the same container: probe runs ahead to learn whether it is empty or flat,
  // while child stays at the start for the writing.
  if (!bson_iter_recurse(it, &child) || !bson_iter_recurse(it, &probe)) {
    error = "damaged nested document";
    return false;
  }
  // Arrays of plain values (word lists, grid rows) stay on one line.
  bool flat = array;
  bool empty = true;
  while (bson_iter_next(&probe)) {
    empty = false;
    if (IsContainer(&probe)) flat = false;
  }
  out += array ? '[' : '{';
  if (empty) {
    out += array ? ']' : '}';
    return true;
  }
  // depth is the level of the line the container opens on. ToJson passes 1, so a top-level
  // document has its members 4 spaces in and its closing brace 2 in.
  const std::string indent(static_cast<size_t>(2 * (depth + 1)), ' ');
  bool first = true;
  while (bson_iter_next(&child)) {
    if (!first) out += flat ? ", " : ",";
    first = false;
    if (!flat) out += "\n" + indent;
    // BSON stores array elements under index keys ("0", "1"), which JSON arrays do not have.
    if (!array) {
      utf8::AppendJsonString(out, bson_iter_key(&child));
      out += ": ";
    }
    if (!JsonValue(out, &child, depth + 1, error)) return false;
  }
  if (!flat) out += "\n" + std::string(static_cast<size_t>(2 * depth), ' ');
  out += array ? ']' : '}';
  return true;
}

bool JsonValue(std::string& out, const bson_iter_t* it, int depth, std::string& error) {
  switch (bson_iter_type(it)) {
    case BSON_TYPE_UTF8: {
      std::uint32_t len = 0;
      const char* s = bson_iter_utf8(it, &len);
      // The length is passed on because a BSON string may contain zero bytes.
      utf8::AppendJsonString(out, std::string_view(s, len));
      return true;
    }
    case BSON_TYPE_NULL: out += "null"; return true;
    case BSON_TYPE_BOOL: out += bson_iter_bool(it) ? "true" : "false"; return true;
    case BSON_TYPE_INT32: out += std::to_string(bson_iter_int32(it)); return true;
    case BSON_TYPE_INT64: out += std::to_string(bson_iter_int64(it)); return true;
    case BSON_TYPE_DOUBLE: {
      const double v = bson_iter_double(it);
      // JSON has no number for NaN or the infinities, so they are written as strings.
      if (!std::isfinite(v)) {
        utf8::AppendJsonString(out, std::isnan(v) ? "NaN" : v > 0 ? "Infinity" : "-Infinity");
        return true;
      }
      char buf[40];
      // 17 significant digits identify any double exactly, so 0.1 prints as 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.17g", v);
      out += buf;
      return true;
    }
    case BSON_TYPE_DATE_TIME: utf8::AppendJsonString(out, IsoUtc(bson_iter_date_time(it))); return true;
    case BSON_TYPE_ARRAY:
    case BSON_TYPE_DOCUMENT: return JsonContainer(out, it, depth, error);
    // Other types become a placeholder string, such as "<bson type 0x07>" for an object id, which
    // keeps the output valid JSON.
    default: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "<bson type 0x%02x>", static_cast<unsigned>(bson_iter_type(it)));
      utf8::AppendJsonString(out, buf);
      return true;
    }
  }
}

}  // namespace

bool ToJson(std::string_view bytes, std::string& json, std::string& error) {
  if (!CheckDocument(bytes, error)) return false;
  bson_t doc;
  bson_init_static(&doc, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  bson_iter_t it;
  bson_iter_init(&it, &doc);
  std::string out = "{";
  bool first = true;
  while (bson_iter_next(&it)) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    utf8::AppendJsonString(out, bson_iter_key(&it));
    out += ": ";
    if (!JsonValue(out, &it, 1, error)) return false;
  }
  // With no keys at all the result is "{}" on one line.
  out += first ? "}\n" : "\n}\n";
  // json is assigned only here, so a failure leaves the caller's string as it was.
  json = std::move(out);
  return true;
}

}  // namespace savefile
