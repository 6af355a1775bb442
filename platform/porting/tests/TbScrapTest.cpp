#include <gtest/gtest.h>

#include <string>

#include "platform/display/DisplayClipboard.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/tests/ScrapBlock.h"

namespace {

constexpr TbTypeCode kPicture = TbFourCC("PICT");

std::string ClipboardText() {
  std::string text;
  DisplayGetClipboardText(&text);
  return text;
}

void PutUnicode(const std::u16string& text) {
  TbPutScrap(int32_t(text.size() * sizeof(char16_t)), kTbScrapUnicodeText, text.data());
}

TEST(TbScrap, BlocksComeBackByTypeWithTheirLengthAndPlace) {
  TbZeroScrap();
  ASSERT_EQ(TbPutScrap(3, kPicture, "abc"), 0);
  ASSERT_EQ(TbPutScrap(5, kTbScrapText, "hello"), 0);
  int32_t offset = -1;
  EXPECT_EQ(TbGetScrap(nullptr, kTbScrapText, &offset), 5);
  EXPECT_EQ(offset, 8 + 4 + 8) << "after the first block, its odd length padded";
  EXPECT_EQ(ScrapBlock(kTbScrapText), "hello");
  EXPECT_EQ(ScrapBlock(kPicture), "abc");
  EXPECT_EQ(TbGetScrap(nullptr, TbFourCC("styl"), nullptr), kTbNoTypeErr);
  EXPECT_EQ(TbInfoScrap()->scrapSize, 8 + 4 + 8 + 6);
  EXPECT_EQ(TbPutScrap(-1, kPicture, "x"), kTbParamErr);
}

TEST(TbScrap, EmptyingMovesTheChangeCountAndPuttingDoesNot) {
  int16_t before = TbInfoScrap()->scrapCount;
  TbZeroScrap();
  EXPECT_EQ(TbInfoScrap()->scrapCount, before + 1);
  TbPutScrap(5, kTbScrapText, "hello");
  EXPECT_EQ(TbInfoScrap()->scrapCount, before + 1);
  EXPECT_EQ(TbGetScrap(nullptr, kTbScrapText, nullptr), 5) << "the program's own text is not taken back";
  EXPECT_EQ(TbInfoScrap()->scrapCount, before + 1);
}

TEST(TbScrap, TextGoesToTheScreensClipboardInUtf8UnicodeFirst) {
  struct Case {
    std::u16string unicode;
    std::string mac, utf8;
  };
  const Case kCases[] = {
      {u"", "caf\x8E", "caf\xC3\xA9"},                                      // Mac Roman alone
      {u"\u03A9 \u2248 x", "? \xC5 x", "\xCE\xA9 \xE2\x89\x88 x"},          // Unicode wins over its 8-bit form
      {u"\U0001F600!", "?!", "\xF0\x9F\x98\x80!"},                          // beyond 16 bits: a pair
  };
  for (const Case& c : kCases) {
    TbZeroScrap();
    if (!c.unicode.empty()) PutUnicode(c.unicode);
    TbPutScrap(int32_t(c.mac.size()), kTbScrapText, c.mac.data());
    EXPECT_EQ(ClipboardText(), c.utf8) << c.mac;
  }
}

TEST(TbScrap, TextAnotherProgramPutReplacesTheScrapAsBothTypes) {
  TbZeroScrap();
  TbPutScrap(3, kPicture, "abc");
  int16_t before = TbInfoScrap()->scrapCount;
  DisplayPutClipboardText("na\xC3\xAFve \xE2\x9C\x93");  // "naïve ✓", from another program
  EXPECT_EQ(TbGetScrap(nullptr, kPicture, nullptr), kTbNoTypeErr) << "the picture went with the scrap";
  EXPECT_EQ(TbInfoScrap()->scrapCount, before + 1);
  std::u16string unicode(u"na\u00EFve \u2713");
  EXPECT_EQ(ScrapBlock(kTbScrapUnicodeText),
            std::string(reinterpret_cast<const char*>(unicode.data()), unicode.size() * sizeof(char16_t)));
  EXPECT_EQ(ScrapBlock(kTbScrapText), "na\x95ve ?") << "what Mac Roman cannot hold becomes '?'";
  EXPECT_EQ(TbInfoScrap()->scrapCount, before + 1) << "taken once";
}

TEST(TbScrap, AScrapWithoutTextLeavesNoTextOnTheClipboard) {
  DisplayPutClipboardText("from before");
  TbZeroScrap();
  TbPutScrap(3, kPicture, "abc");
  std::string text;
  EXPECT_FALSE(DisplayGetClipboardText(&text)) << text;
  EXPECT_EQ(ScrapBlock(kPicture), "abc");
}

}  // namespace
