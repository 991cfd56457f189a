#include "Meanings.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <sstream>

#include "Greek.h"
#include "engine/Utf8.h"

namespace levelgen {
namespace {

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

bool HasGreek(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::Next(s, i, cp);
        if (!len) return false;
        if ((cp >= 0x370 && cp <= 0x3FF) || (cp >= 0x1F00 && cp <= 0x1FFF)) return true;
        i += len;
    }
    return false;
}

// dictd index numbers are base 64 with their own digit order.
long DictNumber(std::string_view s) {
    static constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (s.empty()) return -1;
    long v = 0;
    for (char c : s) {
        const auto p = digits.find(c);
        if (p == std::string_view::npos || v > (1L << 40)) return -1;
        v = v * 64 + static_cast<long>(p);
    }
    return v;
}

// "house, home (a dwelling), habitation" -> its translations, commas inside brackets kept.
std::vector<std::string> SplitTranslations(std::string_view line) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : line) {
        if (c == '(' || c == '[') ++depth;
        if ((c == ')' || c == ']') && depth > 0) --depth;
        if ((c == ',' || c == ';') && depth == 0) {
            out.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(Trim(cur));
    std::erase_if(out, [](const std::string& s) { return s.empty(); });
    return out;
}

bool StartsCapital(std::string_view s) {
    char32_t cp = 0;
    if (s.empty() || !utf8::Next(s, 0, cp)) return false;
    return (cp >= 'A' && cp <= 'Z') || (cp >= 0x386 && cp <= 0x3AB) || (cp >= 0x1F08 && cp < 0x1F70 && (cp & 0xF) >= 8);
}

DictEntry ParseEntry(std::string_view text) {
    DictEntry e;
    std::size_t nl = text.find('\n');
    std::string first(text.substr(0, nl));
    std::string head = first;
    for (const char* cut : {" /", " <"}) {
        const auto p = head.find(cut);
        if (p != std::string::npos) head.erase(p);
    }
    e.headword = Trim(head);
    const auto lt = first.find('<');
    const auto gt = lt == std::string::npos ? std::string::npos : first.find('>', lt);
    if (gt != std::string::npos) e.pos = first.substr(lt + 1, gt - lt - 1);
    while (nl != std::string_view::npos) {
        const std::size_t from = nl + 1;
        nl = text.find('\n', from);
        std::string line = Trim(text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
        // Greek lines are explanations of the sense above them, not translations.
        if (line.empty() || HasGreek(line)) continue;
        std::size_t d = 0;
        while (d < line.size() && std::isdigit(static_cast<unsigned char>(line[d]))) ++d;
        if (d > 0 && d < line.size() && line[d] == '.') line = Trim(std::string_view(line).substr(d + 1));
        std::vector<std::string> sense = SplitTranslations(line);
        if (!sense.empty()) e.senses.push_back(std::move(sense));
    }
    return e;
}

std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first sense's first translations, then the first of each further sense, short ones only.
std::vector<std::string> PickGlosses(const std::vector<const DictEntry*>& entries) {
    std::vector<std::string> out;
    std::vector<std::string> seen;
    auto take = [&](const std::string& g) {
        if (out.size() >= kMaxGlosses || g.size() > kMaxGlossLength) return;
        const std::string key = Lower(g);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
        seen.push_back(key);
        out.push_back(g);
    };
    for (const DictEntry* e : entries)
        for (std::size_t s = 0; s < e->senses.size(); ++s) {
            if (s == 0)
                for (const auto& g : e->senses[s]) take(g);
            else take(e->senses[s].front());
        }
    return out;
}

// How a form leads to its headword: the form's ending, the headword's ending, and the parts of
// speech the headword must have. Tried in order; the first that finds a headword wins.
struct Rule {
    const char* form;
    const char* lemma;
    std::vector<std::string> pos;
};

const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        // -ος nouns and adjectives: -ο, -ου, -οι, -ους, -ων, -ε
        {"ΟΥ", "ΟΣ", {"n", "adj"}},
        {"Ο", "ΟΣ", {"n", "adj"}},
        {"ΟΙ", "ΟΣ", {"n", "adj"}},
        {"ΟΥΣ", "ΟΣ", {"n", "adj"}},
        {"ΩΝ", "ΟΣ", {"n", "adj"}},
        {"Ε", "ΟΣ", {"n", "adj"}},
        // -ο and -ι neuters
        {"ΟΥ", "Ο", {"n"}},
        {"Α", "Ο", {"n"}},
        {"ΩΝ", "Ο", {"n"}},
        {"ΙΑ", "Ι", {"n"}},
        {"ΙΟΥ", "Ι", {"n"}},
        {"ΙΩΝ", "Ι", {"n"}},
        // -α and -η feminines, -ση in -σεις
        {"ΑΣ", "Α", {"n"}},
        {"ΕΣ", "Α", {"n"}},
        {"ΩΝ", "Α", {"n"}},
        {"ΗΣ", "Η", {"n"}},
        {"ΕΣ", "Η", {"n"}},
        {"ΕΙΣ", "Η", {"n"}},
        {"ΕΩΝ", "Η", {"n"}},
        // adjectives in -ος: -η, -α, -ης, -ες, -ας; -ος neuters in -η, -ους
        {"Η", "ΟΣ", {"adj", "n"}},
        {"Α", "ΟΣ", {"adj"}},
        {"ΗΣ", "ΟΣ", {"adj"}},
        {"ΕΣ", "ΟΣ", {"adj"}},
        {"ΑΣ", "ΟΣ", {"adj"}},
        {"ΟΥΣ", "ΟΣ", {"n"}},
        // -μα neuters
        {"ΑΤΑ", "Α", {"n"}},
        {"ΑΤΟΣ", "Α", {"n"}},
        {"ΑΤΩΝ", "Α", {"n"}},
        // -ας and -ης masculines, -ης adjectives, -ύς adjectives
        {"Α", "ΑΣ", {"n"}},
        {"ΕΣ", "ΑΣ", {"n"}},
        {"ΑΔΕΣ", "ΑΣ", {"n"}},
        {"Η", "ΗΣ", {"n", "adj"}},
        {"ΕΣ", "ΗΣ", {"n", "adj"}},
        {"ΗΔΕΣ", "ΗΣ", {"n"}},
        {"ΕΙΣ", "ΗΣ", {"adj"}},
        {"ΟΥΣ", "ΗΣ", {"adj"}},
        {"ΕΙΣ", "ΕΑΣ", {"n"}},
        {"Υ", "ΥΣ", {"adj"}},
        {"ΙΑ", "ΥΣ", {"adj"}},
        {"ΙΟΙ", "ΥΣ", {"adj"}},
        // verbs in -ω and -άω: the present's persons and the past's
        {"ΕΙ", "Ω", {"v"}},
        {"ΕΙΣ", "Ω", {"v"}},
        {"ΟΥΜΕ", "Ω", {"v"}},
        {"ΕΤΕ", "Ω", {"v"}},
        {"ΟΥΝ", "Ω", {"v"}},
        {"ΟΥΝΕ", "Ω", {"v"}},
        {"Ε", "Ω", {"v"}},
        {"Α", "Ω", {"v"}},
        {"ΑΣ", "Ω", {"v"}},
        {"ΑΜΕ", "Ω", {"v"}},
        {"ΑΤΕ", "Ω", {"v"}},
        {"ΑΝ", "Ω", {"v"}},
        {"ΑΝΕ", "Ω", {"v"}},
        {"Α", "ΑΩ", {"v"}},
        {"ΑΣ", "ΑΩ", {"v"}},
        {"ΕΤΑΙ", "ΟΜΑΙ", {"v"}},
        {"ΟΝΤΑΙ", "ΟΜΑΙ", {"v"}},
        {"ΕΙΤΑΙ", "ΟΥΜΑΙ", {"v"}},
    };
    return rules;
}

struct IndexedRule {
    std::string form, lemma;
    const std::vector<std::string>* pos;
};

const std::vector<IndexedRule>& IndexedRules() {
    static const std::vector<IndexedRule> rules = [] {
        std::vector<IndexedRule> out;
        for (const Rule& r : Rules()) out.push_back({*ToIndices(r.form), *ToIndices(r.lemma), &r.pos});
        return out;
    }();
    return rules;
}

// The word's spelling nearest the headword: the longest common start, final sigma counted as sigma.
std::string NearestSpelling(const std::vector<std::string>& spellings, const std::string& headword) {
    auto fold = [](std::string s) {
        for (std::size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i] == '\xCF' && s[i + 1] == '\x82') s[i + 1] = '\x83';
        return s;
    };
    const std::string h = fold(headword);
    std::string best;
    std::size_t bestLength = 0;
    for (const std::string& s : spellings) {
        const std::string f = fold(s);
        std::size_t n = 0;
        while (n < f.size() && n < h.size() && f[n] == h[n]) ++n;
        if (best.empty() || n > bestLength) best = s, bestLength = n;
    }
    return best;
}

// Lower-case letters of a word, with a final sigma: the spelling of a word no source spells.
std::string LowerText(std::string_view indices) {
    std::string out;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const int idx = static_cast<unsigned char>(indices[i]);
        char32_t cp = LetterCodePoint(idx) + 0x20;
        if (cp == 0x3C3 && i + 1 == indices.size()) cp = 0x3C2;
        utf8::Append(out, cp);
    }
    return out;
}

// Entries grouped by headword, in the order the headwords first come.
std::vector<std::vector<const DictEntry*>> ByHeadword(const std::vector<const DictEntry*>& entries) {
    std::vector<std::vector<const DictEntry*>> groups;
    for (const DictEntry* e : entries) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.front()->headword == e->headword; });
        if (it == groups.end()) groups.push_back({e});
        else it->push_back(e);
    }
    return groups;
}

std::string Clean(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace

bool ParseDictd(std::string_view index, std::string_view body, const Normaliser& normalise, Dictionary& out,
                std::string& error) {
    std::size_t at = 0;
    int lineNo = 0;
    std::size_t kept = 0;
    while (at < index.size()) {
        std::size_t nl = index.find('\n', at);
        if (nl == std::string_view::npos) nl = index.size();
        const std::string_view line = index.substr(at, nl - at);
        at = nl + 1;
        ++lineNo;
        if (line.empty()) continue;
        std::vector<std::string_view> f;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string_view::npos; from = tab + 1)
            f.push_back(line.substr(from, tab - from));
        f.push_back(line.substr(from));
        if (f.size() < 3) {
            error = "index line " + std::to_string(lineNo) + ": expected headword, offset and length";
            return false;
        }
        if (f[0].rfind("00database", 0) == 0) continue;
        const long offset = DictNumber(f[1]);
        const long length = DictNumber(Trim(f[2]));
        if (offset < 0 || length <= 0 || static_cast<std::size_t>(offset + length) > body.size()) {
            error = "index line " + std::to_string(lineNo) + ": entry outside the dictionary body";
            return false;
        }
        const std::string_view text = body.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        const std::string_view first = text.substr(0, text.find('\n'));
        // Proper nouns are tagged, and capitalised in the entry itself.
        if (first.find("<pn>") != std::string_view::npos) continue;
        DictEntry e = ParseEntry(text);
        if (e.headword.empty() || StartsCapital(e.headword)) continue;
        std::string key = normalise(e.headword);
        if (key.empty()) continue;
        out[std::move(key)].push_back(std::move(e));
        ++kept;
    }
    if (kept == 0) {
        error = "no Greek headwords";
        return false;
    }
    return true;
}

bool ReadHandGlosses(std::istream& in, HandGlosses& out, std::string& error) {
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        const auto space = line.find(' ');
        const auto colon = line.find(':');
        if (space == std::string::npos || colon == std::string::npos || colon < space)
            return fail("expected WORD accented: gloss");
        const auto word = ToIndices(line.substr(0, space));
        if (!word || word->empty()) return fail("not a word of Greek capitals");
        Sense s;
        std::string spelled = Trim(std::string_view(line).substr(space + 1, colon - space - 1));
        if (const auto open = spelled.find('('); open != std::string::npos) {
            const auto close = spelled.find(')', open);
            if (close == std::string::npos) return fail("unclosed headword");
            s.lemma = Trim(std::string_view(spelled).substr(open + 1, close - open - 1));
            spelled = Trim(std::string_view(spelled).substr(0, open));
        }
        if (spelled.empty()) return fail("no accented form");
        s.accented = spelled;
        std::stringstream glosses(line.substr(colon + 1));
        for (std::string g; std::getline(glosses, g, ';');)
            if (std::string t = Trim(g); !t.empty()) s.glosses.push_back(std::move(t));
        if (s.glosses.empty()) return fail("no gloss");
        if (s.glosses.size() > kMaxGlosses) return fail("more than two glosses");
        out[*word].push_back(std::move(s));
    }
    return true;
}

bool HasGloss(const std::vector<Sense>& senses) {
    return std::any_of(senses.begin(), senses.end(), [](const Sense& s) { return !s.glosses.empty(); });
}

std::vector<Sense> FindSenses(const std::string& word, const MeaningsSources& sources) {
    if (sources.hand)
        if (auto it = sources.hand->find(word); it != sources.hand->end()) return it->second;

    static const std::vector<std::string> none;
    const std::vector<std::string>* spellings = &none;
    if (sources.spellings)
        if (auto it = sources.spellings->find(word); it != sources.spellings->end()) spellings = &it->second;

    std::vector<Sense> out;
    auto add = [&](Sense s) {
        if (s.glosses.empty() || out.size() >= kMaxSenses) return;
        const bool twice = std::any_of(out.begin(), out.end(),
                                       [&](const Sense& o) { return o.accented == s.accented && o.lemma == s.lemma; });
        if (!twice) out.push_back(std::move(s));
    };
    if (sources.dictionary) {
        const Dictionary& dict = *sources.dictionary;
        if (auto it = dict.find(word); it != dict.end()) {
            std::vector<const DictEntry*> entries;
            for (const DictEntry& e : it->second) entries.push_back(&e);
            for (const auto& group : ByHeadword(entries)) add({group.front()->headword, "", PickGlosses(group)});
        }
        for (const IndexedRule& r : IndexedRules()) {
            if (!out.empty()) break;
            if (word.size() < r.form.size() + 2 ||
                word.compare(word.size() - r.form.size(), r.form.size(), r.form) != 0)
                continue;
            const std::string lemma = word.substr(0, word.size() - r.form.size()) + r.lemma;
            auto it = dict.find(lemma);
            if (it == dict.end()) continue;
            std::vector<const DictEntry*> entries;
            for (const DictEntry& e : it->second)
                if (std::find(r.pos->begin(), r.pos->end(), e.pos) != r.pos->end()) entries.push_back(&e);
            for (const auto& group : ByHeadword(entries)) {
                const std::string& head = group.front()->headword;
                std::string spelled = NearestSpelling(*spellings, head);
                if (spelled.empty()) spelled = LowerText(word);
                add({spelled, head, PickGlosses(group)});
            }
        }
    }
    if (!out.empty()) {
        // κάλος (corn) and καλός (good) are both ΚΑΛΟΣ: the spelling of web text leads.
        if (sources.common)
            std::stable_partition(out.begin(), out.end(),
                                  [&](const Sense& s) { return sources.common->count(s.accented) != 0; });
        return out;
    }
    // Known to no source of meanings: its spellings alone.
    for (const std::string& s : *spellings) {
        if (out.size() >= kMaxSenses) break;
        out.push_back({s, "", {}});
    }
    if (out.empty()) out.push_back({LowerText(word), "", {}});
    return out;
}

std::string MeaningsText(const std::set<std::string>& words, const MeaningsSources& sources) {
    std::string lines;
    std::size_t count = 0;
    for (const std::string& w : words) {
        for (const Sense& s : FindSenses(w, sources)) {
            lines += FromIndices(w);
            lines += '\t';
            lines += Clean(s.accented);
            lines += '\t';
            lines += Clean(s.lemma);
            for (const std::string& g : s.glosses) {
                lines += '\t';
                lines += Clean(g);
            }
            lines += '\n';
            ++count;
        }
    }
    return "#QVMEANINGS 1 " + std::to_string(count) +
           "\n# WORD, accented form, headword it is a form of, glosses. Made by qv_levelgen from the FreeDict\n"
           "# Greek-English dictionary (FreeDict / WikDict, data from Wiktionary; CC BY-SA 3.0) and the Greek\n"
           "# hunspell dictionary; do not edit by hand.\n" +
           lines;
}

}  // namespace levelgen
