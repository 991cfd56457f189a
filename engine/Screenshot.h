#pragma once
// Frame capture and PNG encoding (24-bit RGB, no alpha).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Graphics.h"

namespace eng {

struct Screenshot {
  // The frame drawn last. False, with a log line, when the scene is not being drawn.
  static bool Capture(Scene& scene, PixelImage& out);
  // PNG bytes of the drawn frame; empty on failure.
  static std::vector<std::uint8_t> CapturePng(Scene& scene);
  static std::vector<std::uint8_t> EncodePng(const PixelImage& image);
  static bool DecodePng(const std::vector<std::uint8_t>& png, PixelImage& out);
  // Writes the PNG of the drawn frame (replacing the file through a temporary one). False with a log line.
  static bool Save(Scene& scene, const std::filesystem::path& file);
  static bool WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
};

}  // namespace eng
