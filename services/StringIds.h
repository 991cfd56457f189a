#pragma once
// Every string id the game asks LocaleManager for. Both locale files must define each of them
// (a test checks it, and also scans the code for GetString("...") literals not listed here).
// Ids built at run time, such as a power-up name followed by "_Desc", are listed here in full.
#include <string_view>

namespace StringIds {

// Message popup.
inline constexpr std::string_view NotificationTitle = "popup_Notification_title";
inline constexpr std::string_view NotificationYes = "popup_Notification_yesButton";
inline constexpr std::string_view NotificationNo = "popup_Notification_noButton";

// Hint and mega power-ups.
inline constexpr std::string_view HintAlert = "hintAlert";          // $0 = cost
inline constexpr std::string_view HintAlertFree = "hintAlertFree";
inline constexpr std::string_view MegaHintLabel = "megaHintLabel";  // $0 = cost
inline constexpr std::string_view MegaHintLabelFree = "megaHintLabelFree";
inline constexpr std::string_view MegaHintLabelButton = "megaHintLabelButton";

// Power-up bar: the button labels are the power-up names, the tool tips name + "_Desc".
inline constexpr std::string_view AskFriend = "askfriend";
inline constexpr std::string_view Hint = "hint";
inline constexpr std::string_view Mega = "mega";
inline constexpr std::string_view Shuffle = "shuffle";
inline constexpr std::string_view Free = "free";
inline constexpr std::string_view AskFriendDesc = "askfriend_Desc";
inline constexpr std::string_view HintDesc = "hint_Desc";
inline constexpr std::string_view MegaDesc = "mega_Desc";
inline constexpr std::string_view ShuffleDesc = "shuffle_Desc";

// Level screen.
inline constexpr std::string_view ExtraWords = "extrawords";
inline constexpr std::string_view CurrentLevel = "currentLevel";                // $0 = level number
inline constexpr std::string_view MinWordNotification0 = "minWordNotification0";  // $0 = "3, 4", $1 = last
inline constexpr std::string_view MinWordNotification1 = "minWordNotification1";  // $0 = the only length
// The meaning bubble of a word with no meaning stored.
inline constexpr std::string_view MeaningNone = "meaning_none";
// The level-cleared screen's chip that opens the words of the level.
inline constexpr std::string_view LevelWords = "levelCleared_words";

// Home screen.
inline constexpr std::string_view StartLabel = "startLabel";
inline constexpr std::string_view BonusCoins = "bonusCoins";
inline constexpr std::string_view Progress = "progress";  // $0 = coloured level number, $1 = 2924
inline constexpr std::string_view NoMoreLevels = "no_more_levels";

// Daily bonus popup.
inline constexpr std::string_view DailyBonusTitle = "popup_DailyBonus_title";
inline constexpr std::string_view DailyBonusCollect = "popup_DailyBonus_collectBonus";
inline constexpr std::string_view DailyBonusCollectButton = "popup_DailyBonus_collectBonusButton";
inline constexpr std::string_view DailyBonusCollectButtonDisabled = "popup_DailyBonus_collectBonusButtonDisabled";
inline constexpr std::string_view DailyBonusWait = "popup_DailyBonus_waitToCollect";  // $0 = "hh:mm:ss"

// Extra words popup.
inline constexpr std::string_view ExtraWordsTitle = "popup_ExtraWords_title";
inline constexpr std::string_view ExtraWordsCollect = "popup_ExtraWords_collect";
inline constexpr std::string_view ExtraWordsMissing = "popup_ExtraWords_missingWords";              // $0 < 2
inline constexpr std::string_view ExtraWordsMissingPlural = "popup_ExtraWords_missingWordsPlural";  // $0 >= 2
inline constexpr std::string_view ExtraWordsFound = "popup_ExtraWords_missingWordsFound";

// How-to-play popup.
inline constexpr std::string_view TutorialTitle = "popup_Tutorial_title";
inline constexpr std::string_view TutorialDrag = "popup_Tutorial_drag";
inline constexpr std::string_view TutorialType = "popup_Tutorial_type";
inline constexpr std::string_view TutorialGrid = "popup_Tutorial_grid";
inline constexpr std::string_view TutorialExtra = "popup_Tutorial_extra";
inline constexpr std::string_view TutorialPowerUps = "popup_Tutorial_powerups";

// Level cleared and game over.
inline constexpr std::string_view LevelClearedLevel = "popup_LevelCleared_level";
inline constexpr std::string_view LevelClearedBanner = "popup_LevelCleared_levelCleared";
inline constexpr std::string_view LevelClearedNext = "popup_LevelCleared_nextLevel";
inline constexpr std::string_view GameOverCongrats = "gameOverCongrats";
inline constexpr std::string_view GameOverMain = "gameOverMain";
// Captions of the game-over screen's two buttons.
inline constexpr std::string_view GameOverPlayFromStart = "gameOverPlayFromStart";
inline constexpr std::string_view GameOverPlayFromThousand = "gameOverPlayFromThousand";

// Rewarded adverts and the bonus push message.
inline constexpr std::string_view CoinsFreeReward = "coinsFreeReward";  // $0 = coins granted
inline constexpr std::string_view NoAds = "noAds";
inline constexpr std::string_view PushTitle = "notification_title";
inline constexpr std::string_view PushBody = "notification_body";

// Fixed texts of the popup templates (settings, store, language, consent).
inline constexpr std::string_view SettingsTitle = "popup_Settings_title";
inline constexpr std::string_view SettingsSounds = "popup_Settings_sounds";
inline constexpr std::string_view SettingsMusic = "popup_Settings_music";
inline constexpr std::string_view SettingsNotifications = "popup_Settings_notifications";
inline constexpr std::string_view SettingsRelativeAds = "popup_Settings_relativeAds";
inline constexpr std::string_view SettingsPolicy = "popup_Settings_policy";
inline constexpr std::string_view SettingsGdpr = "popup_Settings_gdpr";
inline constexpr std::string_view SettingsHome = "popup_Settings_home";
inline constexpr std::string_view SettingsLanguage = "popup_Settings_language";
inline constexpr std::string_view SettingsHowToPlay = "popup_Settings_howToPlay";
// The line under the settings naming where the word meanings come from.
inline constexpr std::string_view SettingsMeaningsCredit = "popup_Settings_meaningsCredit";
// No browser took the privacy policy; $0 is its address.
inline constexpr std::string_view SettingsPolicyFailed = "popup_Settings_policyFailed";
inline constexpr std::string_view StoreTitle = "popup_Store_title";
inline constexpr std::string_view StoreFreeCoins = "popup_Store_freeCoins";
inline constexpr std::string_view FreeCoinsTitle = "popup_FreeCoins_title";
inline constexpr std::string_view LanguageTitle = "popup_LanguageSelection_title";
inline constexpr std::string_view GdprTitle = "popup_GDPR_title";
inline constexpr std::string_view GdprBody = "popup_GDPR_body";
inline constexpr std::string_view GdprAgree = "popup_GDPR_agree";
inline constexpr std::string_view GdprDeny = "popup_GDPR_deny";
inline constexpr std::string_view GdprPolicyLink = "popup_GDPR_policyLink";

// Ask a friend: the picture went to no mail composer ($0 = where it was saved), or was not saved.
inline constexpr std::string_view ShareSaved = "shareSaved";
inline constexpr std::string_view ShareFailed = "shareFailed";

// Start-up: some level files could not be read.
inline constexpr std::string_view LevelDataDamaged = "levelDataDamaged";

// The save could not be read, or cannot be written; $0 is one of the reasons below.
inline constexpr std::string_view SaveUnreadable = "saveUnreadable";
inline constexpr std::string_view SaveFailed = "saveFailed";
inline constexpr std::string_view SaveReasonNoPermission = "saveReasonNoPermission";
inline constexpr std::string_view SaveReasonNoSpace = "saveReasonNoSpace";
inline constexpr std::string_view SaveReasonReadOnly = "saveReasonReadOnly";
inline constexpr std::string_view SaveReasonNotAFile = "saveReasonNotAFile";
inline constexpr std::string_view SaveReasonNoFolder = "saveReasonNoFolder";
// $0: the system's own message.
inline constexpr std::string_view SaveReasonOther = "saveReasonOther";
// The save was damaged and play starts afresh; $0 is where the old one was moved.
inline constexpr std::string_view SaveDamaged = "saveDamaged";

inline constexpr std::string_view All[] = {
    NotificationTitle, NotificationYes, NotificationNo,
    HintAlert, HintAlertFree, MegaHintLabel, MegaHintLabelFree, MegaHintLabelButton,
    AskFriend, Hint, Mega, Shuffle, Free, AskFriendDesc, HintDesc, MegaDesc, ShuffleDesc,
    ExtraWords, CurrentLevel, MinWordNotification0, MinWordNotification1, MeaningNone, LevelWords,
    StartLabel, BonusCoins, Progress, NoMoreLevels,
    DailyBonusTitle, DailyBonusCollect, DailyBonusCollectButton, DailyBonusCollectButtonDisabled, DailyBonusWait,
    ExtraWordsTitle, ExtraWordsCollect, ExtraWordsMissing, ExtraWordsMissingPlural, ExtraWordsFound,
    TutorialTitle, TutorialDrag, TutorialType, TutorialGrid, TutorialExtra, TutorialPowerUps,
    LevelClearedLevel, LevelClearedBanner, LevelClearedNext, GameOverCongrats, GameOverMain,
    GameOverPlayFromStart, GameOverPlayFromThousand,
    CoinsFreeReward, NoAds, PushTitle, PushBody,
    SettingsTitle, SettingsSounds, SettingsMusic, SettingsNotifications, SettingsRelativeAds, SettingsPolicy,
    SettingsGdpr, SettingsHome, SettingsLanguage, SettingsHowToPlay, SettingsMeaningsCredit, SettingsPolicyFailed,
    StoreTitle, StoreFreeCoins, FreeCoinsTitle, LanguageTitle,
    GdprTitle, GdprBody, GdprAgree, GdprDeny, GdprPolicyLink, LevelDataDamaged,
    SaveUnreadable, SaveFailed, SaveReasonNoPermission, SaveReasonNoSpace, SaveReasonReadOnly, SaveReasonNotAFile,
    SaveReasonNoFolder, SaveReasonOther, SaveDamaged, ShareSaved, ShareFailed,
};

}  // namespace StringIds
