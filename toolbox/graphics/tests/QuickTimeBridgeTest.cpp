/*
 * Checks the picture services behind the QuickTime calls: importing and exporting PNG and JPEG,
 * moving handles across, and drawing images embedded in a PICT. Test pictures are built in memory
 * as big-endian opcodes, and results are read back through libpng or from a canvas's pixels.
 * Whether the services run is state shared by the whole program, so a test that stops them starts
 * them again before it ends.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/QuickTimeBridge.h"
#include "toolbox/graphics/QuickTimeCalls.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VQTimeData.h"
#include "toolbox/graphics/tests/JpegFile.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "platform/host/HostCommandLine.h"
#include "platform/host/HostState.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A picture of two rectangles: red on the left, blue on the right, 8 x 4.
TbHandle TwoColours() {
  // Opcode 0x001A sets the foreground colour from three 16-bit parts and 0x0031 paints a rectangle
  // given as top, left, bottom, right. The two halves are columns 0 to 3 and 4 to 7. The caller
  // disposes of the handle.
  PictBuilder pict(4, 8);
  pict.Word(0x001A).Word(0xFFFF).Word(0).Word(0).Word(0x0031).Word(0).Word(0).Word(4).Word(4);
  pict.Word(0x001A).Word(0).Word(0).Word(0xFFFF).Word(0x0031).Word(0).Word(4).Word(4).Word(8);
  pict.End();
  TbHandle h = TbNewHandle(pict.Size());
  std::memcpy(*h, pict.Data(), size_t(pict.Size()));
  return h;
}

// The RGB pixels of PNG bytes, read by libpng.
std::vector<uint32_t> PngPixels(const uint8_t* bytes, size_t size, uint32_t* width, uint32_t* height) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  std::vector<uint32_t> pixels;
  if (!png_image_begin_read_from_memory(&png, bytes, size)) return pixels;
  // Set after the header is read, which fills in the file's own format, and before the pixels are,
  // so that libpng converts to three bytes a pixel. On a failure the result is empty and the width
  // and height stay untouched.
  png.format = PNG_FORMAT_RGB;
  Bytes rgb(size_t(png.width) * png.height * 3);
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return pixels;
  for (size_t i = 0; i < rgb.size(); i += 3) pixels.push_back(uint32_t(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  *width = png.width;
  *height = png.height;
  return pixels;
}

TEST(QuickTimeBridge, TheClientLibraryStartsWithTheToolbox) {
  EXPECT_GE(GetQuickTimeVersion(), kQuickTime4);
}

TEST(QuickTimeBridge, PngAndJpegAreImportedOtherFormatsAnswerAsWithoutQuickTime) {
  Bytes jpeg = JpegFile(200, 40, 20);
  VPictData fromJpeg;
  fromJpeg.ImportBytes(jpeg.data(), int32_t(jpeg.size()), kImageKindJpeg);
  ASSERT_TRUE(fromJpeg.HasData());
  EXPECT_EQ(fromJpeg.GetLastError(), kPictureDone);
  EXPECT_EQ(fromJpeg.GetWidth(), 16);
  // A GIF is read by the toolbox's own reader from a file, but QuickTime alone imports its bytes.
  const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                         2, 2, 0x44, 1, 0, 0x3B};
  VPictData fromGif;
  fromGif.ImportBytes(gif, int32_t(sizeof gif), kImageKindGif);
  EXPECT_FALSE(fromGif.HasData());
  EXPECT_EQ(fromGif.GetLastError(), kPictureUnreadable);

  TbHandle data = TbNewHandle(int32_t(jpeg.size()));
  std::memcpy(*data, jpeg.data(), jpeg.size());
  // No image kind is passed along here, unlike with ImportBytes.
  TbHandle picture = PictureFromAnyHandle(data);
  ASSERT_NE(picture, nullptr) << "recognised by its contents";
  VPictData value(picture, true);
  EXPECT_EQ(value.GetHeight(), 16) << "the header back in host order";
  TbDisposeHandle(data);
}

TEST(QuickTimeBridge, PicturesAreExportedAsPngAndJpeg) {
  TbHandle picture = TwoColours();
  TbHandle png = ConvertPictureFormat(picture, kQTFileTypePng);
  ASSERT_NE(png, nullptr);
  uint32_t w = 0, h = 0;
  std::vector<uint32_t> pixels = PngPixels(reinterpret_cast<uint8_t*>(*png), size_t(TbGetHandleSize(png)), &w, &h);
  ASSERT_EQ(w, 8u);
  ASSERT_EQ(h, 4u);
  EXPECT_EQ(pixels[0], 0xFF0000u);
  // The ends of the first row, which show that the halves are not swapped and that red and blue
  // keep their places.
  EXPECT_EQ(pixels[7], 0x0000FFu);
  TbDisposeHandle(png);
  TbHandle jpeg = ConvertPictureFormat(picture, kQTFileTypeJpeg);
  ASSERT_NE(jpeg, nullptr);
  // A JPEG starts with the bytes FF D8; the lossy pixels themselves are not compared.
  EXPECT_EQ(uint8_t((*jpeg)[0]), 0xFF);
  EXPECT_EQ(uint8_t((*jpeg)[1]), 0xD8);
  TbDisposeHandle(jpeg);
  EXPECT_EQ(ConvertPictureFormat(picture, kQTFileTypeBmp), nullptr) << "no exporter for BMP here";

  TempFolder folder;
  VFile file((folder / "out.png").c_str(), kCharSetAnsi, 0, 0, 0);
  EXPECT_EQ(ExportPictureToFile(file, picture, kQTFileTypePng, false, false, nullptr), kQTNoErr);
  std::ifstream in(folder / "out.png", std::ios::binary);
  Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 8 x 4 pixels; an unreadable file would give none.
  EXPECT_EQ(PngPixels(written.data(), written.size(), &w, &h).size(), 32u);
  // A marker that is neither null nor a real file: the null found afterwards can only have been
  // set by the call.
  VFile* chosen = reinterpret_cast<VFile*>(1);
  EXPECT_EQ(ExportPictureToFile(file, picture, kQTFileTypePng, false, true, &chosen), kQTUserCanceledErr)
      << "no export dialog on this platform";
  EXPECT_EQ(chosen, nullptr);
  TbDisposeHandle(picture);
}

TEST(QuickTimeBridge, TheComponentsDescribeThemselves) {
  for (TbTypeCode type : {kQTImporterType, kQTExporterType}) {
    // The caller owns the list. It counts from 1, with PNG first and JPEG second.
    std::unique_ptr<VArrayListPtrOf<VQT_IEComponentInfo*>> list(ListImportExportComponents(type));
    ASSERT_EQ(list->GetCount(), 2);
    VQT_IEComponentInfo* png = list->GetNth(1);
    EXPECT_EQ(png->fType, type);
    EXPECT_EQ(png->fSubtype, kQTFileTypePng);
    EXPECT_EQ(png->fFileType, kQTFileTypePng);
    // Extensions are four-character codes, so a shorter one is filled up with a space.
    EXPECT_EQ(png->fExtension, TbFourCC("png "));
    EXPECT_EQ(list->GetNth(2)->fSubtype, kQTFileTypeJpeg);
  }
  QTSpatialSettings settings{};
  EXPECT_FALSE(RequestCompressionSettings(&settings)) << "no compression dialog";
  VQTimeData source, destination;
  EXPECT_EQ(CompressPictureValue(source, destination, settings), kQTNoCodecErr);
  EXPECT_EQ(ChooseImageFileWithPreview(), nullptr);
}

TEST(QuickTimeBridge, HandlesCrossWithThePictHeaderTurned) {
  // Five little-endian words, the size 12 and the rectangle 1, 2, 3, 4, then two opcode bytes.
  // Only the first 10 bytes are turned when the handle crosses.
  const uint8_t host[12] = {12, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0xAA, 0xBB};
  TbHandle qt = QuickTimeHandleFromPictBytes(host, 12);
  ASSERT_NE(qt, nullptr);
  EXPECT_EQ(uint8_t((*qt)[0]), 0);
  EXPECT_EQ(uint8_t((*qt)[1]), 12) << "big-endian in QuickTime";
  EXPECT_EQ(uint8_t((*qt)[10]), 0xAA) << "the opcodes as they are";
  // Deliberately too small: the 12 bytes fit only if the call resizes it.
  TbHandle target = TbNewHandle(2);
  TbHandle back = PictHandleFromQuickTime(qt, target);
  EXPECT_EQ(back, target) << "the target resized and filled";
  EXPECT_EQ(std::memcmp(*back, host, 12), 0);
  TbHandle data = TbNewHandle(3);
  std::memcpy(*data, "abc", 3);
  TbHandle copy = QuickTimeHandleFromData(data, nullptr, false);
  EXPECT_EQ(std::memcmp(*copy, "abc", 3), 0) << "data cross unchanged";
  TbHandle moved = HandleFromQuickTimeData(copy, nullptr);
  EXPECT_EQ(std::memcmp(*moved, "abc", 3), 0);
  // The target is not listed, because back is the same handle and would be disposed of twice.
  for (TbHandle h : {back, data, moved}) TbDisposeHandle(h);
}

// A QuickTime image opcode (0x8200) of a JPEG, as a picture holds it after the opcode.
Bytes QuickTimeImage(const Bytes& jpeg) {
  // Builds the image's data first and puts their length in front at the end. The fixed part takes
  // 2 + 36 + 4 + 8 + 2 + 8 + 4 + 4 = 68 bytes, followed by 86 of description and then the JPEG
  // itself.
  Bytes d;
  auto word = [&](uint16_t v) { d.push_back(uint8_t(v >> 8)), d.push_back(uint8_t(v)); };
  auto lng = [&](uint32_t v) { word(uint16_t(v >> 16)), word(uint16_t(v)); };
  word(0);                                  // version
  // The matrix mixes two fixed-point forms: 0x10000 is 1.0 with 16 fraction bits, and 0x40000000
  // is 1.0 with 30 in the last corner.
  for (uint32_t m : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u}) lng(m);  // identity
  lng(0);                                   // matte size
  for (int i = 0; i < 4; ++i) word(0);      // matte rectangle
  word(0);                                  // mode
  word(0), word(0), word(16), word(16);     // source rectangle
  lng(0);                                   // accuracy
  lng(0);                                   // mask size
  size_t description = d.size();
  lng(86);                                  // the description's size
  lng(TbFourCC("jpeg"));
  // Zeroes the rest of the description, so only the fields set below differ from 0. Their offsets
  // count from the description's start.
  d.resize(description + 86, 0);
  // Width and height, 16 each, as big-endian words.
  d[description + 32] = 0, d[description + 33] = 16, d[description + 34] = 0, d[description + 35] = 16;
  uint32_t n = uint32_t(jpeg.size());
  // The size of the JPEG data, high byte first.
  d[description + 44] = uint8_t(n >> 24), d[description + 45] = uint8_t(n >> 16), d[description + 46] = uint8_t(n >> 8),
  d[description + 47] = uint8_t(n);
  d.insert(d.end(), jpeg.begin(), jpeg.end());
  Bytes opcode;
  // The length does not count its own four bytes: a JPEG of 1000 bytes gives 68 + 86 + 1000 =
  // 1154.
  uint32_t length = uint32_t(d.size());
  for (int shift = 24; shift >= 0; shift -= 8) opcode.push_back(uint8_t(length >> shift));
  opcode.insert(opcode.end(), d.begin(), d.end());
  return opcode;
}

// The toolbox sees only the first member, and ReadNext casts its address back to the whole struct,
// so reader has to stay first.
struct Reader {
  TbPictDataReader reader;
  const Bytes* bytes;
  size_t position = 0;
};

bool ReadNext(TbPictDataReader* r, void* buffer, int32_t count) {
  auto* self = reinterpret_cast<Reader*>(r);
  // A negative count is ruled out before the cast, which would turn it into a huge size. The
  // subtraction can't wrap, since position never passes the end. A refused read moves nothing.
  if (count < 0 || size_t(count) > self->bytes->size() - self->position) return false;
  std::memcpy(buffer, self->bytes->data() + self->position, size_t(count));
  self->position += size_t(count);
  r->remaining -= count;
  return true;
}

TEST(QuickTimeBridge, AQuickTimeImageIsDrawnIntoItsDestination) {
  Bytes opcode = QuickTimeImage(JpegFile(0, 200, 0));
  const uint8_t header[24] = {};
  struct Case { RECT destination; const char* what; };
  // The source is 16 x 16. The second destination is 32 x 16, so only the width is stretched.
  const Case kCases[] = {{{0, 0, 16, 16}, "pixel for pixel"}, {{4, 4, 36, 20}, "stretched"}};
  for (const Case& c : kCases) {
    Canvas canvas(40, 40);
    Reader reader{{ReadNext, nullptr, int32_t(opcode.size())}, &opcode};
    DrawQuickTimePictOpcode(canvas.painter.GetDC(), &reader.reader, TbRect{0, 0, 16, 16}, header, c.destination,
                            kPictOpQuickTimeCompressed);
    EXPECT_EQ(reader.position, opcode.size()) << c.what << ": the opcode's data are read to their end";
    // Right and bottom lie outside a rectangle: for the first case (15, 15) is the last pixel
    // drawn and (16, 16) the first that must stay white.
    COLORREF inside = canvas.At(c.destination.right - 1, c.destination.bottom - 1);
    // JPEG is lossy, so the green of 200 is only matched roughly.
    EXPECT_NEAR(GetGValue(inside), 200, 8) << c.what;
    EXPECT_LT(GetRValue(inside), 10) << c.what;
    EXPECT_EQ(canvas.At(c.destination.right, c.destination.bottom), kWhite) << c.what;
  }
}

// A picture holding a QuickTime image: the player hands the image to QuickTime and goes on behind
// it (a red bar below); without QuickTime the image is stepped over and the bar still drawn.
TEST(QuickTimeBridge, APictureHoldingAQuickTimeImageDrawsItAndWhatFollows) {
  Bytes image = QuickTimeImage(JpegFile(0, 200, 0));
  PictBuilder pict(20, 16);
  // The header opcode carries 24 bytes: this version word and 22 more.
  pict.Word(kPictOpHeader).Word(0xFFFE).Zeros(22);
  pict.Word(kPictOpQuickTimeCompressed);
  for (uint8_t b : image) pict.Byte(b);
  // Opcodes start at even offsets. After a JPEG of odd length the bar's opcodes would otherwise be
  // read one byte off.
  pict.PadToEven();
  // The bar fills rows 16 to 19, just below the image; the pixel at (8, 18) lies inside it.
  pict.Word(0x001A).Word(0xFFFF).Word(0).Word(0).Word(0x0031).Word(16).Word(0).Word(20).Word(16);
  pict.End();
  TbHandle h = TbNewHandle(pict.Size());
  std::memcpy(*h, pict.Data(), size_t(pict.Size()));
  // The pass with QuickTime has to come first, since the other stops the services and they start
  // again only after the loop.
  for (bool withQuickTime : {true, false}) {
    if (!withQuickTime) StopQuickTime();
    Canvas canvas(16, 20);
    PictPlayer player(canvas.painter.GetDC(), RECT{0, 0, 16, 20});
    HandleStateSaver locked(h);
    EXPECT_TRUE(player.Play(reinterpret_cast<const uint8_t*>(*h), pict.Size()));
    COLORREF image = canvas.At(8, 8);
    if (withQuickTime) {
      EXPECT_NEAR(GetGValue(image), 200, 8) << "the image drawn";
      EXPECT_LT(GetRValue(image), 10);
    } else {
      EXPECT_EQ(image, kWhite) << "the image stepped over";
    }
    EXPECT_EQ(canvas.At(8, 18), RGB(255, 0, 0)) << (withQuickTime ? "with" : "without") << " QuickTime: the bar after it";
  }
  StartQuickTime();
  TbDisposeHandle(h);
}

TEST(QuickTimeBridge, AnImageLengthThePictureCannotHoldIsSteppedOver) {
  const uint8_t header[24] = {};
  struct Case { uint32_t length; size_t data; const char* what; };
  // A length of 20 can't hold the 68 bytes before the description, and 5000 promises more than the
  // 100 bytes that follow. In both cases the reader must still end up behind all the data, at 24
  // and 104 bytes.
  const Case kCases[] = {{20, 20, "shorter than the fixed part"}, {5000, 100, "longer than the picture"}};
  for (const Case& c : kCases) {
    Bytes opcode{uint8_t(c.length >> 24), uint8_t(c.length >> 16), uint8_t(c.length >> 8), uint8_t(c.length)};
    opcode.resize(4 + c.data, 0x55);
    Canvas canvas(8, 8);
    Reader reader{{ReadNext, nullptr, int32_t(opcode.size())}, &opcode};
    DrawQuickTimePictOpcode(canvas.painter.GetDC(), &reader.reader, TbRect{0, 0, 8, 8}, header, RECT{0, 0, 8, 8},
                            kPictOpQuickTimeCompressed);
    EXPECT_EQ(reader.position, opcode.size()) << c.what;
    EXPECT_EQ(canvas.Count(kWhite), 64) << c.what << ": nothing drawn";
  }
}

TEST(QuickTimeBridge, WithoutQuickTimeImportsGiveNothingAndListsAreEmpty) {
  StopQuickTime();
  EXPECT_EQ(GetQuickTimeVersion(), 0);
  Bytes jpeg = JpegFile(1, 2, 3);
  VPictData value;
  value.ImportBytes(jpeg.data(), int32_t(jpeg.size()), kImageKindJpeg);
  EXPECT_EQ(value.GetLastError(), kPictureUnreadable);
  std::unique_ptr<VArrayListPtrOf<VQT_IEComponentInfo*>> list(ListImportExportComponents(kQTExporterType));
  // Without the services the list is still an object, only an empty one, so callers can count it
  // without a null check.
  EXPECT_EQ(list->GetCount(), 0);
  TbHandle picture = TwoColours();
  EXPECT_EQ(ConvertPictureFormat(picture, kQTFileTypePng), nullptr);
  TbDisposeHandle(picture);
  QTSpatialSettings settings{};
  EXPECT_FALSE(RequestCompressionSettings(&settings));
  StartQuickTime();
  EXPECT_GE(GetQuickTimeVersion(), kQuickTime4);
}

}  // namespace

// The service switch is an argument of its own: "-s" inside the program's path is none.
TEST(QuickTimeBridge, OnlyAServiceSwitchOfItsOwnKeepsThePictureServicesFromStarting) {
  HostStartedState& started = CurrentHostState().started;
  // A copy, because the loop overwrites the command line.
  const std::string kept = GetCommandLineA();
  const struct {
    const char* line;
    // The first two lines contain "-s" only inside a longer argument, in a folder's name and at
    // the end of a filter. In the other two it stands alone, before and after the file.
    bool starts;
  } kCases[] = {{"/opt/my-server/Q9Server Base.Q9B", true},
                {"/work/wt-struct/build/q9_tests --gtest_filter=x-s", true},
                {"/opt/q9/Q9Server -s Base.Q9B", false},
                {"/opt/q9/Q9Server Base.Q9B -s", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    started.commandLine = c.line;
    started.commandLineRead = true;
    const int32_t version = QTBridgeStart();
    EXPECT_EQ(version != 0, c.starts);
    // Stopped only after a start that worked, so that each case begins alike.
    if (version != 0) QTBridgeStop();
  }
  // Has to come before the last start: the final case leaves a line with the switch in place, and
  // with that the start would answer 0.
  started.commandLine = kept;
  // The toolbox's own start again, for the tests after this one.
  EXPECT_NE(QTBridgeStart(), 0);
}
