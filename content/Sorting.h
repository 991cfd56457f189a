#pragma once
// Sorting layer values shared by every template (higher draws on top; the pointer dispatch ranks by them too).
namespace sorting {
constexpr int kBackground = 0;  // sky, clouds
constexpr int kScreen = 1;      // home and level screens
constexpr int kGrid = 2;        // crossword cells
constexpr int kBoard = 3;       // the letter wheel
constexpr int kOverlay = 4;     // hints, strips, the tutorial hand
constexpr int kShadow = 10;     // the popups' shared dimming backdrop
constexpr int kPopup = 11;      // world-space popups, above the shadow
constexpr int kEffects = 12;    // coin rain, bursts over popups
}  // namespace sorting
