// The drag-and-drop properties block, the drag's scrap and the acceptance of a drag: types offered and
// accepted merged and removed byte by byte, names cut to 32 units, the block grown as types are added,
// the kinds a target and a drag must share, the scrap keeping every block put in it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/views/VDragDropProperties.h"
#include "toolbox/views/VFrame.h"

namespace {

TEST(VDragDropProperties, ANewBlockIsNinetySixBytesOfVersionOneWithoutTypes) {
  VDragDropProperties p;
  EXPECT_EQ(VDragDropProperties::BlockSize(p.GetBlock()), 96);
  int16_t version = 0;
  // The version is the first two bytes of the block, copied out so that no alignment is assumed.
  std::memcpy(&version, p.GetBlock(), 2);
  EXPECT_EQ(version, 1);
  EXPECT_TRUE(p.HasNoTypes());
  // The 96 bytes already have room for one entry, so capacity 1 and no types go together.
  EXPECT_EQ(p.Capacity(), 1);
  EXPECT_EQ(p.GetKinds(), 0u);
}

TEST(VDragDropProperties, OfferAndAcceptAreMergedIntoOneEntryAndRemovedByteByByte) {
  VDragDropProperties p;
  ASSERT_TRUE(p.AddType(true, false, u"A"));
  // The flags are offered, then accepted. The second call finds the entry named A and sets its
  // other flag, so the count stays at 1.
  ASSERT_TRUE(p.AddType(false, true, u"A"));
  EXPECT_EQ(p.Count(), 1);
  EXPECT_TRUE(p.Offers(u"A") && p.Accepts(u"A"));
  // The result counts the entries changed: 1 when a flag is cleared, 1 when the last flag goes and
  // the entry with it, and 0 when the name is no longer there.
  EXPECT_EQ(p.RemoveType(true, false, u"A"), 1);
  EXPECT_FALSE(p.Offers(u"A"));
  EXPECT_TRUE(p.Accepts(u"A")) << "the entry keeps its accepted byte";
  EXPECT_EQ(p.RemoveType(false, true, u"A"), 1);
  EXPECT_TRUE(p.HasNoTypes()) << "then it goes";
  EXPECT_EQ(p.RemoveType(false, true, u"A"), 0);
}

TEST(VDragDropProperties, ANameIsKeptWithItsFirstThirtyTwoUnitsAndTheBlockGrowsForMoreTypes) {
  VDragDropProperties p;
  const std::u16string longName(40, u'n');
  ASSERT_TRUE(p.AddType(true, true, longName));
  std::vector<std::u16string> names;
  p.GetTypeNames(true, true, &names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], std::u16string(32, u'n'));
  // Three more names in one call need four entries where there was room for one, so the block has
  // to grow and keep the long name already in it.
  ASSERT_TRUE(p.AddTypes(false, true, {u"B", u"C", u"D"}));
  EXPECT_EQ(p.Count(), 4);
  EXPECT_GE(p.Capacity(), 4);
  // The vector still holds a name from the call before. The list is replaced, not added to, or
  // there would be five names.
  p.GetTypeNames(false, true, &names);
  EXPECT_EQ(names, (std::vector<std::u16string>{std::u16string(32, u'n'), u"B", u"C", u"D"})) << "in entry order";
  const VDragDropProperties copy(p);
  EXPECT_EQ(copy.Capacity(), 4) << "a copy holds exactly its entries";
  // Of the four entries just the long name was added as offered; B, C and D are accepted only.
  EXPECT_EQ(copy.CountTypes(true, false), 1);
}

TEST(VDragDropProperties, RemovingTheOfferedTypesKeepsWhatIsAlsoAccepted) {
  VDragDropProperties p;
  p.AddType(true, false, u"offered");
  p.AddType(true, true, u"both");
  p.AddType(false, true, u"accepted");
  // An entry that was just offered disappears, one with both flags loses the offered one, and an
  // accepted one is untouched.
  p.RemoveOfferedTypes();
  std::vector<std::u16string> names;
  // With both flags given, an entry is listed if it has either: these two are no longer offered
  // and still appear.
  p.GetTypeNames(true, true, &names);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"both", u"accepted"}));
  EXPECT_FALSE(p.Offers(u"both"));
  EXPECT_TRUE(p.Accepts(u"both"));
}

TEST(VDragDropProperties, ADragIsAcceptedOnlyInAKindBothShareAndForATypeTheSourceOffers) {
  struct Case {
    uint32_t targetKinds, dragKind;
    const char16_t* offered;
    bool accepted;
  };
  // Row two fails on the kind and row four on the type, so each condition is shown to be needed by
  // itself. In row three the target has two kinds and sharing one of them is enough.
  const Case cases[] = {
      {kDragKindDesignObjects, kDragKindDesignObjects, kObjectFlavour, true},
      {kDragKindDesignObjects, kDragKindEditorText, kObjectFlavour, false},
      {kDragKindDesignObjects | kDragKindEditorText, kDragKindEditorText, kObjectFlavour, true},
      {kDragKindDesignObjects, kDragKindDesignObjects, u"__OTHER__", false},
  };
  VFrame source(nullptr, nullptr);
  for (const Case& c : cases) {
    VDragDropProperties target;
    target.SetKinds(c.targetKinds);
    target.AddType(false, true, kObjectFlavour);
    // The dragger is never tracked; it just carries the kind and the offered types for the
    // question to the target.
    VDragDropDragger drag(&source, VClic(), c.dragKind);
    VDragDropProperties offered;
    offered.AddType(true, false, c.offered);
    drag.SetProperties(offered);
    EXPECT_EQ(target.AcceptsDrag(&drag), c.accepted) << c.targetKinds << " " << c.dragKind;
  }
}

TEST(VDragScrap, EveryBlockPutIsKeptAndTheFirstOfATypeAnswers) {
  VFrame source(nullptr, nullptr);
  VDragDropDragger drag(&source, VClic(), kDragKindEditorText);
  VDragScrap& scrap = drag.GetDragScrap();
  EXPECT_EQ(&scrap, &drag.GetDragScrap()) << "made once";
  scrap.PutData(TbFourCC("TEXT"), "one", 3);
  scrap.PutData(TbFourCC("TEXT"), "second", 6);
  // Sizes are in bytes: one UTF-16 unit takes 2, and no terminator is stored.
  scrap.PutData(TbFourCC("utxt"), u"x", 2);
  // Counts blocks, so the two of type TEXT make it 3, while GetTypes names each type once and
  // gives 2.
  EXPECT_EQ(scrap.CountAvailableKinds(), 3);
  std::vector<TbTypeCode> types;
  scrap.GetTypes(&types);
  EXPECT_EQ(types, (std::vector<TbTypeCode>{TbFourCC("TEXT"), TbFourCC("utxt")}));
  EXPECT_EQ(scrap.GetDataSize(TbFourCC("TEXT")), 3);
  // The handle belongs to the caller, who disposes of it below. Its data has no terminator, so the
  // string is built with the length 3.
  TbHandle h = scrap.GetData(TbFourCC("TEXT"));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(std::string(*h, 3), "one");
  TbDisposeHandle(h);
  // A type that was never put gives a null handle and size 0, so callers must test before they
  // dereference.
  EXPECT_EQ(scrap.GetData(TbFourCC("PICT")), nullptr);
  EXPECT_EQ(scrap.GetDataSize(TbFourCC("PICT")), 0);
}

}  // namespace
