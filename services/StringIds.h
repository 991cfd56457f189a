#pragma once
// Every string id the game asks LocaleManager for. Both locale files must define each of them
// (a test checks it, and also scans the code for GetString("...") literals not listed here).
// Ids built at run time, such as a power-up name followed by "_Desc", are listed here in full.
#include <string_view>

namespace StringIds {

// Message popup.
inline constexpr std::string_view kNotificationTitle = "popup_Notification_title";
inline constexpr std::string_view kNotificationYes = "popup_Notification_yesButton";
inline constexpr std::string_view kNotificationNo = "popup_Notification_noButton";

// Hint and mega power-ups.
inline constexpr std::string_view kHintAlert = "hintAlert";  // $0 = cost
inline constexpr std::string_view kHintAlertFree = "hintAlertFree";
inline constexpr std::string_view kMegaHintLabel = "megaHintLabel";  // $0 = cost
inline constexpr std::string_view kMegaHintLabelFree = "megaHintLabelFree";
inline constexpr std::string_view kMegaHintLabelButton = "megaHintLabelButton";

// Power-up bar: the button labels are the power-up names, the tool tips name + "_Desc".
inline constexpr std::string_view kAskFriend = "askfriend";
inline constexpr std::string_view kHint = "hint";
inline constexpr std::string_view kMega = "mega";
inline constexpr std::string_view kShuffle = "shuffle";
inline constexpr std::string_view kFree = "free";
inline constexpr std::string_view kAskFriendDesc = "askfriend_Desc";
inline constexpr std::string_view kHintDesc = "hint_Desc";
inline constexpr std::string_view kMegaDesc = "mega_Desc";
inline constexpr std::string_view kShuffleDesc = "shuffle_Desc";

// Level screen.
inline constexpr std::string_view kExtraWords = "extrawords";
inline constexpr std::string_view kCurrentLevel = "currentLevel";                  // $0 = level number
inline constexpr std::string_view kMinWordNotification0 = "minWordNotification0";  // $0 = "3, 4", $1 = last
inline constexpr std::string_view kMinWordNotification1 = "minWordNotification1";  // $0 = the only length
// The meaning bubble of a word with no meaning stored.
inline constexpr std::string_view kMeaningNone = "meaning_none";
// The level-cleared screen's chip that opens the words of the level.
inline constexpr std::string_view kLevelWords = "levelCleared_words";

// Home screen.
inline constexpr std::string_view kStartLabel = "startLabel";
inline constexpr std::string_view kBonusCoins = "bonusCoins";
inline constexpr std::string_view kProgress = "progress";  // $0 = coloured level number, $1 = 2924
inline constexpr std::string_view kNoMoreLevels = "no_more_levels";

// Daily bonus popup.
inline constexpr std::string_view kDailyBonusTitle = "popup_DailyBonus_title";
inline constexpr std::string_view kDailyBonusCollect = "popup_DailyBonus_collectBonus";
inline constexpr std::string_view kDailyBonusCollectButton = "popup_DailyBonus_collectBonusButton";
inline constexpr std::string_view kDailyBonusCollectButtonDisabled = "popup_DailyBonus_collectBonusButtonDisabled";
inline constexpr std::string_view kDailyBonusWait = "popup_DailyBonus_waitToCollect";  // $0 = "hh:mm:ss"

// Extra words popup.
inline constexpr std::string_view kExtraWordsTitle = "popup_ExtraWords_title";
inline constexpr std::string_view kExtraWordsCollect = "popup_ExtraWords_collect";
inline constexpr std::string_view kExtraWordsMissing = "popup_ExtraWords_missingWords";              // $0 < 2
inline constexpr std::string_view kExtraWordsMissingPlural = "popup_ExtraWords_missingWordsPlural";  // $0 >= 2
inline constexpr std::string_view kExtraWordsFound = "popup_ExtraWords_missingWordsFound";

// How-to-play popup.
inline constexpr std::string_view kTutorialTitle = "popup_Tutorial_title";
inline constexpr std::string_view kTutorialDrag = "popup_Tutorial_drag";
inline constexpr std::string_view kTutorialType = "popup_Tutorial_type";
inline constexpr std::string_view kTutorialGrid = "popup_Tutorial_grid";
inline constexpr std::string_view kTutorialExtra = "popup_Tutorial_extra";
inline constexpr std::string_view kTutorialPowerUps = "popup_Tutorial_powerups";

// Level cleared and game over.
inline constexpr std::string_view kLevelClearedLevel = "popup_LevelCleared_level";
inline constexpr std::string_view kLevelClearedBanner = "popup_LevelCleared_levelCleared";
inline constexpr std::string_view kLevelClearedNext = "popup_LevelCleared_nextLevel";
inline constexpr std::string_view kGameOverCongrats = "gameOverCongrats";
inline constexpr std::string_view kGameOverMain = "gameOverMain";
// Captions of the game-over screen's two buttons.
inline constexpr std::string_view kGameOverPlayFromStart = "gameOverPlayFromStart";
inline constexpr std::string_view kGameOverPlayFromThousand = "gameOverPlayFromThousand";

// Rewarded adverts and the bonus push message.
inline constexpr std::string_view kCoinsFreeReward = "coinsFreeReward";  // $0 = coins granted
inline constexpr std::string_view kNoAds = "noAds";
inline constexpr std::string_view kPushTitle = "notification_title";
inline constexpr std::string_view kPushBody = "notification_body";

// Fixed texts of the popup templates (settings, store, language, consent).
inline constexpr std::string_view kSettingsTitle = "popup_Settings_title";
inline constexpr std::string_view kSettingsSounds = "popup_Settings_sounds";
inline constexpr std::string_view kSettingsMusic = "popup_Settings_music";
inline constexpr std::string_view kSettingsNotifications = "popup_Settings_notifications";
inline constexpr std::string_view kSettingsRelativeAds = "popup_Settings_relativeAds";
inline constexpr std::string_view kSettingsPolicy = "popup_Settings_policy";
inline constexpr std::string_view kSettingsGdpr = "popup_Settings_gdpr";
inline constexpr std::string_view kSettingsHome = "popup_Settings_home";
inline constexpr std::string_view kSettingsLanguage = "popup_Settings_language";
inline constexpr std::string_view kSettingsHowToPlay = "popup_Settings_howToPlay";
inline constexpr std::string_view kSettingsLargerLetters = "popup_Settings_largerLetters";
inline constexpr std::string_view kSettingsHighContrast = "popup_Settings_highContrast";
inline constexpr std::string_view kSettingsReduceMotion = "popup_Settings_reduceMotion";
// The line under the settings naming where the word meanings come from.
inline constexpr std::string_view kSettingsMeaningsCredit = "popup_Settings_meaningsCredit";
// No browser took the privacy policy; $0 is its address.
inline constexpr std::string_view kSettingsPolicyFailed = "popup_Settings_policyFailed";
inline constexpr std::string_view kStoreTitle = "popup_Store_title";
inline constexpr std::string_view kStoreFreeCoins = "popup_Store_freeCoins";
inline constexpr std::string_view kFreeCoinsTitle = "popup_FreeCoins_title";
inline constexpr std::string_view kLanguageTitle = "popup_LanguageSelection_title";
inline constexpr std::string_view kGdprTitle = "popup_GDPR_title";
inline constexpr std::string_view kGdprBody = "popup_GDPR_body";
inline constexpr std::string_view kGdprAgree = "popup_GDPR_agree";
inline constexpr std::string_view kGdprDeny = "popup_GDPR_deny";
inline constexpr std::string_view kGdprPolicyLink = "popup_GDPR_policyLink";

// Ask a friend: the picture went to no mail composer ($0 = where it was saved), or was not saved.
inline constexpr std::string_view kShareSaved = "shareSaved";
inline constexpr std::string_view kShareFailed = "shareFailed";
// The page: the browser's share sheet took the picture, or ($0, the file's name) it was downloaded.
inline constexpr std::string_view kShareSent = "shareSent";
inline constexpr std::string_view kShareDownloaded = "shareDownloaded";

// Start-up: some level files could not be read.
inline constexpr std::string_view kLevelDataDamaged = "levelDataDamaged";
// A level waits for its level file, which has not arrived yet.
inline constexpr std::string_view kLevelsOnTheirWay = "levelsOnTheirWay";

// The save could not be read, or cannot be written; $0 is one of the reasons below.
inline constexpr std::string_view kSaveUnreadable = "saveUnreadable";
inline constexpr std::string_view kSaveFailed = "saveFailed";
inline constexpr std::string_view kSaveReasonNoPermission = "saveReasonNoPermission";
inline constexpr std::string_view kSaveReasonNoSpace = "saveReasonNoSpace";
inline constexpr std::string_view kSaveReasonReadOnly = "saveReasonReadOnly";
inline constexpr std::string_view kSaveReasonNotAFile = "saveReasonNotAFile";
inline constexpr std::string_view kSaveReasonNoFolder = "saveReasonNoFolder";
// $0: the system's own message.
inline constexpr std::string_view kSaveReasonOther = "saveReasonOther";
// The save was damaged and play starts afresh; $0 is where the old one was moved.
inline constexpr std::string_view kSaveDamaged = "saveDamaged";
// The page: the browser would not keep the game's files (storage full, private mode).
inline constexpr std::string_view kStorageRefused = "storageRefused";

inline constexpr std::string_view kAll[] = {
    kNotificationTitle,
    kNotificationYes,
    kNotificationNo,
    kHintAlert,
    kHintAlertFree,
    kMegaHintLabel,
    kMegaHintLabelFree,
    kMegaHintLabelButton,
    kAskFriend,
    kHint,
    kMega,
    kShuffle,
    kFree,
    kAskFriendDesc,
    kHintDesc,
    kMegaDesc,
    kShuffleDesc,
    kExtraWords,
    kCurrentLevel,
    kMinWordNotification0,
    kMinWordNotification1,
    kMeaningNone,
    kLevelWords,
    kStartLabel,
    kBonusCoins,
    kProgress,
    kNoMoreLevels,
    kDailyBonusTitle,
    kDailyBonusCollect,
    kDailyBonusCollectButton,
    kDailyBonusCollectButtonDisabled,
    kDailyBonusWait,
    kExtraWordsTitle,
    kExtraWordsCollect,
    kExtraWordsMissing,
    kExtraWordsMissingPlural,
    kExtraWordsFound,
    kTutorialTitle,
    kTutorialDrag,
    kTutorialType,
    kTutorialGrid,
    kTutorialExtra,
    kTutorialPowerUps,
    kLevelClearedLevel,
    kLevelClearedBanner,
    kLevelClearedNext,
    kGameOverCongrats,
    kGameOverMain,
    kGameOverPlayFromStart,
    kGameOverPlayFromThousand,
    kCoinsFreeReward,
    kNoAds,
    kPushTitle,
    kPushBody,
    kSettingsTitle,
    kSettingsSounds,
    kSettingsMusic,
    kSettingsNotifications,
    kSettingsRelativeAds,
    kSettingsPolicy,
    kSettingsGdpr,
    kSettingsHome,
    kSettingsLanguage,
    kSettingsHowToPlay,
    kSettingsLargerLetters,
    kSettingsHighContrast,
    kSettingsReduceMotion,
    kSettingsMeaningsCredit,
    kSettingsPolicyFailed,
    kStoreTitle,
    kStoreFreeCoins,
    kFreeCoinsTitle,
    kLanguageTitle,
    kGdprTitle,
    kGdprBody,
    kGdprAgree,
    kGdprDeny,
    kGdprPolicyLink,
    kLevelDataDamaged,
    kLevelsOnTheirWay,
    kSaveUnreadable,
    kSaveFailed,
    kSaveReasonNoPermission,
    kSaveReasonNoSpace,
    kSaveReasonReadOnly,
    kSaveReasonNotAFile,
    kSaveReasonNoFolder,
    kSaveReasonOther,
    kSaveDamaged,
    kStorageRefused,
    kShareSaved,
    kShareFailed,
    kShareSent,
    kShareDownloaded,
};

}  // namespace StringIds
