// Every sprite the art list names must exist and stay within what SDL2_image's SVG rasteriser draws.

#include <gtest/gtest.h>

#include "content/Palette.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The palette stays usable in constant expressions by the templates.
static_assert(palette::kSelection.WithAlpha(0x80).a == 0x80 && palette::kTextLight.R() == 1.0f);

namespace {

// Built from __FILE__, so the test reads the art in the source tree it was compiled from, and that
// tree must still be there when the test runs.
fs::path ArtDir() {
    // tests/content/ArtTest.cpp -> <repo>/resources/Art
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "resources" / "Art";
}

// A file that cannot be opened gives an empty string, not an error. SvgProblems then reports a
// root that is not <svg>, and an unreadable list fails the check that it is not empty.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes each name that stands between backticks and ends in .svg, in the order of the README.
// Duplicates are kept, because the test finds them by comparing this list's size with that of a
// set. A name with other characters, such as a hyphen, does not match, and its file is then
// reported as not in the list.
std::vector<std::string> ListedSprites() {
    const std::string readme = ReadAll(ArtDir() / "README.md");
    std::vector<std::string> out;
    const std::regex name("`([A-Za-z0-9_/]+\\.svg)`");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), name); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// One tag as written: <rect width="1"/> gives the name rect, selfClosing set, and attrs with the
// space before width still in place.
struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    std::string attrs;
};

// A small tag reader: enough to check nesting and look at attributes. Returns false on a malformed tag.
bool ReadTags(const std::string& text, std::vector<Tag>& tags, std::string& error) {
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        // Comments go first, since one may hold tags or a '>' that would end the search for the
        // tag's end too early.
        if (text.compare(i, 4, "<!--") == 0) {
            size_t end = text.find("-->", i);
            if (end == std::string::npos) { error = "unclosed comment"; return false; }
            i = end + 3;
            continue;
        }
        size_t end = text.find('>', i);
        if (end == std::string::npos) { error = "unclosed tag"; return false; }
        std::string body = text.substr(i + 1, end - i - 1);
        i = end + 1;
        if (body.empty()) { error = "empty tag"; return false; }
        // Declarations and doctypes have no closing tag, and skipping them leaves the root element
        // as the first entry, where SvgProblems looks for it.
        if (body[0] == '?' || body[0] == '!') continue;
        Tag t;
        if (body[0] == '/') { t.closing = true; body.erase(0, 1); }
        // The body can be empty by now: "</>" loses its slash above, and back() on an empty string
        // is undefined. Such a tag ends as one without a name.
        if (!body.empty() && body.back() == '/') { t.selfClosing = true; body.pop_back(); }
        size_t sp = body.find_first_of(" \t\r\n");
        t.name = body.substr(0, sp);
        t.attrs = sp == std::string::npos ? "" : body.substr(sp);
        if (t.name.empty()) { error = "tag without a name"; return false; }
        tags.push_back(t);
    }
    return true;
}

// The name must follow white space or the start, so stroke-width does not count as width. An empty
// value counts as missing. The name goes into the pattern unescaped, so pass plain letters only.
bool HasAttr(const std::string& attrs, const std::string& name) {
    return std::regex_search(attrs, std::regex("(^|\\s)" + name + "\\s*=\\s*\"[^\"]+\""));
}

// Problems of one SVG text; empty when it is fine.
std::vector<std::string> SvgProblems(const std::string& text) {
    std::vector<std::string> problems;
    std::vector<Tag> tags;
    std::string error;
    // Malformed text or a wrong root ends the check here, as later findings would mean little; the
    // problems after this are gathered together.
    if (!ReadTags(text, tags, error)) return {error};
    if (tags.empty() || tags.front().name != "svg") return {"root element is not <svg>"};
    const Tag& root = tags.front();
    if (!HasAttr(root.attrs, "viewBox") && !(HasAttr(root.attrs, "width") && HasAttr(root.attrs, "height")))
        problems.push_back("no viewBox and no width/height");

    static const std::set<std::string> unsupported = {"filter", "mask", "clipPath", "use", "text", "image",
                                                       "style", "pattern", "foreignObject"};
    // The elements still open, innermost last; a closing tag must match the last one.
    std::vector<std::string> open;
    std::set<std::string> defined;
    const std::regex idAttr("(^|\\s)id\\s*=\\s*\"([^\"]+)\"");
    const std::regex urlRef("url\\(#([^)]+)\\)");
    for (const Tag& t : tags) {
        if (t.closing) {
            if (open.empty() || open.back() != t.name) {
                problems.push_back("</" + t.name + "> does not close the open element");
                // After a mismatch the stack no longer tells the nesting, so the rest is not
                // judged. In <svg><g><rect/></svg> the closing svg meets g.
                return problems;
            }
            open.pop_back();
            continue;
        }
        if (unsupported.count(t.name)) problems.push_back("unsupported element <" + t.name + ">");
        std::smatch m;
        // Ids are added as their tags are read, so the check below sees only those defined up to
        // and including this tag.
        if (std::regex_search(t.attrs, m, idAttr)) defined.insert(m[2]);
        // The small rasteriser looks gradients up as it reads, so they must come first.
        for (auto it = std::sregex_iterator(t.attrs.begin(), t.attrs.end(), urlRef); it != std::sregex_iterator();
             ++it)
            if (!defined.count((*it)[1])) problems.push_back("url(#" + std::string((*it)[1]) + ") before its definition");
        if (t.name == "linearGradient" || t.name == "radialGradient") {
            // Bounding-box gradients written as bare numbers come out flat there.
            if (t.attrs.find("userSpaceOnUse") == std::string::npos &&
                std::regex_search(t.attrs, std::regex("\\s(x1|y1|x2|y2|cx|cy|r)=\"[0-9.]+\"")))
                problems.push_back("gradient in bounding-box units without percentages");
        }
        // A self-closing tag has no closing tag to take it off the stack again.
        if (!t.selfClosing) open.push_back(t.name);
    }
    if (!open.empty()) problems.push_back("<" + open.back() + "> is never closed");
    return problems;
}

}  // namespace

TEST(Art, ListNamesEverySpriteAndEveryListedSpriteIsSound) {
    ASSERT_TRUE(fs::exists(ArtDir() / "README.md")) << ArtDir();
    const std::vector<std::string> listed = ListedSprites();
    ASSERT_FALSE(listed.empty());

    std::set<std::string> listedSet(listed.begin(), listed.end());
    EXPECT_EQ(listedSet.size(), listed.size()) << "a sprite is listed twice";

    for (const std::string& rel : listed) {
        const fs::path p = ArtDir() / rel;
        if (!fs::exists(p)) {
            ADD_FAILURE() << rel << " is listed but missing";
            continue;
        }
        for (const std::string& problem : SvgProblems(ReadAll(p))) ADD_FAILURE() << rel << ": " << problem;
    }

    // The other direction: a file on disk that the list does not name. generic_string gives
    // forward slashes on every platform, as the list writes them.
    for (const auto& entry : fs::recursive_directory_iterator(ArtDir())) {
        if (entry.path().extension() != ".svg") continue;
        const std::string rel = fs::relative(entry.path(), ArtDir()).generic_string();
        EXPECT_TRUE(listedSet.count(rel)) << rel << " is not in the art list";
    }
}

TEST(Art, CheckerCatchesWhatTheRasteriserCannotDraw) {
    struct Case {
        const char* svg;
        bool ok;
    };
    const Case cases[] = {
        {R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="1" height="1"/></svg>)svg", true},
        {R"svg(<svg width="10" height="10"><defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="10"/></defs><rect fill="url(#g)"/></svg>)svg",
         true},
        {R"svg(<svg width="10"><rect/></svg>)svg", false},                                   // no size
        {R"svg(<svg viewBox="0 0 1 1"><text>A</text></svg>)svg", false},                     // text
        {R"svg(<svg viewBox="0 0 1 1"><g><use href="#a"/></g></svg>)svg", false},            // use
        {R"svg(<svg viewBox="0 0 1 1"><filter id="f"/></svg>)svg", false},                   // filter
        {R"svg(<svg viewBox="0 0 1 1"><clipPath id="c"/></svg>)svg", false},                 // clip path
        {R"svg(<svg viewBox="0 0 1 1"><mask id="m"/></svg>)svg", false},                     // mask
        {R"svg(<svg viewBox="0 0 1 1"><rect fill="url(#g)"/><defs><linearGradient id="g" x1="0%"/></defs></svg>)svg",
         false},                                                                        // used before defined
        {R"svg(<svg viewBox="0 0 1 1"><defs><linearGradient id="g" x1="0" x2="1"/></defs></svg>)svg", false},  // flat
        {R"svg(<svg viewBox="0 0 1 1"><g><rect/></svg>)svg", false},                        // unclosed group
        {R"svg(<path d="M0 0"/>)svg", false},                                                // not an svg
    };
    // A bad case passes on any problem at all, so each one should hold a single fault. The
    // gradient used too early has x1="0%" for that reason: a bare 0 would also trip the units rule
    // and hide a broken order check.
    for (const Case& c : cases) EXPECT_EQ(SvgProblems(c.svg).empty(), c.ok) << c.svg;
}
