#pragma once
// The meanings of the level words for the screens that show them (the grid's bubble, the words of a
// cleared level, the extra words). A scene service made on first use: Load reads and parses the file
// on a worker, never at start-up; the result is taken up on the main loop. A missing or damaged file
// is logged once and the feature hides itself (Available() false); the game goes on.
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Scene.h"
#include "level/Meanings.h"

class WordMeanings final : public eng::SceneService {
 public:
  static constexpr std::string_view RESOURCE = "Meanings/en";
  enum class State { Idle, Loading, Ready, Unavailable };

  explicit WordMeanings(eng::Scene& scene);
  ~WordMeanings() override;

  // Raised on the main loop once loading has ended, whether the file was sound or not.
  eng::Event<> OnLoaded;

  // Starts reading the file, once; later calls do nothing.
  void Load();
  State GetState() const { return _state; }
  bool Ready() const { return _state == State::Ready; }
  // False once the file proved missing or damaged: nothing of the meanings is shown.
  bool Available() const { return _state != State::Unavailable; }
  // The senses of a word in capitals; null until ready, or when the file does not hold it.
  const std::vector<WordSense>* Find(std::string_view word) const;
  // The first gloss of a word, or empty.
  std::string FirstGloss(std::string_view word) const;
  // A short gloss that says whose sense it is: the first gloss alone for a word of one form, and for
  // a word the file spells with two stresses (ΠΟΥ: πού, που) each form's first gloss after it,
  // "πού where · που that". Empty when no line has a gloss.
  std::string ShortGloss(std::string_view word) const;

  // Takes up the worker's result.
  void Update() override;

 private:
  struct Result {
    std::optional<Meanings> meanings;
    std::string error;
  };
  void Finish(Result result);

  eng::Scene& _scene;
  State _state = State::Idle;
  std::future<Result> _load;
  std::optional<Meanings> _meanings;
  bool _announce = false;  // OnLoaded is raised from Update, never inside Load
};
