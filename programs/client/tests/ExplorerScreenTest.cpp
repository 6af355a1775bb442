// The explorer in Q9Client on a desktop (Xvfb, the SDL2 screen), against a real Q9Server serving the
// demo: real X clicks choose Design > Explorer, the methods page and its project methods' folder, and
// New; real keys name the method in the new-method dialog and Return accepts it. The server's
// structure then holds the method under that name. On the groups page New makes a group whose name
// opens for editing; real keys rename it, and the server's structure holds the group under that name.
// The splitter under the buttons, dragged down by the real mouse, takes the buttons and the lower part's
// top down with it. A group of the toolkit's objects, expanded by the real mouse, shows its picture in
// the preview once its line is clicked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/structure/StructureRecords.h"
#include "language/core/MethodLookup.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "programs/client/tests/DemoClientScreen.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "design/structure/tests/ToolkitObjects.h"

namespace {

// This test's ports and display.
constexpr DemoPortRange kPorts{21400, 21499};
const int kDisplay = FreeXDisplay();

// The names that lead the entries of a list resource (entries of that size) of a structure file.
std::vector<std::string> EntryNames(const std::string& structure, TbTypeCode type, int32_t entrySize) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, true);
  std::vector<std::string> names;
  if (ref == 0) return names;
  UsePseudoResFile(ref);
  if (TbHandle list = Get1PseudoResource(type, 0)) {
    for (int32_t at = 0; at + entrySize <= TbGetHandleSize(list); at += entrySize)
      names.emplace_back(*list + at + 1, size_t(uint8_t((*list)[at])));
  }
  ClosePseudoResFile(ref, false);
  return names;
}

std::vector<std::string> MethodNames(const std::string& structure) {
  return EntryNames(structure, kMethodListType, kMethodEntrySize);
}

// The names of the explorer's groups ('#GRP', the trash's 0 left out) of a structure file.
std::vector<std::string> GroupNames(const std::string& structure) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, true);
  std::vector<std::string> names;
  if (ref == 0) return names;
  UsePseudoResFile(ref);
  const TbTypeCode type = TbFourCC("#GRP");
  for (int16_t i = 1; i <= CountPseudoResources(type, true); ++i) {
    int16_t id = 0;
    TbTypeCode got = 0;
    TbHandle h = GetIndPseudoResource(type, i, true);
    if (!h || !GetPseudoResourceInfo(h, &id, &got) || id == 0) continue;
    unsigned char name[256] = {0};
    GetPseudoResourceName(type, id, name);
    names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  ClosePseudoResFile(ref, false);
  return names;
}

std::vector<std::string> TableNames(const std::string& structure) {
  return EntryNames(structure, kStructureNamesType, kTableNameSlot);
}

const char* const kExplorerOpening = kDemoClientExplorerOpening;
const std::string kExplorerScript = DemoClientNewMethodScript("Shipping");

// The explorer opened as above, then its tables page and New: the design process makes the table
// while the explorer stays in front and answers; its list shows the new table on a line of its own,
// the third (waited for until its text is drawn), after the demo's two tables.
// The third line of the tables page's list, where a new table's name is drawn.
std::string ThirdTableLine() {
  const std::string from = ExplorerAt("explo_lh_file", 20, 40), to = ExplorerAt("explo_lh_file", 292, 54);
  return "drawn line " + from + " " + to + "\n";
}
const std::string kNewTableScript = "\n" + ExplorerClick(ExplorerAt("BtnExploTables"), "tables shown.xwd") +
                                    "xdotool mousemove --window \"$id\" " + ExplorerAt("bNew") + " click 1\n" +
                                    ThirdTableLine() + "settled made tables.xwd\n\n";

// The explorer opened as above, then its groups page (the first page button) and New: the new group's
// line takes the keys that rename it, Return ends the editing.
const std::string kNewGroupScript = "\n" + ExplorerClick(ExplorerAt("BtnExploGroups"), "groups shown.xwd") +
                                    ExplorerClick(ExplorerAt("bNew"), "new menu.xwd") +
                                    ExplorerClick(ExplorerAt("bNew", 52, 29), "made groups.xwd") + R"script(xdotool key --delay 60 End
for n in $(seq 8); do xdotool key --delay 40 BackSpace; done
xdotool type --delay 60 'Billing'
xdotool key --delay 80 Return
settled renamed made.xwd

)script";

class ExplorerScreen : public DemoClientScreenTest {
 protected:
  ExplorerScreen() : DemoClientScreenTest(kPorts, kDisplay) {}
  void BeforeServing() override {
    before = MethodNames(fStructure);
    ASSERT_FALSE(before.empty()) << "the demo's methods";
  }
  std::vector<std::string> before;
};


TEST_F(ExplorerScreen, AMethodMadeInTheExplorerWithRealInputIsTheServers) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kExplorerOpening + kExplorerScript);
  std::vector<std::string> after = before;
  after.push_back("Shipping");
  EXPECT_EQ(MethodNames(fStructure), after) << "the new method, on the server";
}

// Its own display and ports: it may run beside the test above.
class ExplorerTablesScreen : public DemoClientScreenTest {
 protected:
  ExplorerTablesScreen() : DemoClientScreenTest(DemoPortRange{26000, 26099}, FreeXDisplay()) {}
  void BeforeServing() override {
    before = TableNames(fStructure);
    ASSERT_FALSE(before.empty()) << "the demo's tables";
  }
  std::vector<std::string> before;
};

TEST_F(ExplorerTablesScreen, ANewTableMadeFromTheExplorerWithRealInputIsTheServers) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kExplorerOpening + kNewTableScript);
  const std::vector<std::string> after = TableNames(fStructure);
  ASSERT_EQ(after.size(), before.size() + 1) << "one table more, on the server";
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.end() - 1), before);
  EXPECT_FALSE(after.back().empty());
}

// Its own display and ports.
class ExplorerGroupsScreen : public DemoClientScreenTest {
 protected:
  ExplorerGroupsScreen() : DemoClientScreenTest(DemoPortRange{26300, 26399}, FreeXDisplay()) {}
  void BeforeServing() override { before = GroupNames(fStructure); }
  std::vector<std::string> before;
};

TEST_F(ExplorerGroupsScreen, AGroupMadeAndRenamedInTheExplorerWithRealInputIsTheServers) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kExplorerOpening + kNewGroupScript);
  const std::vector<std::string> after = GroupNames(fStructure);
  std::string listed;
  for (const std::string& name : after) listed += "\"" + name + "\" ";
  EXPECT_NE(std::find(after.begin(), after.end(), "Billing"), after.end()) << "named as typed: " << listed;
  EXPECT_EQ(std::find(after.begin(), after.end(), "Group"), after.end()) << "one group made: " << listed;
}

// The explorer opened as above, then its splitter (the line between the buttons and the preview)
// pressed and dragged 40 pixels down.
std::string SplitterScript() {
  const ExplorerObject splitter = ExplorerObjectRect("explo_splitter");
  const std::string x = std::to_string(ExplorerLeft() + 400), y = std::to_string(kExplorerTop + splitter.top + 2);
  return "\nxdotool mousemove --window \"$id\" " + x + " " + y + R"script( mousedown 1
sleep 0.4
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$id" )script" + x + " $((" + y + R"script( + step * 5))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
settled dragged shown.xwd
)script";
}

// Its own display and ports.
class ExplorerSplitterScreen : public DemoClientScreenTest {
 protected:
  ExplorerSplitterScreen() : DemoClientScreenTest(DemoPortRange{26600, 26699}, FreeXDisplay()) {}
};

// The pixels of the band under the lists (buttons, splitter, the preview's top) that differ between the
// first dump and the second one read `shift` rows lower.
int32_t BandMismatch(const XwdImage& before, const XwdImage& after, int32_t shift) {
  int32_t differ = 0;
  const uint32_t left = uint32_t(ExplorerLeft());
  for (uint32_t y = kExplorerTop + 334; y < kExplorerTop + 372; ++y)
    for (uint32_t x = left + 380; x < left + 420; ++x) differ += before.At(x, y) != after.At(x, y + uint32_t(shift));
  return differ;
}

TEST_F(ExplorerSplitterScreen, TheSplitterDraggedByTheRealMouseMovesTheButtonsAndTheLowerPartDown) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kExplorerOpening + SplitterScript());
  XwdImage before, after;
  ASSERT_TRUE(ReadXwd(out / "shown.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "dragged.xwd", &after));
  const int32_t stayed = BandMismatch(before, after, 0), moved = BandMismatch(before, after, 40);
  EXPECT_GT(stayed, 0) << "the band changed";
  EXPECT_LT(moved * 4, stayed) << "what was under the lists is 40 pixels lower: " << moved << " against " << stayed;
}

// Design > Structure enters the design environment, whose band has its own menus (File, Edit, New, Open,
// Explorer at 190, Design, Mode); its Explorer menu's Tables item opens the explorer on its tables page below the design toolbar, where New makes a table
// whose line is drawn third.
const std::string kExplorerMenuScript = R"script(
xdotool mousemove --window "$id" 200 62 click 1
drawn toolbar 810 29 916 50
settled structure shown
xdotool mousemove --window "$id" 190 10 click 1
settled explorer menu opened.xwd
xdotool mousemove --window "$id" 200 48 click 1
settled shown
)script" + std::string("xdotool mousemove --window \"$id\" ") + ExplorerAt("bNew") + " click 1\n" + ThirdTableLine() +
                                        "settled made tables.xwd\n\n";

// Its own display and ports.
class ExplorerMenuScreen : public DemoClientScreenTest {
 protected:
  ExplorerMenuScreen() : DemoClientScreenTest(DemoPortRange{27700, 27799}, FreeXDisplay()) {}
  void BeforeServing() override {
    before = TableNames(fStructure);
    ASSERT_FALSE(before.empty()) << "the demo's tables";
  }
  std::vector<std::string> before;
};

TEST_F(ExplorerMenuScreen, TheExplorersMenuOpensTheTablesPageWhereNewMakesATableOnTheServer) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kExplorerMenuScript);
  const std::vector<std::string> after = TableNames(fStructure);
  ASSERT_EQ(after.size(), before.size() + 1) << "one table more, on the server";
  EXPECT_EQ(std::vector<std::string>(after.begin(), after.end() - 1), before);
}

// The explorer opened as above, then its groups page, where the group of the toolkit's objects is
// expanded by a click on its node box and its picture selected: the preview below shows it. Then the
// forms page's New and its pop-up's first item: the form wizard makes a form of the first table's
// fields, which the form editor opens; its close box closes it.
// (The list's scroll arrow lies 9 pixels inside its right side.)
std::string ToolkitScript() {
  const ExplorerObject list = ExplorerObjectRect("explo_lh_group");
  return "\n" + ExplorerClick(ExplorerAt("BtnExploGroups"), "groups shown.xwd") +
         ExplorerClick(ExplorerAt("explo_lh_group", 112, 9), "first groups.xwd") + R"script(xdotool key --delay 80 End
settled last first.xwd
)script" + ExplorerClick(ExplorerAt("explo_lh_group", 10, 256), "expanded last.xwd") +
         "for n in $(seq 8); do xdotool mousemove --window \"$id\" " +
         ExplorerAt("explo_lh_group", list.right - list.left - 9, 266) + R"script( click 1; sleep 0.1; done
settled scrolled expanded.xwd
)script" + ExplorerClick(ExplorerAt("explo_lh_group", 55, 237), "picture scrolled.xwd") +
         ExplorerClick(ExplorerAt("BtnExploForms"), "forms picture.xwd") + ExplorerClick(ExplorerAt("bNew"), "popup forms.xwd") +
         ExplorerClick(ExplorerAt("bNew", 52, 29), "editor popup.xwd") + R"script(xdotool mousemove --window "$id" 52 138 click 1
settled closed editor.xwd
)script";
}

// Its own display and ports.
// The names of the forms of a structure file ('FOQ9').
std::vector<std::string> FormNames(const std::string& structure) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, true);
  std::vector<std::string> names;
  if (ref == 0) return names;
  UsePseudoResFile(ref);
  const TbTypeCode type = TbFourCC("FOQ9");
  for (int16_t i = 1; i <= CountPseudoResources(type, true); ++i) {
    int16_t id = 0;
    TbTypeCode got = 0;
    TbHandle h = GetIndPseudoResource(type, i, true);
    if (!h || !GetPseudoResourceInfo(h, &id, &got)) continue;
    unsigned char name[256] = {0};
    GetPseudoResourceName(type, id, name);
    names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  ClosePseudoResFile(ref, false);
  std::sort(names.begin(), names.end());
  return names;
}

// The number of objects of a structure file's form of that name; -1 without it.
int FormObjectCount(const std::string& structure, const std::string& form) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, true);
  if (ref == 0) return -1;
  UsePseudoResFile(ref);
  unsigned char name[256];
  name[0] = uint8_t(std::min<size_t>(form.size(), 255));
  std::memcpy(name + 1, form.data(), name[0]);
  int count = -1;
  const TbTypeCode type = TbFourCC("FOQ9");
  if (const int16_t id = GetNamedPseudoResourceID(type, name, true); id != 0)
    if (TbHandle h = GetPseudoResource(type, id, true)) {
      LayoutEditor editor(0);
      if (editor.LoadFormData(reinterpret_cast<const uint8_t*>(*h), TbGetHandleSize(h)) == 0) count = editor.CountAllObjects();
    }
  ClosePseudoResFile(ref, false);
  return count;
}

class ExplorerToolkitScreen : public DemoClientScreenTest {
 protected:
  ExplorerToolkitScreen() : DemoClientScreenTest(DemoPortRange{29100, 29199}, FreeXDisplay()) {}
  std::vector<std::string> forms;
  void BeforeServing() override {
    forms = FormNames(fStructure);
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec(fStructure.c_str(), &spec);
    const int16_t ref = OpenPseudoResFile(&spec, false);
    ASSERT_NE(ref, 0);
    UsePseudoResFile(ref);
    toolkit_objects::WriteToolkitObjects();
    ClosePseudoResFile(ref, true);
  }
};

TEST_F(ExplorerToolkitScreen, AGroupsPictureSelectedWithTheRealMouseIsShownInThePreview) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kExplorerOpening + ToolkitScript());
  XwdImage scrolled, shown;
  ASSERT_TRUE(ReadXwd(out / "scrolled.xwd", &scrolled));
  ASSERT_TRUE(ReadXwd(out / "picture.xwd", &shown));
  // The picture is a red rectangle of 60 by 40; the preview lies below the buttons.
  auto reds = [](const XwdImage& image) {
    int32_t count = 0;
    const uint32_t left = uint32_t(ExplorerLeft()), right = left + uint32_t(ExplorerObjectRect("explo_preview").right);
    for (uint32_t y = kExplorerTop + 362; y < kExplorerTop + 540; ++y)
      for (uint32_t x = left + 10; x < right; ++x) count += image.At(x, y) == 0xFF0000u;
    return count;
  };
  EXPECT_EQ(reds(scrolled), 0) << "no picture before";
  EXPECT_GE(reds(shown), 60 * 40 / 2) << "the library's picture in the preview";
  std::vector<std::string> after = forms;
  after.push_back("Form4");  // the first table's three forms and one
  std::sort(after.begin(), after.end());
  EXPECT_EQ(FormNames(fStructure), after) << "the wizard's form, on the server";
}

// Design > Structure, then the design toolbar's Explorer button (the seventh): the explorer opens in
// front while the band keeps the design menus; a click on the structure window behind it brings that
// window forward, the band unchanged; the band's Design menu opens, and its Explorer item, chosen
// there, brings the explorer to the front again.
constexpr const char* kExplorerButtonScript = R"script(
xdotool mousemove --window "$id" 200 60 click 1
drawn toolbar 810 29 916 50
settled structure
xdotool mousemove --window "$id" 524 39 click 1
settled explorer structure.xwd
xdotool mousemove --window "$id" 900 600 click 1
settled front explorer.xwd
xdotool mousemove --window "$id" 250 10 click 1
settled design front.xwd
xdotool mousemove --window "$id" 262 160 click 1
settled again design.xwd

)script";

// Its own display and ports.
class ExplorerBandScreen : public DemoClientScreenTest {
 protected:
  ExplorerBandScreen() : DemoClientScreenTest(DemoPortRange{28300, 28399}, FreeXDisplay()) {}
};

TEST_F(ExplorerBandScreen, TheDesignMenusStayInTheBandWhileTheExplorerIsOpen) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kExplorerButtonScript);
  XwdImage structure, explorer, front, design, again;
  for (auto [name, image] : {std::pair{"structure", &structure}, {"explorer", &explorer}, {"front", &front},
                             {"design", &design}, {"again", &again}})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), image)) << name;
  EXPECT_GT(ChangedPixels(structure, explorer, 200, 130, 600, 450), 2000) << "the explorer opened";
  EXPECT_EQ(ChangedPixels(structure, explorer, 0, 0, 1000, 20), 0) << "the band shows the design menus";
  EXPECT_EQ(ChangedPixels(structure, front, 0, 0, 1000, 20), 0) << "and still with the structure window in front";
  EXPECT_GT(ChangedPixels(front, design, 230, 20, 420, 200), 500) << "the Design menu opened";
  EXPECT_GT(ChangedPixels(front, again, 180, 105, 820, 200), 2000) << "its Explorer item brought the explorer back";
  EXPECT_EQ(ChangedPixels(explorer, again, 180, 105, 820, 676), 0) << "as it was";
  EXPECT_EQ(ChangedPixels(structure, again, 0, 0, 1000, 20), 0) << "the band as before";
}

// The explorer opened as above, its forms page's New and its pop-up's first item: the wizard's form
// opens in the form editor beside the explorer. The editor's close box closes it while the explorer
// stays open; a second form made the same way is closed by Ctrl+W; then Ctrl+W, with the explorer in
// front, closes the explorer.
const std::string kFormEditorBesideScript =
    "\n" + ExplorerClick(ExplorerAt("BtnExploForms"), "forms shown.xwd") + ExplorerClick(ExplorerAt("bNew"), "popup forms.xwd") +
    ExplorerClick(ExplorerAt("bNew", 52, 29), "editor popup.xwd") + R"script(xdotool mousemove --window "$id" 52 138 click 1
settled closed editor.xwd
)script" + ExplorerClick(ExplorerAt("explo_lh_form", 412, 137), "front closed.xwd") +
    ExplorerClick(ExplorerAt("bNew"), "popup2 front.xwd") + ExplorerClick(ExplorerAt("bNew", 52, 29), "editor2 popup2.xwd") +
    R"script(xdotool key --delay 80 ctrl+w
settled closed2 editor2.xwd
)script" + ExplorerClick(ExplorerAt("explo_lh_form", 412, 137), "front2 closed2.xwd") + R"script(xdotool key --delay 80 ctrl+w
settled gone front2.xwd
)script";

// Its own display and ports.
class FormEditorBesideExplorerScreen : public DemoClientScreenTest {
 protected:
  FormEditorBesideExplorerScreen() : DemoClientScreenTest(DemoPortRange{29400, 29499}, FreeXDisplay()) {}
  void BeforeServing() override { forms = FormNames(fStructure); }
  std::vector<std::string> forms;
};

TEST_F(FormEditorBesideExplorerScreen, TheFormEditorClosesByItsCloseBoxAndCtrlWWhileTheExplorerStaysOpen) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kExplorerOpening + kFormEditorBesideScript);
  std::map<std::string, XwdImage> shots;
  for (const char* name : {"shown", "popup", "editor", "closed", "popup2", "editor2", "closed2", "front2", "gone"})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), &shots[name])) << name;
  // The editor's title band, left of the explorer (over the structure window when it is closed), below
  // its palette, which opens below the design toolbar.
  auto titleBand = [&](const char* a, const char* b) { return ChangedPixels(shots[a], shots[b], 45, 131, 175, 146); };
  EXPECT_GT(titleBand("popup", "editor"), 1200) << "the form editor opened";
  EXPECT_LT(titleBand("popup", "closed"), 100) << "its close box closed it";
  EXPECT_GT(titleBand("popup2", "editor2"), 1200) << "the second form's editor opened";
  EXPECT_LT(titleBand("popup2", "closed2"), 100) << "Ctrl+W closed it";
  // The explorer's list right of the editor: there through both, gone at the last Ctrl+W.
  auto listPart = [&](const char* a, const char* b) { return ChangedPixels(shots[a], shots[b], 712, 130, 810, 430); };
  EXPECT_LT(listPart("shown", "closed"), 200) << "the explorer stayed open";
  EXPECT_LT(listPart("shown", "closed2"), 200) << "the explorer stayed open";
  EXPECT_GT(listPart("front2", "gone"), 1000) << "the explorer closed";
  std::vector<std::string> after = forms;
  after.push_back("Form4");
  after.push_back("Form5");
  std::sort(after.begin(), after.end());
  EXPECT_EQ(FormNames(fStructure), after) << "the wizard's two forms, on the server";
}

// The explorer opened as above and a form opened in the form editor from it: the client, stopped by
// SIGTERM with the editor open, ends as it does without it (the script's end waits for it).
const std::string kEditorOpenAtTheEndScript = "\n" + ExplorerClick(ExplorerAt("BtnExploForms"), "forms shown.xwd") +
                                              ExplorerClick(ExplorerAt("bNew"), "popup forms.xwd") +
                                              ExplorerClick(ExplorerAt("bNew", 52, 29), "editor popup.xwd");

// Its own display and ports.
class FormEditorAtTermScreen : public DemoClientScreenTest {
 protected:
  FormEditorAtTermScreen() : DemoClientScreenTest(DemoPortRange{29500, 29599}, FreeXDisplay()) {}
  void BeforeServing() override { forms = FormNames(fStructure); }
  std::vector<std::string> forms;
};

TEST_F(FormEditorAtTermScreen, SigtermEndsTheClientWhileAFormEditorIsOpen) {
  TempFolder out;
  const auto start = std::chrono::steady_clock::now();
  RunScript(out, std::string(kDemoClientDesignMenu) + kExplorerOpening + kEditorOpenAtTheEndScript);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(100)) << "the client ended at once";
  XwdImage popup, editor;
  ASSERT_TRUE(ReadXwd(out / "popup.xwd", &popup));
  ASSERT_TRUE(ReadXwd(out / "editor.xwd", &editor));
  EXPECT_GT(ChangedPixels(popup, editor, 45, 96, 175, 111), 1200) << "the form editor was open";
  // The form the editor showed is kept.
  std::vector<std::string> after = forms;
  after.push_back("Form4");
  std::sort(after.begin(), after.end());
  EXPECT_EQ(FormNames(fStructure), after);
}

// The explorer opened as above and two forms made from its forms page: the second opens in a window of
// its own aside from the first, which stays open. The second's first field (20 pixels in, the editors
// showing the form area), dragged onto the part of
// the first that shows, is copied there, its frame following the mouse over the first while it is held. Ctrl+W closes the second only, and the first is still there
// after it. Both forms are on the server at the end, the first with the copy.
const std::string kTwoFormEditorsScript =
    "\n" + ExplorerClick(ExplorerAt("BtnExploForms"), "forms shown.xwd") + ExplorerClick(ExplorerAt("bNew"), "popup forms.xwd") +
    ExplorerClick(ExplorerAt("bNew", 52, 29), "editor popup.xwd") +
    ExplorerClick(ExplorerAt("explo_lh_form", 650, 137), "front editor.xwd") +
    ExplorerClick(ExplorerAt("bNew"), "popup2 front.xwd") + ExplorerClick(ExplorerAt("bNew", 52, 29), "two popup2.xwd") +
    R"script(xdotool mousemove --window "$id" 350 237 mousedown 1
sleep 0.2
xdotool mousemove --window "$id" 200 320
sleep 0.2
xdotool mousemove --window "$id" 60 420
settled held two.xwd
xdotool mouseup 1
settled dropped held.xwd
xdotool key --delay 80 ctrl+w
settled one dropped.xwd
)script";

// Its own display and ports.
class TwoFormEditorsScreen : public DemoClientScreenTest {
 protected:
  TwoFormEditorsScreen() : DemoClientScreenTest(DemoPortRange{30200, 30299}, FreeXDisplay()) {}
  void BeforeServing() override { forms = FormNames(fStructure); }
  std::vector<std::string> forms;
};

TEST_F(TwoFormEditorsScreen, ASecondFormOpensBesideTheFirstAndCtrlWClosesItAlone) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kExplorerOpening + kTwoFormEditorsScript);
  std::map<std::string, XwdImage> shots;
  for (const char* name : {"popup", "editor", "front", "popup2", "two", "held", "dropped", "one"})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), &shots[name])) << name;
  // The first editor's title band, as in the test above, and the second's, 40 pixels down and right;
  // the left end of the first's, which neither the second's palette nor the explorer covers.
  auto first = [&](const char* a, const char* b) { return ChangedPixels(shots[a], shots[b], 45, 131, 175, 146); };
  auto firstEnd = [&](const char* a, const char* b) { return ChangedPixels(shots[a], shots[b], 42, 131, 78, 146); };
  auto second = [&](const char* a, const char* b) { return ChangedPixels(shots[a], shots[b], 85, 171, 215, 186); };
  EXPECT_GT(first("popup", "editor"), 1200) << "the first form's editor opened";
  EXPECT_GT(second("popup2", "two"), 1200) << "the second opened aside";
  EXPECT_GT(firstEnd("popup", "two"), 300) << "beside the first, still open";
  // While the button is held over the first, the frame of the copy follows the mouse there.
  EXPECT_GT(ChangedPixels(shots["two"], shots["held"], 59, 418, 80, 423), 10) << "the copy's frame at the mouse";
  EXPECT_LT(ChangedPixels(shots["two"], shots["held"], 85, 171, 746, 590), 50) << "nothing drawn in the second";
  EXPECT_GT(ChangedPixels(shots["two"], shots["dropped"], 60, 410, 80, 445), 10) << "the copy drawn in the first";
  EXPECT_LT(ChangedPixels(shots["two"], shots["dropped"], 85, 171, 746, 590), 300) << "the second as it was";
  EXPECT_GT(firstEnd("popup", "one"), 300) << "Ctrl+W left the first open";
  EXPECT_GT(second("dropped", "one"), 1200) << "and closed the second";
  std::vector<std::string> after = forms;
  after.push_back("Form4");
  after.push_back("Form5");
  std::sort(after.begin(), after.end());
  EXPECT_EQ(FormNames(fStructure), after) << "both forms, on the server";
  const int made = FormObjectCount(fStructure, "Form5");
  EXPECT_GT(made, 0);
  EXPECT_EQ(FormObjectCount(fStructure, "Form4"), made + 1) << "the first with the copy of the field";
}

}  // namespace
