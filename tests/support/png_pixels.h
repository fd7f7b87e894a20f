// Reads the pixels of a PNG file (8-bit RGB or RGBA, not interlaced, as a browser's screenshot
// is) for tests that look at what was drawn.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace vorta::testing {

// DecodePng walks the chunks of a PNG held in memory, gathers the header fields and the compressed
// data, inflates it in one call, then undoes each row's filter and keeps three bytes a pixel.
// Pixel (x, y) starts at rgb[(y * width + x) * 3]. `error` is written only on failure.
struct PngImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row after row
};

// Each char passes through uint8_t first, as a signed char of 0x80 or more would smear ones over
// the higher bytes.
inline std::uint32_t Be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) |
         (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Nothing with `error` set for a file this reader does not take.
inline std::optional<PngImage> DecodePng(const std::string& file, std::string& error) {
  if (file.size() < 8 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    error = "not a PNG file";
    return std::nullopt;
  }
  PngImage img;
  int colourType = -1, depth = 0, interlace = 0;
  std::string data;
  for (std::size_t at = 8; at + 8 <= file.size();) {
    const std::uint32_t length = Be32(file, at);
    const std::string type = file.substr(at + 4, 4);
    // A chunk is length, type, body and checksum, 12 bytes plus the body; the checksum is skipped,
    // not verified.
    if (at + 12 + length > file.size()) break;
    const std::string body = file.substr(at + 8, length);
    if (type == "IHDR") {
      img.width = int(Be32(body, 0));
      img.height = int(Be32(body, 4));
      depth = std::uint8_t(body[8]);
      colourType = std::uint8_t(body[9]);
      interlace = std::uint8_t(body[12]);
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks, so they are joined before
      // inflating.
      data += body;
    }
    at += 12 + length;
  }
  // The starting values also fail here, so a file without a header chunk is refused.
  if (depth != 8 || (colourType != 2 && colourType != 6) || interlace != 0) {
    error = "PNG of a kind this reader does not take";
    return std::nullopt;
  }
  const int channels = colourType == 6 ? 4 : 3;
  const std::size_t stride = std::size_t(img.width) * channels;
  // Each row has a filter byte in front: 10 RGBA pixels take 41 bytes.
  std::vector<std::uint8_t> raw((stride + 1) * std::size_t(img.height));
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(data.data()), data.size()) !=
          Z_OK ||
      size != raw.size()) {
    error = "PNG data does not inflate";
    return std::nullopt;
  }
  std::vector<std::uint8_t> cur(stride), prev(stride, 0);
  img.rgb.reserve(std::size_t(img.width) * std::size_t(img.height) * 3);
  for (int y = 0; y < img.height; ++y) {
    const std::uint8_t* line = raw.data() + std::size_t(y) * (stride + 1);
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      // a is the same channel one pixel to the left, b the byte above, c the one above left;
      // outside the image they count as 0.
      const int a = i >= std::size_t(channels) ? cur[i - channels] : 0;
      const int b = prev[i];
      const int c = i >= std::size_t(channels) ? prev[i - channels] : 0;
      int predictor = 0;
      switch (filter) {
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        case 3: predictor = (a + b) / 2; break;
        case 4: {
          // With a=10, b=20, c=12, p is 18 and the distances are 8, 2 and 6, so b is chosen; ties
          // prefer a, then b.
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predictor = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
          break;
        }
        default: break;
      }
      // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
      cur[i] = std::uint8_t(line[1 + i] + predictor);
    }
    for (int x = 0; x < img.width; ++x)
      for (int k = 0; k < 3; ++k) img.rgb.push_back(cur[std::size_t(x) * channels + k]);
    std::swap(cur, prev);
  }
  return img;
}

}  // namespace vorta::testing
