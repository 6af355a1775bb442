// QTMLClient: the stand-in of the QuickTime client library, a shared object the programs load by
// name. It offers what the system asks of QuickTime's graphics importers and exporters for the two
// formats this platform has codecs for, PNG (libpng) and JPEG (libjpeg): images read from their
// bytes (a format given by file type, or recognised by content) and written from pixels. Pixels
// cross as 0x00RRGGBB values, rows from the top; blocks the library hands out go back through
// QTDisposeBuffer. Other formats, codecs and QuickTime's dialogs are not here: asked for them, the
// library answers as QuickTime does without the component.
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

// A reference to an array of five accepts a four-character literal with its terminating null, so a
// tag of another length does not compile. The first character lands in the top byte: "PNGf" gives
// 0x504E4766.
constexpr uint32_t FourCC(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 | uint8_t(c[3]);
}

constexpr uint32_t kGestaltQuickTime = FourCC("qtim");
constexpr int32_t kVersion = 0x07008000;  // 7.0.8
constexpr uint32_t kImporter = FourCC("grip");
constexpr uint32_t kExporter = FourCC("grex");
constexpr uint32_t kPng = FourCC("PNGf");
constexpr uint32_t kJpeg = FourCC("JPEG");

constexpr int16_t kNoErr = 0;
constexpr int16_t kGestaltUndefSelector = -5551;
constexpr int16_t kMemFullErr = -108;
constexpr int16_t kInvalidComponentID = -3000;
constexpr int16_t kCodecErr = -8960;
// A 4096 by 4096 image, exactly 16,777,216 pixels, still passes and takes 64 MiB at four bytes a
// pixel.
constexpr int64_t kLargestImage = 16 * 1024 * 1024;  // pixels
constexpr int kJpegQuality = 90;

// Set by EnterMovies and cleared by ExitMovies; Gestalt reports the version only in between.
bool gEntered = false;

struct Component {
  uint32_t type, subtype;
  const char* name;
  const char* info;
  uint32_t fileType, creator, extension;
};

// Order matters within a type, since QTGetImageComponent numbers a type's rows from 0 as they
// stand here: for kImporter, PNG is 0 and JPEG is 1. A row only announces a component;
// QTImportImage and QTExportImage pick the codec by their own tests of the file type, so a new
// format needs both.
constexpr Component kComponents[] = {
    {kImporter, kPng, "PNG", "PNG images", kPng, FourCC("ogle"), FourCC("png ")},
    {kImporter, kJpeg, "JPEG", "JPEG images", kJpeg, FourCC("ogle"), FourCC("jpg ")},
    {kExporter, kPng, "PNG", "PNG images", kPng, FourCC("ogle"), FourCC("png ")},
    {kExporter, kJpeg, "JPEG", "JPEG images", kJpeg, FourCC("ogle"), FourCC("jpg ")},
};

// Checks four bytes of PNG's signature, or JPEG's start marker and the 0xFF of the marker after
// it. The size test leads each condition, so short data is not read past its end. 0 means neither
// format, which QTImportImage answers with kInvalidComponentID.
uint32_t Recognise(const uint8_t* b, int32_t size) {
  if (size >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return kPng;
  if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return kJpeg;
  return 0;
}

}  // namespace

// The interface's records, by the names the toolbox's bridge gives them: its pointers to the
// functions bound from here have the functions' own types.
extern "C" {

// Rows follow one another without padding, so pixel (x, y) is pixels[y * width + x].
struct QTImageBuffer {
  int32_t width;
  int32_t height;
  uint32_t* pixels;
};

struct QTComponentDescription {
  uint32_t type, subtype;
  char name[64];
  char info[64];
  uint32_t fileType, creator, extension;
};

}  // extern "C"

namespace {

// What is left in image tells the two failures apart: a refused size leaves width at the 0 that
// QTImportImage set, while a failed malloc leaves the real width. The readers turn the first into
// kCodecErr and the second into kMemFullErr.
bool NewPixels(QTImageBuffer* image, int64_t width, int64_t height) {
  // The factors are 64-bit, so 65536 by 65536 gives 4,294,967,296 and is refused, where 32 bits
  // would wrap to 0.
  if (width <= 0 || height <= 0 || width * height > kLargestImage) return false;
  image->pixels = static_cast<uint32_t*>(std::malloc(size_t(width * height) * 4));
  image->width = int32_t(width);
  image->height = int32_t(height);
  return image->pixels != nullptr;
}

// Uses libpng's simplified interface: the begin call reads the header, which gives the size, and
// the format set afterwards chooses the layout the finish call writes. A failure after NewPixels
// leaves the block in image for QTImportImage to free.
int16_t ReadPng(const uint8_t* bytes, int32_t size, QTImageBuffer* image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes, size_t(size))) return kCodecErr;
  if (!NewPixels(image, png.width, png.height)) {
    // Between begin and finish the png_image holds memory of libpng's own, which this early return
    // has to release; the finish call releases it by itself.
    png_image_free(&png);
    return image->width > 0 ? kMemFullErr : kCodecErr;
  }
  // PNG_FORMAT_BGR has no alpha channel, so transparent parts are composed onto this colour: a
  // fully transparent pixel comes out as 0x00FFFFFF.
  png_color white{255, 255, 255};
  png.format = PNG_FORMAT_BGR;
  std::vector<uint8_t> rows(size_t(png.width) * png.height * 3);
  if (!png_image_finish_read(&png, &white, rows.data(), 0, nullptr)) return kCodecErr;
  // The bytes come as blue, green, red: 0x10, 0x20, 0x30 become 0x00302010.
  for (size_t i = 0; i < size_t(image->width) * image->height; ++i)
    image->pixels[i] = uint32_t(rows[3 * i + 2]) << 16 | uint32_t(rows[3 * i + 1]) << 8 | rows[3 * i];
  return kNoErr;
}

// The manager must stay the first member: libjpeg hands back only its jpeg_error_mgr pointer,
// which JpegFailed casts to the whole struct to reach the jump buffer.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// libjpeg does not expect error_exit to return; the jump lands in the setjmp of DecompressJpeg or
// CompressJpeg.
void JpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->back, 1); }
// Replaces libjpeg's default, which prints the message to stderr.
void JpegQuiet(j_common_ptr) {}

// libjpeg leaves its calls by a long jump on failure: these frames hold nothing to destroy.
int16_t DecompressJpeg(jpeg_decompress_struct* info, JpegFailure* failure, const uint8_t* bytes, int32_t size,
                       QTImageBuffer* image, std::vector<uint8_t>* row) {
  // setjmp gives 0 on the direct call and 1 after JpegFailed's jump, so this line ends any libjpeg
  // failure further down.
  if (setjmp(failure->back)) return kCodecErr;
  jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return kCodecErr;
  // Has to stand between the header and jpeg_start_decompress: reading the header sets a default
  // from the file's colours, and a greyscale file would then deliver one byte a pixel where the
  // loop reads three.
  info->out_color_space = JCS_RGB;
  if (!NewPixels(image, info->image_width, info->image_height)) return image->width > 0 ? kMemFullErr : kCodecErr;
  row->resize(size_t(info->image_width) * 3);
  jpeg_start_decompress(info);
  while (info->output_scanline < info->output_height) {
    JSAMPROW rows[1] = {row->data()};
    // Worked out before jpeg_read_scanlines, which advances output_scanline; afterwards it would
    // point one row too low.
    uint32_t* out = image->pixels + size_t(info->output_scanline) * image->width;
    jpeg_read_scanlines(info, rows, 1);
    for (int32_t x = 0; x < image->width; ++x)
      out[x] = uint32_t((*row)[3 * x]) << 16 | uint32_t((*row)[3 * x + 1]) << 8 | (*row)[3 * x + 2];
  }
  jpeg_finish_decompress(info);
  return kNoErr;
}

int16_t ReadJpeg(const uint8_t* bytes, int32_t size, QTImageBuffer* image) {
  jpeg_decompress_struct info{};
  JpegFailure failure{};
  // jpeg_std_error fills in the default handlers, so the two replacements have to come after it.
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegFailed;
  failure.manager.output_message = JpegQuiet;
  jpeg_create_decompress(&info);
  std::vector<uint8_t> row;
  int16_t result = DecompressJpeg(&info, &failure, bytes, size, image, &row);
  // Reached after a long jump too, since DecompressJpeg turns the jump into an ordinary return.
  jpeg_destroy_decompress(&info);
  return result;
}

// Encodes twice: once without a buffer to learn the length, then into a block of that length. The
// block comes from malloc because QTDisposeBuffer gives it to free.
int16_t WritePng(const QTImageBuffer* image, uint8_t** bytes, int32_t* size) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = uint32_t(image->width);
  png.height = uint32_t(image->height);
  png.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> opaque(size_t(image->width) * image->height);
  // The top byte of an incoming pixel is 0, which PNG_FORMAT_BGRA would take as full transparency:
  // 0x00302010 becomes 0xFF302010.
  for (size_t i = 0; i < opaque.size(); ++i) opaque[i] = image->pixels[i] | 0xFF000000u;
  png_alloc_size_t length = 0;
  if (!png_image_write_to_memory(&png, nullptr, &length, 0, opaque.data(), 0, nullptr)) return kCodecErr;
  *bytes = static_cast<uint8_t*>(std::malloc(length));
  if (!*bytes) return kMemFullErr;
  if (!png_image_write_to_memory(&png, *bytes, &length, 0, opaque.data(), 0, nullptr)) {
    std::free(*bytes);
    *bytes = nullptr;
    return kCodecErr;
  }
  *size = int32_t(length);
  return kNoErr;
}

int16_t CompressJpeg(jpeg_compress_struct* info, JpegFailure* failure, const QTImageBuffer* image,
                     unsigned char** buffer, unsigned long* length, std::vector<uint8_t>* row) {
  if (setjmp(failure->back)) return kCodecErr;
  // Given the null buffer and zero length that WriteJpeg passes, libjpeg allocates the output with
  // malloc and enlarges it as needed.
  jpeg_mem_dest(info, buffer, length);
  info->image_width = JDIMENSION(image->width);
  info->image_height = JDIMENSION(image->height);
  info->input_components = 3;
  info->in_color_space = JCS_RGB;
  // Chooses its defaults from in_color_space, so that must be set before; it also sets a default
  // quality, so jpeg_set_quality must follow.
  jpeg_set_defaults(info);
  jpeg_set_quality(info, kJpegQuality, TRUE);
  jpeg_start_compress(info, TRUE);
  row->resize(size_t(image->width) * 3);
  while (info->next_scanline < info->image_height) {
    const uint32_t* in = image->pixels + size_t(info->next_scanline) * image->width;
    for (int32_t x = 0; x < image->width; ++x) {
      (*row)[3 * x] = uint8_t(in[x] >> 16);
      (*row)[3 * x + 1] = uint8_t(in[x] >> 8);
      (*row)[3 * x + 2] = uint8_t(in[x]);
    }
    JSAMPROW rows[1] = {row->data()};
    // Advances next_scanline, which both moves the loop on and selects the next source row.
    jpeg_write_scanlines(info, rows, 1);
  }
  jpeg_finish_compress(info);
  return kNoErr;
}

int16_t WriteJpeg(const QTImageBuffer* image, uint8_t** bytes, int32_t* size) {
  jpeg_compress_struct info{};
  JpegFailure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = JpegFailed;
  failure.manager.output_message = JpegQuiet;
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  std::vector<uint8_t> row;
  int16_t result = CompressJpeg(&info, &failure, image, &buffer, &length, &row);
  jpeg_destroy_compress(&info);
  if (result != kNoErr) {
    std::free(buffer);
    return result;
  }
  *bytes = buffer;
  *size = int32_t(length);
  return kNoErr;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t InitializeQTML(int32_t) { return kNoErr; }

__attribute__((visibility("default"))) void TerminateQTML() {}

__attribute__((visibility("default"))) int16_t EnterMovies() {
  gEntered = true;
  return kNoErr;
}

__attribute__((visibility("default"))) void ExitMovies() { gEntered = false; }

__attribute__((visibility("default"))) int16_t Gestalt(uint32_t selector, int32_t* response) {
  // Before EnterMovies even the QuickTime selector is answered as unknown, and response stays
  // untouched.
  if (selector != kGestaltQuickTime || !gEntered) return kGestaltUndefSelector;
  *response = kVersion;
  return kNoErr;
}

__attribute__((visibility("default"))) int32_t QTCountImageComponents(uint32_t type) {
  int32_t count = 0;
  // Each comparison adds 0 or 1: kImporter gives 2, an unknown type 0.
  for (const Component& c : kComponents) count += c.type == type;
  return count;
}

__attribute__((visibility("default"))) bool QTGetImageComponent(uint32_t type, int32_t index,
                                                               QTComponentDescription* info) {
  for (const Component& c : kComponents) {
    // The index is decremented only on rows of the wanted type. For kExporter and index 1, the
    // importer rows leave it alone, the PNG exporter takes it to 0 and the JPEG exporter matches.
    // A negative index matches nothing.
    if (c.type != type || index-- != 0) continue;
    *info = QTComponentDescription{c.type, c.subtype, {}, {}, c.fileType, c.creator, c.extension};
    // The arrays were zeroed just before, so copying at most 63 characters leaves a terminating
    // null.
    std::strncpy(info->name, c.name, sizeof info->name - 1);
    std::strncpy(info->info, c.info, sizeof info->info - 1);
    return true;
  }
  return false;
}

// fileType 0: the importer that recognises the data.
__attribute__((visibility("default"))) int16_t QTImportImage(const uint8_t* bytes, int32_t size, uint32_t fileType,
                                                             QTImageBuffer* image) {
  *image = QTImageBuffer{0, 0, nullptr};
  if (!bytes || size <= 0) return kCodecErr;
  // A type given by the caller is not checked against the content: JPEG bytes passed as kPng go to
  // ReadPng and fail with kCodecErr.
  if (fileType == 0) fileType = Recognise(bytes, size);
  int16_t result = fileType == kPng ? ReadPng(bytes, size, image)
                   : fileType == kJpeg ? ReadJpeg(bytes, size, image)
                                       : kInvalidComponentID;
  // The readers leave a partly filled block behind on failure; it is freed here once for all of
  // them, and free accepts the null of a read that never allocated.
  if (result != kNoErr) {
    std::free(image->pixels);
    *image = QTImageBuffer{0, 0, nullptr};
  }
  return result;
}

__attribute__((visibility("default"))) int16_t QTExportImage(const QTImageBuffer* image, uint32_t fileType,
                                                             uint8_t** bytes, int32_t* size) {
  *bytes = nullptr;
  *size = 0;
  if (!image || !image->pixels || image->width <= 0 || image->height <= 0) return kCodecErr;
  if (fileType == kPng) return WritePng(image, bytes, size);
  if (fileType == kJpeg) return WriteJpeg(image, bytes, size);
  return kInvalidComponentID;
}

__attribute__((visibility("default"))) void QTDisposeBuffer(void* block) { std::free(block); }

}  // extern "C"
