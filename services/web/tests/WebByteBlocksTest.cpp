// The web server's byte-block and value helpers: searching, cutting, escaping, names given in URLs
// and typed values as the pages write them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/core/LanguageCoreState.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScript.h"
#include "services/web/WebMethods.h"
#include "services/web/WebText.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Reads a length-prefixed string: byte 0 holds the length and the text starts at byte 1. No
// closing zero is needed.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

TEST(WebFindBytes, AnswersTheOneBasedPositionOrZero) {
  // Pattern and text are std::string with explicit lengths so that a zero byte can be searched
  // for: the two bytes 0 and "x" are found at position 2 of "a", 0, "x". A pattern longer than the
  // text gives 0.
  struct Case {
    std::string pattern, text;
    int32_t expected;
  } cases[] = {
      {"-->", "a-->b", 2}, {"-->", "-->", 1}, {"-->", "a--b", 0}, {"", "abc", 0},
      {"abcd", "abc", 0},  {"c", "abc", 3},   {std::string("\0x", 2), std::string("a\0x", 3), 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindBytes(c.pattern.data(), c.text.data(), int32_t(c.pattern.size()), int32_t(c.text.size())),
              c.expected)
        << c.pattern << " in " << c.text;
  // The pattern follows 40000 other bytes, so its 1-based position is 40001, which a signed 16-bit
  // counter could not hold.
  const std::string large = std::string(40000, 'x') + "-->";
  EXPECT_EQ(FindBytes("-->", large.data(), 3, int32_t(large.size())), 40001) << "a text above 32767 bytes";
}

TEST(WebFindChar, NeverStopsOnTheSecondByteOfATwoByteCharacter) {
  // 0x81 leads a two-byte character in the Japanese script: the ';' after it is its second byte.
  const std::string block = "\x81;a;";
  // The bytes are 0x81, ";", "a", ";". In the Japanese script the first two form one character, so
  // the search goes on to position 3; in the Roman script each byte stands alone and position 1
  // matches.
  EXPECT_EQ(FindChar(';', block, 0, kTbScriptJapanese), 3);
  EXPECT_EQ(FindChar(';', block, 0, int16_t(kTbRomanScript)), 1);
  EXPECT_EQ(FindChar(';', block, 2, int16_t(kTbRomanScript)), 3);
  // A start equal to the block's length is allowed and finds nothing.
  EXPECT_EQ(FindChar(';', block, 4, int16_t(kTbRomanScript)), -1);
  EXPECT_EQ(FindChar('z', block, 0), -1);
  EXPECT_EQ(FindChar('a', block, 0), 2) << "the system's script is a one-byte script";
}

TEST(WebBlocks, AreCutAndAppendedAsThePagesNeed) {
  std::string buffer = "a";
  AppendLine(buffer, "b");
  AppendLine(buffer, "");
  EXPECT_EQ(buffer, "ab\r\n\r\n");

  // 256 bytes hold the length byte and the longest possible text of 255.
  unsigned char p[256];
  BlockToPString(std::string(300, 'q'), p);
  EXPECT_EQ(p[0], 80) << "at most 80 by default";
  // A limit of 1000 is itself cut to 255, the most a one-byte length can tell.
  BlockToPString(std::string(300, 'q'), p, 1000);
  EXPECT_EQ(p[0], 255);
  BlockToPString("abc", p, 2);
  EXPECT_EQ(Text(p), "ab");

  // Position 3 is the "x", which is skipped, so "=1" remains and the position moves to the length,
  // 6.
  size_t at = 3;
  EXPECT_EQ(RestAfter("/p?x=1", at), "=1");
  EXPECT_EQ(at, 6u);
  // A position beyond the end gives an empty text and is brought back to the length, 3.
  at = 9;
  EXPECT_EQ(RestAfter("abc", at), "");
  EXPECT_EQ(at, 3u);
}

TEST(WebEncodeBlocks, EscapeForHtmlAndUrls) {
  // The encoders below read the set in force, which is shared by the whole program; setting the
  // default Latin-1 set keeps the results independent of tests run earlier.
  UseWebCharacterSet(WebCharacterSet{});
  // The equals sign is escaped as well as the angle brackets, each as its decimal character
  // number.
  EXPECT_EQ(HtmlEncodeBlock("a<b=c"), "a&#60;b&#61;c");
  // The length rules, not the closing zero: the "x" after the third byte is left out.
  EXPECT_EQ(HtmlEncodeBytes("<=>x", 3), "&#60;&#61;&#62;");
  EXPECT_EQ(UrlEncodeBlock("a b?"), "a%20b%3F");
}

TEST(WebNamesInUrls, AreCutOrReadAsHexadecimalUnderCompactNames) {
  unsigned char given[256], out[256];
  BlockToPString("0x4142", given, 255);
  HexTextToPString(given, out);
  EXPECT_EQ(Text(out), "0x4142") << "names are copied as they are";
  BlockToPString(std::string(40, 'n'), given, 255);
  HexTextToPString(given, out);
  EXPECT_EQ(out[0], 31);

  // This setting is shared state. It is switched back right after the one call that needs it, so
  // later tests again get names copied as they are.
  CurrentLanguageCoreState().settings.compactNameMode = true;
  // After "0x" each pair of digits is one byte, in either letter case: 41, 42, 5a give "ABZ".
  BlockToPString("0x41425a", given, 255);
  HexTextToPString(given, out);
  CurrentLanguageCoreState().settings.compactNameMode = false;
  EXPECT_EQ(Text(out), "ABZ");

  unsigned char name[256];
  BlockToPString("vArea", name, 255);
  // Compares a length-prefixed name with a zero-terminated one; both a different last letter and
  // an extra one make them unequal.
  EXPECT_TRUE(NamesEqual(name, "vArea"));
  EXPECT_FALSE(NamesEqual(name, "vAreb"));
  EXPECT_FALSE(NamesEqual(name, "vArea2"));
}

// A long-integer array of the elements 0 to count, element n holding n * 10; element 2 selected.
LangValue LongArray(int32_t count) {
  LangValue a;
  a.tag = kLangLongArray;
  a.array.count = count;
  // One element more than the count, because element 0 exists too: a count of 3 takes 4 elements,
  // 16 bytes. The caller must release the block with DisposeValue.
  a.array.handle = NewMemHandle(int32_t(sizeof(int32_t)) * (count + 1));
  for (int32_t n = 0; n <= count; ++n) {
    const int32_t v = n * 10;
    // The offset is in bytes, so element n starts at n times the element's size; copying avoids
    // treating the block as an int32_t array.
    std::memcpy(*a.array.handle + n * sizeof(int32_t), &v, sizeof v);
  }
  a.array.current = 2;
  return a;
}

TEST(WebArrays, AreReadAsTheirElementsTexts) {
  // The tag alone decides, since the values hold nothing else. Picture, pointer and Boolean arrays
  // answer false although they are arrays, because the expected set is only those whose elements
  // are read as texts here.
  struct Kind {
    uint8_t tag;
    bool array;
  } kinds[] = {{kLangRealArray, true},    {kLangIntegerArray, true},  {kLangLongArray, true},
               {kLangDateArray, true},    {kLangTextArray, true},     {kLangStringArray, true},
               {kLangPictureArray, false}, {kLangPointerArray, false}, {kLangBooleanArray, false},
               {kLangLong, false},        {kLangText, false}};
  for (const Kind& k : kinds) {
    LangValue v;
    v.tag = k.tag;
    EXPECT_EQ(IsArrayReference(v), k.array) << int(k.tag);
  }

  LangValue a = LongArray(3);
  // Starting at -1 shows that both results are really written.
  int32_t count = -1, selected = -1;
  GetArrayChoice(a, &count, &selected);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(selected, 2);
  // Element 3 holds 3 * 10, so its text is "30".
  EXPECT_EQ(ArrayItemToText(a, 3, std::string()), "30");
  EXPECT_EQ(ArrayItemToText(a, 4, std::string()), "") << "past the last element";
  DisposeValue(a);

  LangValue none;
  none.tag = kLangLong;
  // A value that is no array must overwrite the 3 and 2 left from the call above with zeros.
  GetArrayChoice(none, &count, &selected);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(selected, 0);
}

TEST(WebValueTexts, WriteTimesAndBlobsAndFormatOnlyWhenAsked) {
  LangValue time;
  time.tag = kLangTime;
  // 3661 seconds are 3600 + 60 + 1: one hour, one minute, one second.
  time.longValue = 3661;
  EXPECT_EQ(LangValueToText(time, std::string()), "01:01:01");
  EXPECT_EQ(LangValueToText(time, std::string("\x02")), "01:01") << "a control-code format names the style";

  LangValue blob;
  blob.tag = kLangBlob;
  // The length of 3 is given because a plain literal would end at the zero byte; the blob must
  // return all three bytes.
  TextToLangValue(std::string("x\0y", 3), blob);
  EXPECT_EQ(LangValueToText(blob, std::string()), std::string("x\0y", 3));
  DisposeValue(blob);

  LangValue number;
  number.tag = kLangLong;
  number.longValue = 1234;
  EXPECT_EQ(LangValueToText(number, std::string()), "1234") << "the format is not applied unless given";
  EXPECT_EQ(LangValueToText(number, "###,##0"), "1,234");
}

TEST(WebPostedData, SplitsAMultipartBodyIntoItsFieldsAndFiles) {
  const std::string body =
      "--XyZ\r\nContent-Disposition: form-data; name=\"vName\"\r\n\r\nAnn\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"vAmount\"\r\n\r\n25\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"vFile\"; filename=\"a.txt\"\r\nContent-Type: text/plain\r\n\r\n"
      "line 1\r\nline 2\r\n--XyZ--\r\n";
  struct Pair {
    std::string name, value;
    bool file;
  };
  // Gathers the callback's calls in order, so a test can check the number and sequence of fields
  // as well as their contents.
  const auto decode = [](const std::string& data, const std::string& boundary) {
    std::vector<Pair> pairs;
    DecodeRequestData(data, boundary, [&pairs](const std::string& name, const std::string& value, bool file) {
      pairs.push_back({name, value, file});
    });
    return pairs;
  };
  const std::vector<Pair> pairs = decode(body, "XyZ");
  // Stops here when a field is missing, since the lines below index the vector.
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].name, "vName");
  EXPECT_EQ(pairs[0].value, "Ann");
  EXPECT_FALSE(pairs[0].file);
  EXPECT_EQ(pairs[1].value, "25");
  EXPECT_EQ(pairs[2].name, "vFile");
  EXPECT_TRUE(pairs[2].file);
  // A file's value starts right after the closing quote of its name, so it still carries the
  // filename, the part's remaining headers and the empty line before the contents. The line end
  // before the boundary is not part of it, while the one between the two lines is kept.
  EXPECT_EQ(pairs[2].value, "; filename=\"a.txt\"\r\nContent-Type: text/plain\r\n\r\nline 1\r\nline 2");

  // A malformed part ends the decoding there; the parts before it stay decoded.
  struct Case {
    const char* what;
    std::string data;
    size_t pairs;
  } cases[] = {
      {"no boundary at all", "vName=Ann", 0},
      {"no end boundary", "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n", 0},
      {"a part without its empty line", "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n1\r\n--XyZ--", 0},
      {"a name without its closing quote",
       "--XyZ\r\nContent-Disposition: form-data; name=\"a\r\n\r\n1\r\n--XyZ--", 0},
      {"a good part, then one without a disposition",
       "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--XyZ\r\nX: y\r\n\r\n2\r\n--XyZ--", 1},
      {"an empty body", "", 0},
  };
  // Without the end boundary even a complete part gives nothing. In the row with two parts the
  // first has already been handed over when the second fails, hence 1.
  for (const Case& c : cases) EXPECT_EQ(decode(c.data, "XyZ").size(), c.pairs) << c.what;
}

// The first equals sign ends a name and the next ampersand ends its value. So "a=x=y" gives the
// value "x=y", and in "a&b=1" the ampersand comes before any equals sign and stays in the name
// "a&b".
TEST(WebPostedData, SplitsUrlEncodedDataAtItsEqualsAndAmpersands) {
  struct Case {
    const char* what;
    std::string data;
    const char* pairs;  // name=value, separated by "|"
  };
  // Only the first dot of a name becomes an underscore: "a.b.c" gives "a_b.c". An empty name at
  // the start ends the decoding, so "a=2" after it is not reported, and a last piece without an
  // equals sign is dropped.
  const Case cases[] = {
      {"names and values decoded", "a=1&b=two+words&c=%41", "a=1|b=two words|c=A"},
      {"the line end a browser leaves changes nothing", "a=1&b=two+words&c=%41\r\n", "a=1|b=two words|c=A"},
      {"an image input's first dot", "v.x=3&a.b.c=4", "v_x=3|a_b.c=4"},
      {"data beginning with an equals sign", "=1&a=2", ""},
      {"a piece without an equals sign begins the next name", "a&b=1", "a&b=1"},
      {"a last piece without an equals sign", "a=1&b", "a=1"},
      {"an empty value", "a=&b=2", "a=|b=2"},
      {"an equals sign inside a value", "a=x=y", "a=x=y"},
  };
  for (const Case& c : cases) {
    std::string got;
    // An empty boundary selects the URL-encoded form; no field of it may be reported as a file.
    DecodeRequestData(c.data, std::string(), [&got](const std::string& name, const std::string& value, bool file) {
      EXPECT_FALSE(file);
      got += (got.empty() ? "" : "|") + name + "=" + value;
    });
    EXPECT_EQ(got, c.pairs) << c.what;
  }
}

}  // namespace
