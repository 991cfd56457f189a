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
    // The dictionary's own numbering sometimes runs into a translation: "term 2.", or " 3." alone.
    for (std::string& t : out) {
        std::size_t e = t.size();
        if (e >= 2 && t[e - 1] == '.' && std::isdigit(static_cast<unsigned char>(t[e - 2]))) {
            std::size_t b = e - 1;
            while (b > 0 && std::isdigit(static_cast<unsigned char>(t[b - 1]))) --b;
            if (b == 0 || t[b - 1] == ' ') t = Trim(std::string_view(t).substr(0, b));
        }
    }
    // A number is no translation (εκατό: 911, 999).
    std::erase_if(out, [](const std::string& s) {
        return s.empty() ||
               std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    });
    return out;
}

// Lower-case letters without accents or diaeresis: enough to see a headword inside a phrase.
std::string Plain(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::Next(s, i, cp);
        if (!len) break;
        i += len;
        switch (cp) {
            case U'ά': case U'Ά': cp = U'α'; break;
            case U'έ': case U'Έ': cp = U'ε'; break;
            case U'ή': case U'Ή': cp = U'η'; break;
            case U'ί': case U'Ί': case U'ϊ': case U'ΐ': cp = U'ι'; break;
            case U'ό': case U'Ό': cp = U'ο'; break;
            case U'ύ': case U'Ύ': case U'ϋ': case U'ΰ': cp = U'υ'; break;
            case U'ώ': case U'Ώ': cp = U'ω'; break;
            case U'ς': cp = U'σ'; break;
            default: break;
        }
        if (cp >= 0x391 && cp <= 0x3A9) cp += 0x20;
        utf8::Append(out, cp);
    }
    return out;
}

// True when a Greek note is a phrase of two or more words that uses the headword itself: the sense
// is an idiom or a set phrase (έχω τα μάτια μου δεκατέσσερα). Brackets are the note's own remarks.
bool NoteUsesHeadword(std::string_view note, std::string_view headword) {
    const std::u32string head = utf8::Decode(Plain(headword));
    if (head.size() < 3) return false;
    const std::size_t keep = std::max<std::size_t>(3, head.size() - 2);
    std::string stem;
    for (std::size_t i = 0; i < keep; ++i) utf8::Append(stem, head[i]);
    std::string bare;
    int depth = 0;
    for (char c : Plain(note)) {
        if (c == '(') ++depth;
        if (depth == 0) bare += c;
        if (c == ')' && depth > 0) --depth;
    }
    std::istringstream words(bare);
    int count = 0;
    for (std::string w; words >> w;) ++count;
    return count >= 2 && bare.find(stem) != std::string::npos;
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
        if (line.empty()) continue;
        if (HasGreek(line)) {
            // A phrase translated by a phrase: an idiom, not the word's own sense.
            if (!e.idiom.empty() && e.senses.back().front().find(' ') != std::string::npos &&
                NoteUsesHeadword(line, e.headword))
                e.idiom.back() = true;
            continue;
        }
        std::size_t d = 0;
        while (d < line.size() && std::isdigit(static_cast<unsigned char>(line[d]))) ++d;
        if (d > 0 && d < line.size() && line[d] == '.') line = Trim(std::string_view(line).substr(d + 1));
        std::vector<std::string> sense = SplitTranslations(line);
        if (!sense.empty()) {
            e.senses.push_back(std::move(sense));
            e.idiom.push_back(false);
        }
    }
    return e;
}

std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An English word as the reverse dictionary heads it: lower case, without "to " or a bracket.
std::string EnglishKey(std::string_view g) {
    std::string key = Lower(g);
    if (key.rfind("to ", 0) == 0) key.erase(0, 3);
    if (const auto open = key.find(" ("); open != std::string::npos) key.erase(open);
    return Trim(key);
}

// Translations of a headword that translate back to it.
bool Confirmed(const std::string& translation, const std::vector<std::string>* back) {
    return back && std::find(back->begin(), back->end(), EnglishKey(translation)) != back->end();
}

struct Picked {
    std::vector<std::string> glosses;
    bool confirmed = false;  // a gloss translates back to the headword
};

// The senses in order of trust: one that translates back first, idioms last. Then the first
// sense's translations, then those of each further sense that translates back; short ones only.
Picked PickGlosses(const std::vector<const DictEntry*>& entries, const ReverseDictionary* reverse) {
    const std::vector<std::string>* back = nullptr;
    if (reverse && !entries.empty())
        if (auto it = reverse->find(entries.front()->headword); it != reverse->end()) back = &it->second;
    struct Ref {
        const std::vector<std::string>* sense;
        bool confirmed, idiom;
    };
    std::vector<Ref> senses;
    for (const DictEntry* e : entries)
        for (std::size_t s = 0; s < e->senses.size(); ++s) {
            const bool confirmed = std::any_of(e->senses[s].begin(), e->senses[s].end(),
                                               [&](const std::string& t) { return Confirmed(t, back); });
            senses.push_back({&e->senses[s], confirmed, s < e->idiom.size() && e->idiom[s]});
        }
    std::stable_sort(senses.begin(), senses.end(), [](const Ref& a, const Ref& b) {
        if (a.confirmed != b.confirmed) return a.confirmed;
        return !a.idiom && b.idiom;
    });
    Picked out;
    std::vector<std::string> seen;
    auto take = [&](const std::string& g) {
        if (out.glosses.size() >= kMaxGlosses || g.size() > kMaxGlossLength) return;
        const std::string key = Lower(g);
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
        seen.push_back(key);
        out.glosses.push_back(g);
    };
    for (std::size_t i = 0; i < senses.size(); ++i) {
        const Ref& r = senses[i];
        out.confirmed = out.confirmed || r.confirmed;
        if (r.confirmed || i == 0)
            for (const auto& g : *r.sense) take(g);
        // A further sense that does not translate back is often a figure of speech (λάδι: add fuel
        // to the fire) or a trade's word (κλάδεμα: tackle): left out.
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
        // the older accusative and genitive of books and signs (τον σκοπόν, την φύσιν, του αιώνος)
        {"ΟΝ", "ΟΣ", {"n", "adj"}},
        {"ΟΝ", "Ο", {"n"}},
        {"ΗΝ", "Η", {"n"}},
        {"ΙΝ", "Η", {"n"}},
        {"ΑΝ", "Α", {"n"}},
        {"ΩΝΟΣ", "ΩΝΑΣ", {"n"}},
        {"ΟΝΟΣ", "ΟΝΑΣ", {"n"}},
        // -ης and -ας masculines in the plural's genitive, -ούς in its other cases
        {"ΩΝ", "ΗΣ", {"n"}},
        {"ΩΝ", "ΑΣ", {"n"}},
        {"ΟΥ", "ΟΥΣ", {"n"}},
        {"ΟΥΔΕΣ", "ΟΥΣ", {"n"}},
        // -ύς adjectives in -εία, -έος, -είες
        {"ΕΙΑ", "ΥΣ", {"adj"}},
        {"ΕΟΣ", "ΥΣ", {"adj"}},
        {"ΕΙΕΣ", "ΥΣ", {"adj"}},
        // -ο and -ι neuters, -όι in -όγια, φως in φωτός
        {"ΟΓΙΑ", "ΟΙ", {"n"}},
        {"ΟΓΙΟΥ", "ΟΙ", {"n"}},
        {"ΟΓΙΩΝ", "ΟΙ", {"n"}},
        {"ΑΓΙΑ", "ΑΙ", {"n"}},
        {"ΩΤΟΣ", "ΩΣ", {"n"}},
        {"ΩΤΑ", "ΩΣ", {"n"}},
        {"ΩΤΩΝ", "ΩΣ", {"n"}},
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
        // -άω and -ώ verbs: the present's other persons and the past of the present stem
        {"ΑΕΙ", "ΑΩ", {"v"}},
        {"ΑΜΕ", "ΑΩ", {"v"}},
        {"ΑΝΕ", "ΑΩ", {"v"}},
        {"ΑΝ", "ΑΩ", {"v"}},
        {"ΕΙΤΕ", "Ω", {"v"}},
        {"ΟΥΣΑ", "Ω", {"v"}},
        {"ΟΥΣΕ", "Ω", {"v"}},
        {"ΟΥΣΕΣ", "Ω", {"v"}},
        {"ΟΥΣΑΝ", "Ω", {"v"}},
        {"ΟΥΣΑΜΕ", "Ω", {"v"}},
        {"ΟΥΣΑ", "ΑΩ", {"v"}},
        {"ΟΥΣΕ", "ΑΩ", {"v"}},
        {"ΑΓΑ", "ΑΩ", {"v"}},
        {"ΑΓΕ", "ΑΩ", {"v"}},
        // the passive's persons
        {"ΕΣΑΙ", "ΟΜΑΙ", {"v"}},
        {"ΟΜΑΣΤΕ", "ΟΜΑΙ", {"v"}},
        {"ΕΣΤΕ", "ΟΜΑΙ", {"v"}},
        {"ΟΤΑΝ", "ΟΜΑΙ", {"v"}},
        {"ΟΜΟΥΝ", "ΟΜΑΙ", {"v"}},
        {"ΙΕΤΑΙ", "Ω", {"v"}},
        {"ΙΕΤΑΙ", "ΑΩ", {"v"}},
        {"ΙΟΥΝΤΑΙ", "Ω", {"v"}},
        {"ΙΕΜΑΙ", "Ω", {"v"}},
        {"ΙΕΜΑΙ", "ΑΩ", {"v"}},
        // -άμαι verbs (θυμάμαι), -ούω verbs (ακούω), the older infinitive (έχειν)
        {"ΑΣΑΙ", "ΑΜΑΙ", {"v"}},
        {"ΑΤΑΙ", "ΑΜΑΙ", {"v"}},
        {"ΑΣΤΕ", "ΑΜΑΙ", {"v"}},
        {"ΟΥΝΤΑΙ", "ΑΜΑΙ", {"v"}},
        {"ΟΥΝ", "ΟΥΩ", {"v"}},
        {"ΟΥΝΕ", "ΟΥΩ", {"v"}},
        {"ΟΥΣ", "ΟΥΩ", {"v"}},
        {"ΟΥΜΕ", "ΟΥΩ", {"v"}},
        {"ΕΙΝ", "Ω", {"v"}},
        // the participle in -οντας
        {"ΟΝΤΑΣ", "Ω", {"v"}},
        {"ΩΝΤΑΣ", "Ω", {"v"}},
        {"ΩΝΤΑΣ", "ΑΩ", {"v"}},
    };
    return rules;
}

// The aorist stem of a verb: its past, its subjunctive and its imperative add the same persons to
// a stem that ends in σ, ξ or ψ where the present has ζ, θ, γ, π, ευ... (έπλασα, σώσαμε, χόρεψε).
// Past forms also carry an augment (έ-πλασα), dropped before a verb's rule is tried again.
struct IndexedRule {
    std::string form, lemma;
    const std::vector<std::string>* pos;
    bool verb = false;
    bool whole = false;  // an irregular stem: any start before it, even none (πρό-λαβα)
    bool keepsStress = false;  // the form is stressed where its headword is (τιμήν: τιμή, not μετράν: μέτρα)
};

// Verbs whose past or subjunctive stem is not the present's: the stem, and the verb it belongs to.
// Past stems take the past's persons, the others the subjunctive's and the imperative's.
struct Irregular {
    const char* stem;
    const char* lemma;
    bool past;
};
constexpr Irregular kIrregular[] = {
    {"ΕΙΔ", "ΒΛΕΠΩ", true},     {"ΕΙΠ", "ΛΕΩ", true},       {"ΗΡΘ", "ΕΡΧΟΜΑΙ", true},   {"ΗΛΘ", "ΕΡΧΟΜΑΙ", true},
    {"ΕΡΘ", "ΕΡΧΟΜΑΙ", false},  {"ΠΗΓ", "ΠΗΓΑΙΝΩ", true},   {"ΗΠΙ", "ΠΙΝΩ", true},      {"ΠΙ", "ΠΙΝΩ", false},
    {"ΕΦΑΓ", "ΤΡΩΩ", true},     {"ΦΑΓ", "ΤΡΩΩ", true},      {"ΒΡΗΚ", "ΒΡΙΣΚΩ", true},   {"ΒΡ", "ΒΡΙΣΚΩ", false},
    {"ΜΠΗΚ", "ΜΠΑΙΝΩ", true},   {"ΒΓΗΚ", "ΒΓΑΙΝΩ", true},   {"ΒΓ", "ΒΓΑΙΝΩ", false},    {"ΒΗΚ", "ΒΑΙΝΩ", true},
    {"ΕΜΑΘ", "ΜΑΘΑΙΝΩ", true},  {"ΜΑΘ", "ΜΑΘΑΙΝΩ", false},  {"ΠΗΡ", "ΠΑΙΡΝΩ", true},    {"ΠΑΡ", "ΠΑΙΡΝΩ", false},
    {"ΕΣΤΕΙΛ", "ΣΤΕΛΝΩ", true}, {"ΣΤΕΙΛ", "ΣΤΕΛΝΩ", false}, {"ΕΒΑΛ", "ΒΑΖΩ", true},     {"ΒΑΛ", "ΒΑΖΩ", false},
    {"ΕΜΕΙΝ", "ΜΕΝΩ", true},    {"ΜΕΙΝ", "ΜΕΝΩ", false},    {"ΕΠΕΣ", "ΠΕΦΤΩ", true},    {"ΠΕΣ", "ΠΕΦΤΩ", false},
    {"ΕΙΧ", "ΕΧΩ", true},       {"ΕΔΩΣ", "ΔΙΝΩ", true},     {"ΔΩΣ", "ΔΙΝΩ", false},     {"ΗΞΕΡ", "ΞΕΡΩ", true},
    {"ΕΦΥΓ", "ΦΕΥΓΩ", true},    {"ΦΥΓ", "ΦΕΥΓΩ", false},    {"ΕΚΛΑΨ", "ΚΛΑΙΩ", true},   {"ΚΛΑΨ", "ΚΛΑΙΩ", false},
    {"ΕΚΑΨ", "ΚΑΙΩ", true},     {"ΚΑΨ", "ΚΑΙΩ", false},     {"ΑΦΗΣ", "ΑΦΗΝΩ", true},    {"ΑΦΗΣ", "ΑΦΗΝΩ", false},
    {"ΕΧΑΣ", "ΧΑΝΩ", true},     {"ΧΑΣ", "ΧΑΝΩ", false},     {"ΕΠΛΥΝ", "ΠΛΕΝΩ", true},   {"ΠΛΥΝ", "ΠΛΕΝΩ", false},
    {"ΕΠΙΑΣ", "ΠΙΑΝΩ", true},   {"ΠΙΑΣ", "ΠΙΑΝΩ", false},   {"ΕΚΛΕΙΣ", "ΚΛΕΙΝΩ", true}, {"ΚΛΕΙΣ", "ΚΛΕΙΝΩ", false},
    {"ΑΝΟΙΞ", "ΑΝΟΙΓΩ", true},  {"ΑΝΟΙΞ", "ΑΝΟΙΓΩ", false}, {"ΕΦΤΑΣ", "ΦΤΑΝΩ", true},   {"ΦΤΑΣ", "ΦΤΑΝΩ", false},
    {"ΞΕΧΑΣ", "ΞΕΧΝΩ", true},   {"ΞΕΧΑΣ", "ΞΕΧΝΩ", false},  {"ΕΤΥΧ", "ΤΥΧΑΙΝΩ", true},  {"ΤΥΧ", "ΤΥΧΑΙΝΩ", false},
    {"ΕΠΑΘ", "ΠΑΘΑΙΝΩ", true},  {"ΠΑΘ", "ΠΑΘΑΙΝΩ", false},  {"ΕΓΙΝ", "ΓΙΝΟΜΑΙ", true},  {"ΓΙΝ", "ΓΙΝΟΜΑΙ", true},
    {"ΓΙΝ", "ΓΙΝΟΜΑΙ", false},  {"ΕΚΑΤΣ", "ΚΑΘΟΜΑΙ", true}, {"ΚΑΤΣ", "ΚΑΘΟΜΑΙ", false}, {"ΕΛΑΒ", "ΛΑΜΒΑΝΩ", true},
    {"ΛΑΒ", "ΛΑΒΑΙΝΩ", true},   {"ΛΑΒ", "ΛΑΒΑΙΝΩ", false},  {"ΕΣΥΡ", "ΣΕΡΝΩ", true},    {"ΣΥΡ", "ΣΕΡΝΩ", false},
    {"ΕΔΕΙΡ", "ΔΕΡΝΩ", true},   {"ΔΕΙΡ", "ΔΕΡΝΩ", false},   {"ΕΣΠΕΙΡ", "ΣΠΕΡΝΩ", true}, {"ΣΠΕΙΡ", "ΣΠΕΡΝΩ", false},
    {"ΕΦΕΡ", "ΦΕΡΝΩ", true},    {"ΦΕΡ", "ΦΕΡΝΩ", false},    {"ΕΠΙΑ", "ΠΙΝΩ", true},     {"ΗΜΟΥΝ", "ΕΙΜΑΙ", true},
    {"ΗΣΟΥΝ", "ΕΙΜΑΙ", true},   {"ΕΣΤΗΣ", "ΣΤΗΝΩ", true},   {"ΣΤΗΣ", "ΣΤΗΝΩ", false},   {"ΕΚΑΝ", "ΚΑΝΩ", true},
    {"ΕΤΡΕΞ", "ΤΡΕΧΩ", true},   {"ΤΡΕΞ", "ΤΡΕΧΩ", false},
};

const std::vector<IndexedRule>& IndexedRules() {
    static const std::vector<std::string> verb{"v"};
    static const std::vector<IndexedRule> rules = [] {
        std::vector<IndexedRule> out;
        static const char* const pastPersons[] = {"Α", "ΕΣ", "Ε", "ΑΜΕ", "ΑΤΕ", "ΑΝ", "ΑΝΕ"};
        static const char* const otherPersons[] = {"Ω", "ΕΙΣ", "ΕΙ", "ΟΥΜΕ", "ΕΤΕ", "ΟΥΝ", "ΟΥΝΕ", "Ε", "ΤΕ"};
        for (const Irregular& v : kIrregular) {
            auto add = [&](const char* person) {
                out.push_back({*ToIndices(std::string(v.stem) + person), *ToIndices(v.lemma), &verb, true, true});
            };
            if (v.past)
                for (const char* p : pastPersons) add(p);
            else
                for (const char* p : otherPersons) add(p);
        }
        for (const Rule& r : Rules()) {
            const std::string_view form = r.form, lemma = r.lemma;
            // The older accusative and genitive keep the headword's stress.
            const bool older = (form == "ΟΝ" || form == "ΗΝ" || form == "ΙΝ" || (form == "ΑΝ" && lemma == "Α") ||
                                form == "ΩΝΟΣ" || form == "ΟΝΟΣ");
            out.push_back({*ToIndices(r.form), *ToIndices(r.lemma), &r.pos, r.pos == verb, false, older});
        }
        static const char* const persons[] = {"Α",  "ΕΣ",  "Ε",   "ΑΜΕ", "ΑΤΕ", "ΑΝ", "ΑΝΕ",
                                              "ΕΙ", "ΕΙΣ", "ΟΥΜΕ", "ΕΤΕ", "ΟΥΝ", "ΟΥΝΕ", "ΤΕ"};
        static const std::pair<const char*, std::vector<const char*>> stems[] = {
            {"ΗΣ", {"Ω", "ΑΩ"}},
            {"ΕΣ", {"Ω", "ΑΩ"}},
            {"ΑΣ", {"ΑΩ", "Ω"}},
            {"Σ", {"ΖΩ", "ΘΩ", "ΝΩ", "Ω"}},
            {"Ξ", {"ΖΩ", "ΓΩ", "ΧΩ", "ΚΩ", "ΣΣΩ", "ΧΝΩ", "ΓΓΩ"}},
            {"ΕΨ", {"ΕΥΩ"}},
            {"ΑΨ", {"ΑΥΩ"}},
            {"Ψ", {"ΠΩ", "ΒΩ", "ΦΩ", "ΠΤΩ", "ΦΤΩ", "ΒΝΩ"}},
            {"ΗΘΗΚ", {"ΟΥΜΑΙ", "Ω", "ΑΩ"}},
            {"ΣΤΗΚ", {"ΖΟΜΑΙ", "ΖΩ"}},
            {"ΘΗΚ", {"ΟΜΑΙ", "ΝΩ", "Ω"}},
        };
        for (const auto& [stem, lemmas] : stems)
            for (const std::string_view person : persons) {
                // The passive aorist (-θηκα) has the past's persons only.
                const bool passive = std::string_view(stem).ends_with("Κ");
                if (passive && (person == "ΤΕ" || person.starts_with("ΕΙ") || person.starts_with("ΟΥ") ||
                                person == "ΕΤΕ"))
                    continue;
                for (const char* lemma : lemmas)
                    out.push_back(
                        {*ToIndices(std::string(stem) + std::string(person)), *ToIndices(lemma), &verb, true});
            }
        // The passive's subjunctive: λυθεί, απλωθεί, σωστούν.
        for (const char* person : {"ΘΩ", "ΘΕΙΣ", "ΘΕΙ", "ΘΟΥΜΕ", "ΘΕΙΤΕ", "ΘΟΥΝ"})
            for (const char* lemma : {"ΝΩ", "ΟΜΑΙ", "Ω"})
                out.push_back({*ToIndices(person), *ToIndices(lemma), &verb, true});
        for (const char* person : {"ΣΤΩ", "ΣΤΕΙ", "ΣΤΟΥΝ"})
            for (const char* lemma : {"ΖΩ", "ΖΟΜΑΙ"})
                out.push_back({*ToIndices(person), *ToIndices(lemma), &verb, true});
        // The vocative in -ε comes after the verbs: πλέκετε is a verb before it is anyone's name.
        static const std::vector<std::string> nounOrAdjective{"n", "adj"};
        out.push_back({*ToIndices("Ε"), *ToIndices("ΟΣ"), &nounOrAdjective, false, false, true});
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

// The syllable that carries the stress, or -1: καλή and καλός agree, κάλος not. The digraphs
// αι, ει, οι, ου, αυ, ευ, υι are one vowel (νομού, νομός).
int StressedVowel(std::string_view s) {
    auto plain = [](char32_t cp) -> char32_t {
        switch (cp) {
            case U'ά': return U'α';
            case U'έ': return U'ε';
            case U'ή': return U'η';
            case U'ί':
            case U'ΐ': return U'ι';
            case U'ό': return U'ο';
            case U'ύ':
            case U'ΰ': return U'υ';
            case U'ώ': return U'ω';
            default: return cp;
        }
    };
    auto isVowel = [](char32_t p) {
        return p == U'α' || p == U'ε' || p == U'η' || p == U'ι' || p == U'ο' || p == U'υ' || p == U'ω';
    };
    int syllable = -1;
    char32_t before = 0;  // the previous letter, unaccented, when it was an unaccented vowel
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::Next(s, i, cp);
        if (!len) break;
        i += len;
        const char32_t p = plain(cp);
        const bool stressed = p != cp;
        const bool diaeresis = cp == U'ΐ' || cp == U'ΰ';
        if (!isVowel(p)) {
            before = 0;
            continue;
        }
        const bool digraph =
            !diaeresis && ((p == U'ι' && (before == U'α' || before == U'ε' || before == U'ο' || before == U'υ')) ||
                           (p == U'υ' && (before == U'α' || before == U'ε' || before == U'ο')));
        if (!digraph) ++syllable;
        if (stressed) return syllable;
        before = digraph ? 0 : p;
    }
    return -1;
}

// A word takes a second accent only before an enclitic (σήματά μου): the word alone has one.
std::string OneAccent(std::string_view s) {
    std::string out;
    bool stressed = false;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::Next(s, i, cp);
        if (!len) return std::string(s);
        i += len;
        const bool accent = cp == U'ά' || cp == U'έ' || cp == U'ή' || cp == U'ί' || cp == U'ό' || cp == U'ύ' ||
                            cp == U'ώ';
        if (accent && stressed) {
            switch (cp) {
                case U'ά': cp = U'α'; break;
                case U'έ': cp = U'ε'; break;
                case U'ή': cp = U'η'; break;
                case U'ί': cp = U'ι'; break;
                case U'ό': cp = U'ο'; break;
                case U'ύ': cp = U'υ'; break;
                default: cp = U'ω'; break;
            }
        }
        stressed = stressed || accent;
        utf8::Append(out, cp);
    }
    return out;
}

std::vector<std::string> OneAccentEach(const std::vector<std::string>& spellings) {
    std::vector<std::string> out;
    for (const std::string& s : spellings)
        if (std::string one = OneAccent(s); std::find(out.begin(), out.end(), one) == out.end())
            out.push_back(std::move(one));
    return out;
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
        // An ending on its own ("-τος": -eth) is no word.
        if (e.pos == "suffix" || e.pos == "prefix") continue;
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

bool ParseReverseDictd(std::string_view index, std::string_view body, ReverseDictionary& out, std::string& error) {
    struct Seen {
        std::size_t rank, order;
        std::string english;
    };
    std::map<std::string, std::vector<Seen>> all;
    std::size_t order = 0;
    std::size_t at = 0;
    int lineNo = 0;
    while (at < index.size()) {
        std::size_t nl = index.find('\n', at);
        if (nl == std::string_view::npos) nl = index.size();
        const std::string_view line = index.substr(at, nl - at);
        at = nl + 1;
        ++lineNo;
        if (line.empty()) continue;
        const auto t1 = line.find('\t');
        const auto t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string_view::npos) {
            error = "index line " + std::to_string(lineNo) + ": expected headword, offset and length";
            return false;
        }
        if (line.substr(0, 10) == "00database") continue;
        const long offset = DictNumber(line.substr(t1 + 1, t2 - t1 - 1));
        const long length = DictNumber(Trim(line.substr(t2 + 1)));
        if (offset < 0 || length <= 0 || static_cast<std::size_t>(offset + length) > body.size()) {
            error = "index line " + std::to_string(lineNo) + ": entry outside the dictionary body";
            return false;
        }
        const std::string_view text = body.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        std::size_t eol = text.find('\n');
        std::string english(text.substr(0, eol));
        for (const char* cut : {" /", " <"})
            if (const auto p = english.find(cut); p != std::string::npos) english.erase(p);
        english = Lower(Trim(english));
        if (english.empty() || HasGreek(english)) continue;
        std::size_t rank = 0;
        while (eol != std::string_view::npos) {
            const std::size_t from = eol + 1;
            eol = text.find('\n', from);
            const std::string_view greek = text.substr(from, eol == std::string_view::npos ? eol : eol - from);
            if (!HasGreek(greek)) continue;
            for (std::string g : SplitTranslations(greek)) {
                if (const auto open = g.find(" ("); open != std::string::npos) g = Trim(std::string_view(g).substr(0, open));
                if (g.empty() || g.find(' ') != std::string::npos || StartsCapital(g)) continue;
                all[g].push_back({rank++, order++, english});
            }
        }
    }
    for (auto& [greek, seen] : all) {
        std::stable_sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
            if (a.rank != b.rank) return a.rank < b.rank;
            return a.english.size() < b.english.size();
        });
        auto& list = out[greek];
        for (const Seen& s : seen)
            if (std::find(list.begin(), list.end(), s.english) == list.end()) list.push_back(s.english);
    }
    if (out.empty()) {
        error = "no Greek translations";
        return false;
    }
    return true;
}

Dictionary ReverseEntries(const ReverseDictionary& reverse, const Dictionary& dictionary, const Normaliser& normalise) {
    Dictionary out;
    for (const auto& [greek, english] : reverse) {
        const std::string key = normalise(greek);
        if (key.empty()) continue;
        if (auto it = dictionary.find(key); it != dictionary.end() &&
            std::any_of(it->second.begin(), it->second.end(), [&](const DictEntry& e) { return e.headword == greek; }))
            continue;
        DictEntry e{greek, "", {}, {}};
        for (const std::string& g : english) {
            e.senses.push_back({g});
            e.idiom.push_back(false);
        }
        out[key].push_back(std::move(e));
    }
    return out;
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
        // The accented form spells the word itself, only with its accents.
        std::string upper;
        for (char32_t cp : utf8::Decode(Plain(spelled))) utf8::Append(upper, cp >= U'α' && cp <= U'ω' ? cp - 0x20 : cp);
        if (ToIndices(upper) != word) return fail("the accented form spells another word");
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

    std::vector<std::string> spellings;
    if (sources.spellings)
        if (auto it = sources.spellings->find(word); it != sources.spellings->end())
            spellings = OneAccentEach(it->second);

    struct Candidate {
        Sense sense;
        bool agrees = true;  // the form keeps its headword's stress
        bool confirmed = false;
        bool common = false;  // its headword is written in web text
        // How far a form led to its headword is trusted: stress, then use, then the English side.
        int Trust() const { return (agrees ? 4 : 0) + (common ? 2 : 0) + (confirmed ? 1 : 0); }
    };
    auto written = [&](const std::string& s) { return sources.common && sources.common->count(s) != 0; };
    std::vector<Candidate> found;
    auto add = [&](Sense s, bool agrees, bool confirmed) {
        if (s.glosses.empty()) return false;
        const bool twice = std::any_of(found.begin(), found.end(), [&](const Candidate& o) {
            return o.sense.accented == s.accented && o.sense.lemma == s.lemma;
        });
        if (twice) return false;
        const bool common = written(s.lemma.empty() ? s.accented : s.lemma);
        found.push_back({std::move(s), agrees, confirmed, common});
        return true;
    };
    // The word's own headwords, then the headwords its ending leads to: all of them on a word no
    // headword spells, else only the other stress form (ρόλο beside ρολό).
    auto lookUp = [&](const Dictionary& dict) {
        std::vector<std::string> own, ownConfirmed;
        if (auto it = dict.find(word); it != dict.end()) {
            std::vector<const DictEntry*> entries;
            for (const DictEntry& e : it->second) entries.push_back(&e);
            for (const auto& group : ByHeadword(entries)) {
                Picked p = PickGlosses(group, sources.reverse);
                const bool confirmed = p.confirmed;
                if (add({group.front()->headword, "", std::move(p.glosses)}, true, confirmed)) {
                    own.push_back(group.front()->headword);
                    if (confirmed) ownConfirmed.push_back(group.front()->headword);
                }
            }
        }
        // A form spelled like a headword of its own is another headword's form only when the English
        // side vouches for that one and not for its own (νερά: waters of νερό, not wood grain).
        auto blocked = [&](const std::string& spelled, bool confirmed) {
            if (std::find(own.begin(), own.end(), spelled) == own.end()) return false;
            return !confirmed || std::find(ownConfirmed.begin(), ownConfirmed.end(), spelled) != ownConfirmed.end();
        };
        auto tryRule = [&](const IndexedRule& r, const std::string& form) {
            if (form.size() < r.form.size() + (r.whole ? 0 : 2) ||
                form.compare(form.size() - r.form.size(), r.form.size(), r.form) != 0)
                return false;
            const std::string lemma = form.substr(0, form.size() - r.form.size()) + r.lemma;
            auto it = dict.find(lemma);
            if (it == dict.end()) {
                // A headword of the hand-kept list glosses its forms too (αργίες: αργία).
                if (!sources.hand) return false;
                auto hand = sources.hand->find(lemma);
                if (hand == sources.hand->end()) return false;
                bool any = false;
                for (const Sense& h : hand->second) {
                    if (!h.lemma.empty()) continue;
                    const std::string spelled = NearestSpelling(spellings, h.accented);
                    if (spelled.empty() || blocked(spelled, false)) continue;
                    const bool agrees = r.whole || StressedVowel(spelled) == StressedVowel(h.accented);
                    if (r.keepsStress && !agrees) continue;
                    any = add({spelled, h.accented, h.glosses}, agrees, true) || any;
                }
                return any;
            }
            std::vector<const DictEntry*> entries;
            for (const DictEntry& e : it->second)
                // An untagged headword (άλλος, ενώ) may be a noun's or an adjective's; verbs are tagged.
                if ((e.pos.empty() && !r.verb) || std::find(r.pos->begin(), r.pos->end(), e.pos) != r.pos->end())
                    entries.push_back(&e);
            const std::size_t first = found.size();
            for (const auto& group : ByHeadword(entries)) {
                const std::string& head = group.front()->headword;
                std::string spelled = NearestSpelling(spellings, head);
                if (spelled.empty()) spelled = LowerText(word);
                // No verb form ends in a stressed -έ (καλέ calls someone, it is not καλώ), and a verb
                // stressed on its ending has no imperative in -ε (άφθονε is no form of αφθονώ).
                if (r.verb && spelled.ends_with("έ")) continue;
                if (r.verb && r.form == *ToIndices("Ε") && head.ends_with("ώ")) continue;
                const bool agrees = r.whole || StressedVowel(spelled) == StressedVowel(head);
                if (r.keepsStress && !agrees) continue;
                Picked p = PickGlosses(group, sources.reverse);
                if (blocked(spelled, p.confirmed)) continue;
                add({spelled, head, std::move(p.glosses)}, agrees, p.confirmed);
            }
            // Of two vocatives, the one people write (καλέ, not κάλε): calling a corn is rare.
            auto written = [&](const Candidate& c) {
                return sources.common && sources.common->count(c.sense.accented);
            };
            const bool vocative = !r.verb && r.form.size() == 1 && r.form == *ToIndices("Ε");
            if (vocative && std::any_of(found.begin() + first, found.end(), written))
                found.erase(
                    std::remove_if(found.begin() + first, found.end(), [&](const Candidate& c) { return !written(c); }),
                    found.end());
            return found.size() > first;
        };
        const std::size_t before = found.size();
        const char first = word.empty() ? '\0' : word[0];
        const bool augmented = word.size() >= 5 && (first == static_cast<char>(LetterIndex(U'Ε')) ||
                                                    first == static_cast<char>(LetterIndex(U'Η')));
        // Every ending's headwords, then for each written form only the most trusted of them: ρόδια
        // are ρόδι's (people write it) before ρόδιο's, ψαρά a ψαράς before the grey of ψαρός. Two
        // stress forms (πόσα, ποσά) each keep theirs.
        for (const IndexedRule& r : IndexedRules())
            if (!tryRule(r, word) && r.verb && augmented) tryRule(r, word.substr(1));
        const auto led = found.begin() + static_cast<std::ptrdiff_t>(before);
        std::map<std::string, int> best;
        for (auto it = led; it != found.end(); ++it)
            best[it->sense.accented] = std::max(best[it->sense.accented], it->Trust());
        found.erase(
            std::remove_if(led, found.end(), [&](const Candidate& c) { return c.Trust() < best[c.sense.accented]; }),
            found.end());
    };
    if (sources.dictionary) lookUp(*sources.dictionary);
    if (found.empty() && sources.reverseEntries) {
        lookUp(*sources.reverseEntries);
    } else if (sources.reverseEntries) {
        // A stress form the first dictionary lacks may be in the second (γερός beside γέρος), when
        // hunspell spells it so: the second one's own misspellings (κανώ, λιμανι) are left out.
        if (auto it = sources.reverseEntries->find(word); it != sources.reverseEntries->end())
            for (const DictEntry& e : it->second) {
                if (std::find(spellings.begin(), spellings.end(), e.headword) == spellings.end()) continue;
                const bool shown = std::any_of(found.begin(), found.end(),
                                               [&](const Candidate& c) { return c.sense.accented == e.headword; });
                if (shown) continue;
                Picked p = PickGlosses({&e}, sources.reverse);
                add({e.headword, "", std::move(p.glosses)}, true, p.confirmed);
            }
    }

    if (!found.empty()) {
        // A form that keeps its headword's stress wins over one that would move it (καλή: καλός, not κάλος).
        if (std::any_of(found.begin(), found.end(), [](const Candidate& c) { return !c.sense.lemma.empty() && c.agrees; }))
            std::erase_if(found, [](const Candidate& c) { return !c.sense.lemma.empty() && !c.agrees; });
        // Of two headwords for one form, the spelling people write leads, then the one the English
        // side translates back to (ρόλος "role" before ρολό).
        auto web = [&](const Candidate& c) { return sources.common && sources.common->count(c.sense.accented) != 0; };
        std::stable_sort(found.begin(), found.end(), [&](const Candidate& a, const Candidate& b) {
            if (web(a) != web(b)) return web(a);
            return a.confirmed && !b.confirmed;
        });
        std::vector<Sense> out;
        for (Candidate& c : found)
            if (out.size() < kMaxSenses) out.push_back(std::move(c.sense));
        return out;
    }
    // Known to no source of meanings: its spellings alone.
    std::vector<Sense> out;
    for (const std::string& s : spellings) {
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
           "# Greek-English dictionary (FreeDict / WikDict, data from Wiktionary; CC BY-SA 3.0), the FreeDict\n"
           "# English-Greek dictionary (GPL-2+ or CC BY-SA 3.0, taken under CC BY-SA 3.0) and the Greek\n"
           "# hunspell dictionary; do not edit by hand.\n" +
           lines;
}

}  // namespace levelgen
