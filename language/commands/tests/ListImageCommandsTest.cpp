// Hierarchical lists written into blobs by a method and read back as new lists: items, texts
// short and long, references, styles and levels survive; damaged and hostile images give no list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "toolbox/grids/HierLists.h"

namespace {

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

// Returns the buffer so that it can stand directly in a call. The tests reuse one buffer for each
// item, so a text is valid only until the next P. One length byte limits it to 255 characters.
unsigned char* P(const std::string& s, unsigned char* out) {
  out[0] = uint8_t(s.size());
  std::memcpy(out + 1, s.data(), s.size());
  return out;
}

std::string TextOf(HierItem item) {
  unsigned char text[256];
  GetHierListItemText(item, text);
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

// The list as lines: the depth, the text and the reference of every item, depth first.
void ListLines(HierItem first, int depth, std::vector<std::string>& out) {
  // Siblings are followed by their next handle and children by recursion, so an item's line comes
  // before those of its descendants. A null handle ends either path.
  for (HierItem item = first; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    const HierListItem& p = *reinterpret_cast<HierListItem*>(*item);
    out.push_back(std::to_string(depth) + " " + TextOf(item) + " #" + std::to_string(p.reference) + " s" +
                  std::to_string(p.style));
    ListLines(GetHierListItemChildren(item), depth + 1, out);
  }
}

class ListImageCommandsTest : public CommandFixture {
 protected:
  // The lists go before the fixture's own teardown. DisposeHierList releases what a list holds,
  // and delete the HierList itself.
  void TearDown() override {
    for (HierList* list : fLists) {
      DisposeHierList(list);
      delete list;
    }
    CommandFixture::TearDown();
  }
  // Each list is recorded in fLists at once, so it is released even when an assertion ends the
  // test early.
  HierList* NewList() {
    auto* list = new HierList;
    InitHierList(list, false, 255);
    fLists.push_back(list);
    return list;
  }
  std::vector<HierList*> fLists;
};

TEST_F(ListImageCommandsTest, AListComesBackWithItsItemsAndLevels) {
  HierList* list = NewList();
  unsigned char t[256];
  // The tree mixes text lengths of 10, 200, 31 and 0 characters and reaches depth 2 with the
  // grandchild, so the comparison below covers long, short and empty texts at several levels.
  HierItem a = AppendHierListTopItem(list, P("first item", t), 0);
  const std::string longText(200, 'L');
  HierItem b = AppendHierListChild(list, a, P(longText, t), 0);
  AppendHierListChild(list, b, P("grandchild", t), 0);
  AppendHierListChild(list, a, P(std::string(31, 's'), t), 0);
  AppendHierListTopItem(list, P("", t), 0);
  SetHierListItemReference(a, 77);
  SetHierListItemReference(b, -5);
  reinterpret_cast<HierListItem*>(*b)->style = 3;
  std::vector<std::string> expected;
  // Taken from the source list before anything is written, this is the standard both lists read
  // back must match line for line.
  ListLines(list->firstItem, 0, expected);

  const std::string ref = std::to_string(HierListReference(list));
  // The star makes the second write append to the blob instead of replacing it. Reading then
  // starts at 0 and each read moves $o past its image: to the middle after the first, to the
  // blob's size after the second.
  Outcome o = RunLines({"%DECLARE BLOB%(b)", "%LIST TO BLOB%(" + ref + ";b)", "wrote:=OK", "%LIST TO BLOB%(" + ref + ";b;*)",
                        "size:=%BLOB SIZE%(b)", "$o:=0", "one:=%BLOB TO LIST%(b;$o)", "middle:=$o",
                        "two:=%BLOB TO LIST%(b;$o)", "end:=$o", "read:=OK"},
                       {"wrote", "size", "one", "two", "middle", "end", "read"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["wrote"], "1");
  EXPECT_EQ(o.values["read"], "1");
  EXPECT_EQ(o.values["end"], o.values["size"]);
  EXPECT_EQ(std::stol(o.values["middle"]) * 2, std::stol(o.values["size"])) << "two images, one after the other";
  for (const char* name : {"one", "two"}) {
    HierList* back = HierListFromReference(uint32_t(std::stol(o.values[name])));
    // Stops before a null pointer could reach fLists, where the teardown would use it.
    ASSERT_NE(back, nullptr) << name;
    // The lists made by reading are handed to the teardown as well, like those from NewList.
    fLists.push_back(back);
    std::vector<std::string> got;
    ListLines(back->firstItem, 0, got);
    EXPECT_EQ(got, expected) << name;
  }
}

TEST_F(ListImageCommandsTest, DamagedAndHostileImagesGiveNoList) {
  HierList* list = NewList();
  unsigned char t[256];
  HierItem a = AppendHierListTopItem(list, P("a", t), 0);
  AppendHierListChild(list, a, P(std::string(40, 'x'), t), 0);
  // The image goes through a document so that the test gets its raw bytes, to damage them and feed
  // them back.
  Outcome o = RunLines({"%DECLARE BLOB%(b)", "%LIST TO BLOB%(" + std::to_string(HierListReference(list)) + ";b)",
                        "%BLOB TO DOCUMENT%(" + Quoted(fFolder / "good.bin") + ";b)"},
                       {});
  const std::string good = Contents(fFolder / "good.bin");
  // The first 48 bytes are reused below as the start of the deep image, so a whole image must be
  // longer than that.
  ASSERT_GT(good.size(), 48u);
  std::vector<std::string> images;
  // Each shorter beginning of the good image, from no bytes up to one byte short, must be refused.
  for (size_t keep = 0; keep < good.size(); ++keep) images.push_back(good.substr(0, keep));
  // A whole image but for its levels, nested deeper than 255: every item claims children.
  std::string deep = good.substr(0, 48);
  std::string item(52, '\0');
  item[1] = 1;
  item[2 + 46] = 1;
  // 300 items of 52 bytes pass the limit of 255 levels. With the 48 bytes in front and the 602
  // behind, the image has 16,250 bytes, so its depth is tested without cutting it short.
  for (int i = 0; i < 300; ++i) deep += item;
  deep += std::string(2 * 301, '\0');
  images.push_back(deep);
  images.push_back(deep.substr(0, 48) + item.substr(0, 48) + std::string(4, '\0'));
  // This one has other first four bytes and stops after 14; the next keeps the full length and
  // differs only in its first four bytes.
  images.push_back("SLLB" + good.substr(4, 10));
  images.push_back("QQQQ" + good.substr(4));
  for (const std::string& image : images) {
    Write(fFolder / "image.bin", image);
    // OK is set to 7 first, so the 0 read afterwards must come from the failed BLOB TO LIST and
    // not from an earlier command.
    o = RunLines({"%DECLARE BLOB%(b)", "%DOCUMENT TO BLOB%(" + Quoted(fFolder / "image.bin") + ";b)", "OK:=7",
                  "l:=%BLOB TO LIST%(b)", "got:=OK"},
                 {"l", "got"});
    EXPECT_EQ(o.values["l"], "0") << image.size() << " bytes";
    EXPECT_EQ(o.values["got"], "0") << image.size() << " bytes";
  }
  struct Case {
    // Kept as text because it is both pasted into the method and compared with what $o reads
    // afterwards.
    const char* offset;
  } const kOffsets[] = {{"-1"}, {"-2147483647"}, {"2147483647"}, {"1"}};
  // The blob is written anew from the good list for each case, so only the offset can cause the
  // refusal. An offset of 1 lies inside the blob but not at the start of an image. A failed read
  // must leave $o where it was.
  for (const Case& c : kOffsets) {
    o = RunLines({"%DECLARE BLOB%(b)", "%LIST TO BLOB%(" + std::to_string(HierListReference(list)) + ";b)",
                  "$o:=" + std::string(c.offset), "l:=%BLOB TO LIST%(b;$o)", "after:=$o"},
                 {"l", "after"});
    EXPECT_EQ(o.values["l"], "0") << c.offset;
    EXPECT_EQ(o.values["after"], c.offset) << c.offset;
  }
  // The write side fails in the same way: an unknown reference sets OK to 0.
  o = RunLines({"%DECLARE BLOB%(b)", "%LIST TO BLOB%(123456;b)", "got:=OK"}, {"got"});
  EXPECT_EQ(o.values["got"], "0") << "no live list of that reference";
}

}  // namespace
