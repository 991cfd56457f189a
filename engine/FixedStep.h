#pragma once
// The game's logic advances in steps of one length, in a window as headless, and a window draws once a
// display frame whatever the display's rate. The time each display frame took is saved up and paid out
// in whole steps, at most kMaxSteps a frame: a stall (a slow frame, a dragged window, a debugger)
// moves the game on by kMaxSteps steps at most and the rest is dropped, so catching up never costs
// more time than it makes up.
namespace eng {

class FixedStep {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMaxSteps = 6;  // 0.1 s

  // Adds the seconds the last display frame took; the whole steps now due (0 to kMaxSteps).
  int Advance(double elapsed) {
    if (elapsed > 0) saved_ += elapsed;
    if (saved_ > kMaxSteps * kStep) saved_ = kMaxSteps * kStep;
    const int steps = static_cast<int>((saved_ + kEps) / kStep);
    saved_ -= steps * kStep;
    if (saved_ < 0) saved_ = 0;
    return steps;
  }
  // Seconds until the next step is due.
  double UntilNextStep() const { return kStep - saved_; }

 private:
  static constexpr double kEps = 1e-9;  // a frame of exactly one step is one step, rounding aside
  double saved_ = 0;
};

}  // namespace eng
