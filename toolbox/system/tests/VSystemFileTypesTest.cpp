/*
 * Looks up file types, their extensions and their second codes in a table that each system object
 * fills when it is made, then adds and removes entries. All codes are four characters packed into
 * one number, and extensions are brought to one form (no dot, upper case, zero bytes at the end)
 * before they are compared or stored. An unknown type or extension answers 0, while the any-type
 * code answers itself.
 */
#include <gtest/gtest.h>

#include "toolbox/values/VStrInMem.h"
#include "toolbox/system/VSystem.h"

namespace {

// Takes exactly four characters and the terminator, so a literal of another length does not
// compile. That is why three-letter extensions are written with an explicit zero byte.
constexpr TbTypeCode Code(const char (&text)[5]) { return TbFourCC(text); }
constexpr TbTypeCode kAny = TbFourCC("????");

VStr<255> Text(const char* text) {
  VStr<255> s;
  s.FromCString(text, kCharSetAnsi);
  return s;
}

TEST(VSystemFileTypes, TheMapComesFromTheProgramsFileMapResourcesAndEndsWithAnyType) {
  VSystem system;
  EXPECT_EQ(system.GetExtensionForType(Code("TEXT")), Code("TXT\0"));
  EXPECT_EQ(system.GetTypeForExtension(Code("TXT\0")), Code("TEXT"));
  EXPECT_EQ(system.GetSecondCodeForType(Code("HTML")), Code("TEXT"));
  EXPECT_EQ(system.GetExtensionForType(Code("Q9ET")), Code("Q9LB"));
  EXPECT_TRUE(system.IsKnownFileType(kAny));
  EXPECT_EQ(system.GetExtensionForType(kAny), kAny);
  EXPECT_EQ(system.GetTypeForExtension(kAny), kAny);
  EXPECT_EQ(system.GetExtensionForType(Code("NONE")), 0u);
  EXPECT_FALSE(system.IsTypeFlagged(Code("TEXT")));
}

TEST(VSystemFileTypes, ExtensionsOfNamesAreCutNormalisedAndLimitedToFourCharacters) {
  struct Case { const char* name; TbTypeCode code; };
  // The name is cut at its first dot, so a.b.c gives B.C, and after four characters, so html5
  // gives HTML. A dot at the very start does not begin an extension: otherwise .profile would give
  // PROF and not 0.
  const Case kCases[] = {
      {"archive.tar", Code("TAR\0")}, {"README", 0}, {"x.html5", Code("HTML")}, {"name.", 0},
      {"photo.JpG", Code("JPG\0")},   {"a.b.c", Code("B.C\0")}, {".profile", 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(VSystem::GetExtensionOfName(Text(c.name)), c.code) << c.name;
}

TEST(VSystemFileTypes, NormalisingDropsTheDotTrailingSpacesAndCase) {
  struct Case { TbTypeCode in; TbTypeCode out; };
  // The dropped dot moves the rest forward and the free place is filled with a zero byte, as is a
  // trailing space, so .jpg and "jpg " both end as JPG and one zero.
  const Case kCases[] = {{Code(".jpg"), Code("JPG\0")}, {Code("txt "), Code("TXT\0")}, {Code("PDF "), Code("PDF\0")},
                         {Code("Q9LB"), Code("Q9LB")}};
  for (const Case& c : kCases) {
    TbTypeCode code = c.in;
    VSystem::NormalizeExtension(&code);
    EXPECT_EQ(code, c.out) << std::hex << c.in;
  }
}

TEST(VSystemFileTypes, TypesForCodesGoByTheSecondCodeOrForTextByTheNamesExtension) {
  VSystem system;
  const VStr<255> html = Text("page.htm");
  const VStr<255> unknown = Text("notes.xyz");
  // Several types can share the second code TEXT, so the name decides: htm leads to HTML, and the
  // unknown xyz falls back to TEXT itself. With the flag set, HTML no longer fits and the answer
  // is TEXT again.
  EXPECT_EQ(system.GetTypeForCode(Code("TEXT"), false, &html), Code("HTML"));
  EXPECT_EQ(system.GetTypeForCode(Code("TEXT"), false, &unknown), Code("TEXT"));
  EXPECT_EQ(system.GetTypeForCode(Code("TEXT"), true, &html), Code("TEXT")) << "the flag differs";
  EXPECT_EQ(system.GetTypeForCode(Code("PICT"), false, nullptr), Code("PICT"));
  EXPECT_EQ(system.GetTypeForCode(Code("NONE"), false, nullptr), 0u);
  EXPECT_EQ(system.GetTypeForCode(kAny, true, nullptr), kAny);
}

TEST(VSystemFileTypes, TypesAreAddedMadeAndRemoved) {
  VSystem system;
  const int32_t before = system.CountFileTypes();
  system.AddFileType(Code("ABCD"), Code("ABCD"), Code(".abc"));
  EXPECT_EQ(system.GetExtensionForType(Code("ABCD")), Code("ABC\0"));
  // The type is already known, so the call changes neither its codes nor the count; the numbers
  // below rely on that.
  system.AddFileType(Code("ABCD"), Code("ZZZZ"), Code("ZZZ\0"));
  EXPECT_EQ(system.GetSecondCodeForType(Code("ABCD")), Code("ABCD")) << "a known type is not added twice";
  const TbTypeCode made = system.NewFileTypeForExtension(Code("dat "));
  // The new type is named after its place in the table, written as digits in the two highest
  // bytes. With 20 types before, ABCD is number 21 and this one 22, so the code is the characters
  // 2 and 2 and two zero bytes. The expression reads only the first two digits.
  EXPECT_EQ(made, TbTypeCode(std::to_string(before + 2)[0]) << 24 | TbTypeCode(std::to_string(before + 2)[1]) << 16);
  EXPECT_EQ(system.GetTypeForExtension(Code("DAT\0")), made);
  EXPECT_EQ(system.GetSecondCodeForType(made), made);
  system.RemoveFileType(Code("ABCD"));
  EXPECT_FALSE(system.IsKnownFileType(Code("ABCD")));
  // Two types were added and one removed, which leaves one more than at the start.
  EXPECT_EQ(system.CountFileTypes(), before + 1);
}

}  // namespace
