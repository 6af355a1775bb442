// The toolkit's objects a group holds, as explorer items over a structure in a temporary file: their
// names and previews read from the structure's resources, their lines under the group's line, the
// operations the explorer refuses them, a move between groups, and damaged resources read within
// their sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "design/structure/ExplorerWindow.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/ToolkitItems.h"
#include "design/structure/tests/ExplorerItemTexts.h"
#include "design/structure/tests/StructureFixture.h"
#include "design/structure/tests/ToolkitObjects.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

using namespace toolkit_objects;

// Each test starts from a structure with one table, the toolkit's objects and a group manager
// built over them. The tests reach the objects through the group's own lists, so an item is found
// only as long as it belongs to this group.
class ToolkitItems : public StructureFixture {
 protected:
  void SetUp() override {
    StructureFixture::SetUp();
    Field(Table("Customers"), "Name", 0);
    // The objects are written before the manager is built, because the group is looked up in the
    // manager straight afterwards.
    list = WriteToolkitObjects();
    BuildGroupMgr(true);
    group = static_cast<ObjectQ9Group*>(TheGroupMgr()->FindByKindAndId(kItemGroup, kGroup));
    ASSERT_NE(group, nullptr);
  }
  void TearDown() override {
    // The manager goes first, while the structure its items read from is still there.
    ReleaseGroupMgr();
    StructureFixture::TearDown();
  }
  // The first item of a kind in the group, or null when the group has no list for the kind or an
  // empty one. The item stays the manager's, so callers don't dispose of it.
  ObjectQ9* Member(int16_t kind) {
    std::vector<ObjectQ9*>* members = group->GetKindList(kind);
    return members && !members->empty() ? members->front() : nullptr;
  }
  // The choice list's number is given out when the list is added, so it is kept here instead of
  // being a constant like the others.
  int16_t list = 0;
  ObjectQ9Group* group = nullptr;
};

TEST_F(ToolkitItems, EachKindTakesItsNameAndIconFromTheStructure) {
  struct Case {
    int16_t kind;
    const char* name;
    int16_t icon;
  };
  // The names come from different places: the menu bar's is its resource's own name, while the
  // tip's, filter's, picture's and style's stand in their list resources. The menu has a title,
  // "File", but as an item it has neither name nor icon.
  const Case kCases[] = {{kToolkitChoiceList, "Cities", 605}, {kToolkitMenuBar, "Main bar", 622}, {kToolkitTips, "Hint", 816},
                         {kToolkitFilter, "Money", 435},      {kToolkitPicture, "Logo", 462},    {kToolkitStyleSheet, "Heading", 621},
                         {kToolkitMenu, "", -1}};
  for (const Case& c : kCases) {
    ObjectQ9* item = Member(c.kind);
    ASSERT_NE(item, nullptr) << c.kind;
    EXPECT_EQ(item->GetKind(), c.kind);
    EXPECT_EQ(Name(item), c.name) << c.kind;
    EXPECT_EQ(item->GetIcon(), c.icon) << c.kind;
    EXPECT_EQ(item->parent, group);
  }
  EXPECT_EQ(Member(kToolkitChoiceList)->Number(), list);
}

TEST_F(ToolkitItems, PreviewsShowWhatEachObjectHolds) {
  const std::string dashes(64, '-');
  EXPECT_EQ(Member(kToolkitMenuBar)->DrawPreview(),
            "File\r    Quit    DoQuit\r    " + dashes + "\r    Save    DoSave\rTable(s)\r    Print    DoPrint")
      << "a separator is a line of dashes; an indexed title is the string list's item";
  EXPECT_EQ(Member(kToolkitTips)->DrawPreview(), "Press here");
  EXPECT_EQ(Member(kToolkitFilter)->DrawPreview(), "###,##0.00");
  EXPECT_EQ(Member(kToolkitChoiceList)->DrawPreview(), "Choice List : Cities\rParis\rRome");
  // The lines don't follow the order of storage: blocks 0, 3, 2 and 4 are shown in that order, and
  // block 1, left all zero, gets no line. A mark of 0xFD in place of the font name's length reads
  // as the application font. Face bits add up, so 0x11 is Bold (0x01) plus Shadow (0x10). Here the
  // last line ends with a return too.
  EXPECT_EQ(Member(kToolkitStyleSheet)->DrawPreview(),
            "Mac OS9 : Geneva 12,Bold\r"
            "Mac OSX : Application font 14,Bold+Shadow\r"
            "Windows 98/2000 : Arial 10,Plain\r"
            "Windows XP : Application font 9,Italic+Underline\r");
  // The faces they are drawn in: a menu's own title in bold, one naming a string list's item in italic,
  // the items plain; a tip and a format in bold; a style sheet plain.
  const std::vector<PreviewLine> menus = Member(kToolkitMenuBar)->PreviewLines();
  ASSERT_EQ(menus.size(), 6u);
  EXPECT_EQ(menus[0].head, "File");
  EXPECT_EQ(menus[0].face, kPreviewBold);
  EXPECT_EQ(menus[1].face, 0);
  EXPECT_EQ(menus[4].head, "Table(s)");
  EXPECT_EQ(menus[4].face, kPreviewItalic) << "an indexed title";
  EXPECT_EQ(Member(kToolkitTips)->PreviewLines().front().face, kPreviewBold);
  EXPECT_EQ(Member(kToolkitFilter)->PreviewLines().front().face, kPreviewBold);
  EXPECT_EQ(Member(kToolkitChoiceList)->PreviewLines().front().face, kPreviewHeading) << "its kind and name";
  for (const PreviewLine& line : Member(kToolkitStyleSheet)->PreviewLines()) EXPECT_EQ(line.face, 0) << line.head;
  TbHandle picture = Member(kToolkitPicture)->MakePreviewPicture();
  ASSERT_NE(picture, nullptr);
  // The preview is a new handle, six bytes longer than the stored picture, and the caller disposes
  // of it.
  EXPECT_EQ(TbGetHandleSize(picture), TbGetHandleSize(Get1PseudoResource(TbFourCC("PICT"), kPicture)) + 6);
  TbDisposeHandle(picture);
  EXPECT_EQ(Member(kToolkitMenuBar)->MakePreviewPicture(), nullptr) << "a text";
}

TEST_F(ToolkitItems, TheyAreListedUnderTheirGroupAndNeitherRenamedNorTrashedNorTakenOut) {
  HierList lines;
  InitHierList(&lines, false, 255);
  TheGroupMgr()->FillTopLevelList(&lines);
  std::vector<std::string> under;
  // The item is dereferenced afresh at each use, so no bare pointer to its fields is held across
  // the call that reads its text.
  auto fields = [](HierItem item) { return reinterpret_cast<HierListItem*>(*item); };
  for (HierItem line = lines.firstItem; line; line = fields(line)->next) {
    // A line's data is the object it stands for, so the group's line is recognised by pointer and
    // not by its text.
    if (fields(line)->data != group) continue;
    for (HierItem child = fields(line)->firstChild; child; child = fields(child)->next) {
      unsigned char text[256];
      GetHierListItemText(child, text);
      under.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
  }
  DisposeHierList(&lines);
  EXPECT_EQ(under, (std::vector<std::string>{"Cities", "Main bar", "Hint", "Money", "Logo", "Heading"}))
      << "in the kinds' order; a menu has no name and is not listed";
  for (int16_t kind : {kToolkitChoiceList, kToolkitMenuBar, kToolkitTips, kToolkitFilter, kToolkitPicture, kToolkitStyleSheet}) {
    ObjectQ9* item = Member(kind);
    EXPECT_FALSE(item->IsRenamable()) << kind;
    EXPECT_FALSE(item->CanMoveToTrash()) << kind;
    EXPECT_FALSE(item->IsViewable()) << kind;
    EXPECT_FALSE(TheGroupMgr()->TakeOutOfGroup(item, false)) << kind << ": only a group lists it";
    EXPECT_EQ(item->parent, group);
    // The answer is 0 for a refused move and 1 for the menu bar's move in the next test.
    EXPECT_EQ(TheGroupMgr()->MoveToGroup(item, TheGroupMgr()->Trash(), false, false), 0) << kind;
  }
}

TEST_F(ToolkitItems, AMoveIntoAnotherGroupTakesTheObjectAlongInBothResources) {
  unsigned char name[32];
  std::memcpy(name, "\x05Other", 6);
  ObjectQ9Group* other = TheGroupMgr()->CreateGroup(name, false, -1);
  ASSERT_NE(other, nullptr);
  ObjectQ9* bar = Member(kToolkitMenuBar);
  ASSERT_TRUE(bar->CanMoveInto(other));
  ASSERT_EQ(TheGroupMgr()->MoveToGroup(bar, other, false, false), 1);
  EXPECT_EQ(bar->parent, other);
  // A group's resource is a leading word, then pairs of kind and number, then -1. The bar's pair
  // leaves one group and appears in the other, while the pair of its File menu stays behind.
  EXPECT_EQ(GroupWords(int16_t(other->Number())), (std::vector<int16_t>{252, kToolkitMenuBar, kBar, -1}));
  EXPECT_EQ(GroupWords(kGroup), (std::vector<int16_t>{252, 4, list, 10, kTip, 12, kFilter, 18, kPicture, 19, kStyle, 6,
                                                      kFileMenu, -1}));
  // Building the manager again proves the move reached the resources and not just the objects in
  // memory. The earlier pointers belong to the released manager, so the group is looked up again
  // by name.
  ReleaseGroupMgr();
  BuildGroupMgr(true);
  auto* again = static_cast<ObjectQ9Group*>(TheGroupMgr()->FindByName(kItemGroup, name));
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->GetKindList(kToolkitMenuBar)->size(), 1u);
  EXPECT_EQ(Name(again->GetKindList(kToolkitMenuBar)->front()), "Main bar") << "read back";
}

// Counts that claim more than the resources hold read only what is there.
TEST_F(ToolkitItems, DamagedResourcesAreReadWithinTheirSizes) {
  // A menu entry takes 6 bytes after a 12-byte head, so these 14 bytes hold only 2 bytes of the
  // first of the 500 claimed.
  std::vector<uint8_t> bar(14, 0);
  PutWord(bar, 0, 500);
  PutWord(bar, 12, kFileMenu);
  Write(bar, TbFourCC("BAQ9"), kBar);
  std::vector<uint8_t> menu = Menu("Short", {{"One", "M1"}});
  PutWord(menu, 0, 3000);
  Write(menu, TbFourCC("MENQ"), kFileMenu);
  // One filter needs 114 bytes after the 2-byte count, and only 8 are here, so neither name nor
  // format can be read.
  std::vector<uint8_t> filters(10, 0);
  PutWord(filters, 0, 40);
  Write(filters, TbFourCC("STQ9"), 0);
  std::vector<uint8_t> styles(30, 0);
  PutWord(styles, 0, 9);
  Write(styles, TbFourCC("Stlx"), 128);
  // The length byte says 3 but two letters follow.
  Write(std::vector<uint8_t>{3, 'a', 'b'}, TbFourCC("HEQ9"), kTip);
  // The items were built in SetUp, before these writes, so each preview and name must be read from
  // the resources when asked for.
  EXPECT_EQ(Member(kToolkitMenuBar)->DrawPreview(), "") << "no whole menu entry";
  EXPECT_EQ(Member(kToolkitFilter)->DrawPreview(), "");
  EXPECT_EQ(Name(Member(kToolkitFilter)), "");
  EXPECT_EQ(Member(kToolkitStyleSheet)->DrawPreview(), "");
  EXPECT_EQ(Name(Member(kToolkitStyleSheet)), "");
  EXPECT_EQ(Member(kToolkitTips)->DrawPreview(), "ab") << "cut at the resource's end";
  // The group still holds the item once its resource is gone, and its preview is then empty.
  RemovePseudoResourceById(TbFourCC("BAQ9"), kBar, true);
  EXPECT_EQ(Member(kToolkitMenuBar)->DrawPreview(), "");
}

// This needs no fixture: string list 437 is found without the structure the other tests set up.
TEST(IndexedTexts, AColonListCommaItemIsResolvedAndAnythingElseIsCopied) {
  struct Case {
    const char* text;
    bool resolved;
    const char* out;
  };
  // The literal is split after \x04 because F is a hexadecimal digit and would otherwise be taken
  // into the escape. ":4371" has the colon but no comma, so it is copied as it stands.
  const Case kCases[] = {{"\x06:437,1", true, "Table(s)"}, {"\x05:4371", false, ":4371"}, {"\x04" "File", false, "File"},
                         {"\x00", false, ""}};
  for (const Case& c : kCases) {
    unsigned char out[256];
    EXPECT_EQ(ResolveIndexedText(out, reinterpret_cast<const unsigned char*>(c.text)), c.resolved) << c.out;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), c.out);
  }
}

}  // namespace
