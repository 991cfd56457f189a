#pragma once
// Draws a scene with SDL2's renderer into a target of the screen's size: the world (sorted renderers),
// then every canvas. Headless uses the software renderer into an off-screen surface (exact, the same on
// every machine); a window uses the accelerated renderer with vsync, drawing into a target texture that is
// copied to the window, so a frame can be read back at any point after it is drawn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Scene.h"

namespace eng {

class Sprite;

// 24-bit RGB pixels, rows from the top.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  Color At(int x, int y) const;  // x from the left, y from the top
};

class Graphics {
 public:
  // Software renderer into an off-screen surface (no window needed).
  static std::unique_ptr<Graphics> CreateSoftware(int width, int height);
  // Accelerated renderer of an SDL window (SDL_Window*), vsync on request. Null when it cannot be made.
  static std::unique_ptr<Graphics> CreateForWindow(void* sdlWindow, bool vsync);
  // Accelerated renderer into a hidden window of SDL's offscreen video driver (OpenGL on Mesa here), for
  // measuring without a display. Starts SDL's video with that driver if video is not running. Null when unavailable.
  static std::unique_ptr<Graphics> CreateOffscreenAccelerated(int width, int height);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Registers itself with the scene (so screenshots can find it).
  void Attach(Scene& scene);
  void Detach(Scene& scene);
  // Draws the scene's current state into the target (resized to the camera's screen when needed).
  void Draw(Scene& scene);
  // Whether the scene now looks different from when this was last true (another picture, text or
  // colour, or something moved by a pixel or more); cheap beside drawing it. A window draws only then.
  bool Changed(Scene& scene);
  // Shows the drawn target in the window (nothing off-screen).
  void Present();
  // Waits until the drawing is done (reads one pixel back).
  void Finish();
  // A picture a screen is about to show: a window rasterises it off the main loop at its own size
  // now, before a frame needs it (nothing headless, which draws every picture exactly in place).
  void Prefetch(const Sprite& sprite);
  bool RasterisesAside() const;
  // Waits for the pictures being rasterised off the main loop and takes them in (tests, benchmarks).
  void FinishRasterising();
  // Reads the drawn target.
  bool ReadPixels(PixelImage& out);

  // The size in pixels of what is drawn to (a window's drawable size may exceed its size in points).
  void OutputSize(int& w, int& h) const;
  // Where in the window the frame is shown (the whole window until set); the rest is cleared to the
  // camera's background colour.
  void SetViewport(const Viewport& v);
  Viewport GetViewport() const;
  std::string RendererName() const;
  bool Software() const;
  int Width() const;
  int Height() const;

  // Counters for tests and benchmarks.
  struct Stats {
    long textureUploads = 0;  // sprites rasterised and text runs rendered, since the start
    long textureDrops = 0;    // sprite rasterisations let go to make room or unused for long, since the start
    long rasterisedAside = 0;     // of the uploads, sprites rasterised off the main loop
    long standIns = 0;            // draws of a sprite from another size while its own was rasterised aside
    std::size_t spriteBytes = 0;  // held by sprite rasterisations now
    long drawCalls = 0;       // in the last frame
    double pixels = 0;        // area covered by those draws, in pixels
  };
  const Stats& GetStats() const;

  struct Impl;

 private:
  friend class Display;
  explicit Graphics(std::unique_ptr<Impl> impl);
  void Walk(Scene& scene);  // the world and the canvases, drawn or marked
  std::unique_ptr<Impl> impl_;
};

// The scene's link to the graphics drawing it.
class Display : public SceneService {
 public:
  explicit Display(Scene&) {}
  // A scene that dies first lets its graphics go, so they never touch it again.
  ~Display() override;
  Graphics* Get() const { return graphics_; }
  void Set(Graphics* g) { graphics_ = g; }

  // Headless runs draw a frame only when someone needs it. Asking for this frame makes the
  // application draw it; a capture of a frame not drawn yet draws it there and then.
  void RequestDraw() { drawRequested_ = true; }
  bool TakeDrawRequest() { return std::exchange(drawRequested_, false); }
  bool DrawOnDemand() const { return onDemand_; }
  void SetDrawOnDemand(bool on) { onDemand_ = on; }
  // The scene frame last drawn (-1: none).
  long DrawnFrame() const { return drawnFrame_; }
  void SetDrawnFrame(long frame) { drawnFrame_ = frame; }

 private:
  Graphics* graphics_ = nullptr;
  bool drawRequested_ = false, onDemand_ = false;
  long drawnFrame_ = -1;
};

}  // namespace eng
