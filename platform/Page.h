#pragma once
// What the game tells the page around it, in the page build; elsewhere these do nothing.
namespace platform::page {

// Play can be pressed: the page's service worker may fetch the rest of the game's files now, in the
// background.
void PlayReady();
// A level is open: from now on a new version of the page waits for the next visit rather than
// starting the page again.
void LevelOpened();

}  // namespace platform::page
