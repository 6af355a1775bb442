/*
 * Checks the scrap and its exchange with the screen's clipboard in both directions. Blocks put
 * into the scrap are offered to the clipboard as UTF-8 text or under named targets, and contents
 * that another program puts on the clipboard replace the whole scrap the next time it is read. The
 * Display calls play the other program here. Both stores are shared by the tests, so each test
 * empties the scrap or notes its change count before it relies on either.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayClipboard.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/tests/ScrapBlock.h"

namespace {

constexpr TbTypeCode kPicture = TbFourCC("PICT");

// The call's result is dropped, so a clipboard without text looks the same as one with empty text.
// The test that must tell them apart calls DisplayGetClipboardText itself.
std::string ClipboardText() {
  std::string text;
  DisplayGetClipboardText(&text);
  return text;
}

// The scrap counts bytes, not characters: an emoji and "!" are three UTF-16 units, so 6 bytes, in
// the host's byte order.
void PutUnicode(const std::u16string& text) {
  TbPutScrap(int32_t(text.size() * sizeof(char16_t)), kTbScrapUnicodeText, text.data());
}

TEST(TbScrap, BlocksComeBackByTypeWithTheirLengthAndPlace) {
  TbZeroScrap();
  ASSERT_EQ(TbPutScrap(3, kPicture, "abc"), 0);
  ASSERT_EQ(TbPutScrap(5, kTbScrapText, "hello"), 0);
  int32_t offset = -1;
  EXPECT_EQ(TbGetScrap(nullptr, kTbScrapText, &offset), 5);
  // Each block has an 8-byte header before its data. "abc" is padded from 3 to 4 bytes, so the
  // text's data starts at 8 + 4 + 8 = 20, and its 5 bytes padded to 6 end the scrap at 26. The
  // length returned is still the unpadded one.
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
  // Reading must tell the program's own text on the clipboard from another program's. Taking it
  // back would replace the scrap and move the count.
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
    // An empty string stands for no Unicode block at all, so the first case converts the Mac Roman
    // text. In the others the 8-bit text is put second and still does not displace the Unicode
    // form.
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
  // This read is what notices the new clipboard text, so it comes before the count is checked. The
  // whole scrap is replaced, not just its text blocks.
  EXPECT_EQ(TbGetScrap(nullptr, kPicture, nullptr), kTbNoTypeErr) << "the picture went with the scrap";
  EXPECT_EQ(TbInfoScrap()->scrapCount, before + 1);
  std::u16string unicode(u"na\u00EFve \u2713");
  EXPECT_EQ(ScrapBlock(kTbScrapUnicodeText),
            std::string(reinterpret_cast<const char*>(unicode.data()), unicode.size() * sizeof(char16_t)));
  EXPECT_EQ(ScrapBlock(kTbScrapText), "na\x95ve ?") << "what Mac Roman cannot hold becomes '?'";
  EXPECT_EQ(TbInfoScrap()->scrapCount, before + 1) << "taken once";
}

TEST(TbScrap, AScrapWithoutTextLeavesNoTextOnTheClipboard) {
  // Old text is placed first, so that the test shows it being cleared by a scrap that holds only a
  // picture.
  DisplayPutClipboardText("from before");
  TbZeroScrap();
  TbPutScrap(3, kPicture, "abc");
  std::string text;
  EXPECT_FALSE(DisplayGetClipboardText(&text)) << text;
  EXPECT_EQ(ScrapBlock(kPicture), "abc");
}

// The desktop's text ends lines with LF, the scrap's with CR: a lone CR goes out as LF, and LF or
// CR LF from another program comes in as CR.
TEST(TbScrap, LineEndsAreTheDesktopsOnTheClipboardAndTheScrapsInIt) {
  TbZeroScrap();
  TbPutScrap(3, kTbScrapText, "a\rb");
  EXPECT_EQ(ClipboardText(), "a\nb");
  EXPECT_EQ(TbGetScrap(nullptr, kTbScrapText, nullptr), 3) << "the program's own text is not taken back";
  EXPECT_EQ(ScrapBlock(kTbScrapText), "a\rb");
  // CR LF becomes one CR, while two LFs stay two line ends, so blank lines are kept. A lone CR
  // passes unchanged.
  const struct {
    const char* desktop;
    const char* scrap;
  } kCases[] = {{"x\ny\n", "x\ry\r"}, {"x\r\ny", "x\ry"}, {"x\ry", "x\ry"}, {"\n\n", "\r\r"}};
  for (const auto& c : kCases) {
    DisplayPutClipboardText(c.desktop);
    EXPECT_EQ(ScrapBlock(kTbScrapText), c.scrap) << c.desktop;
  }
}

TEST(TbScrap, EachTypeHasItsTargetOnTheClipboard) {
  // The two text types have no target of their own, because they travel as the clipboard's text.
  // Types without a standard format are named by "MAC " and their four raw bytes, even when one of
  // these is not ASCII.
  const struct {
    TbTypeCode type;
    const char* target;
  } kCases[] = {{kPicture, "image/png"},           {TbFourCC("RTF "), "text/rtf"}, {TbFourCC("styl"), "MAC styl"},
                {TbFourCC("\xA9xyz"), "MAC \xA9xyz"}, {kTbScrapText, ""},            {kTbScrapUnicodeText, ""}};
  for (const auto& c : kCases) {
    EXPECT_EQ(ClipboardFormatForType(c.type), c.target) << c.target;
    if (*c.target) {
      EXPECT_EQ(ClipboardTypeForFormat(c.target), c.type) << c.target;
    }
  }
  // Accepted only on the way in; rich text goes out as text/rtf.
  EXPECT_EQ(ClipboardTypeForFormat("application/rtf"), kTbScrapRichText);
  // Text types are refused under the "MAC " prefix, and so is a name with more or fewer than four
  // bytes after it.
  for (const char* none : {"", "MAC TEXT", "MAC utxt", "MAC", "MAC styles", "image/jpeg", "UTF8_STRING"})
    EXPECT_EQ(ClipboardTypeForFormat(none), 0u) << none;
}

// Rich text and the program's own types go to the clipboard beside the text, and what another
// program (or another copy of this one) put there under those targets comes back in their types.
TEST(TbScrap, RichTextAndOwnTypesGoToTheClipboardAndComeBack) {
  TbZeroScrap();
  TbPutScrap(5, kTbScrapText, "hello");
  TbPutScrap(9, kTbScrapRichText, "{\\rtf1 x}");
  TbPutScrap(4, TbFourCC("styl"), "\0\1\2\3");
  std::vector<uint8_t> data;
  ASSERT_TRUE(DisplayGetClipboardItem("text/rtf", &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "{\\rtf1 x}");
  ASSERT_TRUE(DisplayGetClipboardItem("MAC styl", &data));
  // The length is given, because a string built from the literal alone would stop at its leading
  // zero byte.
  EXPECT_EQ(std::string(data.begin(), data.end()), std::string("\0\1\2\3", 4));
  EXPECT_EQ(ClipboardText(), "hello");

  const std::string rtf = "{\\rtf1 from elsewhere}";
  // The JPEG item has no scrap type, and its presence must not keep the rich text and the plain
  // text from being taken.
  DisplayPutClipboardItems({{"text/rtf", std::vector<uint8_t>(rtf.begin(), rtf.end())}, {"image/jpeg", {1, 2, 3}}},
                           "elsewhere");
  EXPECT_EQ(ScrapBlock(kTbScrapRichText), rtf);
  EXPECT_EQ(ScrapBlock(kTbScrapText), "elsewhere");
  EXPECT_EQ(TbGetScrap(nullptr, TbFourCC("styl"), nullptr), kTbNoTypeErr) << "the old scrap went";
  DisplayPutClipboardText("plain");
  EXPECT_EQ(TbGetScrap(nullptr, kTbScrapRichText, nullptr), kTbNoTypeErr) << "the next text replaces all";
}

}  // namespace
