// Named constants by their 'Q9K#' lists (the compact reference and its name), and the names set for
// display read and written instead of the structure's.
#include <gtest/gtest.h>

#include "design/methods/CodeNames.h"
#include "design/methods/NameTranslation.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/NamedConstants.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbResources.h"

// Parses method text whose names come from outside the structure and writes it back: constants
// kept as references into 'Q9K#' lists, and a translation that replaces table and field names.
// SetUp puts two such lists into a resource file of its own and fills a variable table with the
// constants' values, which the run needs besides the tokens. The table is installed through a
// global pointer, so TearDown has to withdraw it.
class Names : public TokeniserFixture {
 protected:
  void SetUp() override {
    TokeniserFixture::SetUp();
    fPrevious = TbCurResFile();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "constants.rsrc").c_str(), &spec);
    TbCreateResFileSpec(&spec, TbFourCC("Q9+6"), TbFourCC("rsrc"), 0);
    fConstants = TbOpenResFileSpec(&spec, 3);
    ASSERT_GT(fConstants, 0);
    // The ids lie on either side of 15000, where the stored form changes: a constant of list 17 is
    // kept as list and item number, one of list 15001 by its name.
    AddList(17, {"Red:1", "Blue:2"});
    AddList(15001, {"Green:3"});
    for (const auto& [name, value] : {std::pair{"Red", 1}, {"Blue", 2}, {"Green", 3}}) {
      unsigned char n[32];
      CStringToPString(name, n);
      LangValue v;
      v.tag = kLangLong;
      v.longValue = value;
      fTable.SetVariable(n, &v);
    }
    SetNamedConstantTable(&fTable);
  }

  void TearDown() override {
    // Cleared first, because the table is a member of this fixture and the global pointer would
    // outlive it.
    SetNamedConstantTable(nullptr);
    TbCloseResFile(fConstants);
    TbUseResFile(fPrevious);
    TokeniserFixture::TearDown();
  }

  static void AddList(int16_t id, const std::vector<std::string>& items) {
    // A list is a two-byte count, then each item as a length byte and its characters: {"Red:1",
    // "Blue:2"} takes 2 + 6 + 7 = 15 bytes.
    std::vector<uint8_t> bytes(2);
    const int16_t count = int16_t(items.size());
    std::memcpy(bytes.data(), &count, 2);
    for (const std::string& item : items) {
      bytes.push_back(uint8_t(item.size()));
      bytes.insert(bytes.end(), item.begin(), item.end());
    }
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    TbAddResource(h, TbFourCC("Q9K#"), id, nullptr);
  }

  VQ9Variables fTable;
  int16_t fPrevious = 0;
  int16_t fConstants = 0;
};

TEST_F(Names, ANamedConstantIsKeptByItsListReferenceAndWrittenByItsName) {
  Parsed p = Parse("vC:=blue+green", People());
  ASSERT_EQ(p.records.size(), 5u);
  const TokenRecord& blue = p.records[2];
  ASSERT_EQ(blue.Kind(), 36);
  ASSERT_EQ(blue.bytes[2], 5) << "a list numbered below 15000 gives the 5-byte reference";
  // The list's id comes first, then the item counted from 1: Blue is the second item of list 17.
  EXPECT_EQ(blue.Word(4), 17);
  EXPECT_EQ(blue.Word(6), 2);
  const TokenRecord& green = p.records[4];
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(green.bytes + 3), green.bytes[2]), "Green");
  EXPECT_EQ(p.text, "vC:=Blue +Green ");
  unsigned char name[256];
  ConstantNameFromToken(name, blue);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Blue");
  TokenisedMethod(1, "Constants", {"vC:=Blue+Green*10"});
  EXPECT_EQ(Run("Constants", {"vC"}).values["vC"], "50") << "(2 + 3) x 10: the language reads left to right";
}

TEST_F(Names, AReferenceToAMissingListIsWrittenByItsNumbers) {
  unsigned char reference[8], name[256];
  // The length 5 covers the byte after it and two 16-bit words, the list at offset 2 and the item
  // at offset 4.
  reference[0] = 5;
  reference[1] = 2;
  const int16_t list = 99, item = 4;
  std::memcpy(reference + 2, &list, 2);
  std::memcpy(reference + 4, &item, 2);
  ConstantNameFromToken(name, NamedToken(36, reference));
  EXPECT_EQ(TbMacRomanToUtf8(std::string(reinterpret_cast<char*>(name + 1), name[0])), "‘k99;4‘");
}

TEST_F(Names, DisplayNamesAreReadAndWrittenInsteadOfTheStructures) {
  NameTranslation translation;
  translation.tables.push_back({kPeople, "Persons", {{kName, "Full name"}, {kAge, "Years"}}});
  CParser parser;
  parser.SetUseDisplayNames(&translation);
  parser.Parse(People(), Uni("[Persons]Full name+Years"), false, nullptr);
  std::vector<TokenRecord> r = Records(parser.Stream());
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Word(4), kPeople);
  EXPECT_EQ(r[0].Word(2), kName);
  EXPECT_EQ(r[2].Word(2), kAge);
  VSharedUniString text;
  parser.GetResultText(text, nullptr, true);
  EXPECT_EQ(Shown(PlainText(text)), "[Persons]Full name+Years");
  EXPECT_EQ(Parse("[Persons]Full name").records[0].Kind(), 27) << "without the option the structure's names hold";
  // The stream holds table and field numbers, not names, so the same tokens written without the
  // translation show the structure's own names.
  EXPECT_EQ(TextOf(parser.Stream(), People()), "[People]Name+Age");
}
