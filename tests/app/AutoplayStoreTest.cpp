// The real program on a 25th level, headless: the consent banner answered, the store opened from the
// coin counter, free coins, the house advert's card watched to its end and closed, the coins paid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/Resources.h"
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

// The deployment's advert numbers out of range (a reward past a balance's limit, a countdown that would
// never end, neither a number): each is logged and its default used, so the card still ends after
// its 5 s and pays 25, and the saved balance is the sum it should be.
TEST(AutoplayStoreTest, OutOfRangeAdvertSettingsFallBackToTheirDefaults) {
  struct Case {
    const char* amount;
    const char* seconds;
    const char* logged;
  } cases[] = {
      {"\"3000000000\"", "\"5\"", "Deployment setting house_ad_reward_amount is out of range"},
      {"\"-25\"", "\"5\"", "Deployment setting house_ad_reward_amount is out of range"},
      {"\"25\"", "\"1e308\"", "Deployment setting house_ad_seconds is out of range"},
      {"\"25\"", "\"nan\"", "Deployment setting house_ad_seconds is not a number"},
      {"\"25\"", "1e999", "Deployment setting house_ad_seconds"},
  };
  const fs::path shipped = eng::Resources::DefaultRoot();
  const std::string settings = Slurp(shipped / "settings.json");
  ASSERT_NE(settings.find("\"house_ad_reward_amount\": \"25\""), std::string::npos);
  ASSERT_NE(settings.find("\"house_ad_seconds\": \"5\""), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + ", " + c.seconds);
    testsupport::TempSave save;
    // The shipped resources, but for the settings.
    const fs::path resources = save.Dir() / "resources";
    fs::create_directories(resources);
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "settings.json")
        fs::create_directory_symlink(fs::absolute(entry.path()), resources / entry.path().filename());
    std::string text = settings;
    auto set = [&](const std::string& from, const std::string& to) { text.replace(text.find(from), from.size(), to); };
    set("\"house_ad_reward_amount\": \"25\"", std::string("\"house_ad_reward_amount\": ") + c.amount);
    set("\"house_ad_seconds\": \"5\"", std::string("\"house_ad_seconds\": ") + c.seconds);
    std::ofstream(resources / "settings.json") << text;

    const std::string dir = testsupport::Quoted(save.Dir());
    const fs::path log = save.Dir() / "log.txt";
    // --seconds only guards against an advert that would never end.
    const auto play = testsupport::RunQuorvane("--headless --from-level 25 --autoplay 1 --seconds 600 --resources " +
                                               testsupport::Quoted(resources) + " --data-dir " + dir + " --cache-dir " +
                                               dir + " --log " + testsupport::Quoted(log));
    ASSERT_EQ(play.status, 0) << play.out;
    EXPECT_NE(play.out.find("; adverts watched: 1;"), std::string::npos) << play.out;
    const std::string lines = Slurp(log);
    EXPECT_NE(lines.find(c.logged), std::string::npos) << lines.substr(0, 2000);
    EXPECT_NE(lines.find("Rewarded ad rewarded the user. Type: coins, amount: 25."), std::string::npos);
    int paid = 0;
    std::smatch m;
    if (std::regex_search(play.out, m, std::regex("; ([0-9]+) coins paid\\)"))) paid = std::stoi(m[1]);
    const auto saved = testsupport::RunQuorvane("--print-save --data-dir " + dir);
    EXPECT_NE(saved.out.find("\"_coins\": " + std::to_string(640 - paid) + ","), std::string::npos) << saved.out;
  }
}

}  // namespace
