// Field references and the names the language writes for them: full names with the table in
// brackets and subtable paths, references made from descriptors, and the text of a line with the
// place of one of its tokens.
#include <gtest/gtest.h>

#include <string>

#include "design/methods/CodeNames.h"
#include "design/methods/LineTexts.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/TableDescriptors.h"

namespace {

// Checks field naming in both directions: descriptor and field number to display name or reference
// record, and record back to descriptor. The tests share the fixture's People table and its first
// subtable. Names come back as length-prefixed text, which this helper turns into a std::string
// for comparison. The last test parses a line and maps a token number to its place in the text and
// a place back to the number.
std::string Str(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

}  // namespace

class CodeNames : public TokeniserFixture {
 protected:
  TbHandle Kids() const { return fSubtables[0]; }
};

TEST_F(CodeNames, FullNamesCarryTheTableInBracketsAndTheSubtablePath) {
  struct Case {
    TbHandle descriptor;
    int16_t field;
    const char* expected;
  };
  // Field 0 names the table or subtable itself. A null descriptor must still write a valid empty
  // text, since the length byte is read afterwards.
  const Case kCases[] = {
      {People(), 0, "[People]"},
      {People(), kName, "[People]Name"},
      {Kids(), kKidName, "[People]Kids'KidName"},
      {Kids(), 0, "[People]Kids"},
      {nullptr, 1, ""},
  };
  for (const Case& c : kCases) {
    unsigned char text[256];
    FieldFullName(c.descriptor, c.field, text);
    EXPECT_EQ(Str(text), c.expected);
  }
  EXPECT_EQ(FindParentTable(Kids()), People());
  EXPECT_EQ(FindParentTable(People()), nullptr);
}

TEST_F(CodeNames, AReferenceMadeFromADescriptorResolvesBackToIt) {
  TokenRecord r;
  // The reference starts from the top table: word 4 holds kPeople although the descriptor passed
  // is the subtable's, and the subtable's own field goes to word 8.
  MakeReference(Kids(), kKidAge, &r);
  EXPECT_EQ(r.Word(4), kPeople);
  EXPECT_EQ(r.Word(2), kKids) << "the first level's subtable field";
  EXPECT_EQ(r.Word(6), 1);
  EXPECT_EQ(r.Word(8), kKidAge);
  TbHandle descriptor = nullptr;
  int16_t field = 0;
  ResolveReference(r, &descriptor, &field);
  EXPECT_EQ(descriptor, Kids());
  EXPECT_EQ(field, kKidAge);
  unsigned char text[256];
  ReferenceDisplayName(r, nullptr, nullptr, text);
  EXPECT_EQ(Str(text), "[People]Kids'KidAge");

  // This descriptor hangs under no table. The record r is reused, so word 6 must be rewritten from
  // 1 to 0.
  TbHandle stray = NewTableDescriptor(0, 1);
  MakeReference(stray, 1, &r);
  EXPECT_EQ(r.Word(4), DescriptorTableCount()) << "the last table tried";
  EXPECT_EQ(r.Word(6), 0);
  TbDisposeHandle(stray);
}

TEST_F(CodeNames, ALineTextGivesThePlaceOfOneToken) {
  CParser parser;
  parser.Parse(People(), Uni("vA:=Age+1"), false, nullptr);
  // Tokens count from 1: vA, :=, Age, +, 1, so number 3 is Age. It parses as a field because
  // People() is given as the default table.
  int32_t offset = 0, length = 0;
  TbHandle text = LineText(People(), parser.Stream(), 3, &offset, &length);
  ASSERT_NE(text, nullptr);
  const std::string whole(*text, size_t(TbGetHandleSize(text)));
  EXPECT_EQ(whole.substr(size_t(offset), size_t(length)), "Age") << whole;
  TbDisposeHandle(text);
  text = LineText(People(), parser.Stream(), -1, &offset, &length);
  EXPECT_EQ(offset, -1);
  EXPECT_EQ(length, -1);
  TbDisposeHandle(text);
  TokenRecord r;
  // The offset is assigned inside the call: one past the start of "Age", so it falls within the
  // token and not on its edge. An offset beyond the text gives 0, which is no token's number.
  EXPECT_EQ(TokenAtOffset(People(), parser.Stream(), offset = int32_t(whole.find("Age")) + 1, &r), 3);
  EXPECT_EQ(r.Kind(), kTokenField);
  EXPECT_EQ(TokenAtOffset(People(), parser.Stream(), 1000, &r), 0);
}
