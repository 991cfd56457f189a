#include <gtest/gtest.h>

#include <string_view>

#include "engine/ObjectPath.h"

namespace {

constexpr char kRoot[] = "MainContainer";
constexpr char kGroup[] = "Vertical_Group";
constexpr char kRow[] = "Language";

// Joined at compile time, so a path is usable wherever a literal was.
static_assert(std::string_view(eng::kObjectPath<kRoot>) == "MainContainer");
static_assert(std::string_view(eng::kObjectPath<kRoot, kGroup, kRow>) == "MainContainer/Vertical_Group/Language");

TEST(ObjectPath, JoinsTheNamesWithSlashesAndEndsTheText) {
  struct Case {
    const char* path;
    std::string_view expected;
  };
  for (const Case& c :
       {Case{eng::kObjectPath<kRow>, "Language"}, Case{eng::kObjectPath<kGroup, kRow>, "Vertical_Group/Language"},
        Case{eng::kObjectPath<kRoot, kGroup, kRow>, "MainContainer/Vertical_Group/Language"}}) {
    EXPECT_EQ(std::string_view(c.path), c.expected);
    EXPECT_EQ(c.path[c.expected.size()], '\0');
  }
  // One path, one object: the same names give the same text wherever it is spelt.
  EXPECT_EQ((eng::kObjectPath<kGroup, kRow>), (eng::kObjectPath<kGroup, kRow>));
}

}  // namespace
