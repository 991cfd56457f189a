/*
 * Turns the command line into an Options value, and prints the help from the same table that
 * drives the parsing. Each row pairs an option's name and help text with a function that checks
 * the value and stores it. ParseOptions finds the row, works out the value and calls that
 * function, then checks the one rule that spans two options. The first error ends the parse, and
 * the caller gets either a complete Options or a message, never both. HelpText walks the rows in
 * table order.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>
#include <type_traits>

#include "engine/Numbers.h"

namespace {

// One option as both the parser and the help see it. A null arg decides that no following word is
// consumed, and it also leaves the argument out of the help line. When apply returns false,
// ParseOptions builds the message from allowed, or from arg if allowed is null, so a row that can
// refuse a value needs at least one of them.
struct OptionDef {
  const char* name;
  const char* arg;  // nullptr: a flag
  const char* help;
  // What a bad value is told it should be; nullptr: the argument's own name.
  const char* allowed;
  std::function<bool(Options&, const std::string&)> apply;  // false: bad value
};

// Succeeds only if the whole string is a number. For integers, from_chars skips no blanks and
// takes no plus sign, and a value too large for T comes back as an error. With "12x" it stops at
// the x, so p differs from end and the result is false, although out already holds 12; callers
// must not use out after a failure.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  if (s.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    double v = 0;
    if (!eng::ParseDouble(s, v)) return false;
    out = static_cast<T>(v);
    return true;
  } else {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
  }
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height, which ParseNumber refuses. The limits are tested after both sides are stored, so w and h
// may hold refused values when this returns false.
bool ParseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 64 && h >= 64 && w <= 8192 &&
         h <= 8192;
}

// Built on the first call and kept for the whole run, so ParseOptions can hold a pointer to a row.
// The order of the rows is the order of the help.
const std::vector<OptionDef>& Table() {
  static const std::vector<OptionDef> table = {
      {"--headless", nullptr, "run without a window or sound device, with a fixed step of 1/60 s", nullptr,
       [](Options& o, const std::string&) {
         o.app.headless = true;
         return true;
       }},
      {"--size", "WxH", "screen size in pixels, each side 64 to 8192 (default 540x960)",
       "a width and a height from 64 to 8192, as 540x960",
       [](Options& o, const std::string& v) { return ParseSize(v, o.app.width, o.app.height); }},
      {"--seconds", "S", "run S seconds of game time, then exit", "a number of seconds, 0 or more",
       [](Options& o, const std::string& v) {
         // Parsed into a local so that only an accepted time reaches the options. The isfinite
         // test is needed besides s < 0, because a NaN compares false with everything and would
         // pass.
         double s = 0;
         if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) return false;
         o.app.seconds = s;
         return true;
       }},
      {"--frames", "N", "run N frames, then exit", "a whole number, 0 or more",
       [](Options& o, const std::string& v) { return ParseNumber(v, o.app.frames) && o.app.frames >= 0; }},
      {"--data-dir", "DIR", "folder of the save file (default $XDG_DATA_HOME/quorvane; made if missing)", "a folder",
       [](Options& o, const std::string& v) {
         // An empty folder is refused because an empty dataDir already means that the default is
         // to be used.
         o.app.dataDir = v;
         return !v.empty();
       }},
      {"--cache-dir", "DIR", "temporary cache folder (default $XDG_CACHE_HOME/quorvane; made if missing)", "a folder",
       [](Options& o, const std::string& v) {
         o.app.cacheDir = v;
         return !v.empty();
       }},
      {"--resources", "DIR", "folder of the game's resources (default: found next to the program)", "a folder",
       [](Options& o, const std::string& v) {
         o.app.resourcesDir = v;
         return !v.empty();
       }},
      {"--notch", nullptr, "simulate a phone notch: the top 4.5% of the screen (the left 4.5% when wider than tall) is outside the safe area", nullptr,
       [](Options& o, const std::string&) {
         // The help's 4.5% as a fraction: on a screen 960 pixels high it comes to 43.2 pixels.
         o.app.notch = 0.045f;
         return true;
       }},
      {"--screenshot", "SECONDS:FILE",
       "save the frame drawn at that game time as a PNG, making its folder if missing (repeatable)",
       "a time in seconds, a colon and a file name, as 2.5:shot.png",
       [](Options& o, const std::string& v) {
         // Only the first colon separates, so the file name may hold others. "2.5:shot.png" splits
         // at index 3 into the time 2.5 and shot.png; "2.5:" is refused for want of a name.
         const auto colon = v.find(':');
         if (colon == std::string::npos || colon + 1 >= v.size()) return false;
         double s = 0;
         if (!ParseNumber(v.substr(0, colon), s) || !std::isfinite(s) || s < 0) return false;
         // Appended rather than replaced, which is what makes the option repeatable.
         o.app.screenshots.emplace_back(s, v.substr(colon + 1));
         return true;
       }},
      {"--log", "FILE",
       "write the log to FILE instead of $XDG_STATE_HOME/quorvane/quorvane.log, making its folder if missing",
       "a file name",
       [](Options& o, const std::string& v) {
         o.logFile = v;
         return !v.empty();
       }},
      {"--seed", "N", "seed of the random source (default 1)", "a whole number, 0 or more",
       [](Options& o, const std::string& v) { return ParseNumber(v, o.app.seed); }},
      {"--autoplay", "N",
       "play N levels from the saved current level through the pointer, then exit (status 0: all cleared)",
       "a number of levels, 0 or more",
       [](Options& o, const std::string& v) { return ParseNumber(v, o.autoplay) && o.autoplay >= 0; }},
      {"--autoplay-keys", "N", "as --autoplay, through the keyboard only (typed words, Tab and Enter, Escape, Space)",
       "a number of levels, 0 or more",
       [](Options& o, const std::string& v) {
         // The count goes into the same field as --autoplay's, so autoplay >= 0 means a run by
         // either route and this flag only picks the keyboard.
         o.autoplayKeys = true;
         return ParseNumber(v, o.autoplay) && o.autoplay >= 0;
       }},
      {"--from-level", "K",
       "with --autoplay or --autoplay-keys: start at level K (1 to 2924) on a fresh or existing save",
       "a level from 1 to 2924",
       [](Options& o, const std::string& v) {
         // Levels are numbered from 1 here, and main subtracts 1 before it moves the save, so K =
         // 1 becomes 0 there. Refusing 0 keeps it free to mean that no level was chosen.
         return ParseNumber(v, o.fromLevel) && o.fromLevel >= 1 && o.fromLevel <= 2924;
       }},
      {"--draw", nullptr, "headless: draw every frame (without it only screenshots and captures are drawn)", nullptr,
       [](Options& o, const std::string&) {
         o.app.draw = true;
         return true;
       }},
      {"--frame-times", "FILE",
       "write one line per display frame to FILE: its wall time in ms and the pictures rasterised for it",
       "a file name",
       [](Options& o, const std::string& v) {
         o.app.frameTimes = v;
         return !v.empty();
       }},
      {"--print-save", nullptr, "print the save file (in --data-dir) as JSON and exit", nullptr,
       [](Options& o, const std::string&) {
         o.printSave = true;
         return true;
       }},
      {"--decrypt-level-file", "FILE", "print the deciphered JSON of the level file FILE and exit", "a file name",
       [](Options& o, const std::string& v) {
         // The name itself selects the command: main and RunLevelFileCommand test whether it is
         // empty, so an empty one must not be accepted.
         o.decryptLevelFile = v;
         return !v.empty();
       }},
      {"--encrypt-level-file", "FILE", "print the enciphered text of the level list FILE (JSON) and exit",
       "a file name",
       [](Options& o, const std::string& v) {
         o.encryptLevelFile = v;
         return !v.empty();
       }},
      {"--locale", "el_GR|en_US", "the language of the texts, kept for the next start (default: the saved one)",
       "el_GR (Greek) or en_US (English)",
       [](Options& o, const std::string& v) {
         o.locale = v;
         return v == "el_GR" || v == "en_US";
       }},
      {"--larger-letters", nullptr, "larger letters on the wheel, in the grid and in the texts, kept for the next start",
       nullptr,
       [](Options& o, const std::string&) {
         // This can only switch the setting on. Left out, it stays false, and main then leaves the
         // saved choice alone; the same holds for the next two options.
         o.largerLetters = true;
         return true;
       }},
      {"--high-contrast", nullptr, "high-contrast colours for the cells, tiles and texts, kept for the next start",
       nullptr,
       [](Options& o, const std::string&) {
         o.highContrast = true;
         return true;
       }},
      {"--reduce-motion", nullptr,
       "no coin rain, rays, drifting clouds, shakes or pulses; screens appear in place; kept for the next start",
       nullptr,
       [](Options& o, const std::string&) {
         o.reduceMotion = true;
         return true;
       }},
      {"--verbose", nullptr, "show every log line on the terminal, not only warnings and errors", nullptr,
       [](Options& o, const std::string&) {
         o.verbose = true;
         return true;
       }},
      {"--help", nullptr, "show this help", nullptr,
       [](Options& o, const std::string&) {
         o.help = true;
         return true;
       }},
      {"--version", nullptr, "show the version", nullptr,
       [](Options& o, const std::string&) {
         o.version = true;
         return true;
       }},
  };
  return table;
}

}  // namespace

// Goes through the words from left to right, so a later value replaces an earlier one for options
// that hold a single value. On an error the half-filled Options is dropped and r.options stays
// empty, which is how the caller recognises a failure.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    // Splits --name=value at the first equals sign, so "--log=a=b" gives the name --log and the
    // value a=b. The rfind call with position 0 only tests whether the word starts with two
    // dashes.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const OptionDef* def = nullptr;
    for (auto& d : Table())
      if (name == d.name) def = &d;
    if (!def) {
      // Quotes the word as it was typed, including anything after an equals sign.
      r.error = "unknown option: " + args[i];
      return r;
    }
    // The next word is taken only if no equals sign was written. "--log=" therefore keeps its
    // empty value and is refused by apply, instead of swallowing the word after it.
    if (def->arg && value.empty() && args[i].find('=') == std::string::npos) {
      if (i + 1 >= args.size()) {
        r.error = std::string("option ") + def->name + " needs a value " + def->arg;
        return r;
      }
      // Advancing i here keeps the loop from reading the value as an option. The word is taken as
      // it stands, so in "--frames -1" the -1 reaches the range check and gets that option's own
      // message.
      value = args[++i];
    }
    if (!def->apply(o, value)) {
      const char* allowed = def->allowed ? def->allowed : def->arg;
      r.error = std::string("bad value for ") + def->name + ": '" + value + "' (expected " + allowed + ")";
      return r;
    }
  }
  // Checked after the loop so the two options may come in either order. The defaults, 0 and -1,
  // stand for not given, so "--autoplay 0" satisfies the rule.
  if (o.fromLevel > 0 && o.autoplay < 0) {
    r.error = "option --from-level needs --autoplay or --autoplay-keys";
    return r;
  }
  r.options = std::move(o);
  return r;
}

// The option lines come from the table, so a new row appears here by itself. The keys, resource
// folders and log path below are fixed text and have to be changed by hand along with the code
// they describe.
std::string HelpText() {
  std::ostringstream s;
  s << "Usage: quorvane [options]\n\nQuor Vane (ΚΟΡΒΑΝΗ), a Greek word puzzle game.\n\nOptions:\n";
  for (auto& d : Table()) {
    std::string left = std::string("  ") + d.name + (d.arg ? std::string(" ") + d.arg : "");
    // Pads the left column to 24 characters: "  --headless" has 12 and gets 12 blanks. "
    // --decrypt-level-file FILE" has 27, so it gets two blanks instead, and so would one of
    // exactly 24, which would otherwise touch its help text.
    if (left.size() < 24) left.resize(24, ' ');
    else left += "  ";
    s << left << d.help << '\n';
  }
  s << "\nKeys (on the level screen unless said):\n"
       "  a Greek letter          takes the next tile of that letter on the wheel\n"
       "  a Latin letter          the Greek letter at its place on a Greek keyboard (a=Α, b=Β, g=Γ, d=Δ, e=Ε,\n"
       "                          z=Ζ, h=Η, u=Θ, i=Ι, k=Κ, l=Λ, m=Μ, n=Ν, j=Ξ, o=Ο, p=Π, r=Ρ, s and w=Σ,\n"
       "                          t=Τ, y=Υ, f=Φ, x=Χ, c=Ψ, v=Ω)\n"
       "  Backspace               takes the last typed letter back\n"
       "  Tab, Shift+Tab          move the focus ring to the next or the previous button, everywhere\n"
       "  Enter                   tries the typed word, else presses the button under the ring; elsewhere the\n"
       "                          button under the ring, else the default button (Play, Next, OK)\n"
       "  Escape                  drops the typed word, else closes the tip, else goes home; elsewhere closes\n"
       "                          the top popup\n"
       "  Space                   as Enter with no word typed and the ring shown, else shuffles the wheel\n"
       "                          (once unlocked); elsewhere as Enter\n"
       "  Ctrl+H                  asks for a hint (once unlocked)\n"
       "  F11                     fullscreen on and off, everywhere\n"
       "\nResources are looked for in --resources DIR, then $QV_RESOURCES, then resources/ beside the program,\n"
       "then ../share/quorvane/resources beside it, then the source tree the program was built from.\n"
       "The log is kept in $XDG_STATE_HOME/quorvane/quorvane.log (usually ~/.local/state/quorvane).\n";
  s << "\nWord meanings: the FreeDict Greek-English dictionary (FreeDict / WikDict, data from Wiktionary)\n"
       "and the FreeDict English-Greek dictionary, CC BY-SA 3.0 (resources/Meanings/en.txt).\n";
  return s.str();
}
