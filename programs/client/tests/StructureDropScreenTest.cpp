// A field dragged from the explorer onto the structure window in Q9Client on a desktop (Xvfb, the SDL2
// screen), against a real Q9Server serving the demo: Design > Structure, the explorer's tables page
// from its menu, Orders expanded by a click on its node box, then its field ID pressed and dragged by
// the real mouse onto the ID row of the Customers box, which lies beside the explorer. The row is
// outlined while the field is over it; at the release Relation Properties opens on the new relation
// and Return accepts it. The server's structure then holds the relation from [Orders]ID to
// [Customers]ID.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "design/structure/StructureRecords.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "programs/client/tests/DemoClientScreen.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// A field's relation in a structure file: its related table and field (0, 0 for none).
std::pair<int16_t, int16_t> StoredRelation(const std::string& structure, int16_t table, int16_t field) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, true);
  std::pair<int16_t, int16_t> relation{-1, -1};
  if (ref == 0) return relation;
  UsePseudoResFile(ref);
  TbHandle head = Get1PseudoResource(kStructureHeadType, 0);
  const int32_t at = kTableEntryBase + kTableEntryBytes * table + kEntryDescriptorId;
  if (head && TbGetHandleSize(head) >= at + 2) {
    int16_t id = 0;
    std::memcpy(&id, *head + at, 2);
    if (TbHandle d = Get1PseudoResource(kStructureDescriptorType, id); d && field <= DescriptorFieldCount(d))
      relation = {FieldWord(d, field, kFieldEntryRelatedTable), FieldWord(d, field, kFieldEntryRelatedField)};
  }
  ClosePseudoResFile(ref, false);
  return relation;
}

// The explorer's tables page opened from its menu over the structure window; Orders' node box on its
// list's second line, its field ID on the third, dragged in ten steps to the Customers box's ID row at
// the window's top left (70 across, 120 down).
std::string DropScript() {
  const ExplorerObject list = ExplorerObjectRect("explo_lh_file");
  const int32_t fromX = ExplorerLeft() + list.left + 52, fromY = kExplorerTop + list.top + 47;
  const std::string x = "$((" + std::to_string(fromX) + " - step * " + std::to_string(fromX - 70) + " / 10))";
  const std::string y = "$((" + std::to_string(fromY) + " - step * " + std::to_string(fromY - 120) + " / 10))";
  return R"script(
xdotool mousemove --window "$id" 200 62 click 1
drawn toolbar 810 29 916 50
settled structure shown
xdotool mousemove --window "$id" 190 10 click 1
settled explorer menu opened.xwd
xdotool mousemove --window "$id" 200 48 click 1
settled tables
)script" + ExplorerClick(ExplorerAt("explo_lh_file", 10, 28), "expanded tables.xwd") +
         "xdotool mousemove --window \"$id\" " + ExplorerAt("explo_lh_file", 52, 47) + R"script( mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --window "$id" )script" + x + " " + y + R"script(
  sleep 0.05
done
sleep 0.3
settled over expanded.xwd
xdotool mouseup 1
settled dropped over.xwd
xdotool key --delay 80 Return
settled accepted dropped.xwd
)script";
}

class StructureDropScreen : public DemoClientScreenTest {
 protected:
  StructureDropScreen() : DemoClientScreenTest(DemoPortRange{31600, 31699}, FreeXDisplay()) {}
  void BeforeServing() override {
    ASSERT_EQ(StoredRelation(fStructure, 2, 1), (std::pair<int16_t, int16_t>{0, 0})) << "[Orders]ID relates to none";
  }
};

TEST_F(StructureDropScreen, AFieldOfTheExplorerDroppedOnAFieldRowMakesTheRelation) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + DropScript());
  XwdImage expanded, over, dropped, accepted;
  for (auto [name, image] :
       {std::pair{"expanded", &expanded}, {"over", &over}, {"dropped", &dropped}, {"accepted", &accepted}})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), image)) << name;
  // The ID row of Customers lies from 10 to 134 across and 114 to 133 down in the frame.
  EXPECT_GT(ChangedPixels(expanded, over, 8, 112, 136, 135), 100) << "the row under the field is outlined";
  EXPECT_GT(ChangedPixels(over, dropped, 320, 180, 680, 540), 5000) << "Relation Properties opened";
  EXPECT_GT(ChangedPixels(dropped, accepted, 320, 180, 680, 540), 5000) << "and Return closed it";
  EXPECT_EQ(StoredRelation(fStructure, 2, 1), (std::pair<int16_t, int16_t>{1, 1}))
      << "[Orders]ID relates to [Customers]ID on the server";
}

}  // namespace
