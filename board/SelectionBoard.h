#pragma once
// The letter wheel: lays the level's letters out as tiles, turns a drag across them into a word,
// draws the lines between the chosen tiles and hands the finished word to whoever listens.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/LetterInfo.h"
#include "board/PowerUp.h"
#include "grid/WordMarkUp.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "services/SoundManager.h"

class BoardLetter;
class LevelInfo;
class SelectionDisplay;
class ToolTip;

class SelectionBoard : public eng::Component {
 public:
  // How much a correct or extra word's label grows over its own size.
  static constexpr float VERDICT_POP = 1.2f;
  // The word labels' centre above the board's top edge.
  static constexpr float LABEL_ABOVE_BOARD = 0.1f;

  using WordSelected = eng::Event<std::string>;
  using PowerUpSelected = eng::Event<std::string>;

  WordSelected OnWordSelected;
  PowerUpSelected OnPowerUpSelected;

  // The slots for a wheel of len letters (3 to 7), in slot order; nothing for any other count.
  static std::optional<std::vector<LetterInfo>> GetLetterPositions(int len);

  // Letters to lay out instead of the current level's (tests, previews); set before the first frame.
  void UseLetters(std::vector<std::string> letters) { _lettersOverride = std::move(letters); }
  // The level this wheel is for and its index, handed in by the level screen before the first frame:
  // its letters, the words the tutorial hand shows and the index the power-ups unlock by (the saved
  // level may already name the next one).
  void UseLevel(const LevelInfo& level, int levelIndex);

  // Receiver of every tile's pointer events. A press ends a typed word first; while a word is typed
  // the pointer's hovering adds nothing.
  void CallBack(BoardLetter& ins, std::string_view state, bool locked);
  // The selected tiles' letters in selection order; "" when nothing is selected.
  std::string GetSelectedWord() const;
  // Shows the word on the validation label and raises OnWordSelected with word, or with the
  // selected word when word is null. Does nothing while nobody listens.
  void DispatchWord(const std::string* word);
  // Shows the verdict on the validation label, with its sound and animation.
  void UpdateWordDisplay(WordMarkUp wordMarkUp);
  // Ends a verdict still on show at once, as its animation would: a new selection has begun.
  void EndVerdict();
  // Keeps the live label on the selected word, just above the board.
  void DisplayWordSelection();
  // The scale of a part of the wheel (tiles, lines, word labels, buttons, hand) given its portrait
  // scale, set on the part in world terms or local to the disc. In landscape the level screen sizes
  // the disc to the height it has and every part follows it, in the proportions of the reference screen.
  float WorldPartScale(float portrait) const;
  float LocalPartScale(float portrait) const;
  // Gives the tiles, lines, power-ups, word label and hand the sizes on the disc a fresh start would give them at
  // this screen: a resize between screen shapes rescales the disc, and its parts scale with it.
  void FollowDisc();
  // How far above the board's top edge the word labels reach at their largest (a verdict's pop, its
  // ease's overshoot included); 0 before the labels exist.
  float WordLabelReach() const;

  const std::vector<eng::Ref<BoardLetter>>& LetterInstances() const { return _letterInstances; }
  const std::vector<eng::Ref<BoardLetter>>& LetterSeq() const { return _letterSeq; }
  const std::vector<eng::Ref<eng::Object>>& LineInstances() const { return _lineInstances; }
  eng::Object* ActiveLine() const { return _activeLine.Get(); }
  bool StartTracing() const { return _startTracing; }
  BoardLetter* LastInstanceLetter() const { return _lastInstanceLetter.Get(); }
  SelectionDisplay* LiveDisplay() const { return _selectionDisplay.Get(); }
  SelectionDisplay* ValidationDisplay() const { return _selectionDisplayValidation.Get(); }

  // Typing (SelectionBoardKeys.cpp): a typed word takes the steps of a drag, one tile per letter.
  // Seconds and strength of the word label's shake for a letter the wheel cannot give.
  static constexpr float REJECT_SHAKE = 0.3f;
  static constexpr float REJECT_STRENGTH = 0.25f;
  // The next tile of that letter not yet chosen, in wheel order, joins as if the pointer had reached
  // it. False when there is none (the word label shakes, nothing else changes) and while the pointer drags.
  bool TypeLetter(const std::string& letter);
  // Takes the last typed letter back; taking back the only one ends the typed word.
  void TypeBackspace();
  // Hands the typed word over as the pointer's release hands over a dragged one.
  void TypeEnter();
  // Drops the typed word, handing nothing over.
  void CancelTyped();
  bool Typing() const { return _typing; }
  // A drag of the pointer is under way (not a typed word).
  bool Dragging() const { return _startTracing && !_typing; }
  const eng::Tween& RejectShake() const { return _rejectShake; }

  // Power-up bar (SelectionBoardPowerUps.cpp).
  // How far the top buttons stand out sideways beyond the board's corners.
  static constexpr float TOP_PUSH = 0.3f;
  // The four buttons, hidden, shown from their unlock level on; the tooltip on the unlocking level.
  void CreatePowerUps();
  // Keeps the buttons at the board's corners and the tooltip on its button.
  void DisplayPowerUps();
  // Moves every tile to another tile's place; ignored while the last shuffle still moves them.
  void HandleShufflePowerUp();
  void HandleAskFriendPowerUp();
  // Raise OnPowerUpSelected with "hint" or "mega".
  void HandleHintPowerUp();
  void HandleMegaPowerUp();
  // The first hint or mega was used: their badges show the price from now on.
  void OnPowerUpUsed();
  void CreateTutorialHand();
  // The hand drags over the tiles of the next grid word still to find, again and again.
  void ShowTutorialHelp();
  void HideTutorialHelp();

  PowerUp* PowerUpButton(PowerUp::PowerType type) const;
  // Unlock level index -> button, filled in creation order.
  const std::map<int, eng::Ref<eng::Object>>& PowerDict() const { return _powerDict; }
  ToolTip* CurrentToolTip() const { return _toolTip.Get(); }
  const eng::Tween& ShuffleTween() const { return _shuffleTween; }
  eng::Object* TutorialHand() const { return _tutorialHand.Get(); }
  const eng::Sequence& HandSequence() const { return _sequence; }

 private:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // False, with a log line, when there are no letters to lay out (level not held, unsupported size).
  bool CreateLetters();
  void CreateLines();
  void CreateSelectionDisplay();
  void DrawSelectionLines();
  void DisplayCurrentLine();
  // Points a line from its own position at `to`, stretched to reach it.
  static void StretchLine(eng::Object& line, eng::Vec2 to);
  void PlayLetterSound(int letterIndex);
  // The rules by which a tile joins or leaves the selection, for the pointer and the keys alike.
  void Select(BoardLetter& ins, std::string_view state, bool locked);
  // The end of a selection: every tile unlocked, the word handed over, the selection emptied.
  void ReleaseSelection();
  void RejectLetter(const std::string& letter);
  void PlayEffect(SoundManager::SoundEvents effect);
  // The validation label's size at rest: it is not the disc's child, yet grows with it in landscape.
  eng::Vec3 ValidationRestScale() const;

  std::string _boardLetter = "BoardLetter";
  std::string _selectionLine = "SelectionLine";
  std::string _selectionDisplayPrefab = "SelectionDisplay";

  std::optional<std::vector<std::string>> _lettersOverride;
  std::vector<eng::Ref<BoardLetter>> _letterInstances;
  std::vector<eng::Ref<BoardLetter>> _letterSeq;
  std::vector<eng::Ref<eng::Object>> _lineInstances;
  bool _startTracing = false;
  eng::Ref<BoardLetter> _lastInstanceLetter;
  eng::Ref<eng::Object> _activeLine;
  eng::Ref<SelectionDisplay> _selectionDisplay;
  eng::Ref<SelectionDisplay> _selectionDisplayValidation;
  // The parts' scales relative to the disc, as a start at the current screen makes them; 0 until made.
  struct PartFactors {
    float tile = 0, line = 0, powerUp = 0, label = 0;  // label: the live word label and the hand
  };
  PartFactors CurrentPartFactors() const;
  PartFactors _partFactors;
  eng::Vec3 _validationRestScale{1, 1, 1};  // the validation label's own scale, which every verdict starts from
  bool _typing = false;     // the selection was typed, not dragged
  eng::Tween _rejectShake;
  std::string _rejected;    // shown on an empty word label while it shakes

  // Power-up bar and tutorial hand.
  void SubscribePowerUpUsed();
  void ReleasePowerUps();
  std::string _powerUp = "PowerUp";
  std::string _toolTipPrefab = "ToolTip";
  std::string _prefabTutorialHand = "TutorialHand";
  eng::Ref<PowerUp> _btnShuffle, _btnAskFriend, _btnHint, _btnMega;
  std::map<int, eng::Ref<eng::Object>> _powerDict;
  eng::Ref<ToolTip> _toolTip;
  eng::Tween _shuffleTween;
  eng::Ref<eng::Object> _tutorialHand;
  eng::Sequence _sequence;
  // The level's words as the wheel was built: all of them in stored order, and those of the grid.
  std::vector<std::string> _allWords, _gridWords;
  std::optional<int> _levelIndex;  // unset: the saved current level
  int LevelIndex();
  std::vector<eng::Connection> _powerUpConnections;
};
