// PictureFiles: picture files for the picture command tests, written and read by the libraries
// themselves (libpng, giflib, libtiff, libjpeg; BMP by its layout), as 0x00RRGGBB pixels.
#pragma once

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace picture_files {

// Holds a picture as plain pixels and turns it into files and back, so that a test can compare
// what a command made with what it meant. Pixels run row by row from the top left, pixel x, y
// being at y * width + x, and the writers rely on there being width * height of them. The readers
// bring row order and channel order to this one form, which lets == compare pictures from
// different formats. Where a reader detects a failure and returns, the Image is left at 0 x 0
// without pixels.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  bool operator==(const Image&) const = default;
};

// Four quarters: red, green / blue, white.
inline Image Quarters(int width, int height) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The halves are split by whole-number division, so an odd size gives the extra row or
      // column to the bottom or right: at 4 x 9 the top has rows 0 to 3 and the bottom rows 4 to
      // 8.
      const bool right = x >= width / 2, bottom = y >= height / 2;
      image.pixels.push_back(bottom ? (right ? 0xFFFFFFu : 0x0000FFu) : (right ? 0x00FF00u : 0xFF0000u));
    }
  return image;
}

inline std::string Png(const Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = uint32_t(image.width);
  png.height = uint32_t(image.height);
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb;
  for (uint32_t p : image.pixels) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  png_alloc_size_t size = 0;
  // With no buffer this call just works out the size; the second call writes into a string of that
  // length. The row stride of 0 says that the rows are packed without padding, as rgb is.
  png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&png, out.data(), &size, 0, rgb.data(), 0, nullptr);
  return out;
}

inline Image ReadPng(const std::string& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  Image image;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return image;
  // Asking for RGB makes libpng convert whatever the file holds, so the buffer needs three bytes a
  // pixel. The format must be set before the read is finished.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(size_t(png.width) * png.height * 3);
  // The size is filled in after this succeeds, so a file broken halfway still gives an empty
  // Image.
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return image;
  image.width = int(png.width);
  image.height = int(png.height);
  for (size_t i = 0; i < rgb.size(); i += 3) image.pixels.push_back(uint32_t(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return image;
}

// The state behind giflib's callbacks, reached through UserData, so it must outlive the open GIF.
// Writing appends to bytes; at is the reading position and plays no part in writing.
struct Memory {
  std::string bytes;
  size_t at = 0;
};
inline int GifWrite(GifFileType* gif, const GifByteType* data, int count) {
  static_cast<Memory*>(gif->UserData)->bytes.append(reinterpret_cast<const char*>(data), size_t(count));
  return count;
}
inline int GifRead(GifFileType* gif, GifByteType* data, int count) {
  auto* m = static_cast<Memory*>(gif->UserData);
  // Takes no more than what is left, so at cannot pass the end; giflib sees a short count and
  // reports a failed read.
  const size_t n = std::min(size_t(count), m->bytes.size() - m->at);
  std::memcpy(data, m->bytes.data() + m->at, n);
  m->at += n;
  return int(n);
}

// A GIF of the image's colours (at most 256).
inline std::string Gif(const Image& image) {
  std::vector<uint32_t> colours;
  std::vector<GifByteType> indexes;
  for (uint32_t p : image.pixels) {
    // Finds the pixel's colour in the table or adds it, so indexes follow first appearance:
    // Quarters gives red 0, green 1, blue 2 and white 3.
    size_t i = 0;
    while (i < colours.size() && colours[i] != p) ++i;
    if (i == colours.size()) colours.push_back(p);
    indexes.push_back(GifByteType(i));
  }
  // giflib wants a colour map whose size is a power of two; 256 covers any index a byte can hold.
  // The screen descriptor takes a copy, so this map is freed here at the end.
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (size_t i = 0; i < colours.size(); ++i)
    map->Colors[i] = GifColorType{GifByteType(colours[i] >> 16), GifByteType(colours[i] >> 8), GifByteType(colours[i])};
  Memory out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, GifWrite, &error);
  EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr);
  for (int y = 0; y < image.height; ++y) EGifPutLine(gif, indexes.data() + size_t(y) * image.width, image.width);
  // Closing writes the GIF's trailer, so out.bytes is complete from here on and not before.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out.bytes;
}

inline Image ReadGif(const std::string& bytes) {
  Memory in{bytes, 0};
  int error = 0;
  Image image;
  GifFileType* gif = DGifOpen(&in, GifRead, &error);
  if (!gif) return image;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    const SavedImage& first = gif->SavedImages[0];
    // A frame's own colour table goes before the one shared by the whole file.
    const ColorMapObject* map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
    image.width = first.ImageDesc.Width;
    image.height = first.ImageDesc.Height;
    for (int i = 0; i < image.width * image.height; ++i) {
      const GifColorType c = map->Colors[first.RasterBits[i]];
      image.pixels.push_back(uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue);
    }
  }
  // Closing frees the saved images, so the pixels must have been copied by now.
  DGifCloseFile(gif, &error);
  return image;
}

// Writes the file at path and returns the path, not the bytes as Png and Gif do. The fields must
// be set before the first scanline, and the contiguous layout is what lets one row hold red, green
// and blue side by side.
inline std::string Tiff(const Image& image, const std::string& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  std::vector<uint8_t> row(size_t(image.width) * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.pixels[size_t(y) * image.width + x];
      row[3 * x] = uint8_t(p >> 16), row[3 * x + 1] = uint8_t(p >> 8), row[3 * x + 2] = uint8_t(p);
    }
    TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
  }
  TIFFClose(tiff);
  return path;
}

inline Image ReadTiff(const std::string& path) {
  Image image;
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return image;
  uint32_t w = 0, h = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
  std::vector<uint32_t> raster(size_t(w) * h);
  // libtiff's RGBA reader starts at the bottom left unless told otherwise; top left matches Image.
  // Its words do not have the 0x00RRGGBB order, so the channels are taken out by macro.
  if (TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
    image.width = int(w);
    image.height = int(h);
    for (uint32_t p : raster) image.pixels.push_back(TIFFGetR(p) << 16 | TIFFGetG(p) << 8 | TIFFGetB(p));
  }
  TIFFClose(tiff);
  return image;
}

// A 24-bit bottom-up BMP read by its layout; nothing for any other.
inline Image ReadBmp(const std::string& b) {
  // Reads a little-endian number of width bytes, from its highest byte down: 0x18 0x00 gives 24.
  auto u = [&](size_t at, int width) {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
  };
  Image image;
  // 54 bytes are the file header and the 40-byte information header. That length is tested first,
  // so the field reads after it stay inside the string.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || u(28, 2) != 24 || u(30, 4) != 0) return image;
  const int w = int(u(18, 4)), h = int(u(22, 4));
  // Stored rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16, a width
  // of 40 takes exactly 120.
  const size_t rowBytes = (size_t(w) * 3 + 3) & ~size_t(3), start = u(10, 4);
  if (start + rowBytes * size_t(h) > b.size()) return image;
  image.width = w;
  image.height = h;
  // The last stored row is the top of the picture, so walking upwards through the file gives the
  // pixels from the top down.
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const size_t at = start + size_t(y) * rowBytes + size_t(x) * 3;
      image.pixels.push_back(uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 1])) << 8 | uint8_t(b[at]));
    }
  return image;
}

inline Image ReadJpeg(const std::string& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  // The error manager must be in place before the decompressor is created, since creating it can
  // already report an error.
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  Image image;
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
    // Reading the header sets the default output colours, so this choice has to come after it and
    // before decompression starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = int(info.output_width);
    image.height = int(info.output_height);
    std::vector<uint8_t> row(size_t(image.width) * 3);
    // Each read moves output_scanline on, and finishing is allowed once every line has been read.
    while (info.output_scanline < info.output_height) {
      JSAMPROW rows[1] = {row.data()};
      jpeg_read_scanlines(&info, rows, 1);
      for (int x = 0; x < image.width; ++x)
        image.pixels.push_back(uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return image;
}

}  // namespace picture_files
