// Picture replies: a picture of the program's own form goes out converted, as GIF where it cannot be
// made JPEG (no picture codecs are started here; the server's own test sees the JPEG), GIF and JPEG
// data as they are; only a cacheable picture may be kept a day.
#include <gtest/gtest.h>

#include <string>

#include "platform/porting/TbMemory.h"
#include "services/web/WebPictures.h"
#include "services/web/WebText.h"
#include "toolbox/graphics/tests/PictBuilder.h"

namespace {

TbHandle RedOverBlue() {
  PictBuilder pict(4, 8);
  pict.Word(0x001A).Word(0xFFFF).Word(0).Word(0).Word(0x0031).Word(0).Word(0).Word(4).Word(4);
  pict.Word(0x001A).Word(0).Word(0).Word(0xFFFF).Word(0x0031).Word(0).Word(4).Word(4).Word(8);
  pict.End();
  return pict.NewHandle();
}

std::string Field(const std::string& out, const std::string& name) {
  const size_t at = out.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  const size_t start = at + name.size() + 4;
  return out.substr(start, out.find("\r\n", start) - start);
}

TEST(WebPictureReplies, SendPicturesAsBrowsersShowThem) {
  struct Case {
    TbTypeCode kind;
    bool cacheable;
    const char* type;
    const char* start;  // the first bytes of the body
  };
  const Case cases[] = {
      {kPictureKindPict, true, "image/gif", "GIF8"},
      {kPictureKindPict, false, "image/gif", "GIF8"},
      {kPictureKindGif, true, "image/gif", "GIF89a"},
  };
  for (const Case& c : cases) {
    WebRequestState r;
    ASSERT_TRUE(r.context.ParseRequest("GET /Q9ImgField/1.2.3-4 HTTP/1.1\r\nHost: a\r\n\r\n"));
    TbHandle picture = nullptr;
    if (c.kind == kPictureKindPict) {
      picture = RedOverBlue();
    } else {
      const std::string gif = "GIF89a\x01\x00\x01\x00";
      picture = TbNewHandle(int32_t(gif.size()));
      std::copy(gif.begin(), gif.end(), *picture);
    }
    ASSERT_TRUE(SendPictureReply(r, picture, c.cacheable, c.kind));
    TbDisposeHandle(picture);
    EXPECT_EQ(r.out.rfind("HTTP/1.1 200", 0), 0u) << r.out.substr(0, 200);
    EXPECT_EQ(Field(r.out, "Content-Type"), c.type);
    EXPECT_FALSE(Field(r.out, "Last-Modified").empty());
    time_t expires = 0, modified = 0;
    const bool hasExpires = ParseHttpDate(Field(r.out, "Expires"), &expires);
    EXPECT_EQ(hasExpires, c.cacheable) << "only a cacheable picture may be kept";
    if (hasExpires && ParseHttpDate(Field(r.out, "Last-Modified"), &modified))
      EXPECT_EQ(expires - modified, 24 * 60 * 60) << "a day";
    const std::string body = r.out.substr(r.out.find("\r\n\r\n") + 4);
    EXPECT_EQ(body.rfind(c.start, 0), 0u) << c.type;
    EXPECT_EQ(Field(r.out, "Content-Length"), std::to_string(body.size()));
  }
}

}  // namespace
