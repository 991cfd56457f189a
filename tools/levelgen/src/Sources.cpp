/*
 * Loads the word lists and dictionaries from disk and brings every spelling to one common key, a
 * string of letter indices without accents or case, so that words from different sources can be
 * matched. Plain lists are read line by line, while dictd databases are unpacked whole and then
 * cut up through their index. The readers add to the containers they are given and return false
 * with a message in error when a file can't be opened or yields nothing usable. A single bad line
 * or entry is skipped silently. The Greek dictionary has to be read before the reverse one, which
 * is compared with it.
 */
#include "Sources.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "Greek.h"

namespace levelgen {
namespace {

// ICU owns this shared instance, so it must not be deleted. Unlike the readers, which report
// through error, this throws when the normaliser can't be had.
const icu::Normalizer2& Nfd() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || n == nullptr) throw std::runtime_error("ICU NFD is not available");
    return *n;
}

// Decomposes each letter into base and marks, drops the marks and maps the capital to its index,
// so ά, α and Α give the same key. One character without an index, such as a hyphen or digit,
// rejects the whole word with an empty result. Alpha is index 0, so keys hold zero bytes and must
// be handled with their length, not as C strings.
std::string NormaliseUs(const icu::UnicodeString& word) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString d = Nfd().normalize(word, status);
    if (U_FAILURE(status)) return {};
    std::string out;
    for (int32_t i = 0; i < d.length();) {
        UChar32 c = d.char32At(i);
        i += U16_LENGTH(c);
        if (u_getCombiningClass(c) != 0 || u_charType(c) == U_NON_SPACING_MARK) continue;
        // Capitalising also merges the final ς with σ, since both become Σ.
        const int idx = LetterIndex(static_cast<char32_t>(u_toupper(c)));
        if (idx < 0) return {};
        out.push_back(static_cast<char>(idx));
    }
    return out;
}

// A word of two syllables or more written without an accent is a slip of
// the spelling list (θελα, λαϊκοι, 'χουμε without its apostrophe): modern
// spelling accents every such word.
bool UnaccentedPolysyllable(const icu::UnicodeString& word, const std::string& letters) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString d = Nfd().normalize(word, status);
    if (U_FAILURE(status)) return false;
    for (int32_t i = 0; i < d.length(); ++i) {
        const char16_t c = d.charAt(i);
        // Acute, grave and circumflex count as accents; a diaeresis alone doesn't, which is why
        // λαϊκοι is still caught.
        if (c == 0x0301 || c == 0x0300 || c == 0x0342 || c == 0x0344) return false;
    }
    // Syllables are estimated as runs of neighbouring vowels: θελα has two runs and is a slip, και
    // has one and passes. Vowels side by side count once even when they are spoken apart, so the
    // estimate errs towards keeping a word.
    int runs = 0;
    bool inVowel = false;
    for (char c : letters) {
        const bool v = IsVowelIndex(static_cast<unsigned char>(c));
        if (v && !inVowel) ++runs;
        inVowel = v;
    }
    return runs >= 2;
}

bool StartsUpper(const icu::UnicodeString& w) {
    return w.length() > 0 && (u_isupper(w.char32At(0)) || u_istitle(w.char32At(0)));
}

// True when no letter is lower case, so digits and signs pass here and are left for the normaliser
// to reject.
bool AllUpper(const icu::UnicodeString& w) {
    for (int32_t i = 0; i < w.length();) {
        UChar32 c = w.char32At(i);
        i += U16_LENGTH(c);
        if (u_islower(c)) return false;
    }
    return true;
}

// Also strips the carriage return that getline leaves on lines with Windows endings.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
    return s.substr(b);
}

// dictd index numbers are base 64 with their own digit order.
long DictNumber(const std::string& s) {
    // The position in this string is the digit's value: "Cg" is 2 * 64 + 32 = 160. A foreign
    // character gives -1, which callers must check; an empty field gives 0.
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    long v = 0;
    for (char c : s) {
        auto p = digits.find(c);
        if (p == std::string::npos) return -1;
        v = v * 64 + static_cast<long>(p);
    }
    return v;
}

// The .dz bodies are gzip compatible, so zlib reads them from start to end. On a read error out
// may already hold part of the text.
bool ReadGzip(const std::string& path, std::string& out) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    const bool ok = n == 0;
    gzclose(f);
    return ok;
}

}  // namespace

std::string Normalise(const std::u16string& word) {
    return NormaliseUs(
        icu::UnicodeString(reinterpret_cast<const UChar*>(word.data()), static_cast<int32_t>(word.size())));
}

namespace {

// Calls each(entry, normalised) for every lower-case entry of a hunspell .dic
// whose normalised form is not empty.
template <typename Each>
bool ForEachHunspellWord(const std::string& dicPath, std::string& error, Each each) {
    std::ifstream in(dicPath, std::ios::binary);
    if (!in) {
        error = dicPath + ": cannot open";
        return false;
    }
    std::string line;
    std::getline(in, line);  // entry count
    while (std::getline(in, line)) {
        // Whatever follows the slash is affix flags, not part of the word.
        auto slash = line.find('/');
        if (slash != std::string::npos) line.erase(slash);
        line = Trim(line);
        if (line.empty()) continue;
        icu::UnicodeString w(line.data(), static_cast<int32_t>(line.size()), "ISO-8859-7");
        // Capitalised entries are proper nouns and acronyms.
        if (StartsUpper(w)) continue;
        std::string n = NormaliseUs(w);
        if (!n.empty() && !UnaccentedPolysyllable(w, n)) each(w, std::move(n));
    }
    return true;
}

}  // namespace

bool ReadHunspell(const std::string& dicPath, Sources& out, std::string& error) {
    if (!ForEachHunspellWord(dicPath, error,
                             [&](const icu::UnicodeString&, std::string n) { out.valid.insert(std::move(n)); }))
        return false;
    if (out.valid.empty()) {
        error = dicPath + ": no words";
        return false;
    }
    return true;
}

bool ReadWebWords(const std::string& listPath, Sources& out, std::string& error) {
    std::ifstream in(listPath, std::ios::binary);
    if (!in) {
        error = listPath + ": cannot open";
        return false;
    }
    std::string line;
    // Forms seen in lower case, kept until the whole list is read because the capitals may come
    // before or after them.
    std::unordered_set<std::string> lower;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty()) continue;
        icu::UnicodeString w = icu::UnicodeString::fromUTF8(line);
        // Title case is a name (Διονύσης); all capitals is an ordinary word in
        // capitals, or an acronym when the form never occurs in lower case.
        const bool upper = StartsUpper(w);
        if (upper && !AllUpper(w)) continue;
        std::string n = NormaliseUs(w);
        if (n.empty()) continue;
        if (upper) {
            out.webCapsOnly.insert(n);
        } else {
            lower.insert(n);
            // Keeps the accented spelling as written, which the key has lost.
            out.webSpellings.insert(line);
        }
        out.web.insert(std::move(n));
    }
    // Only now is it known which capitals never occur in lower case: with both ΚΑΙ and και in the
    // list, the key is dropped here.
    for (auto it = out.webCapsOnly.begin(); it != out.webCapsOnly.end();)
        it = lower.count(*it) ? out.webCapsOnly.erase(it) : std::next(it);
    if (out.web.empty()) {
        error = listPath + ": no words";
        return false;
    }
    return true;
}

bool ReadFreeDict(const std::string& folder, Sources& out, std::string& error, int& dictionaries) {
    namespace fs = std::filesystem;
    std::vector<std::string> indexes;
    std::error_code ec;
    // With the error code, a folder that can't be opened gives an empty range and ends in the "no
    // FreeDict" message below.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("freedict-ell-", 0) == 0 && e.path().extension() == ".index")
            indexes.push_back(e.path().string());
    }
    // Directory order is unspecified; sorting makes the first file to fail the same on every run.
    std::sort(indexes.begin(), indexes.end());
    dictionaries = 0;
    for (const auto& idxPath : indexes) {
        // Six is the length of ".index".
        const std::string dictPath = idxPath.substr(0, idxPath.size() - 6) + ".dict.dz";
        std::string body;
        if (!ReadGzip(dictPath, body)) {
            error = dictPath + ": cannot read";
            return false;
        }
        std::ifstream in(idxPath, std::ios::binary);
        if (!in) {
            error = idxPath + ": cannot open";
            return false;
        }
        // A set per dictionary, so a headword with several entries adds one to dictCount, which
        // counts dictionaries and not entries.
        std::set<std::string> lemmas;
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::stringstream ls(line);
            std::string part;
            while (std::getline(ls, part, '\t')) f.push_back(part);
            if (f.size() < 3 || f[0].rfind("00database", 0) == 0) continue;
            const long off = DictNumber(f[1]);
            const long len = DictNumber(f[2]);
            // Offset and length must lie within the unpacked body; a zero length or an undecodable
            // number skips the entry.
            if (off < 0 || len <= 0 || static_cast<std::size_t>(off + len) > body.size()) continue;
            std::string first = body.substr(static_cast<std::size_t>(off), static_cast<std::size_t>(len));
            first = first.substr(0, first.find('\n'));
            // Proper nouns are tagged, and capitalised in the entry itself.
            if (first.find("<pn>") != std::string::npos) continue;
            std::string head = first;
            // Leaves the bare headword by cutting at the pronunciation or the tag: "λόγος /.../
            // <n>" becomes "λόγος".
            for (const char* cut : {" /", " <"}) {
                auto p = head.find(cut);
                if (p != std::string::npos) head.erase(p);
            }
            head = Trim(head);
            icu::UnicodeString hw = icu::UnicodeString::fromUTF8(head);
            if (StartsUpper(hw)) continue;
            std::string n = NormaliseUs(hw);
            if (n.empty()) continue;
            lemmas.insert(std::move(n));
        }
        // A dictionary without usable headwords doesn't count towards the total.
        if (lemmas.empty()) continue;
        ++dictionaries;
        for (const auto& l : lemmas) ++out.dictCount[l];
    }
    if (dictionaries == 0) {
        error = folder + ": no FreeDict Greek dictionaries";
        return false;
    }
    return true;
}

// Collects the accented forms behind each wanted key; νόμος and νομός share one key and so end up
// in one list. Keys without a spelling get no entry in out.
bool ReadSpellings(const std::string& dicPath, const std::set<std::string>& wanted, Spellings& out,
                   std::string& error) {
    if (!ForEachHunspellWord(dicPath, error, [&](const icu::UnicodeString& w, std::string n) {
            if (!wanted.count(n)) return;
            std::string spelled;
            w.toUTF8String(spelled);
            auto& list = out[n];
            if (std::find(list.begin(), list.end(), spelled) == list.end()) list.push_back(std::move(spelled));
        }))
        return false;
    for (auto& [word, list] : out) std::sort(list.begin(), list.end());
    return true;
}

namespace {

// A dictd dictionary is its gzipped body and its index beside it.
bool ReadDictdFiles(const std::string& path, std::string& body, std::string& index, std::string& error) {
    if (!ReadGzip(path + ".dict.dz", body)) {
        error = path + ".dict.dz: cannot read";
        return false;
    }
    std::ifstream in(path + ".index", std::ios::binary);
    if (!in) {
        error = path + ".index: cannot open";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    index = text.str();
    return true;
}

// Gives the parsers the same key rules as the word lists, without which their lookups wouldn't
// match.
std::string NormaliseUtf8(std::string_view utf8) {
    return NormaliseUs(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))));
}

}  // namespace

bool ReadDictionary(const std::string& path, Dictionary& out, std::string& error) {
    std::string body, index;
    if (!ReadDictdFiles(path, body, index, error)) return false;
    if (!ParseDictd(index, body, NormaliseUtf8, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The dictionary must already be filled, because entries receives just the words it lacks. On
// failure entries is left untouched.
bool ReadReverseDictionary(const std::string& path, const Dictionary& dictionary, ReverseDictionary& reverse,
                           Dictionary& entries, std::string& error) {
    std::string body, index;
    if (!ReadDictdFiles(path, body, index, error)) return false;
    if (!ParseReverseDictd(index, body, reverse, error)) {
        error = path + ": " + error;
        return false;
    }
    entries = ReverseEntries(reverse, dictionary, NormaliseUtf8);
    return true;
}

}  // namespace levelgen
