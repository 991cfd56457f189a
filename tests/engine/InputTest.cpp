// Pointer events fed between two frames reach the frames in order, none merged or dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"

namespace eng {
namespace {

// "p3" press at x 3, "m4" move, "r5" release; a frame is the events it holds, joined by spaces.
std::vector<std::string> Frames(const std::vector<std::string>& fed) {
  Input in;
  for (const std::string& e : fed) {
    const Vec2 at{static_cast<float>(std::stoi(e.substr(1))), 0};
    if (e[0] == 'p') in.PressPointer(at);
    else if (e[0] == 'm') in.MovePointer(at);
    else in.ReleasePointer(at);
  }
  std::vector<std::string> frames;
  for (int guard = 0; guard < 50 && (!in.PointerEvents().empty() || in.PendingPointerEvents() > 0); ++guard) {
    std::string f;
    for (const PointerEvent& e : in.PointerEvents()) {
      if (!f.empty()) f += ' ';
      f += e.kind == PointerEvent::Kind::Press ? 'p' : e.kind == PointerEvent::Kind::Move ? 'm' : 'r';
      f += std::to_string(static_cast<int>(e.position.x));
    }
    // The frame's flags and position agree with its events.
    const auto& evs = in.PointerEvents();
    EXPECT_EQ(in.PointerPosition().x, evs.back().position.x) << f;
    EXPECT_EQ(in.GetPointerDown(), evs.back().kind == PointerEvent::Kind::Press) << f;
    EXPECT_EQ(in.GetPointerUp(), evs.back().kind == PointerEvent::Kind::Release) << f;
    frames.push_back(f);
    in.BeginFrame();
  }
  return frames;
}

TEST(Input, PointerEventsKeepTheirOrderAcrossFrames) {
  struct Case {
    std::vector<std::string> fed, frames;
  };
  const Case cases[] = {
      {{"m1", "m2", "m3"}, {"m1 m2 m3"}},
      {{"m1", "p2"}, {"m1 p2"}},
      {{"p1", "r1"}, {"p1", "r1"}},
      {{"p1", "m2", "m3", "r3"}, {"p1", "m2 m3", "r3"}},
      {{"m1", "p1", "m2", "r2", "p4", "r4", "m5"}, {"m1 p1", "m2", "r2", "p4", "r4", "m5"}},
      {{"r1", "m2"}, {"r1", "m2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Frames(c.fed), c.frames);
}

TEST(Input, HeldFollowsTheEventsAsTheyAreTaken) {
  Input in;
  in.PressPointer({1, 1});
  in.ReleasePointer({1, 1});
  EXPECT_TRUE(in.GetPointer());
  in.BeginFrame();
  EXPECT_FALSE(in.GetPointer());
  EXPECT_TRUE(in.GetPointerUp());
  in.BeginFrame();
  EXPECT_FALSE(in.GetPointerUp());
  EXPECT_TRUE(in.PointerEvents().empty());
  EXPECT_EQ(in.PointerPosition(), (Vec2{1, 1}));
}

// Typed text and keys come as one stream, in the order they came: "ab", Backspace, "ς" is not "abς", Backspace.
TEST(Input, TypedCharactersAndKeysShareOneStreamForOneFrame) {
  Input in;
  in.PushText("aβ");
  in.PushKey({Key::Backspace});
  in.PushText("ς");
  ASSERT_EQ(in.KeyEvents().size(), 4u);
  const char32_t expected[] = {U'a', U'β', 0, U'ς'};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(in.KeyEvents()[i].key, i == 2 ? Key::Backspace : Key::Character) << i;
    EXPECT_EQ(in.KeyEvents()[i].character, expected[i]) << i;
  }
  EXPECT_EQ(in.TextInput(), "aβς");
  in.BeginFrame();
  EXPECT_TRUE(in.KeyEvents().empty());
  EXPECT_EQ(in.TextInput(), "");
}

}  // namespace
}  // namespace eng
