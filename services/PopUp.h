#pragma once
// What every popup does alike: it keeps the handlers it subscribes and the endless tweens it starts,
// and closes in one fixed order: the click, its handlers off, its tweens stopped where they are, then
// itself handed to the popup manager, which slides it out and destroys it. Destroyed early, it lets go
// of the same.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace eng {
class UIButton;
}

class PopUp : public eng::Component {
 public:
  // Once; while it slides out, later calls do nothing.
  void ClosePopUp();
  bool Closing() const { return _closing; }
  // Tweens recorded and not yet stopped.
  std::size_t RecordedTweens() const { return _tweens.size(); }

 protected:
  enum class CloseSound { Click, Silent };
  explicit PopUp(CloseSound sound = CloseSound::Click) : _sound(sound) {}

  // Raises the popup's answer (its listeners' event) once, then closes: a press while it slides out
  // never reaches a listener twice.
  void AnswerAndClose(const std::function<void()>& answer);

  // Kept until the popup closes or goes. The copy returned may be disconnected earlier.
  eng::Connection Subscribe(eng::Connection connection);
  eng::Connection OnClick(eng::UIButton* button, std::function<void()> handler);
  // Stopped when the popup closes: a show that would go on under the closing popup.
  eng::RoutineId StartRoutine(eng::Routine routine);
  // Stopped where they are, without completing, when the popup closes or goes.
  void Record(eng::Tween tween) { _tweens.push_back(std::move(tween)); }
  std::vector<eng::Tween>& Recorded() { return _tweens; }
  const std::vector<eng::Tween>& Recorded() const { return _tweens; }

  // After the tweens stop and before the popup manager takes it: what the popup starts as it goes.
  virtual void OnClosing() {}

  void OnDestroy() override;

 private:
  void CloseSteps();
  void Unsubscribe();

  CloseSound _sound;
  bool _closing = false;
  std::vector<eng::Connection> _subscriptions;
  std::vector<eng::RoutineId> _routines;
  std::vector<eng::Tween> _tweens;
};
