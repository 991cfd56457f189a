// Numbers read and written without the process's locale. The C library's forms stand in where the
// standard library has no floating-point from_chars/to_chars (the page build): they must agree with
// the standard library's, which this build has.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Numbers.h"

namespace {

TEST(Numbers, TheCLibraryFormsReadAsFromCharsDoes) {
  for (const char* text : {"0",    "25", "-2.5", "0.1", "1e3",  "3600", "1000000", "5.000", "1E-7", "",   "abc",
                           "1.5x", "+1", " 1",   "1 ",  "0x10", ".5",   "5.",      "-",     "1e",   "--1"}) {
    SCOPED_TRACE(text);
    double fromChars = -1, fromC = -1;
    const bool okStd = eng::ParseDouble(text, fromChars);
    EXPECT_EQ(eng::ParseDoubleC(text, fromC), okStd);
    if (okStd) {
      EXPECT_EQ(fromC, fromChars);
    }
  }
}

TEST(Numbers, TheCLibraryFormsWriteAsToCharsDoes) {
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           25.0,
                           100.0,
                           600.0,
                           -3.25,
                           0.1,
                           1.5,
                           0.0001,
                           0.001,
                           1e6,
                           123456.0,
                           1234567.0,
                           1e15,
                           1e20,
                           1e100,
                           1e-7,
                           2.0 / 3.0,
                           6.02214076e23,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity()};
  for (double v : values) {
    SCOPED_TRACE(v);
    EXPECT_EQ(eng::FormatDoubleC(v), eng::FormatDouble(v));
  }
}

}  // namespace
