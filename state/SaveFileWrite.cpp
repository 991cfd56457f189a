// Writing the save document: GameData as one BSON document, keys in field order.
#include <bson/bson.h>

#include <chrono>

#include "state/SaveFile.h"

namespace savefile {

namespace {

// Builds the document by appending one field after another, then copies the finished bytes into a
// string. Lists and locations are nested children that are opened in their parent, filled and
// closed before the parent takes its next key. Empty optionals are written as null rather than
// left out, which the reading side takes as empty. The key names are repeated as literals in
// Decode and LocationOf, so a change to one here needs the same change there.
void AppendText(bson_t* doc, const char* key, const std::optional<std::string>& text) {
  if (text) bson_append_utf8(doc, key, -1, text->data(), static_cast<int>(text->size()));
  else bson_append_null(doc, key, -1);
}

// A BSON array is a document whose keys are "0", "1" and so on. appendOne gets the open child,
// that key and the item, and must append exactly one element under the key.
template <class T, class Fn>
void AppendArray(bson_t* doc, const char* key, const std::vector<T>& items, Fn appendOne) {
  bson_t child;
  bson_append_array_begin(doc, key, -1, &child);
  // Room for the ten digits of the largest 32-bit index and the terminator.
  char buf[16];
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    const char* k = nullptr;
    // k may point into buf or at a constant string inside the library, so use k and not buf. It
    // holds only until the next round.
    bson_uint32_to_string(i, &k, buf, sizeof buf);
    appendOne(&child, k, items[i]);
  }
  // Completes the child inside its parent; until then nothing else may be appended to doc.
  bson_append_array_end(doc, &child);
}

void AppendStrings(bson_t* doc, const char* key, const std::vector<std::string>& items) {
  AppendArray(doc, key, items, [](bson_t* d, const char* k, const std::string& s) {
    bson_append_utf8(d, k, -1, s.data(), static_cast<int>(s.size()));
  });
}

// Writes all four values, since LocationOf drops a location that lacks one.
void AppendLocation(bson_t* doc, const char* key, const WordLocation& loc) {
  bson_t child;
  bson_append_document_begin(doc, key, -1, &child);
  const std::string& dir = loc.Direction();
  const std::string& word = loc.Word();
  bson_append_utf8(&child, "Direction", -1, dir.data(), static_cast<int>(dir.size()));
  bson_append_utf8(&child, "Word", -1, word.data(), static_cast<int>(word.size()));
  bson_append_int32(&child, "X", -1, loc.X());
  bson_append_int32(&child, "Y", -1, loc.Y());
  bson_append_document_end(doc, &child);
}

// BSON datetimes count whole milliseconds, so anything finer is cut off towards zero: 1.9996 s
// becomes 1999.
std::int64_t ToMillis(SaveClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

std::string Encode(const GameData& d) {
  bson_t doc;
  bson_init(&doc);
  bson_append_bool(&doc, "_inited", -1, d._inited);
  AppendText(&doc, "_locale", d._locale);
  bson_append_int32(&doc, "_currentLevel", -1, d._currentLevel);
  bson_append_int32(&doc, "_coins", -1, d._coins);
  bson_append_date_time(&doc, "_nextBonusCollection", -1, ToMillis(d._nextBonusCollection));
  AppendStrings(&doc, "_levelWords", d._levelWords);
  AppendStrings(&doc, "_extraWords", d._extraWords);
  // A board without rows is written as an empty array and so stays distinct from no board at all.
  // The nested call has its own key buffer, so the row's key is not overwritten while its cells
  // are written.
  if (d._boardDump) {
    AppendArray(&doc, "_boardDump", *d._boardDump, [](bson_t* rows, const char* rk, const auto& row) {
      AppendArray(rows, rk, row, [](bson_t* cells, const char* ck, const std::optional<std::string>& cell) {
        AppendText(cells, ck, cell);
      });
    });
  } else {
    bson_append_null(&doc, "_boardDump", -1);
  }
  if (d._pendingWordLocation) AppendLocation(&doc, "_pendingWordLocation", *d._pendingWordLocation);
  else bson_append_null(&doc, "_pendingWordLocation", -1);
  AppendArray(&doc, "_hintedLocations", d._hintedLocations,
              [](bson_t* a, const char* k, const WordLocation& loc) { AppendLocation(a, k, loc); });
  bson_append_bool(&doc, "soundsEnabled", -1, d.soundsEnabled);
  bson_append_bool(&doc, "musicEnabled", -1, d.musicEnabled);
  bson_append_bool(&doc, "notificationsEnabled", -1, d.notificationsEnabled);
  bson_append_bool(&doc, "adsRelativeEnabled", -1, d.adsRelativeEnabled);
  AppendText(&doc, "pushNotificationsToken", d.pushNotificationsToken);
  bson_append_bool(&doc, "euPolicyPopupShown", -1, d.euPolicyPopupShown);
  bson_append_bool(&doc, "megaPowerupUsed", -1, d.megaPowerupUsed);
  bson_append_bool(&doc, "hintPowerupUsed", -1, d.hintPowerupUsed);
  AppendStrings(&doc, "levelLettersFoundWithMega", d.levelLettersFoundWithMega);
  AppendStrings(&doc, "powerupTooltipsShown", d.powerupTooltipsShown);
  bson_append_bool(&doc, "largerLetters", -1, d.largerLetters);
  bson_append_bool(&doc, "highContrast", -1, d.highContrast);
  bson_append_bool(&doc, "reduceMotion", -1, d.reduceMotion);
  // The length must be given because the document contains zero bytes. The copy comes before
  // bson_destroy, which frees the buffer it reads from.
  std::string out(reinterpret_cast<const char*>(bson_get_data(&doc)), doc.len);
  bson_destroy(&doc);
  return out;
}

}  // namespace savefile
