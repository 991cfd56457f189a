/*
 * Runs QV_ASSERT through a small bounds check: a true condition passes silently, while a false one
 * either aborts with the message or logs it and takes the fallback return, as AssertsAbort()
 * tells.
 */
#include <gtest/gtest.h>

#include "engine/Assert.h"
#include "engine/Log.h"

namespace {

int Checked(int index, int size) {
  if (!QV_ASSERT(index >= 0 && index < size, "index out of range")) return -1;
  return index;
}

TEST(AssertTest, AHoldingConditionIsTrueAndSaysNothing) {
  eng::LogCapture cap;
  // 2 is the last valid index for size 3.
  EXPECT_EQ(Checked(2, 3), 2);
  EXPECT_TRUE(cap.Lines().empty());
}

TEST(AssertTest, AFailureNamesFileLineMessageAndCondition) {
  if (eng::AssertsAbort()) {
    EXPECT_DEATH(Checked(3, 3), "AssertTest\\.cpp:[0-9]+: index out of range \\(index >= 0 && index < size\\)");
  } else {
    eng::LogCapture cap;
    EXPECT_EQ(Checked(3, 3), -1) << "release builds log and take the safe way on";
    EXPECT_TRUE(cap.ContainsSubstring("AssertTest.cpp"));
    EXPECT_TRUE(cap.ContainsSubstring("index out of range (index >= 0 && index < size)"));
  }
}

}  // namespace
