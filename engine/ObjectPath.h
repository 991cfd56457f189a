#pragma once
// Object paths made at compile time from the names of their objects, so the code that builds a
// template and the code that looks into it share one spelling and a rename breaks the build.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

namespace detail {

template <const char*... Names>
struct JoinedPath {
  static constexpr std::size_t kSize = ((std::char_traits<char>::length(Names) + 1) + ...) - 1;
  static constexpr std::array<char, kSize + 1> Make() {
    std::array<char, kSize + 1> out{};
    std::size_t i = 0;
    auto append = [&](const char* name) {
      if (i > 0) out[i++] = '/';
      for (const char* c = name; *c; ++c) out[i++] = *c;
    };
    (append(Names), ...);
    return out;
  }
  static constexpr std::array<char, kSize + 1> kText = Make();
};

}  // namespace detail

// "A/B/C" from the names A, B and C (each an inline constexpr char array); null-terminated.
template <const char*... Names>
requires(sizeof...(Names) > 0) inline constexpr const char* kObjectPath = detail::JoinedPath<Names...>::kText.data();

}  // namespace eng
