#pragma once
// The page keeps the game's folders in memory and copies the data folder to the browser's own
// storage (IndexedDB) after each change; the desktop's files are on disk already, so here all of
// this does nothing.

namespace eng::storage {

// A file of the data folder changed: the page copies the folder to the browser's storage soon
// (the newest content wins; copies never overlap).
void FilesChanged();
// True once, the first time the browser has refused to keep the folder (storage full, private
// mode); the page's console has its reason. False on a desktop, unless Refuse was called.
bool TakeRefusal();
// Records a refusal as the page does (tests play a browser that refuses).
void Refuse();

}  // namespace eng::storage
