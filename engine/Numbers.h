#pragma once
// Decimal numbers read and written the same whatever the process's locale. Where the standard
// library lacks the floating-point from_chars/to_chars (the page build's), the C library does it in
// the "C" locale, the only one a page has.
#include <string>
#include <string_view>

namespace eng {

// The whole text as a number; false when it is not one.
bool ParseDouble(std::string_view text, double& out);
// The shortest text that reads back as the same number.
std::string FormatDouble(double value);

// The C library's forms, used where the standard library has none (exposed to be checked against it).
bool ParseDoubleC(std::string_view text, double& out);
std::string FormatDoubleC(double value);

}  // namespace eng
