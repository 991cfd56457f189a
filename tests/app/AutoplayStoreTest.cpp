// The real program on a 25th level, headless: the consent banner answered, the store opened from the
// coin counter, free coins, the house advert's card watched to its end and closed, the coins paid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/ConsentBanner.h"
#include "support/RunQuorvane.h"
#include "support/TempSave.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(AutoplayStoreTest, TheTwentyFifthLevelWatchesAHouseAdvertFromTheStore) {
  testsupport::TempSave save;
  const std::string dir = testsupport::Quoted(save.Dir());
  const fs::path log = save.Dir() / "log.txt";
  const auto play = testsupport::RunQuorvane("--headless --from-level 25 --autoplay 1 --data-dir " + dir +
                                             " --cache-dir " + dir + " --log " + testsupport::Quoted(log));
  ASSERT_EQ(play.status, 0) << play.out;
  EXPECT_NE(play.out.find("; adverts watched: 1;"), std::string::npos) << play.out;

  const std::string lines = Slurp(log);
  // In this order: the banner's answer, the network, the store, the card to its end, the reward, the reload.
  const char* expected[] = {"User response received: personalised",
                            "HandleInitCompleteAction!",
                            "Initialization complete",
                            "Autoplay: free coins from the store on level 25",
                            "Show ad to earn free coins!",
                            "Showing rewarded ad.",
                            "Rewarded ad full screen content opened.",
                            "Autoplay: the advert ran to its end",
                            "Rewarded ad rewarded the user. Type: coins, amount: 25.",
                            "Rewarded Ad full screen content closed.",
                            "Loading the rewarded ad.",
                            "Autoplay: level 25 cleared"};
  std::size_t at = 0;
  for (const char* line : expected) {
    const std::size_t found = lines.find(line, at);
    EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(lines.find("Rewarded ad failed"), std::string::npos);

  // 500, the daily bonus (100), the level (15) and the advert (25), less what the power-ups cost.
  int paid = 0;
  std::smatch m;
  if (std::regex_search(play.out, m, std::regex("; ([0-9]+) coins paid\\)"))) paid = std::stoi(m[1]);
  const auto saved = testsupport::RunQuorvane("--print-save --data-dir " + dir);
  EXPECT_NE(saved.out.find("\"_coins\": " + std::to_string(640 - paid) + ","), std::string::npos) << saved.out;
  // The answer is kept: the next start does not ask.
  EXPECT_NE(Slurp(save.Dir() / platform::DesktopConsentService::CONSENT_FILE).find("\"personalised\""),
            std::string::npos);
}

}  // namespace
