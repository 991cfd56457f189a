// The desktop's language a new player's first window start takes.
#include <gtest/gtest.h>

#include "app/Options.h"

TEST(LocaleOfEnvironment, TheFirstVariableSetDecides) {
  struct Case {
    const char *lcAll, *lcMessages, *lang;
    std::string expected;
  } cases[] = {
      {nullptr, nullptr, "en_GB.UTF-8", "en_US"},
      {nullptr, nullptr, "el_GR.UTF-8", "el_GR"},
      {nullptr, nullptr, "fr_FR.UTF-8", ""},
      {nullptr, nullptr, "C.UTF-8", ""},
      {nullptr, nullptr, nullptr, ""},
      {"", "", "en_US.UTF-8", "en_US"},                  // empty counts as unset
      {"el_GR.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "el_GR"},  // LC_ALL wins
      {nullptr, "en_US.UTF-8", "el_GR.UTF-8", "en_US"},  // then LC_MESSAGES
      {"de_DE.UTF-8", nullptr, "en_US.UTF-8", ""},       // a language the game lacks is not passed over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    EXPECT_EQ(LocaleOfEnvironment(c.lcAll, c.lcMessages, c.lang), c.expected);
  }
}
