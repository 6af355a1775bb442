// Style sheets as the forms read them: a structure without a style table takes the one the
// extension file beside it holds (one of its own is kept); a style's font, size and face are the
// running platform's block of the last entry of its number; an object of a stored form that names a
// style sheet shows that style's font, and one whose style is gone keeps the font it was stored with.
// In the form editor a style chosen in the properties window's "Style sheet" row gives a text its
// font and lines, and the editor's window shows it in the style's font.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/FormPreview.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "design/formobjects/LayoutObjects.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/formobjects/StyleSheetServices.h"
#include "design/toolkit/ToolkitHooks.h"
#include "design/toolkit/DesignToolkitState.h"
#include "design/toolkit/StyleSheetTable.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VWindow.h"

namespace {

// One row of a style table built for a test. The face is a sum of bits, as the tests below use
// them: 1 bold, 2 italic, 4 underline, so 3 is bold italic.
struct Style {
  std::string name;
  int16_t number;
  std::string font;
  uint8_t size, face;
};

// A table of the styles, each block of every platform holding the style's font.
std::vector<uint8_t> StyleTable(const std::vector<Style>& styles) {
  // The vector starts as zeros, so the padding after a short name or font name stays zero. The
  // head holds the entry count and then the entry size, each a 16-bit value copied in the
  // machine's own byte order.
  std::vector<uint8_t> t(kStyleTableHead + styles.size() * kStyleEntrySize, 0);
  const int16_t count = int16_t(styles.size()), size = int16_t(kStyleEntrySize);
  std::memcpy(t.data(), &count, 2);
  std::memcpy(t.data() + 2, &size, 2);
  for (size_t n = 0; n < styles.size(); ++n) {
    uint8_t* e = t.data() + kStyleTableHead + n * kStyleEntrySize;
    // Names are stored as a length byte followed by the characters. Nothing here checks their
    // length, so a test must give names and font names that fit their fields, or they run into the
    // values stored after them.
    e[0] = uint8_t(styles[n].name.size());
    std::memcpy(e + 1, styles[n].name.data(), e[0]);
    std::memcpy(e + kStyleNumberAt, &styles[n].number, 2);
    const int16_t blocks = kStyleBlocks;
    std::memcpy(e + kStyleBlockCountAt, &blocks, 2);
    // Each platform's block gets the same font, size and face, so the expected values do not
    // depend on which platform runs the test.
    for (int k = 0; k < kStyleBlocks; ++k) {
      uint8_t* b = e + kStyleFirstBlockAt + k * kStyleBlockSize;
      b[0] = uint8_t(styles[n].font.size());
      std::memcpy(b + 1, styles[n].font.data(), b[0]);
      b[kBlockSizeAt] = styles[n].size;
      b[kBlockFaceAt] = styles[n].face;
    }
  }
  return t;
}

// Looks a font up by name so that the tests compare numbers without fixing any. The buffer holds a
// length byte and at most 63 characters; a longer name would overrun it.
int16_t FontNumber(const std::string& name) {
  unsigned char p[64];
  p[0] = uint8_t(name.size());
  std::memcpy(p + 1, name.data(), name.size());
  int16_t font = 0;
  TbGetFontNumber(p, &font);
  return font;
}

// Gives each test a fresh structure file in a temporary folder, made the current pseudo resource
// file and registered as the structure. StoreOwn puts a table into that file, ShipBeside puts one
// in the extension file next to it, and Names reads back whichever table the loader settles on.
class StyleSheetFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramIsServer(false);
    InitPseudoResources();
    ResetDesignToolkitState();
    TbFileSpec spec{};
    TbPathToFileSpec((folder / "Base.Q9B").c_str(), &spec);
    structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    ASSERT_GT(structure, 0);
    UsePseudoResFile(structure);
    // The structure is registered by the file object behind the reference number, so this can only
    // follow the creation of the file. A test that closes and reopens the structure has to
    // register it again in the same way.
    SetStructurePseudoResFile(gPseudoResManager->FileOfRef(structure));
    InstallToolkitHooks();
  }
  void TearDown() override {
    InstallHook<StyleSheetServices>({});
    // The structure is unregistered before its file is closed, so that nothing is left pointing at
    // a closed file. The check for a positive number skips the close when creating the file
    // failed.
    SetStructurePseudoResFile(nullptr);
    if (structure > 0) ClosePseudoResFile(structure, false);
    ResetDesignToolkitState();
  }

  // The extension file beside the structure, holding the table.
  void ShipBeside(const std::vector<uint8_t>& table) {
    // The current resource file is remembered and put back at the end, so that making the
    // extension file does not change where later resource calls look.
    const int16_t previous = TbCurResFile();
    const int16_t file = CreateOpenResFile(folder / "Q9 Corvane.q9xr");
    ASSERT_GT(file, 0);
    TbHandle h = TbNewHandle(int32_t(table.size()));
    std::memcpy(*h, table.data(), table.size());
    TbAddResource(h, kStyleTableType, kStyleTableId, reinterpret_cast<const unsigned char*>("\0"));
    TbCloseResFile(file);
    TbUseResFile(previous);
  }
  // No file is named in the call, so it relies on SetUp having made the structure the current
  // pseudo resource file. A failed assertion here only leaves this helper; the test itself goes
  // on.
  void StoreOwn(const std::vector<uint8_t>& table) {
    ASSERT_TRUE(WriteNewPseudoResource(table.data(), int32_t(table.size()), kStyleTableType, kStyleTableId, 0));
  }
  // Loading comes first because that is the step that may take over the shipped table. The names
  // then come out in the order of the entries, which the tests compare directly.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    TbHandle t = LoadStyleSheets();
    for (int32_t n = 0; n < StyleEntryCount(t); ++n) names.push_back(StyleEntryName(StyleEntry(t, n)));
    return names;
  }

  TempFolder folder;
  // Reference number of the open structure file, with 0 for none. TearDown closes whatever number
  // stands here, so a test that reopens the file must store the new number.
  int16_t structure = 0;
};

TEST_F(StyleSheetFonts, TheExtensionFilesTableSeedsAStructureWithoutOne) {
  struct Case {
    bool own, shipped;
    std::vector<std::string> names;
  };
  const std::vector<uint8_t> shipped = StyleTable({{"Shipped", 1, "Courier", 10, 0}, {"Notes", 2, "Times", 9, 2}});
  const std::vector<uint8_t> own = StyleTable({{"Own", 1, "Helvetica", 12, 1}});
  // The three cases are a shipped table only, both tables, and neither. With both, the expected
  // name is the structure's own "Own", which shows that the shipped table neither replaces it nor
  // is added to it.
  for (const Case& c : {Case{false, true, {"Shipped", "Notes"}}, Case{true, true, {"Own"}}, Case{false, false, {}}}) {
    // The fixture is taken down and set up by hand for each case, with both files deleted in
    // between. Otherwise the table stored by one case would still be found by the next.
    TearDown();
    std::error_code ignored;
    std::filesystem::remove(folder / "Base.Q9B", ignored);
    std::filesystem::remove(folder / "Q9 Corvane.q9xr", ignored);
    SetUp();
    if (c.shipped) ShipBeside(shipped);
    if (c.own) StoreOwn(own);
    std::vector<std::string> names = Names();
    // Without either a table is made, perhaps of the program's default style.
    if (!c.own && !c.shipped) EXPECT_LE(names.size(), 1u);
    else EXPECT_EQ(names, c.names) << c.own;
    // The structure keeps what it took once it is written.
    ASSERT_TRUE(UpdatePseudoResFile(structure));
    ClosePseudoResFile(structure, false);
    structure = OpenPseudoResFileByPath((folder / "Base.Q9B").c_str());
    ASSERT_GT(structure, 0);
    UsePseudoResFile(structure);
    SetStructurePseudoResFile(gPseudoResManager->FileOfRef(structure));
    // The extension file is deleted before the second reading, so the names can now come only from
    // the structure as it was written and reopened.
    std::filesystem::remove(folder / "Q9 Corvane.q9xr", ignored);
    if (c.own || c.shipped) EXPECT_EQ(Names(), c.names) << "read again";
  }
}

TEST_F(StyleSheetFonts, AStylesFontIsTheLastEntryOfItsNumber) {
  // Number 3 is given to both the first and the last entry. Looking it up must give Helvetica 18
  // with face 6 from the last one, not Courier 10 from the first.
  StoreOwn(StyleTable({{"A", 3, "Courier", 10, 0}, {"B", 4, "Times", 14, 1}, {"C", 3, "Helvetica", 18, 6}}));
  struct Case {
    int16_t number;
    bool found;
    int16_t font, size;
    uint8_t face;
  };
  const Case kCases[] = {
      {3, true, FontNumber("Helvetica"), 18, 6},
      {4, true, FontNumber("Times"), 14, 1},
      {9, false, 1, 0, 0},
      {-1, false, 1, 0, 0},
      {4, true, FontNumber("Times"), 14, 1},  // again, from the last look-up
  };
  for (const Case& c : kCases) {
    int16_t font = 0, size = 0;
    // The face starts at 9, which no case expects, so an output left unwritten is noticed. A
    // number that is not found must still set the outputs: font 1, size 0 and face 0.
    uint8_t face = 9;
    EXPECT_EQ(GetStyleFont(c.number, &font, &size, &face), c.found) << c.number;
    EXPECT_EQ(font, c.font) << c.number;
    EXPECT_EQ(size, c.size) << c.number;
    EXPECT_EQ(face, c.face) << c.number;
  }
  EXPECT_EQ(GetStyleFont(4, nullptr, nullptr, nullptr), true) << "every output is optional";
}

TEST_F(StyleSheetFonts, AFormsObjectShowsItsStyleSheetsFont) {
  StoreOwn(StyleTable({{"Title", 5, "Courier", 24, 1}}));
  const StoredFormBytes f(false);
  const std::string styled = f.Text("Hello", "Styled");
  const std::string lost = f.Text("Gone", "Lost");
  const std::string plain = f.Text("Plain", "Plain");
  // Each text is preceded by the font chunk that applies to it. The first names style 5, which the
  // table holds; the second names 77, which it does not; the third has -1 for no style. The stored
  // font 3 is listed as Times, so Courier can only come from the style sheet.
  const std::string bytes = f.Group(
      "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) +
                  f.Chunk("FONT", f.Font(3, 12, 0, 4, 5)) + f.Chunk("TEXT", styled) +
                  f.Chunk("FONT", f.Font(3, 11, 0, 2, 77)) + f.Chunk("TEXT", lost) +
                  f.Chunk("FONT", f.Font(3, 10, 0, 0, -1)) + f.Chunk("TEXT", plain) +
                  f.Chunk("FON#", f.FontTable({{3, "Times"}})));
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(reinterpret_cast<const uint8_t*>(bytes.data()), int64_t(bytes.size()), 1, &form), 0);
  ASSERT_TRUE(form);
  // The objects follow the mark of page 1 (page 0 holds what every page shows).
  ASSERT_GE(form->pages.size(), 2u);
  struct Expected {
    std::string name;
    int16_t size;
    uint8_t style;
    bool styleFont;
  };
  // The styled object's own underline is added to the style's bold.
  const Expected kObjects[] = {{"Styled", 24, 1 | 4, true}, {"Lost", 11, 2, false}, {"Plain", 10, 0, false}};
  // The count is asserted before the loop because the loop indexes the page's objects by the
  // position of the expected ones.
  ASSERT_EQ(form->pages[1].size(), std::size(kObjects));
  for (size_t i = 0; i < std::size(kObjects); ++i) {
    const RuntimeObjectRecord& o = *form->pages[1][i];
    EXPECT_EQ(o.name, kObjects[i].name);
    EXPECT_EQ(o.size, kObjects[i].size) << o.name;
    EXPECT_EQ(o.style, kObjects[i].style) << o.name;
    EXPECT_EQ(o.font == FontNumber("Courier"), kObjects[i].styleFont) << o.name;
  }
}

// A window of the headless screen, its port the current one, for measuring and drawing.
class ScreenWindow {
 public:
  ScreenWindow() {
    const TbRect place{40, 40, 400, 500};
    // The title is a length byte and four letters. The literal is split after the length because F
    // is a hexadecimal digit and would otherwise be read as part of the escape.
    window = TbNewCWindow(nullptr, &place, reinterpret_cast<const unsigned char*>("\x04" "Form"), true, 8, kTbInFrontOfAll,
                          false, 0);
    TbSetPort(&window->port);
  }
  ~ScreenWindow() {
    // The port is cleared before the window goes, since the current port belongs to that window
    // and would be left dangling.
    TbSetPort(nullptr);
    TbDisposeWindow(window);
  }
  ScreenWindow(const ScreenWindow&) = delete;
  ScreenWindow& operator=(const ScreenWindow&) = delete;
  // The top and bottom rows holding dark pixels inside the rectangle; -1, -1 without any.
  std::pair<int, int> InkRows(const TbRect& r) const {
    HDC dc = TbGetPortHDCOf(&window->port);
    int top = -1, bottom = -1;
    // The rectangle's bottom and right edges are not included, while the rows returned are both
    // inked ones. A pixel counts as dark when red, green and blue are each at most 96, and one
    // such pixel settles its row.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        if (c == CLR_INVALID || GetRValue(c) > 96 || GetGValue(c) > 96 || GetBValue(c) > 96) continue;
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    return {top, bottom};
  }
  TbWindowPtr window = nullptr;
};

// Measures a font in the current port, so one must be set, and leaves the port in that font. The
// result is one more than ascent, descent and leading together: 18, 5 and 1 would give 25.
int16_t LineHeightOf(int16_t font, int16_t size, uint8_t face) {
  TbTextFont(font);
  TbTextSize(size);
  TbTextFace(face);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  return int16_t(info.ascent + info.descent + info.leading + 1);
}

TEST_F(StyleSheetFonts, AStylesFontGoesIntoThePortAndTheListedStylesAreFoundByPlace) {
  StoreOwn(StyleTable({{"Title", 5, "Courier", 24, 1}, {"Note", 9, "Times", 10, 2}, {"Body", 2, "Helvetica", 12, 0}}));
  std::vector<std::string> names;
  ListStyleNames(&names);
  EXPECT_EQ(names, (std::vector<std::string>{"Title", "Note", "Body"}));
  struct Place {
    int16_t number;
    int32_t place;
  };
  // Places count from 0 in table order and are unrelated to the style numbers: style 9 is at place
  // 1. An unknown number gives -1, and so does a place before the start or past the end.
  for (const Place& p : {Place{5, 0}, Place{9, 1}, Place{2, 2}, Place{7, -1}, Place{-1, -1}}) {
    EXPECT_EQ(StyleListPosition(p.number), p.place) << p.number;
    if (p.place >= 0) EXPECT_EQ(StyleIdAtListPosition(p.place), p.number) << p.place;
  }
  EXPECT_EQ(StyleIdAtListPosition(3), -1);
  EXPECT_EQ(StyleIdAtListPosition(-1), -1);

  ScreenWindow screen;
  struct Applied {
    int16_t number, extraFace;
    double factor;
    std::string font;
    int16_t size;
    uint8_t face;
  };
  // The extra face is joined to the style's own bits, so bold 1 with 4 gives 5, and italic 2 with
  // 1 gives 3. The scaled size drops its fraction: 10 times 1.5 is 15, while 10 times 0.75 is 7.5
  // and becomes 7.
  const Applied kApplied[] = {{5, 0, 1.0, "Courier", 24, 1},
                              {5, 4, 1.0, "Courier", 24, 5},
                              {9, 1, 1.5, "Times", 15, 3},
                              {2, 0, 0.5, "Helvetica", 6, 0},
                              {9, 0, 0.75, "Times", 7, 2}};
  for (const Applied& a : kApplied) {
    if (a.factor == 1.0) ApplyStyleFont(a.number, a.extraFace);
    else ApplyStyleFontScaled(a.number, a.extraFace, a.factor);
    int16_t font = 0, size = 0;
    uint8_t face = 0;
    TbGetPortText(&screen.window->port, &font, &size, &face);
    EXPECT_EQ(font, FontNumber(a.font)) << a.number << " x" << a.factor;
    EXPECT_EQ(size, a.size) << a.number << " x" << a.factor;
    EXPECT_EQ(face, a.face) << a.number << " x" << a.factor;
  }

  // The line height is the style's font measured, and the port keeps its own text.
  TbTextFont(FontNumber("Times"));
  TbTextSize(11);
  TbTextFace(2);
  // The port holds Times 11 italic at this point, and the checks that it still does must come
  // before LineHeightOf is called below, because that helper changes the port's font.
  const int16_t title = StyleLineHeight(5);
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  TbGetPortText(&screen.window->port, &font, &size, &face);
  EXPECT_EQ(font, FontNumber("Times"));
  EXPECT_EQ(size, 11);
  EXPECT_EQ(face, 2);
  EXPECT_EQ(title, LineHeightOf(FontNumber("Courier"), 24, 1));
  EXPECT_GT(title, StyleLineHeight(9));
  // Without a port it measures in one of its own, the same.
  TbSetPort(nullptr);
  // With no current port the height must come out the same, and the port must still be null
  // afterwards, so the one used for measuring is not left behind as the current one.
  EXPECT_EQ(StyleLineHeight(5), title);
  EXPECT_EQ(TbGetPort(), nullptr);
}

// Adds a form editor holding one text and one field, a window to measure and draw in, and a
// properties panel working on that editor. A test selects an object, makes a choice in the
// style-sheet row as a user would, and then looks at the object's font, its bounds or its drawing.
class StyledFormEditing : public StyleSheetFonts {
 protected:
  void SetUp() override {
    StyleSheetFonts::SetUp();
    StoreOwn(StyleTable({{"Title", 5, "Courier", 24, 1}, {"Note", 9, "Times", 10, 2}}));
    editor = std::make_unique<LayoutEditor>(0);
    // Two pages are needed because page 0 holds what every page shows; the objects made below are
    // later read back from page 1.
    editor->AddPage();
    editor->AddPage();
    screen = std::make_unique<ScreenWindow>();
    text = static_cast<TextObject*>(editor->CreateObject(kToolText, TbRect{20, 10, 20, 210}));
    field = static_cast<EditableObject*>(editor->CreateObject(kToolField, TbRect{120, 10, 120, 210}));
    ASSERT_TRUE(text && field);
    // This window starts at column 520, to the right of the screen window that ends at 500, so it
    // cannot cover the pixels whose ink is counted.
    const TbRect hidden{40, 520, 480, 840};
    window = TbNewCWindow(nullptr, &hidden, reinterpret_cast<const unsigned char*>("\x05Props"), true, 8, kTbInFrontOfAll,
                          false, 0);
    host = new VWindow(nullptr, window);
    const VRect place(0, 0, 300, 420);
    panel = new PropertiesPanel(host, &place, editor.get());
    panel->SetSize(300, 420, 0);
    panel->SetVisible(true);
    TbSetPort(&screen->window->port);
  }
  void TearDown() override {
    // The view goes before the window it was built on, and both go before the base class closes
    // the structure. The editor, which the panel was given a pointer to, is a member and is
    // destroyed only after TearDown.
    delete host;
    TbDisposeWindow(window);
    screen.reset();
    StyleSheetFonts::TearDown();
  }
  void Select(LayoutObject* object) {
    // The selection is cleared and the object's flag set directly, so the panel has to be
    // refreshed by hand to show the new object. The screen window's port is then made current
    // again for the measuring that follows.
    editor->SelectOnly(nullptr);
    object->selected = true;
    panel->Refresh();
    TbSetPort(&screen->window->port);
  }
  // A choice of the style-sheet row, as its drop-down sends it.
  void Choose(int32_t choice) {
    // Choices count from 1 here, unlike the places of the style list: 1 is "Title" and 2 is
    // "Note". The row must be listed for the selected object, so Select has to be called first.
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(kPropStyleSheet);
    ASSERT_TRUE(row && row->Row() > 0);
    VCommand* command = panel->GetCommand(kPropStyleSheet);
    ASSERT_TRUE(command && command->GetValueArray());
    // The array's current element is set before the choice is passed to the command and the
    // message sent to the panel, so that all of them agree on the same choice. The idle pass after
    // them lets the window finish pending work before the test looks at the object.
    command->GetValueArray()->SetCurrentElement(choice);
    command->SelectChoice(row->GetControl(), choice, 0);
    panel->SendMessage(row->GetControl(), kPropStyleSheet, 0);
    host->IdleAll(false);
    TbSetPort(&screen->window->port);
  }
  std::vector<std::string> Choices() {
    std::vector<std::string> out;
    VCommand* command = panel->GetCommand(kPropStyleSheet);
    VArrayValue* choices = command ? command->GetValueArray() : nullptr;
    // Elements of the array count from 1 to its count inclusive. Without a command or an array the
    // list comes back empty instead of failing.
    for (int32_t n = 1; choices && n <= choices->GetCount(); ++n) {
      VStr<255> name;
      choices->GetString(name, nullptr, n);
      char buffer[256] = {};
      name.ToCString(buffer, sizeof buffer, kCharSetMac);
      out.push_back(buffer);
    }
    return out;
  }

  std::unique_ptr<LayoutEditor> editor;
  std::unique_ptr<ScreenWindow> screen;
  // The two objects are made by the editor and are not deleted by the fixture.
  TextObject* text = nullptr;
  EditableObject* field = nullptr;
  TbWindowPtr window = nullptr;
  VWindow* host = nullptr;
  PropertiesPanel* panel = nullptr;
};

TEST_F(StyledFormEditing, AStyleChosenInThePropertiesGivesATextItsFontAndKeepsItsLines) {
  // The line is measured with the italic bit already added, because the next line gives the text
  // that face. The bounds are then three such lines and 2 more: a line of 13 would make 41.
  const int16_t plainLine = LineHeightOf(text->font.font, text->font.size, uint8_t(text->font.style | 2));
  text->font.style = 2;  // its own italic stays beside the style
  text->SetBounds(TbRect{20, 10, int16_t(20 + 3 * plainLine + 2), 210});
  Select(text);
  EXPECT_EQ(Choices(), (std::vector<std::string>{"Title", "Note"}));
  EXPECT_EQ(panel->GetCommand(kPropStyleSheet)->FindChoiceIndex(nullptr), 0) << "no style yet";
  Choose(1);
  EXPECT_EQ(text->font.styleSheet, 5);
  EXPECT_EQ(text->font.font, FontNumber("Courier"));
  EXPECT_EQ(text->font.size, 24);
  // Only the text's own italic is stored in the object. The style's bold is not copied into it but
  // joined when the text is measured or shown, which is why the metrics below expect 1 | 2.
  EXPECT_EQ(text->font.style, 2);
  const int16_t styled = StyleLineHeight(5);
  EXPECT_EQ(text->font.lineHeight, styled);
  EXPECT_EQ(text->bounds.bottom - text->bounds.top, 3 * styled + 2) << "three lines and what was left over";
  int16_t line = 0, baseline = 0;
  text->GetTextMetrics(&line, &baseline);
  EXPECT_EQ(line, LineHeightOf(FontNumber("Courier"), 24, 1 | 2)) << "measured in the style's font, faces added";
  EXPECT_TRUE(editor->Modified());
  Select(text);
  EXPECT_EQ(panel->GetCommand(kPropStyleSheet)->FindChoiceIndex(nullptr), 1);

  // A field follows the style's lines too; a size of its own leaves the style.
  Select(field);
  Choose(2);
  EXPECT_EQ(field->font.styleSheet, 9);
  EXPECT_EQ(field->font.size, 10);
  EXPECT_EQ(field->font.lineHeight, StyleLineHeight(9));
  EXPECT_EQ(editor->SetPropertyOfSelection(kPropFontSize, PropertyValue::Number(14)), true);
  EXPECT_EQ(field->font.styleSheet, kNoStyleSheet);
  EXPECT_EQ(field->font.size, 14);
  // And so does a typeface of its own.
  Choose(2);
  // The style has to be chosen a second time because the size set above removed it; without this
  // check the next part could pass on a field that had no style to lose.
  ASSERT_EQ(field->font.styleSheet, 9);
  EXPECT_EQ(editor->SetPropertyOfSelection(kPropFont, PropertyValue::Text("Courier")), true);
  EXPECT_EQ(field->font.styleSheet, kNoStyleSheet);
  EXPECT_EQ(field->font.font, FontNumber("Courier"));

  // The stored form keeps the style, and the runtime shows its font with both faces.
  std::vector<uint8_t> bytes;
  // The same bytes are read back twice, by a second editor and by the runtime. The editor must
  // keep the reference to style 5, while the runtime's record has it resolved to Courier 24 with
  // face 3, bold from the style and italic from the text.
  ASSERT_TRUE(editor->WriteForm(&bytes));
  LayoutEditor again(0);
  ASSERT_EQ(again.LoadFormData(bytes.data(), int32_t(bytes.size())), 0);
  again.SetCurrentPage(1);
  const LayoutObject* first = again.GetLayoutObjectAt(-1);
  ASSERT_TRUE(first && first->IsText());
  EXPECT_EQ(static_cast<const TextObject*>(first)->font.styleSheet, 5);
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(bytes.data(), int64_t(bytes.size()), 1, &form), 0);
  ASSERT_TRUE(form && form->pages.size() >= 2 && !form->pages[1].empty());
  const RuntimeObjectRecord& shown = *form->pages[1][0];
  EXPECT_EQ(shown.font, FontNumber("Courier"));
  EXPECT_EQ(shown.size, 24);
  EXPECT_EQ(shown.style, 1 | 2);
}

TEST_F(StyledFormEditing, AStyledTextMeasuresInTheStyleAsItNowStandsNotInTheFontItTook) {
  Select(text);
  Choose(1);
  ASSERT_EQ(text->font.size, 24);
  // The style sheets dialog edits the table in place: the style becomes 12-point.
  TbHandle table = LoadStyleSheets();
  ASSERT_TRUE(table);
  // The size is written straight into the loaded table, in the running platform's block only. The
  // text took 24 when the style was chosen, so a result measured at 12 shows that the table is
  // consulted again and not the object's copy.
  StyleBlock(StyleEntry(table, 0), RunningStylePlatform())[kBlockSizeAt] = 12;
  int16_t line = 0, baseline = 0;
  text->GetTextMetrics(&line, &baseline);
  EXPECT_EQ(line, LineHeightOf(FontNumber("Courier"), 12, 1));
  // This makes sure the two sizes really measure differently, as otherwise the check above would
  // prove nothing.
  EXPECT_LT(line, LineHeightOf(FontNumber("Courier"), 24, 1));
  // A plain text keeps its own font.
  int16_t plain = 0;
  field->GetTextMetrics(&plain, &baseline);
  EXPECT_EQ(plain, LineHeightOf(field->font.font, field->font.size, uint8_t(field->font.style)));
}

TEST_F(StyledFormEditing, TheEditorsWindowShowsAStyledTextInTheStylesFont) {
  text->text = "Hello";
  text->SetBounds(TbRect{20, 10, 60, 210});
  // Sends the form through the whole path of the editor's preview: write, show in the screen
  // window, draw, read the inked rows and close. A form that cannot be shown gives -1, -1, which
  // the assertions after each call catch.
  auto inkOf = [&]() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(editor->WriteForm(&bytes));
    const FormPreviewServices& preview = Installed<FormPreviewServices>();
    void* shown = preview.showForm(screen->window, bytes.data(), int32_t(bytes.size()), 1);
    EXPECT_TRUE(shown);
    if (!shown) return std::pair<int, int>{-1, -1};
    preview.drawForm(shown);
    const std::pair<int, int> rows = screen->InkRows(TbRect{20, 10, 60, 210});
    preview.closeForm(shown);
    return rows;
  };
  const auto plain = inkOf();
  ASSERT_GE(plain.first, 0) << "the plain text is drawn";
  Select(text);
  Choose(1);
  // Choosing the style changes the text's height to fit its lines, so the bounds are set back.
  // Both drawings are then measured in the same 40 rows.
  text->SetBounds(TbRect{20, 10, 60, 210});
  const auto styled = inkOf();
  ASSERT_GE(styled.first, 0) << "the styled text is drawn";
  // The distance between the first and last inked rows must be more than twice the plain text's:
  // if that was 8 rows, the styled text must span at least 17.
  EXPECT_GT(styled.second - styled.first, 2 * (plain.second - plain.first))
      << "24 points against " << text->font.size << ": rows " << plain.first << "-" << plain.second << " and "
      << styled.first << "-" << styled.second;
}

}  // namespace
