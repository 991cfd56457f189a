/*
 * Answers questions that the web page's script asks about the running game, each named by a short
 * word. qv_probe passes the word to Probe, which looks up the current scene and its services and
 * returns JSON text: a number, a string, a point, an array or the save. Whatever can't be found,
 * and an unknown word, gives null. StartPageProbe must have supplied the application first.
 * Outside the Emscripten build only an empty StartPageProbe remains.
 */
#include "app/PageProbe.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <optional>
#include <string>

#include "board/BoardLetter.h"
#include "board/HomePaths.h"
#include "board/Level.h"
#include "board/SelectionBoard.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/Utf8.h"
#include "level/LevelInfo.h"
#include "platform/ConsentBanner.h"
#include "services/GameFlow.h"
#include "services/PopUpManager.h"
#include "services/PopupPaths.h"
#include "state/Persistency.h"
#include "state/SaveFile.h"

namespace {

// Borrowed, not owned: the application must outlive the calls from the page. While it is null,
// each question is answered with null.
eng::Application* gApp = nullptr;

std::string Quoted(const std::string& text) {
  std::string out;
  eng::utf8::AppendJsonString(out, text);
  return out;
}

// A point of the game's screen in the canvas's drawing pixels, from its top-left (the page divides
// by its pixel ratio).
std::string CanvasPoint(eng::Scene& scene, eng::Vec2 p) {
  const eng::Screen& scr = scene.GetCamera().GetScreen();
  eng::Viewport vp{0, 0, scr.width, scr.height};
  if (eng::Graphics* g = gApp->GetGraphics()) vp = g->GetViewport();
  // Scales from screen to viewport, then flips y, which grows upwards on the screen and downwards
  // on the canvas. With a 540x960 screen and a 1080x1920 viewport at 0,0, the point (270, 240)
  // becomes x 540 and y (960 - 240) * 2 = 1440. A screen side of 0 gets the scale 1 to avoid
  // dividing by zero.
  const float kx = scr.width > 0 ? static_cast<float>(vp.width) / static_cast<float>(scr.width) : 1;
  const float ky = scr.height > 0 ? static_cast<float>(vp.height) / static_cast<float>(scr.height) : 1;
  const float x = p.x * kx + static_cast<float>(vp.x);
  const float y = (static_cast<float>(scr.height) - p.y) * ky + static_cast<float>(vp.y);
  return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}";
}

// Things on a UI canvas give the centre of their rectangle; others have their world position
// projected by the camera. A null or inactive one gives nothing, so callers can pass a lookup's
// result straight in.
std::optional<eng::Vec2> PointOf(eng::Scene& scene, eng::Transform* t) {
  if (!t || !t->GetObject().ActiveInHierarchy()) return std::nullopt;
  if (auto* rt = t->GetObject().GetComponent<eng::RectTransform>(); rt && rt->GetCanvas())
    return rt->LocalToScreen(rt->GetRect().Center());
  return scene.GetCamera().WorldToScreenPoint(t->Position());
}

std::string Button(eng::Scene& scene, eng::Transform* t) {
  const auto p = PointOf(scene, t);
  return p ? CanvasPoint(scene, *p) : "null";
}

// A level object already being destroyed counts as no level, so tiles on their way out are not
// reported.
Level* ShownLevel(eng::Scene& scene) {
  GameFlow* flow = scene.FindService<GameFlow>();
  eng::Object* o = flow ? flow->LevelObject() : nullptr;
  return o && !o->IsDestroying() ? o->GetComponent<Level>() : nullptr;
}

std::string Probe(const std::string& what) {
  eng::Scene* scene = gApp ? gApp->GetScene() : nullptr;
  if (!scene) return "null";
  GameFlow* flow = scene->FindService<GameFlow>();
  if (what == "frames") return std::to_string(gApp->Frames());
  if (what == "state") {
    const auto& state = flow ? flow->CurrentState() : std::optional<std::string>();
    return state ? Quoted(*state) : "null";
  }
  if (what == "play") {
    eng::Object* intro = flow ? flow->IntroObject() : nullptr;
    return intro ? Button(*scene, intro->GetTransform().Find(homepaths::START_BUTTON)) : "null";
  }
  if (what == "agree") {
    eng::Object* banner = scene->Find(platform::DesktopConsentService::BANNER_TEMPLATE);
    return banner ? Button(*scene, banner->GetTransform().Find(platform::ConsentBanner::AGREE_PATH)) : "null";
  }
  if (what == "close") {
    PopUpManager* popups = scene->FindService<PopUpManager>();
    eng::Object* top = popups ? popups->TopPopup() : nullptr;
    return top ? Button(*scene, top->GetTransform().Find(popuppaths::CLOSE_BUTTON_PATH)) : "null";
  }
  if (what == "popups") {
    PopUpManager* popups = scene->FindService<PopUpManager>();
    return std::to_string(popups ? popups->Popups().size() : 0);
  }
  if (what == "tiles" || what == "words") {
    Level* level = ShownLevel(*scene);
    if (!level || !level->Board() || !level->CurrentLevelInfo()) return "null";
    std::string out = "[";
    if (what == "tiles") {
      for (const auto& ref : level->Board()->LetterInstances()) {
        BoardLetter* tile = ref.Get();
        const auto p = tile ? PointOf(*scene, &tile->GetTransform()) : std::nullopt;
        // Skipped before the comma is written, so a hidden tile leaves no gap in the array.
        if (!p) continue;
        if (out.size() > 1) out += ",";
        std::string point = CanvasPoint(*scene, *p);
        // Position 1 is just after the opening brace, so {"x":1,"y":2} gains its letter as the
        // first member.
        point.insert(1, "\"letter\":" + Quoted(tile->Value()) + ",");
        out += point;
      }
    } else {
      for (const WordLocation& w : level->CurrentLevelInfo()->WordsLocation()) {
        if (out.size() > 1) out += ",";
        out += Quoted(w.Word());
      }
    }
    return out + "]";
  }
  if (what == "save") {
    // Read from the file, so the answer is what was last written to disk, not changes still in
    // memory.
    const auto file = scene->GetPaths().PersistentDataPath() / Persistency::DUMP_FILE;
    std::string bytes, json, error;
    if (!savefile::ReadFile(file, bytes).Ok() || !savefile::ToJson(bytes, json, error)) return "null";
    return json;
  }
  return "null";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* qv_probe(const char* what) {
  // Static so that the returned pointer stays valid after the call; the next call overwrites the
  // text.
  static std::string answer;
  answer = Probe(what ? what : "");
  return answer.c_str();
}

void StartPageProbe(eng::Application& app) { gApp = &app; }

#else

void StartPageProbe(eng::Application&) {}

#endif
