#pragma once
// Sorting layer values shared by every template (higher draws on top; the pointer dispatch ranks by them too).
namespace sorting {
constexpr int Background = 0;  // sky, clouds
constexpr int Screen = 1;      // home and level screens
constexpr int Grid = 2;        // crossword cells
constexpr int Board = 3;       // the letter wheel
constexpr int Overlay = 4;     // hints, strips, the tutorial hand
constexpr int Shadow = 10;     // the popups' shared dimming backdrop
constexpr int Popup = 11;      // world-space popups, above the shadow
constexpr int Effects = 12;    // coin rain, bursts over popups
}  // namespace sorting
