// The field value of an object-container area: what is written reads back whole, and a value that
// lacks the tag, or whose sizes do not fit its bytes, is no document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "services/oletools/OleToolsValue.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Overwrites four bytes in place, low byte first as the trailer stores its numbers. All four must
// already exist in the value.
void PutWord(std::vector<uint8_t>& v, size_t at, uint32_t word) {
  for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(word >> (8 * i));
}

TEST(OleToolsValue, ADocumentReadsBackWithItsNameBytesAndKind) {
  struct Case {
    std::vector<uint8_t> icon;
    std::string name;
    std::vector<uint8_t> bytes;
    int32_t kind;
  };
  // The cases cover a value with and without an icon, without bytes and without a name, and a name
  // of 300 bytes that comes back cut to 255.
  const Case kCases[] = {
      {{}, "report.pdf", Bytes("%PDF-1.4 body"), kOleNormalObject},
      {Bytes("ICONBYTES"), "notes.txt", Bytes("hello"), kOleStaticObject},
      {{}, "empty.bin", {}, kOleNormalObject},
      {{}, "", Bytes("nameless"), kOleNormalObject},
      {{}, std::string(300, 'n'), Bytes("long name"), kOleNormalObject},
  };
  for (const Case& c : kCases) {
    const OleDocument in{c.name, c.bytes, c.kind};
    const std::vector<uint8_t> value = MakeOleValue(c.icon, in);
    // The name's length takes 2 bytes even when the name is empty, so the written value is longer
    // than its trailer, as the reader demands.
    ASSERT_GT(value.size(), kOleTrailerSize);
    if (!c.icon.empty())
      EXPECT_EQ(std::memcmp(value.data(), c.icon.data(), c.icon.size()), 0) << "the icon picture comes first";
    EXPECT_EQ(std::memcmp(value.data() + value.size() - 10, "~ELO\0\0\0\0\0\0", 10), 0) << "the tag and three zero words";
    OleDocument out;
    ASSERT_TRUE(ParseOleValue(value.data(), value.size(), &out)) << c.name;
    EXPECT_EQ(out.name, c.name.substr(0, kOleDocumentNameLimit));
    EXPECT_EQ(out.bytes, c.bytes);
    EXPECT_EQ(out.kind, c.kind);
  }
}

TEST(OleToolsValue, AValueWithoutTheTagOrWithSizesThatDoNotFitIsNoDocument) {
  // The icon takes 4 bytes and the document 2 + 5 + 3 = 10, so the trailer starts at 14. The
  // offsets used below follow from this.
  const std::vector<uint8_t> good = MakeOleValue(Bytes("ICON"), OleDocument{"a.txt", Bytes("abc"), kOleNormalObject});
  const size_t trailer = good.size() - kOleTrailerSize;
  struct Case {
    const char* what;
    std::vector<uint8_t> value;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"the trailer alone", std::vector<uint8_t>(good.end() - kOleTrailerSize, good.end())});
  cases.push_back({"plain bytes", std::vector<uint8_t>(64, 'x')});
  auto damaged = [&](const char* what, auto change) {
    std::vector<uint8_t> v = good;
    change(v);
    cases.push_back({what, v});
  };
  damaged("the tag changed", [&](std::vector<uint8_t>& v) { v[trailer + 21] = 'X'; });
  damaged("the icon's size past the end", [&](std::vector<uint8_t>& v) { PutWord(v, trailer, 0xFFFFFFF0u); });
  damaged("the document's size past the end", [&](std::vector<uint8_t>& v) { PutWord(v, trailer + 4, 1000); });
  // Twice 0x80000000 is 0 in 32 bits, so a plain 32-bit sum of the sizes would still give the
  // right 14.
  damaged("sizes that wrap", [&](std::vector<uint8_t>& v) {
    PutWord(v, trailer + 8, 0x80000000u);
    PutWord(v, trailer + 12, 0x80000000u);
  });
  // With 3 in place of 10, 7 bytes belong to no part.
  damaged("sizes short of the bytes", [&](std::vector<uint8_t>& v) { PutWord(v, trailer + 4, 3); });
  // Byte 4 follows the icon and is the low byte of the name's length; 200 is more than the 8 bytes
  // left in the part.
  damaged("a name longer than its part", [&](std::vector<uint8_t>& v) { v[4] = 200; });
  damaged("an unknown kind", [&](std::vector<uint8_t>& v) { PutWord(v, trailer + 16, 7); });
  // The trailer stays whole, but 13 bytes now precede it while its sizes add up to 14.
  damaged("a byte cut off", [&](std::vector<uint8_t>& v) { v.erase(v.begin()); });
  for (const Case& c : cases) {
    OleDocument out{"kept", Bytes("kept"), kOleNormalObject};
    EXPECT_FALSE(ParseOleValue(c.value.data(), c.value.size(), &out)) << c.what;
    EXPECT_EQ(out.name, "kept") << c.what << ": the document is left as it was";
  }
}

}  // namespace
