#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/porting/TbScrap.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/VClipScrap.h"
#include "toolbox/views/VPointer.h"

namespace {

// The scrap lies outside the VClipScrap objects, so it is emptied before and after a test to keep
// data from reaching the next one.
class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override { TbZeroScrap(); }
  void TearDown() override { TbZeroScrap(); }
};

TEST_F(Clipboard, AFreshScrapKnowsTextAndPicturesAndCountsRegistrations) {
  VClipScrap scrap;
  EXPECT_TRUE(scrap.IsKindRegistered(kScrapText));
  EXPECT_TRUE(scrap.IsKindRegistered(kScrapPicture));
  // The new scrap holds one registration of its own, and this makes two. The first removal leaves
  // one, and the second takes the kind away.
  scrap.RegisterKind(kScrapText);
  scrap.UnregisterKind(kScrapText);
  EXPECT_TRUE(scrap.IsKindRegistered(kScrapText)) << "one registration is left";
  scrap.UnregisterKind(kScrapText);
  EXPECT_FALSE(scrap.IsKindRegistered(kScrapText));
  scrap.RegisterKind(kScrapText);
  ASSERT_TRUE(scrap.PutData(kScrapText, "abc", 3));
  EXPECT_EQ(scrap.CountAvailableKinds(), 1);
  // Kinds are numbered from 1, and an index past the last gives 0.
  EXPECT_EQ(scrap.GetAvailableKind(1), kScrapText);
  EXPECT_EQ(scrap.GetAvailableKind(2), 0u);
  EXPECT_LE(scrap.GetDataSize(kScrapPicture), 0);
  EXPECT_EQ(scrap.GetData(kScrapPicture), nullptr);
  scrap.Clear();
  EXPECT_FALSE(scrap.HasKind(kScrapText));
}

TEST_F(Clipboard, TextComesBackWholeFromUtf16AndAsMacintoshTextFor8BitReaders) {
  VClipScrap scrap;
  VText text;
  text.FromUniCString(u"Caf\u00E9 \u03A9 \u65E5");  // the last is no Macintosh character
  ASSERT_TRUE(scrap.PutText(text));
  VText back;
  // Needs the UTF-16 data: read back from the 8-bit text, the last character would be lost.
  ASSERT_TRUE(scrap.GetTextInto(back));
  EXPECT_EQ(back.GetLength(), text.GetLength());
  EXPECT_EQ(back.CompareString(text), 0) << "every character, the CJK one too";
  TbHandle mac = scrap.GetData(kScrapText);
  ASSERT_NE(mac, nullptr);
  const int32_t size = gDefaultMemoryMgr->GetBlockSize(mac);
  // The seven characters before the CJK one take a byte each, whatever stands in for the last.
  ASSERT_GE(size, 7);
  EXPECT_EQ(std::string(*mac, 3), "Caf");
  EXPECT_EQ(uint8_t((*mac)[3]), 0x8E) << "the Macintosh e with acute";
  // GetData hands out a block that the caller has to dispose of; GetText and GetPicture likewise
  // give objects to delete.
  gDefaultMemoryMgr->DisposeBlock(mac);
  scrap.Clear();
  scrap.PutData(kScrapText, "only 8 bits", 11);
  VString* fromMac = scrap.GetText();
  ASSERT_NE(fromMac, nullptr);
  EXPECT_EQ(fromMac->GetLength(), 11) << "without UTF-16 data the Macintosh text is read";
  delete fromMac;
  scrap.Clear();
  EXPECT_EQ(scrap.GetText(), nullptr);
}

TEST_F(Clipboard, APictureGoesOnAndComesBackAsTheSameBytes) {
  VClipScrap scrap;
  const uint8_t bytes[] = {0, 14, 0, 0, 0, 0, 0, 10, 0, 20, 0x00, 0x11, 0x02, 0xFF};
  VPictData picture(bytes, sizeof bytes);
  ASSERT_TRUE(scrap.PutPicture(picture));
  VPictData* back = scrap.GetPicture();
  ASSERT_NE(back, nullptr);
  // The size is asserted first, because the comparison below reads that many bytes from the block.
  ASSERT_EQ(back->GetDataSize(), int32_t(sizeof bytes));
  EXPECT_EQ(std::memcmp(*back->GetHandle(), bytes, sizeof bytes), 0);
  delete back;
}

// The engine's parsing of pointer texts: the text it was given, and a variable record for it.
std::string gParsedText;
// Answers one request, the parsing of a field reference, and refuses others with an error.
// Whatever the text, the record it builds names element 3 of List, so the tests check the text
// they asked with through gParsedText.
void ParsingEngine(int16_t selector, EngineBlock* block) {
  if (selector != -kSelMakeFieldReference) {
    block->error = kEngineNotAvailable;
    return;
  }
  // The text starts with its length in the first byte and has no closing zero to rely on.
  gParsedText.assign(reinterpret_cast<const char*>(block->text + 1), block->text[0]);
  // A cleared block leaves the fields that are not set below at zero.
  TbHandle answer = gDefaultMemoryMgr->NewClearedBlock(kPointerBlockSize, 0);
  auto* record = reinterpret_cast<EnginePointerRecord*>(*answer);
  record->kind = kPointerToVariable;
  record->scope = kScopeInterprocess;
  // Five bytes: the length 4 and the four letters.
  std::memcpy(record->variable.name, "\x04List", 5);
  record->variable.element = 3;
  // The answer goes back as a handle in the block, and this function does not dispose of it.
  block->handle = reinterpret_cast<intptr_t>(answer);
}

// The call-back is one setting for the whole program, so the one found at the start is kept and
// put back after the test.
class Pointers : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = VEngine::GetCallBack();
    gParsedText.clear();
  }
  void TearDown() override { VEngine::SetCallBack(fSaved); }

 private:
  EngineCallBackProc fSaved = nullptr;
};

TEST_F(Pointers, APointerByNameIsTheEnginesParseOfItsText) {
  VEngine::SetCallBack(ParsingEngine);
  VPointer element(reinterpret_cast<const unsigned char*>("\x04List"), 3, kScopeInterprocess);
  EXPECT_EQ(gParsedText, std::string("\xD7List{3}")) << "the interprocess prefix, the name, the element in braces";
  EXPECT_EQ(element.GetPointerKind(), kPointerKindVariable);
  EXPECT_EQ(+element.GetRecord().variable.element, 3);
  EXPECT_EQ(element.GetValueKind(), 13);
  EXPECT_FALSE(element.IsConvertible());
  TbHandle block = element.ToHandle();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(gDefaultMemoryMgr->GetBlockSize(block), 42);
  gDefaultMemoryMgr->DisposeBlock(block);
}

TEST_F(Pointers, ANameThatCouldNameAnotherVariableIsRefused) {
  VEngine::SetCallBack(ParsingEngine);
  // The first holds braces, which the engine would read as element 1 of List. The second is 32
  // characters long, and its literal is split so that the A is not taken as part of the hex
  // number. The third is empty.
  const char* refused[] = {"\x07List{1}", "\x20" "AVariableNameOfThirtyTwoLetters_", "\x00"};
  for (const char* name : refused) {
    VPointer pointer(reinterpret_cast<const unsigned char*>(name), -1, 0);
    EXPECT_EQ(pointer.GetPointerKind(), kPointerKindNil) << int(name[0]) << " characters";
    // SetUp emptied this text and the engine would fill it, so an empty text shows that no request
    // was made.
    EXPECT_TRUE(gParsedText.empty()) << "the engine is not asked";
  }
}

TEST_F(Pointers, WithoutAnEngineNoTextIsAPointer) {
  VEngine::SetCallBack(nullptr);
  VPointer pointer(reinterpret_cast<const unsigned char*>("\x04List"), -1, 0);
  EXPECT_EQ(pointer.GetPointerKind(), kPointerKindNil);
}

TEST_F(Pointers, RecordsAreEqualByTheirKindTheirNumbersOrTheirVariable) {
  // With no engine to ask, the comparisons below rest on the records alone.
  VEngine::SetCallBack(nullptr);
  const VPointer nil;
  EXPECT_EQ(nil.GetPointerKind(), kPointerKindNil);
  // One number makes a pointer to a table; a second adds the field, and fields 2 and 3 of table 4
  // differ.
  const VPointer table(4), field(4, 2), otherField(4, 3);
  EXPECT_EQ(table.GetPointerKind(), kPointerKindTable);
  EXPECT_EQ(field.GetPointerKind(), kPointerKindField);
  EXPECT_FALSE(VPointer::RecordsEqual(field.GetRecord(), otherField.GetRecord()));
  EXPECT_TRUE(VPointer::RecordsEqual(field.GetRecord(), VPointer(field).GetRecord()));
  EnginePointerRecord variable{};
  variable.kind = kPointerToVariable;
  std::memcpy(variable.variable.name, "\x01x", 2);
  variable.variable.element = -1;
  // Asked in both orders, as the kinds must differ whichever record comes first.
  EXPECT_FALSE(VPointer::RecordsEqual(variable, table.GetRecord()));
  EXPECT_FALSE(VPointer::RecordsEqual(table.GetRecord(), variable));
  EXPECT_TRUE(VPointer::RecordsEqual(variable, variable)) << "without an engine, the same scope and name";
  EnginePointerRecord elementOf = variable;
  // Scope and name stay the same, so the element alone makes the records differ.
  elementOf.variable.element = 2;
  EXPECT_FALSE(VPointer::RecordsEqual(variable, elementOf));
  // The 7 is the type, which the clone must carry along with the record.
  VPointer copy(variable, 7);
  VValue* clone = copy.Clone();
  EXPECT_EQ(static_cast<VPointer*>(clone)->GetType(), 7);
  EXPECT_EQ(clone->CompareTo(copy), -1000) << "pointers are not ordered";
  delete clone;
}

}  // namespace
