// Reading the save document back into GameData, key by key, keeping what can be kept.
#include <bson/bson.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "state/SaveFile.h"

namespace savefile {

namespace {

// Turns the bytes of a save into field values in one pass. Decode refuses the input only when the
// document as a whole fails its check; after that it walks the top-level keys in stored order and
// hands each one to the Reader method for that field's type. Lists, boards and locations are built
// aside and moved into the field at the end, so a half-read value is not left behind. Problems
// with single values become warnings carrying a dotted path such as _levelWords.3, and reading
// goes on.
const char* TypeName(bson_type_t t) {
  switch (t) {
    case BSON_TYPE_DOUBLE: return "a double";
    case BSON_TYPE_UTF8: return "a string";
    case BSON_TYPE_DOCUMENT: return "a document";
    case BSON_TYPE_ARRAY: return "an array";
    case BSON_TYPE_BOOL: return "a boolean";
    case BSON_TYPE_DATE_TIME: return "a datetime";
    case BSON_TYPE_NULL: return "null";
    case BSON_TYPE_INT32: return "an int32";
    case BSON_TYPE_INT64: return "an int64";
    case BSON_TYPE_DECIMAL128: return "a decimal128";
    default: return "another type";
  }
}

// The integer a BSON number stands for exactly, whatever its width: another writer may store a
// count as a 64-bit integer or a double. Empty for anything else, or a fraction.
std::optional<std::int64_t> WholeNumber(const bson_iter_t* it) {
  // Beyond 2^63 a double cannot be converted; the range is far outside any value we keep anyway.
  constexpr double kLimit = 9.2e18;
  // The range test has to come before the cast, since converting a double outside the int64 range
  // is undefined. 3.0 gives 3; 2.5 and 1e19 give empty.
  auto fromDouble = [&](double v) -> std::optional<std::int64_t> {
    if (!std::isfinite(v) || v != std::trunc(v) || v > kLimit || v < -kLimit) return std::nullopt;
    return static_cast<std::int64_t>(v);
  };
  switch (bson_iter_type(it)) {
    case BSON_TYPE_INT32: return bson_iter_int32(it);
    case BSON_TYPE_INT64: return bson_iter_int64(it);
    case BSON_TYPE_DOUBLE: return fromDouble(bson_iter_double(it));
    // Goes by way of text and a double, which holds whole numbers exactly up to 2^53, far more
    // than the 32 bits Int32Of lets through.
    case BSON_TYPE_DECIMAL128: {
      bson_decimal128_t dec;
      if (!bson_iter_decimal128(it, &dec)) return std::nullopt;
      char text[BSON_DECIMAL128_STRING];
      bson_decimal128_to_string(&dec, text);
      char* end = nullptr;
      const double v = std::strtod(text, &end);
      if (end == text || *end != '\0') return std::nullopt;  // NaN, Infinity
      // strtod also reads NaN and Infinity as numbers, and the isfinite test in fromDouble refuses
      // them. Exponents work too: 1.5E+3 gives 1500.
      return fromDouble(v);
    }
    default: return std::nullopt;
  }
}

// Reads what it can: a key of the wrong type keeps the value it had, a broken list entry is
// dropped; each is one warning.
struct Reader {
  // The caller's list, appended to and not cleared; it must outlive the Reader.
  std::vector<std::string>& warnings;

  // Only records the warning; leaving the field untouched is up to the calling method. A string
  // under _coins gives "Saved key _coins holds a string, not a number; keeping the default".
  void Keep(const std::string& key, const std::string& why) { warnings.push_back("Saved key " + key + " " + why + "; keeping the default"); }
  // For a value that will be gone afterwards, such as a list entry or a location.
  void Drop(const std::string& key, const std::string& why) { warnings.push_back("Saved key " + key + " " + why + "; dropping it"); }
  // Builds the middle of a warning, so expected brings its own article: "holds null, not a
  // string".
  static std::string Holds(const bson_iter_t* it, const char* expected) {
    return std::string("holds ") + TypeName(bson_iter_type(it)) + ", not " + expected;
  }

  // Text of a string element; empty with a reason when it is not a string or not UTF-8.
  static std::optional<std::string> TextOf(const bson_iter_t* it, std::string& why) {
    if (!BSON_ITER_HOLDS_UTF8(it)) {
      why = Holds(it, "a string");
      return std::nullopt;
    }
    // The stored length is used rather than the terminator, for the check as well as for the copy.
    std::uint32_t len = 0;
    const char* s = bson_iter_utf8(it, &len);
    // The document check does not look inside string values.
    if (!bson_utf8_validate(s, len, false)) {
      // A zero byte inside the text ends up here too, because the last argument of the check
      // disallows it.
      why = "holds text that is not UTF-8";
      return std::nullopt;
    }
    return std::string(s, len);
  }

  static std::optional<std::int32_t> Int32Of(const bson_iter_t* it, std::string& why) {
    const auto v = WholeNumber(it);
    if (!v) {
      // WholeNumber gives the same empty result for 2.5 and for a string, so the type is looked at
      // again to word the reason. BSON_ITER_HOLDS_NUMBER does not cover decimal128, hence the
      // second test.
      why = BSON_ITER_HOLDS_NUMBER(it) || BSON_ITER_HOLDS_DECIMAL128(it) ? "holds a number that is not whole"
                                                                         : Holds(it, "a number");
      return std::nullopt;
    }
    // Compared while still 64 bits wide: 2147483648 is refused here instead of wrapping to a
    // negative number.
    if (*v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()) {
      why = "holds " + std::to_string(*v) + ", which does not fit a 32-bit integer";
      return std::nullopt;
    }
    return static_cast<std::int32_t>(*v);
  }

  // Null is a proper value here, meaning no text, and clears the field without a warning.
  void Text(const bson_iter_t* it, const std::string& key, std::optional<std::string>& out) {
    if (BSON_ITER_HOLDS_NULL(it)) {
      out.reset();
      return;
    }
    std::string why;
    if (auto s = TextOf(it, why)) out = std::move(*s);
    else Keep(key, why);
  }

  // Strict about the type: an int32 of 1 is not taken as true.
  void Bool(const bson_iter_t* it, const std::string& key, bool& out) {
    if (BSON_ITER_HOLDS_BOOL(it)) out = bson_iter_bool(it);
    else Keep(key, Holds(it, "a boolean"));
  }

  void Int(const bson_iter_t* it, const std::string& key, std::int32_t& out) {
    std::string why;
    if (auto v = Int32Of(it, why)) out = *v;
    else Keep(key, why);
  }

  void Date(const bson_iter_t* it, const std::string& key, SaveClock::time_point& out) {
    if (!BSON_ITER_HOLDS_DATE_TIME(it)) return Keep(key, Holds(it, "a datetime"));
    const std::int64_t ms = bson_iter_date_time(it);
    // Tested before the conversion, which could overflow if the clock counts in finer ticks than
    // milliseconds.
    if (ms > kMaxAbsMillis || ms < -kMaxAbsMillis) return Keep(key, "holds a date out of range");
    out = SaveClock::time_point(std::chrono::duration_cast<SaveClock::duration>(std::chrono::milliseconds(ms)));
  }

  // Calls each(element, its key) for every element; false (with a warning) when it is no array.
  template <class Each>
  bool Array(const bson_iter_t* it, const std::string& key, Each each) {
    bson_iter_t child;
    if (!BSON_ITER_HOLDS_ARRAY(it) || !bson_iter_recurse(it, &child)) {
      Keep(key, Holds(it, "an array"));
      return false;
    }
    // The path is counted by position; the index names stored in the array are not looked at.
    for (int i = 0; bson_iter_next(&child); ++i) each(&child, key + "." + std::to_string(i));
    return true;
  }

  // An array replaces the old list, even when no entry is usable; anything else leaves the old
  // list alone. From "AB", 5, "CD" the result is "AB", "CD", with one warning for entry 1.
  void Strings(const bson_iter_t* it, const std::string& key, std::vector<std::string>& out) {
    std::vector<std::string> v;
    const bool ok = Array(it, key, [&](const bson_iter_t* e, const std::string& k) {
      std::string why;
      if (auto s = TextOf(e, why)) v.push_back(std::move(*s));
      else Drop(k, why);
    });
    if (ok) out = std::move(v);
  }

  // A word location, or empty (with a warning) when one of its four values is missing or unusable.
  std::optional<WordLocation> LocationOf(const bson_iter_t* it, const std::string& key) {
    bson_iter_t child;
    if (!BSON_ITER_HOLDS_DOCUMENT(it) || !bson_iter_recurse(it, &child)) {
      Drop(key, Holds(it, "a word location"));
      return std::nullopt;
    }
    std::optional<std::string> direction, word;
    std::optional<std::int32_t> x, y;
    // Keeps the first problem only, so a location with several bad values still gives one warning.
    std::string why;
    while (bson_iter_next(&child)) {
      const std::string k = bson_iter_key(&child);
      std::string bad;
      if (k == "Direction") direction = TextOf(&child, bad);
      else if (k == "Word") word = TextOf(&child, bad);
      else if (k == "X") x = Int32Of(&child, bad);
      else if (k == "Y") y = Int32Of(&child, bad);
      // bad stays empty for a good value and for an unknown key, so neither counts as a problem. A
      // string under X reads "has X that holds a string, not a number".
      if (!bad.empty() && why.empty()) why = "has " + k + " that " + bad;
    }
    // Has to come before the test for missing values: a value of the wrong type also leaves its
    // optional empty and would be reported as lacking.
    if (!why.empty()) {
      Drop(key, why);
      return std::nullopt;
    }
    // Without all four values it cannot be rebuilt.
    for (auto [name, present] : {std::pair{"Direction", direction.has_value()}, std::pair{"Word", word.has_value()},
                                 std::pair{"X", x.has_value()}, std::pair{"Y", y.has_value()}}) {
      if (!present) {
        Drop(key, std::string("lacks ") + name);
        return std::nullopt;
      }
    }
    return WordLocation(*direction, *word, *x, *y);
  }

  // Unlike the plain fields, a broken location does not keep the old value: LocationOf returns
  // empty and that is assigned.
  void Location(const bson_iter_t* it, const std::string& key, std::optional<WordLocation>& out) {
    if (BSON_ITER_HOLDS_NULL(it)) out.reset();
    else out = LocationOf(it, key);
  }

  void Locations(const bson_iter_t* it, const std::string& key, std::vector<WordLocation>& out) {
    std::vector<WordLocation> v;
    const bool ok = Array(it, key, [&](const bson_iter_t* e, const std::string& k) {
      if (auto loc = LocationOf(e, k)) v.push_back(std::move(*loc));
    });
    if (ok) out = std::move(v);
  }

  // A cell of the wrong type shows no letter, so that the board keeps its shape; a row that is no
  // array leaves the board unusable.
  void Board(const bson_iter_t* it, const std::string& key, std::optional<TextGrid>& out) {
    if (BSON_ITER_HOLDS_NULL(it)) {
      out.reset();
      return;
    }
    TextGrid grid;
    bool rowsOk = true;
    const bool ok = Array(it, key, [&](const bson_iter_t* row, const std::string& rk) {
      // The row is added before its type is known; if it proves unusable, rowsOk makes the whole
      // grid be discarded below.
      auto& cells = grid.emplace_back();
      bson_iter_t child;
      if (!BSON_ITER_HOLDS_ARRAY(row) || !bson_iter_recurse(row, &child)) {
        // Ends this row only. Array still visits the rows after it, so their bad cells are warned
        // about as well.
        rowsOk = false;
        return;
      }
      for (int c = 0; bson_iter_next(&child); ++c) {
        std::string why;
        if (BSON_ITER_HOLDS_NULL(&child)) {
          // Null is how an empty cell is written, so it brings no warning.
          cells.emplace_back();
        } else if (auto s = TextOf(&child, why)) {
          cells.emplace_back(std::move(*s));
        } else {
          // The empty cell holds the place: "A", 7, "B" stays three cells wide, with "B" still in
          // column 2.
          warnings.push_back("Saved key " + rk + "." + std::to_string(c) + " " + why + "; showing no letter there");
          cells.emplace_back();
        }
      }
    });
    // Array has already warned, and the board that was there before stays.
    if (!ok) return;
    if (!rowsOk) {
      warnings.push_back("Saved key " + key + " has a row that is not an array; dropping the board");
      out.reset();
      return;
    }
    out = std::move(grid);
  }
};

}  // namespace

// Fields without a key in the document keep what d held on entry, so the caller sets the defaults
// first. True can still come with warnings; on false, d is untouched.
bool Decode(std::string_view bytes, GameData& d, std::string& error, std::vector<std::string>& warnings) {
  if (!CheckDocument(bytes, error)) return false;
  bson_t doc;
  // Only a view of the bytes, with nothing copied, so they must stay alive during the loop and
  // there is nothing to destroy.
  bson_init_static(&doc, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  bson_iter_t it;
  if (!bson_iter_init(&it, &doc)) {
    error = "the file is not a valid BSON document";
    return false;
  }
  Reader r{warnings};
  // When a key occurs twice, both are read in turn and a later usable value wins.
  while (bson_iter_next(&it)) {
    const std::string k = bson_iter_key(&it);
    if (k == "_inited") r.Bool(&it, k, d._inited);
    else if (k == "_locale") r.Text(&it, k, d._locale);
    else if (k == "_currentLevel") r.Int(&it, k, d._currentLevel);
    else if (k == "_coins") r.Int(&it, k, d._coins);
    else if (k == "_nextBonusCollection") r.Date(&it, k, d._nextBonusCollection);
    else if (k == "_levelWords") r.Strings(&it, k, d._levelWords);
    else if (k == "_extraWords") r.Strings(&it, k, d._extraWords);
    else if (k == "_boardDump") r.Board(&it, k, d._boardDump);
    else if (k == "_pendingWordLocation") r.Location(&it, k, d._pendingWordLocation);
    else if (k == "_hintedLocations") r.Locations(&it, k, d._hintedLocations);
    else if (k == "soundsEnabled") r.Bool(&it, k, d.soundsEnabled);
    else if (k == "musicEnabled") r.Bool(&it, k, d.musicEnabled);
    else if (k == "notificationsEnabled") r.Bool(&it, k, d.notificationsEnabled);
    else if (k == "adsRelativeEnabled") r.Bool(&it, k, d.adsRelativeEnabled);
    else if (k == "pushNotificationsToken") r.Text(&it, k, d.pushNotificationsToken);
    else if (k == "euPolicyPopupShown") r.Bool(&it, k, d.euPolicyPopupShown);
    else if (k == "megaPowerupUsed") r.Bool(&it, k, d.megaPowerupUsed);
    else if (k == "hintPowerupUsed") r.Bool(&it, k, d.hintPowerupUsed);
    else if (k == "levelLettersFoundWithMega") r.Strings(&it, k, d.levelLettersFoundWithMega);
    else if (k == "powerupTooltipsShown") r.Strings(&it, k, d.powerupTooltipsShown);
    else if (k == "largerLetters") r.Bool(&it, k, d.largerLetters);
    else if (k == "highContrast") r.Bool(&it, k, d.highContrast);
    else if (k == "reduceMotion") r.Bool(&it, k, d.reduceMotion);
    // Keys of other versions or other writers are skipped.
  }
  return true;
}

// For callers that do not want the warnings: they are collected and thrown away, and the result is
// the same.
bool Decode(std::string_view bytes, GameData& data, std::string& error) {
  std::vector<std::string> warnings;
  return Decode(bytes, data, error, warnings);
}

}  // namespace savefile
