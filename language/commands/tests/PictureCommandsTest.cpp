// Picture files read and written by a method, each checked against the format's own library;
// thumbnails by mode; pictures to and from blobs; the codec command's answer without codecs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/PictureFiles.h"
#include "language/commands/tests/PictureFiles.h"

namespace {

namespace fs = std::filesystem;
using document_files::Contents;
using document_files::Quoted;
using document_files::Write;
using namespace picture_files;

// Runs the picture commands inside small methods and checks what they leave behind. The helpers
// put source files in fFolder, RunLines runs a method that works on them, and the outcome comes
// back two ways: variables asked for by name in o.values, and files that the format libraries
// decode into an Image. ExportedPng adds an export to the caller's lines, so those lines must
// leave their result in p. Quarters is the usual picture, since a flip or a swapped colour channel
// changes its pixels.
class PictureCommandsTest : public CommandFixture {
 protected:
  std::string Doc(const std::string& name) { return Quoted(fFolder / name); }

  // The picture the method leaves in p, as the PNG the method exports of it.
  Image ExportedPng(std::vector<std::string> lines) {
    // These lines run in the same method after the caller's, so p is still there; out is taken
    // here and must not serve the caller's lines for anything else. Bytes that ReadPng cannot
    // decode come back as a 0 x 0 Image, which the callers' size or pixel checks then reject.
    lines.push_back("%DECLARE BLOB%(out)");
    lines.push_back("%PICTURE TO BLOB%(p;out;\"PNGf\")");
    lines.push_back("%BLOB TO DOCUMENT%(" + Doc("exported.png") + ";out)");
    Outcome o = RunLines(lines, {});
    EXPECT_EQ(o.error, 0);
    return ReadPng(Contents(fFolder / "exported.png"));
  }
};

TEST_F(PictureCommandsTest, FilesOfEachFormatAreReadByTheirContents) {
  // Four flat colours fit a GIF's table, so all three formats hold this picture without loss and
  // the pixels can be compared exactly.
  const Image image = Quarters(40, 20);
  Write(fFolder / "a picture.png", Png(image));
  // With no extension in the name, the bytes alone can tell the reader that this is a GIF.
  Write(fFolder / "no extension", Gif(image));
  Tiff(image, fFolder / "picture.tif");
  for (const char* name : {"a picture.png", "no extension", "picture.tif"}) {
    Outcome o = RunLines({"%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Doc(name) + ";p)", "read:=OK",
                          "doc:=DOCUMENT"},
                         {"read", "doc"});
    EXPECT_EQ(o.error, 0) << name;
    EXPECT_EQ(o.values["read"], "1") << name;
    EXPECT_EQ(o.values["doc"], fFolder / name);
    EXPECT_TRUE(ExportedPng({"%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Doc(name) + ";p)"}) == image) << name;
  }
  // The reverse case: a .png name over plain text. The read fails with OK at 0 and DOCUMENT empty,
  // so the extension does not count as proof of a picture.
  Write(fFolder / "not a picture.png", "plain text");
  Outcome o = RunLines({"%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Doc("not a picture.png") + ";p)", "read:=OK",
                        "doc:=DOCUMENT"},
                       {"read", "doc"});
  EXPECT_EQ(o.values["read"], "0");
  EXPECT_EQ(o.values["doc"], "");
}

TEST_F(PictureCommandsTest, PicturesAreWrittenInEachFormatAsTheLibrariesReadThem) {
  const Image image = Quarters(40, 20);
  Write(fFolder / "source.png", Png(image));
  // read takes a file's bytes; it is null for TIFF because ReadTiff opens a path instead. exact is
  // false for JPEG, whose pixels come back close to the source but not equal.
  struct Case {
    const char* type;
    const char* file;
    Image (*read)(const std::string& bytes);
    bool exact;
  } const kCases[] = {
      {"PNGf", "out.png", ReadPng, true}, {"GIFf", "out.gif", ReadGif, true}, {"BMPf", "out.bmp", ReadBmp, true},
      {"jpeg", "out.jpg", ReadJpeg, false}, {"TIFF", "out.tif", nullptr, true},
  };
  for (const Case& c : kCases) {
    Outcome o = RunLines({"%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Doc("source.png") + ";p)",
                          "%WRITE PICTURE FILE%(" + Doc(c.file) + ";p;\"" + c.type + "\")", "wrote:=OK", "doc:=DOCUMENT"},
                         {"wrote", "doc"});
    EXPECT_EQ(o.error, 0) << c.type;
    EXPECT_EQ(o.values["wrote"], "1") << c.type;
    EXPECT_EQ(o.values["doc"], fFolder / c.file) << c.type;
    const Image back = c.read ? c.read(Contents(fFolder / c.file)) : ReadTiff(fFolder / c.file);
    // The sizes are asserted, not just expected: the lossy check below indexes back.pixels as 40 x
    // 20, and an Image that failed to decode has no pixels at all.
    ASSERT_EQ(back.width, 40) << c.type;
    ASSERT_EQ(back.height, 20) << c.type;
    if (c.exact) {
      EXPECT_TRUE(back == image) << c.type;
    } else {
      // A lossy format: each quarter's middle keeps its colour within a few steps.
      for (int at : {10 * 40 / 4 + 5, 5 * 40 + 30, 15 * 40 + 10, 15 * 40 + 30}) {
        const uint32_t want = image.pixels[size_t(at)], got = back.pixels[size_t(at)];
        // The shifts take red, green and blue in turn out of 0x00RRGGBB, so a channel may differ
        // by up to 12 of 255.
        for (int shift : {16, 8, 0})
          EXPECT_NEAR(int(got >> shift & 0xFF), int(want >> shift & 0xFF), 12) << c.type << " at " << at;
      }
    }
  }
  // Two types that must be refused: one of three letters, and one of four letters that names no
  // format. OK is copied after each write because the next command sets it again.
  Outcome o = RunLines({"%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Doc("source.png") + ";p)",
                        "%WRITE PICTURE FILE%(" + Doc("x.bin") + ";p;\"ABC\")", "short:=OK",
                        "%WRITE PICTURE FILE%(" + Doc("y.bin") + ";p;\"QQQQ\")", "unknown:=OK"},
                       {"short", "unknown"});
  EXPECT_EQ(o.values["short"], "0");
  EXPECT_EQ(o.values["unknown"], "0");
  // A refused type must not leave an empty file behind either.
  EXPECT_FALSE(fs::exists(fFolder / "x.bin"));
  EXPECT_FALSE(fs::exists(fFolder / "y.bin"));
}

TEST_F(PictureCommandsTest, ThumbnailsFollowTheirMode) {
  Write(fFolder / "wide.png", Png(Quarters(200, 100)));
  Write(fFolder / "small.png", Png(Quarters(20, 10)));
  // arguments is spliced in after "source;p", hence its leading semicolon; it holds width, height
  // and mode. Mode 5 fits the picture in the box in proportion and does not enlarge it: 200 x 100
  // becomes 48 x 24, while 20 x 10 stays as it is. Modes 6 and 2 give the full 48 x 48. Sizes left
  // out, or given as 0 and -5, come to 48 x 48.
  struct Case {
    const char* source;
    const char* arguments;
    int width, height;
  } const kCases[] = {
      {"wide.png", ";48;48;5", 48, 24}, {"wide.png", ";48;48;6", 48, 48}, {"wide.png", ";48;48;2", 48, 48},
      {"wide.png", ";0;-5", 48, 48},    {"wide.png", "", 48, 48},         {"small.png", ";48;48;5", 20, 10},
      {"small.png", ";48;48;6", 48, 48}, {"wide.png", ";60;30;9;8", 60, 30},
  };
  for (const Case& c : kCases) {
    // The source has a variable of its own because ExportedPng exports p, which here must be the
    // thumbnail.
    const Image thumbnail = ExportedPng({"%DECLARE PICTURE%(source)", "%DECLARE PICTURE%(p)",
                                         "%READ PICTURE FILE%(" + Doc(c.source) + ";source)",
                                         "%CREATE THUMBNAIL%(source;p" + std::string(c.arguments) + ")"});
    EXPECT_EQ(thumbnail.width, c.width) << c.source << c.arguments;
    EXPECT_EQ(thumbnail.height, c.height) << c.source << c.arguments;
  }
  // Centred: a 48 x 24 picture in the middle, white above and below.
  const Image centred = ExportedPng({"%DECLARE PICTURE%(source)", "%DECLARE PICTURE%(p)",
                                     "%READ PICTURE FILE%(" + Doc("wide.png") + ";source)",
                                     "%CREATE THUMBNAIL%(source;p;48;48;6)"});
  // A pixel's index is row * 48 + column, and the assertion keeps the highest one, 45 * 48 + 5 =
  // 2165, inside the vector. The 24 picture rows lie at 12 to 35, so rows 2 and 45 are margin;
  // column 5 is in the left half, where row 15 is red and row 30 is blue.
  ASSERT_EQ(centred.pixels.size(), 48u * 48u);
  EXPECT_EQ(centred.pixels[2 * 48 + 5], 0xFFFFFFu);
  EXPECT_EQ(centred.pixels[15 * 48 + 5], 0xFF0000u);
  EXPECT_EQ(centred.pixels[30 * 48 + 5], 0x0000FFu);
  EXPECT_EQ(centred.pixels[45 * 48 + 5], 0xFFFFFFu);
}

TEST_F(PictureCommandsTest, PicturesCrossBlobsInTheExchangeFormats) {
  const Image image = Quarters(16, 8);
  Write(fFolder / "in.gif", Gif(image));
  // One method goes from GIF bytes to a picture and back out as GIF and JPEG, then tries two
  // failures: an exporter code that does not exist, and a blob of plain text read as a picture. b
  // is reused for that text, which is possible because p has been exported by then.
  Outcome o = RunLines({"%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Doc("in.gif") + ";b)", "%DECLARE PICTURE%(p)",
                        "%BLOB TO PICTURE%(b;p)", "fromBlob:=OK", "%DECLARE BLOB%(gif)", "%PICTURE TO GIF%(p;gif)",
                        "%BLOB TO DOCUMENT%(" + Doc("out.gif") + ";gif)", "%DECLARE BLOB%(jpeg)",
                        "%PICTURE TO BLOB%(p;jpeg;\"jpeg\")", "%BLOB TO DOCUMENT%(" + Doc("out.jpg") + ";jpeg)",
                        "%DECLARE BLOB%(none)", "%PICTURE TO BLOB%(p;none;\"WXYZ\")", "noneOK:=OK",
                        "noneSize:=%BLOB SIZE%(none)", "%TEXT TO BLOB%(\"no picture\";b;3)", "%BLOB TO PICTURE%(b;p)",
                        "bad:=OK"},
                       {"fromBlob", "noneOK", "noneSize", "bad"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["fromBlob"], "1");
  EXPECT_TRUE(ReadGif(Contents(fFolder / "out.gif")) == image);
  EXPECT_EQ(ReadJpeg(Contents(fFolder / "out.jpg")).width, 16) << "\"jpeg\" names the JPEG exporter";
  EXPECT_EQ(o.values["noneOK"], "0");
  // The failed export leaves the blob empty as well as setting OK to 0.
  EXPECT_EQ(o.values["noneSize"], "0");
  EXPECT_EQ(o.values["bad"], "0");
}

TEST_F(PictureCommandsTest, CompressingAPictureAnswersAsASystemWithoutCodecs) {
  Write(fFolder / "in.png", Png(Quarters(8, 8)));
  // The document is 600 bytes of plain text and no picture, which makes any write to it easy to
  // see at the end.
  Write(fFolder / "doc.pic", std::string(600, 'x'));
  const std::string kCalls[] = {"%COMPRESS PICTURE%(p;\"JPEG\";500)", "%READ PICTURE DOCUMENT%(d;\"jpeg\";500;p)",
                                "%CONVERT DOCUMENT%(d;\"jpeg\";1)"};
  for (const std::string& call : kCalls) {
    // The three calls share one frame that supplies both p and d, though compressing uses just the
    // picture and converting just the document.
    Outcome o = RunLines({"%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Doc("in.png") + ";p)",
                          "d:=%OPEN DOCUMENT%(" + Doc("doc.pic") + ")", call, "%CLOSE DOCUMENT%(d)"},
                         {});
    EXPECT_EQ(o.error, -9955) << call;
  }
  EXPECT_EQ(Contents(fFolder / "doc.pic"), std::string(600, 'x')) << "the document is left as it was";
}

// The document holds 512 zero bytes, then the picture with its size and frame big-endian, without
// the picture's trailer.
TEST_F(PictureCommandsTest, APictureDocumentIsTheHeaderAndThePictureBigEndian) {
  Write(fFolder / "in.png", Png(Quarters(20, 12)));
  // The old contents are longer than the picture written over them, so bytes left past the new end
  // would show in the document's size.
  Write(fFolder / "old.pic", std::string(5000, 'o'));
  // The write of a number comes last, when the document is already written and closed, so error 64
  // cannot disturb the bytes checked below.
  Outcome o = RunLines({"%DECLARE PICTURE%(p)", "%READ PICTURE FILE%(" + Doc("in.png") + ";p)",
                        "size:=%PICTURE SIZE%(p)", "d:=%OPEN DOCUMENT%(" + Doc("old.pic") + ")",
                        "%WRITE PICTURE DOCUMENT%(d;p)", "%CLOSE DOCUMENT%(d)", "n:=12", "%WRITE PICTURE DOCUMENT%(d;n)"},
                       {"size"});
  EXPECT_EQ(o.error, 64) << "a number is no picture";
  const std::string document = Contents(fFolder / "old.pic");
  const long size = std::stol(o.values["size"]);
  // The size command counts the picture's 6-byte trailer, which the document leaves out, and the
  // zero header adds 512 in front.
  ASSERT_EQ(long(document.size()), 512 + size - 6) << "the longer old contents are cut";
  EXPECT_EQ(document.substr(0, 512), std::string(512, '\0'));
  // Reads a big-endian 16-bit word at an offset within the picture, past the 512-byte header.
  auto word = [&](size_t at) { return int(uint8_t(document[512 + at]) << 8 | uint8_t(document[512 + at + 1])); };
  const std::string png = Png(Quarters(20, 12));
  TbHandle pict = PictureFromFileBytes(reinterpret_cast<const uint8_t*>(png.data()), int32_t(png.size()));
  ASSERT_NE(pict, nullptr);
  // The bytes are copied out with their length before the handle is disposed of, as *pict is no
  // longer valid afterwards.
  std::string expected(*pict, size_t(TbGetHandleSize(pict)));
  TbDisposeHandle(pict);
  // The first ten bytes are five 16-bit words: the size, then the frame's top, left, bottom and
  // right. Swapping each pair turns them big-endian; the rest is compared as the reader made it.
  for (size_t w = 0; w < 5; ++w) std::swap(expected[2 * w], expected[2 * w + 1]);
  EXPECT_TRUE(document.substr(512) == expected) << "the picture as the reader made it, its head big-endian";
  EXPECT_EQ(word(6) - word(2), 12) << "the frame's height";
  EXPECT_EQ(word(8) - word(4), 20) << "the frame's width";
}

}  // namespace

// The exporters the picture services offer, by code and name.
TEST_F(PictureCommandsTest, TheExportFormatsAreTheExportersOffered) {
  // The arrays start empty and the command sizes them to the two exporters. The last call passes
  // the codes alone, so the names may be left out.
  Outcome o = RunLines({"%DECLARE TEXT ARRAY%(codes;0)", "%DECLARE TEXT ARRAY%(names;0)",
                        "%PICTURE EXPORT FORMATS%(codes;names)", "n:=%ARRAY SIZE%(codes)", "c:=codes{1}+\"/\"+codes{2}",
                        "m:=%ARRAY SIZE%(names)", "%DECLARE TEXT ARRAY%(only;0)", "%PICTURE EXPORT FORMATS%(only)",
                        "k:=%ARRAY SIZE%(only)"},
                       {"n", "c", "m", "k"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["n"], "2");
  EXPECT_EQ(o.values["c"], "PNGf/JPEG");
  EXPECT_EQ(o.values["m"], "2");
  EXPECT_EQ(o.values["k"], "2");
}
