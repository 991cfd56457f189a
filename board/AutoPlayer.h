#pragma once
// A player made of pointer input only, for tests and demonstrations (quorvane --autoplay N). It knows
// WHAT to spell from the level data and WHERE the tiles are on the screen, and does the rest the way a
// finger would: press on the first letter's tile, drag across the tiles of the next letters frame by
// frame, release. It never validates a word or writes the save itself.
// With the keyboard (quorvane --autoplay-keys N) it plays through keys only: words typed letter by
// letter (Greek lowercase with a final sigma, or the Latin keys at the Greek letters' places) and
// Enter; a button pressed with Enter once Tab (or Shift+Tab) has brought the focus ring onto it,
// Escape for close buttons and tips, Space to shuffle while the ring is hidden, Ctrl+H for a hint.
// It leaves alone only what no key reaches: a cell's meaning.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

class Level;
class Notification;
class SelectionBoard;
class BoardLetter;

class AutoPlayer : public eng::SceneService {
 public:
  // Frames spent moving from a tile to the wheel's centre, and again from there to the next tile.
  static constexpr int FRAMES_PER_HALF_MOVE = 4;
  // Frames left after a release before the next word, so the verdict is seen.
  static constexpr int FRAMES_AFTER_WORD = 8;
  // Frames waited after pressing shuffle: the longest tile move (7 letters) takes 0.4 s.
  static constexpr int FRAMES_AFTER_SHUFFLE = 30;
  // Frames a word's meaning bubble is left up to be read.
  static constexpr int FRAMES_READING_MEANING = 60;
  // Game seconds a new level waits for a closing popup to go before the first tap.
  static constexpr double POPUP_WAIT = 3;
  // The mega power-up is used on every level whose number (index + 1) is a multiple of this.
  static constexpr int MEGA_EVERY = 10;
  // Game seconds allowed from a power-up button's tap to the end of its popup and reveal.
  static constexpr double POWER_UP_WAIT = 12;
  // Game seconds allowed for loading, for a level screen to come up, and for a level to count as
  // cleared once every word has been played.
  static constexpr double LOADING_TIMEOUT = 60;
  static constexpr double SCREEN_TIMEOUT = 30;
  static constexpr double CLEAR_TIMEOUT = 10;
  // Game seconds of calm after the last level before the run counts as done.
  static constexpr double SETTLE_TIME = 1;

  using Finished = std::function<void(int status, const std::string& message)>;

  explicit AutoPlayer(eng::Scene& scene);

  // Runs first in the frame: feeds this frame's pointer, then plans what comes next.
  int Order() const override { return -1000; }
  void FrameStart() override;

  // Plays `levels` levels from the saved current level; finished is called once, with status 0 when
  // they are all cleared, otherwise 1 and the reason.
  // keyboard: through keys only instead of the pointer.
  void Play(int levels, Finished finished, bool keyboard = false);
  bool Keyboard() const { return _keyboard; }
  // Drags (or types) one word on the wheel of the level screen on show, after any word already queued.
  // False (and nothing queued) when there is no wheel or its tiles cannot spell the word.
  bool Spell(const std::string& word);
  // Nothing queued and no drag under way.
  bool Idle() const { return _steps.empty(); }

  bool Done() const { return _done; }
  int Status() const { return _status; }
  const std::string& Message() const { return _message; }
  int LevelsCleared() const { return _cleared; }
  // Words dragged so far, in order (wrong and extra ones included).
  const std::vector<std::string>& Played() const { return _played; }

  // What a run did, for its summary line.
  struct Tally {
    int grid = 0, extra = 0, wrong = 0;  // words dragged in a level, by what the level makes of them
    int powerUps = 0;
    int shuffles = 0, askFriends = 0, hints = 0, megas = 0;  // of the power-ups, each kind
    int adverts = 0;                                         // house adverts watched to their end from the store
    int coinsPaid = 0;                                       // their prices, where the free first use was gone
    long frames = 0;                                         // frames since Play
    double seconds = 0;                                      // game time since Play
    int firstLevel = -1;                                     // the first level played (zero-based); -1: none
    int lastLevel = -1;                                      // the last level cleared (zero-based); -1: none
  };
  const Tally& GetTally() const { return _tally; }
  // "3 levels cleared (1 to 3); words typed: 25 (grid 19, extra 3, wrong 3); power-ups used: 0;
  // 2100 frames, 35.0 s of game time"; power-ups, when used: "power-ups used: 4 (shuffle 1, ask a
  // friend 1, hint 1, mega 1; 120 coins paid)"
  std::string Summary() const;

  // The tiles of the wheel that spell word, one tile per letter, none twice; empty when impossible.
  static std::vector<BoardLetter*> TilesFor(const SelectionBoard& board, const std::string& word);

 private:
  struct Step {
    enum class Kind { Press, Move, Release, Wait, Key, Text };
    Step(Kind k, eng::Vec3 w) : kind(k), world(w) {}
    Kind kind;
    eng::Vec3 world;
    eng::Key key = eng::Key::Unknown;  // Kind::Key, with its letter and Control
    char32_t character = 0;
    bool ctrl = false;
    bool shift = false;
    std::string text;  // Kind::Text
  };
  enum class Phase { Idle, Loading, WaitScreen, Playing, WaitClear, WaitNextLevel, Settling };

  Level* ShownLevel() const;
  // The window has lost the focus or is minimised: the game is paused.
  bool WindowAway() const;
  void QueueDrag(const std::vector<eng::Vec3>& tiles, eng::Vec3 centre);
  // The word's letters typed one a frame, then Enter.
  void QueueTyping(const std::string& word);
  void QueueKey(eng::Key key, int wait);
  // A tap on a world point, or with the keyboard the key that does what the tap would.
  void QueueTap(eng::Vec3 world, eng::Key key, int wait);
  // One decision a frame once the steps queued before have been fed: what lies over the game first,
  // then the phase's own step.
  void Think();
  bool AnswerOverlays();
  void ThinkLoading();
  void ThinkWaitScreen();
  void ThinkPlaying();
  void ThinkWaitNextLevel();
  // What the player does on the level besides its words (the store, the power-ups, the book, a
  // meaning, the settings); true while one of them takes this frame.
  bool SideTrips(Level& level);
  static std::string LevelName(int index);
  void PlanLevel(Level& level);
  void Finish(int status, const std::string& message);
  void Enter(Phase phase);
  double Since() const;
  // The home screen's start button and the level-cleared screen's next-level button, when those
  // screens are up.
  eng::Transform* StartButton() const;
  eng::Transform* NextLevelButton() const;
  // The open game-over screen, and its "play from the start" button once it shows.
  eng::Object* GameOverPopup() const;
  // Its "from level 20" button, or "from level 1000", once it shows.
  eng::Transform* GameOverButton(bool fromThousand) const;
  // Once per level where shuffle is unlocked, before the words: taps a tooltip away first, then the
  // shuffle button, and waits for the tiles to settle. False when there is nothing (more) to do.
  bool ShuffleFirst(Level& level);
  // Once the extra-words bonus is due: taps the book, then the popup's collect button (its close button
  // when it has none), and waits while the popup is up. False when there is nothing to do.
  bool ExchangeExtraWords(Level& level);
  eng::Object* ExtraWordsPopup() const;
  // Once per run, on the first level where ask a friend is unlocked: taps a tooltip away first, then
  // the button. False when there is nothing (more) to do.
  bool AskFriendOnce(Level& level);
  // Once per run, on the first level where a grid word is found and the meanings are in: taps one of
  // its cells, and waits while its bubble is read. False when there is nothing (more) to do.
  bool MeaningOnce(Level& level);
  // Once per run, on the level-cleared screen: opens the words of the level with its chip, taps the
  // last word, closes the panel. False when there is nothing (more) to do.
  bool LevelWordsOnce();
  // At home, while the daily bonus is due: opens it with the bonus button and collects it (or closes
  // a bonus popup that has nothing to collect). False when there is nothing to do about the bonus.
  bool CollectBonus();
  // Before the words, once per level: on every tenth level the mega where it is unlocked and can be
  // paid for (its button; then AnswerPicker), and the hint likewise (its button; the confirmation's
  // OK is the message box's). Waits for their popups and reveals to end. False when there is
  // nothing (more) to do.
  bool PowerUpsFirst(Level& level);
  // In an open letter picker: taps a tile, then OK; close when it offers no letter. False when no
  // picker is open.
  bool AnswerPicker();
  // Once per run, through the settings (Tour): over the first calm level the other language is
  // chosen, and the level is played in it; before its last word the first language again, then the
  // settings' home button. At home (HomeTour) the gear, each switch off and on again, the policy and
  // consent rows, the close button; then the start button leads back to the level's last word. False
  // when there is nothing (more) to do here.
  bool SettingsTour(Level& level);
  bool HomeTour();
  // An open popup of that name that is not being destroyed.
  eng::Object* OpenPopup(std::string_view name) const;
  // Where a button is on the screen, while it is shown.
  std::optional<eng::Vec2> PointOf(eng::Transform* t) const;
  // The newest open message box: answered with its green button, the first one of the run with a red
  // button with that one (Escape with the keyboard); a hint asked for and refused is asked again.
  Notification* TopMessage() const;
  void AnswerMessage(Notification& note);
  // On every STORE_EVERY-th level, before the words: the coin counter opens the store, its free-coins
  // button plays an advert, which is watched to its end and closed, then the store is closed. False
  // when there is nothing (more) to do.
  bool VisitStore(Level& level);
  eng::Object* StorePopup() const;
  // A house advert's card, when it is up: waited on until it has run to its end, then closed. False
  // when there is none.
  bool WatchAdvert();
  // The consent banner, when it is up, answered with its agree button. False when there is none.
  bool AnswerConsent();
  // The how-to-play page a first level opens: read, then closed with its close button (Escape).
  bool CloseHowToPlay();
  // Taps the button once it has stood still for a while (its screen's entrance is over), and again
  // every few seconds while nothing happens; with the keyboard presses key instead. False while there
  // is no button.
  // reach: with the keyboard and Enter, the button itself: the focus ring is brought onto it with
  // Tab first (FocusOn), so Enter presses that one.
  bool TapWhenSettled(std::optional<eng::Vec2> button, eng::Key key = eng::Key::Enter, eng::Object* reach = nullptr);
  bool TapWhenSettled(eng::Transform* button, eng::Key key = eng::Key::Enter) {
    return TapWhenSettled(PointOf(button), key, button ? &button->GetObject() : nullptr);
  }
  // With the keyboard: true when the ring is shown on the button; otherwise queues one Tab (or
  // Shift+Tab, the shorter way round) towards it, or nothing while it is not in the focus order.
  bool FocusOn(eng::Object& button);
  // With the keyboard, where the pointer would tap at once: the ring brought onto the button, then
  // Enter. True once the press is queued.
  bool PressNow(eng::Object& button, int wait);
  // A press queued after the first `queued` steps, not only a Tab towards it.
  bool Tapped(std::size_t queued) const;

  // Frames a button must stand still before it is tapped, and seconds between taps.
  static constexpr int SETTLED_FRAMES = 12;
  static constexpr double RETAP_AFTER = 2;
  static constexpr int STORE_EVERY = 25;
  static constexpr double ADVERT_WAIT = 15;
  static constexpr double REACH_TIMEOUT = 20;

  eng::Scene& _scene;
  // Seconds the player has been awake: stops while the window is away, so no wait runs out then.
  double _clock = 0;
  bool _away = false;
  std::optional<eng::Vec2> _buttonAt;
  int _buttonStill = 0;
  double _lastTap = -1e9;
  std::optional<eng::Vec2> _lastTapAt;
  std::deque<Step> _steps;
  Phase _phase = Phase::Idle;
  enum class StoreVisit { Due, Watching, Closing, Done };
  StoreVisit _store = StoreVisit::Done;
  double _phaseStart = 0;
  int _target = 0;
  int _cleared = 0;
  int _levelIndex = -1;
  eng::Ref<eng::Object> _levelObject;
  enum class WordKind { Grid, Extra, Wrong };
  struct Planned {
    std::string word;
    WordKind kind;
  };
  std::deque<Planned> _words;
  Tally _tally;
  double _playStart = 0;
  // A message box came up during the level: a drag may have met it instead of the wheel.
  bool _replan = false;
  bool _shuffleDue = false;
  bool _askFriendDone = false;
  bool _meaningDone = false;
  int _levelWordsStage = 0;  // 0: to open, 1: a word tapped, 2: done
  bool _hintDue = false, _megaDue = false;
  // A power-up button was tapped at this game time: its popup and reveal are waited for, a while.
  std::optional<double> _powerUpAt;
  enum class Tour { OtherLanguage, FirstLanguage, Home, Resume, Done };
  Tour _tour = Tour::OtherLanguage;
  std::string _firstLocale;
  // Of the popup the tour is in: what it has done there.
  bool _settingsOpened = false, _languagePicked = false, _languageDone = false;
  bool _gearTapped = false, _switchesDone = false, _consentAsked = false, _howToPlayAsked = false;
  void NextTour(Tour next);
  // Plans the grid words of the level not found yet (back on a level left for home).
  void PlanRest(Level& level);
  bool _bookOpened = false;       // the book pressed once a run, whatever it holds
  bool _refused = false;          // a message box answered with its red button
  bool _howToPlayLogged = false;  // the open how-to-play page is told once
  std::optional<int> _hintPrice;  // the hint's question is up: what its tally counted
  bool _keyboard = false;
  // The button the ring is being brought onto, since when, and the Tabs pressed for it: one that
  // never comes within reach, or a ring that never arrives, ends the run.
  eng::Ref<eng::Object> _reaching;
  double _reachStart = 0;
  int _tabs = 0;
  bool _consentDenied = false;  // with the keyboard the first banner is denied, a later one agreed
  std::size_t _switchTaps = 0;  // with the keyboard, the settings' switches pressed so far
  int _typedWords = 0;  // with the keyboard: words typed, every other one with the Latin keys
  std::vector<std::string> _played;
  Finished _finished;
  bool _done = false;
  int _status = 0;
  std::string _message;
};
