/*
 * Collects what a popup subscribes and starts while open, and lets go of it in one shutdown shared
 * by ClosePopUp and AnswerAndClose. Both set _closing before anything else, so a second press
 * returns at once. OnDestroy releases the same lists for a popup that goes without closing.
 */
#include "services/PopUp.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "services/PopUpManager.h"
#include "services/SoundManager.h"

void PopUp::ClosePopUp() {
  if (_closing) return;
  _closing = true;
  CloseSteps();
}

void PopUp::AnswerAndClose(const std::function<void()>& answer) {
  if (_closing) return;
  // Set before the answer runs, so a listener that itself calls ClosePopUp cannot run the closing
  // steps a second time.
  _closing = true;
  if (answer) answer();
  CloseSteps();
}

void PopUp::CloseSteps() {
  if (_sound == CloseSound::Click)
    if (SoundManager* sound = GetScene().FindService<SoundManager>())
      sound->PlaySound(SoundManager::SoundEvents::AbstractClick);
  Unsubscribe();
  eng::tween::KillAndClear(_tweens);
  OnClosing();
  if (PopUpManager* popups = GetScene().FindService<PopUpManager>()) {
    popups->ClosePopup(&GetObject());
  } else {
    // Left open it would sit there with every handler off.
    eng::log::Warning(GetObject().Name() + ": no popup manager to close the popup; destroying it");
    GetScene().Destroy(&GetObject());
  }
}

eng::Connection PopUp::Subscribe(eng::Connection connection) {
  _subscriptions.push_back(connection);
  return connection;
}

eng::Connection PopUp::OnClick(eng::UIButton* button, std::function<void()> handler) {
  if (!button) return {};
  return Subscribe(button->OnClick().Add(std::move(handler)));
}

eng::RoutineId PopUp::StartRoutine(eng::Routine routine) {
  const eng::RoutineId id = GetScene().StartRoutine(*this, std::move(routine));
  _routines.push_back(id);
  return id;
}

void PopUp::Unsubscribe() {
  for (eng::Connection& c : _subscriptions) c.Disconnect();
  // Emptied so that the second run, from OnDestroy after a normal close, finds nothing left to
  // disconnect.
  _subscriptions.clear();
  for (eng::RoutineId id : _routines) GetScene().StopRoutine(id);
  _routines.clear();
}

void PopUp::OnDestroy() {
  Unsubscribe();
  eng::tween::KillAndClear(_tweens);
}
