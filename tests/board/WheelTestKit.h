#pragma once
// A wheel on a phone-sized screen, the way the level screen sets it up, with the pointer dispatch, a sound
// manager and a listener that plays the level screen's part (validating each dispatched word).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/BoardLetter.h"
#include "board/RayCast.h"
#include "board/SelectionBoard.h"
#include "board/SelectionDisplay.h"
#include "engine/Scene.h"
#include "tests/board/PointerTestKit.h"
#include "tests/support/TempSave.h"

namespace testkit {

// Where the level screen puts the board on a 9:16 screen: its bottom edge on the bottom of the view.
inline constexpr eng::Vec3 kBoardPosition{0, -5.6f, 0};

class WheelTest : public ::testing::Test {
 protected:
  explicit WheelTest(eng::SceneConfig config = PhoneConfig()) : scene(config), pointer(scene), sounds(scene) {
    scene.CreateObject("Pointer").AddComponent<RayCast>();
  }

  // Builds the board with these letters and runs its start-up.
  void Build(std::vector<std::string> letters, bool listen = true, eng::Vec3 boardScale = {1, 1, 0}) {
    eng::Object* obj = scene.Instantiate("SelectionBoard", kBoardPosition);
    ASSERT_NE(obj, nullptr);
    obj->GetTransform().SetLocalScale(boardScale);
    board = obj->GetComponent<SelectionBoard>();
    ASSERT_NE(board, nullptr);
    board->UseLetters(std::move(letters));
    if (listen)
      sub = board->OnWordSelected.Add([this](std::string w) {
        words.push_back(w);
        if (verdict) board->UpdateWordDisplay(verdict(w));
      });
    scene.Frame();
  }

  BoardLetter& Tile(const std::string& letter) const {
    for (const auto& t : board->LetterInstances())
      if (t.Get() && t->Value() == letter) return *t.Get();
    ADD_FAILURE() << "no tile " << letter;
    return *board->LetterInstances().front().Get();
  }
  eng::Vec3 At(const std::string& letter) const { return Tile(letter).GetTransform().Position(); }
  // A point on the tile but off its centre, as a finger would land.
  eng::Vec3 Near(const std::string& letter) const { return At(letter) + eng::Vec3{0.25f, -0.2f, 0}; }

  std::vector<std::string> LockedLetters() const {
    std::vector<std::string> out;
    for (const auto& t : board->LetterInstances())
      if (t->Locked()) out.push_back(t->Value());
    return out;
  }
  int ShownLines() const {
    int n = 0;
    for (const auto& l : board->LineInstances()) n += l->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Drags over the letters in order (pressing on the first), without releasing.
  void Drag(const std::vector<std::string>& path) {
    pointer.Press(Near(path.front()));
    for (size_t i = 1; i < path.size(); ++i) pointer.Move(Near(path[i]));
  }

  testsupport::TempSave save;
  eng::Scene scene;
  Pointer pointer;
  SoundLog sounds;
  SelectionBoard* board = nullptr;
  std::vector<std::string> words;
  std::function<WordMarkUp(const std::string&)> verdict;
  eng::ScopedConnection sub;
  const eng::Vec3 outside{0, 4, 0};  // above the wheel, in the grid's band
};

}  // namespace testkit
