/*
 * Reads back the pixels of a scene's drawn frame and converts between pixels and PNG bytes in
 * memory through SDL_image. Saving chains capture, encoding and writing, and stops at the first
 * step that fails. Pixels are tightly packed RGB, three bytes each, in both directions.
 */
#include "engine/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/Fail.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace eng {

bool Screenshot::Capture(Scene& scene, PixelImage& out) {
  auto* d = scene.FindService<Display>();
  Graphics* g = d ? d->Get() : nullptr;
  QV_FAIL_IF(!g, false, "Screenshot failed: the scene is not being drawn");
  const long frame = static_cast<long>(scene.GetTime().frameCount);
  // When drawing on demand, the frame is drawn here unless already recorded as drawn, so a second
  // capture in the same frame reads it back without drawing again.
  if (d->DrawOnDemand() && d->DrawnFrame() != frame) {
    g->Draw(scene);
    d->SetDrawnFrame(frame);
  }
  return g->ReadPixels(out);
}

std::vector<std::uint8_t> Screenshot::EncodePng(const PixelImage& img) {
  std::vector<std::uint8_t> out;
  // The size must match exactly, as SDL reads the pixels by width and height alone: 4 x 2 needs 24
  // bytes.
  if (img.width <= 0 || img.height <= 0 || img.rgb.size() != static_cast<size_t>(img.width) * img.height * 3) return out;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.rgb.data()), img.width, img.height,
                                                      24, img.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!s) return out;
  // Grow a memory buffer through SDL's RWops.
  std::vector<std::uint8_t> buf(static_cast<size_t>(img.width) * img.height * 3 + 4096);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
  if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) {
    // The stream position is the PNG's length; the buffer beyond it is dropped.
    const Sint64 n = SDL_RWtell(rw);
    if (n > 0) out.assign(buf.begin(), buf.begin() + n);
  } else {
    log::Error(std::string("PNG encoding failed: ") + IMG_GetError());
  }
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

bool Screenshot::DecodePng(const std::vector<std::uint8_t>& png, PixelImage& out) {
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) return false;
  // A PNG may be paletted or carry alpha, while the copy below needs three bytes per pixel.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  if (!c) return false;
  out.width = c->w;
  out.height = c->h;
  out.rgb.resize(static_cast<size_t>(c->w) * c->h * 3);
  // Rows are copied singly since SDL may pad them: width 5 uses 15 bytes of a pitch of 16.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(out.rgb.data() + static_cast<size_t>(y) * c->w * 3, static_cast<std::uint8_t*>(c->pixels) + y * c->pitch,
                static_cast<size_t>(c->w) * 3);
  SDL_FreeSurface(c);
  return true;
}

std::vector<std::uint8_t> Screenshot::CapturePng(Scene& scene) {
  PixelImage img;
  if (!Capture(scene, img)) return {};
  return EncodePng(img);
}

bool Screenshot::WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto wrote = files::WriteAtomically(file, data, {.mode = 0644, .sync = false}); !wrote.Ok()) {
    log::Error("Screenshot " + file.string() + " cannot be written: " + wrote.error);
    return false;
  }
  return true;
}

bool Screenshot::Save(Scene& scene, const std::filesystem::path& file) {
  auto png = CapturePng(scene);
  // Nothing is written after a failure, so an earlier file stays.
  if (png.empty()) return false;
  return WriteFile(file, png);
}

}  // namespace eng
