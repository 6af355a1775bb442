/*
 * Script sources are compiled in memory and the results checked, either as resource bytes and map
 * entries or as error text. The accepting tests mostly go through Compile, which runs the compiler
 * and the image builder and then reads the image back with the fork reader, so both sides must
 * agree on the layout. The refusing tests look for part of a message, usually through
 * CompileError. Tests that need a real file or several sources call CompileSource directly and
 * keep their own resource list.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tools/rescomp/ResourceScript.h"
#include "platform/porting/TbResourceFork.h"
#include "tests/TempFolder.h"

namespace {

// Writes two uppercase digits per byte, high half first, so 0x8E gives "8E" and expected data can
// be compared as text.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The source is compiled as test.rdef, which is why expected messages begin with "test.rdef:" and
// a line.
std::string CompileError(const std::string& source) {
  std::vector<CompiledResource> resources;
  std::string error;
  EXPECT_FALSE(CompileSource(source, "test.rdef", &resources, nullptr, &error)) << source;
  return error;
}

// Compiles, lays the image out and reads it back as a resource file would.
struct Compiled {
  TbForkMap map;
  std::vector<uint8_t> image;
  TbForkHeader header;

  std::vector<uint8_t> Data(size_t index) const {
    // An entry's offset counts from the start of the data area, so the header's offset is added to
    // get a position in the image.
    const uint32_t at = header.dataOffset + map.entries[index].dataOffset;
    uint32_t length = 0;
    EXPECT_EQ(TbReadForkDataLength(image.data() + at, map.entries[index].dataOffset, header.dataLength, &length), 0);
    // The data follows its own four-byte length, which is skipped here.
    return std::vector<uint8_t>(image.begin() + at + 4, image.begin() + at + 4 + length);
  }
};

// EXPECT is used because ASSERT cannot return from a function that gives a value; after a failure
// the later steps still run. The header must be read before the map, since it says where the map
// lies and how long it is.
Compiled Compile(const std::string& source, const std::string& fileName = "test.rdef") {
  std::vector<CompiledResource> resources;
  std::string error;
  Compiled c;
  EXPECT_TRUE(CompileSource(source, fileName, &resources, nullptr, &error)) << error;
  EXPECT_TRUE(BuildImage(&resources, &c.image, &error)) << error;
  EXPECT_EQ(TbReadForkHeader(c.image.data(), c.image.size(), &c.header), 0);
  EXPECT_EQ(TbReadForkMap(c.image.data() + c.header.mapOffset, c.header.mapLength, c.header.dataLength, &c.map), 0);
  return c;
}

TEST(ResourceScript, EachFormGivesItsLayoutBigEndian) {
  struct Case {
    const char* source;
    const char* data;
  };
  // Expected digits are split or run together by field. In the first case 0003 is the count, then
  // 02 6162, 00 and 01 63 are the strings, each behind a length byte. In the chunk case 'Odd1' has
  // length 1 yet takes a padding byte, which its own length leaves out but the outer one includes:
  // 4 for 'LAYO', 10 for 'Vers' and 10 for 'Odd1' make 24, or 0x18.
  const Case kCases[] = {
      {"resource 'STR#' 1 { \"ab\" \"\" \"c\" }", "0003026162000163"},
      {"resource 'STR ' 1 { \"ab\" \"c\" }", "03616263"},
      {"resource 'TEXT' 1 { \"a\\r\" \"b\\n\" \"\\x8E\" }", "610D620A8E"},
      {"resource 'TEXT' 1 { \"caf\xC3\xA9\" }", "6361668E"},  // UTF-8 source, Mac Roman data
      {"resource 'MENU' 7 { title \"F\" item \"N\" key \"N\" separator item \"X\" disabled bold }",
       "00070000000000000000000000030146" "014E004E0000" "012D00000000" "015800000001" "00"},
      {"resource 'Tst1' 1 fields { int8 -1 uint8 255 'a' int16 -2 0x1234 uint32 'TEXT' type 'STR#' }",
       "FFFF61FFFE12345445585453545223"},
      {"resource 'Tst1' 1 fields { bool true bool false rect 1 2 3 4 point -1 1 rgb 65535 0 1 }",
       "0100" "0001000200030004" "FFFF0001" "FFFF00000001"},
      {"resource 'Tst1' 1 fields { pstring \"ab\" pstring even \"ab\" pstring even \"abc\" pstring 4 \"a\" }",
       "026162026162000361626301610000"},
      {"resource 'Tst1' 1 fields { cstring \"ab\" chars 4 \"ab\" zeros 2 uint8 1 align 4 bytes { 0A0b 0c } }",
       "616200" "61620000" "0000" "01" "0000" "0A0B0C"},
      {"resource 'Tst1' 1 fields { list int16 { { int32 1 uint8 2 3 } { int32 4 uint8 5 6 } } list uint8 { } }",
       "000200000001020300000004050600"},
      {"resource 'Tst1' 1 fields { ustring \"ab\" ustring \"\" }", "00000002" "006100620000" "00000000"},
      {"resource 'Tst1' 1 fields { chunk 'FORM' { type 'LAYO' chunk 'Vers' { int16 3 } chunk 'Odd1' { uint8 7 } } }",
       "464F524D00000018" "4C41594F" "5665727300000002" "0003" "4F64643100000001" "0700"},
      {"resource 'Tst1' 1 hex { 0001 02 030405 }", "000102030405"},
      {"resource 0x8B5896BF 1 hex { FF }", "FF"},
  };
  for (const auto& c : kCases) {
    Compiled compiled = Compile(c.source);
    // Stops the test before Data(0) could index an empty map.
    ASSERT_EQ(compiled.map.entries.size(), 1u) << c.source;
    EXPECT_EQ(Hex(compiled.Data(0)), c.data) << c.source;
  }
}

TEST(ResourceScript, NamesAttributesAndOrderReachTheMap) {
  Compiled c = Compile(
      "# two files' worth in one\n"
      "resource 'STR#' 20 \"Second\" purgeable { \"b\" }\n"
      "resource 'STR ' 5 locked preload { \"x\" }\n"
      "resource 'STR#' -3 { \"a\" }\n");
  ASSERT_EQ(c.map.entries.size(), 3u);
  // 'STR ' comes before 'STR#' because a space (0x20) is less than "#" (0x23), though the source
  // has them the other way round.
  EXPECT_EQ(c.map.entries[0].type, TbFourCC("STR "));
  // Locked is 16 and preload is 4; both bits are kept together.
  EXPECT_EQ(c.map.entries[0].attributes, 16 | 4);
  // Numbers sort as signed values: taken as unsigned 16 bits, -3 would be 65533 and come after 20.
  EXPECT_EQ(c.map.entries[1].id, -3);  // sorted by type, then number
  EXPECT_FALSE(c.map.entries[1].named);
  EXPECT_EQ(c.map.entries[2].id, 20);
  EXPECT_EQ(c.map.entries[2].name, "Second");
  EXPECT_EQ(c.map.entries[2].attributes, 32);
}

TEST(ResourceScript, AFileFormTakesTheBytesOfAFileBesideTheSource) {
  TempFolder folder;
  // The length is given because the third byte is zero and would end a plain C string. The
  // temporary stream closes at the end of this statement, so the bytes are on disk before the
  // compiler reads them.
  std::ofstream(folder / "blob.bin", std::ios::binary) << std::string("\x01\x02\x00\x03", 4);
  std::vector<CompiledResource> resources;
  std::vector<std::string> read;
  std::string error;
  // pictures.rdef is never written; its path only tells the compiler which folder to look in.
  ASSERT_TRUE(CompileSource("resource 'PICT' 1 file \"blob.bin\"", folder / "pictures.rdef", &resources, &read, &error))
      << error;
  EXPECT_EQ(Hex(resources[0].data), "01020003");
  EXPECT_EQ(read, std::vector<std::string>{folder / "blob.bin"});
  EXPECT_NE(CompileError("resource 'PICT' 1 file \"missing.bin\"").find("cannot read"), std::string::npos);
}

TEST(ResourceScript, FaultsAreRefusedWithTheirLine) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case kCases[] = {
      {"resource 'STR#' 1 { \"a\" ", "test.rdef:1: expected a string or \"}\", found the end of the file"},
      {"\nresource 'XYZ' 1 hex { }", "test.rdef:2: a resource type is four characters"},
      {"resource 'Tst1' 40000 hex { }", "test.rdef:1: a resource number is from -32768 to 32767"},
      {"resource 'Tst1' 1 { }", "test.rdef:1: 'Tst1' has no form of its own"},
      {"resource 'Tst1' 1 fields { int8 200 }", "test.rdef:1: 200 does not fit in 8 bits"},
      {"resource 'Tst1' 1 fields { uint16 -1 }", "does not fit in 16 bits without a sign"},
      {"resource 'Tst1' 1 fields { pstring 3 \"abc\" }", "at most 2 fit"},
      {"resource 'Tst1' 1 fields { float 1 }", "unknown field \"float\""},
      {"resource 'Tst1' 1 hex { 012 }", "an odd number of hexadecimal digits"},
      {"resource 'Tst1' 1 hex { 0G }", "\"0G\" is not hexadecimal"},
      {"resource 'STR ' 1 { \"\xE2\x82\xAC\xE2\x86\x92\" }", "test.rdef:1: a character has no Mac Roman form"},
      {"resource 'STR ' 1 { \"open", "test.rdef:1: a quoted text is not closed on its line"},
      {"resource 'STR ' 1 { \"\\q\" }", "unknown escape \\q"},
      {"resource 'MENU' 1 { item \"a\" }", "a menu starts with its title"},
      {"resource 'MENU' 1 { title \"a\" item \"b\" key \"bc\" }", "expected one character"},
      {"resource 'STR#' 1 { \"a\" } junk", "test.rdef:1: expected \"resource\""},
      {"resource 'Tst1' 1 fields { ustring \"caf\xC3\xA9\" }", "a ustring holds ASCII characters only"},
      {"resource 'Tst1' 1 fields { chunk 'ABCD' { uint8 1 }", "a field or \"}\""},
  };
  for (const auto& c : kCases) {
    const std::string error = CompileError(c.source);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.source << "\n  gave: " << error;
  }
  // One character more than a length byte can count.
  std::string longString(256, 'a');
  EXPECT_NE(CompileError("resource 'STR#' 1 { \"" + longString + "\" }").find("at most 255 fit"), std::string::npos);
}

TEST(ResourceScript, OneTypeAndNumberTwiceIsRefused) {
  std::vector<CompiledResource> resources;
  std::string error;
  ASSERT_TRUE(CompileSource("resource 'STR ' 1 { \"a\" }", "one.rdef", &resources, nullptr, &error));
  ASSERT_TRUE(CompileSource("\n\nresource 'STR ' 1 { \"b\" }", "two.rdef", &resources, nullptr, &error));
  std::vector<uint8_t> image;
  EXPECT_FALSE(BuildImage(&resources, &image, &error));
  EXPECT_NE(error.find("two.rdef:3: 'STR ' 1 is defined at one.rdef:1 already"), std::string::npos) << error;
}

}  // namespace
