// The stored form read into pages of objects, from data written in either byte order: the same
// values from both, short chunks, data that is no stored form, and damaged data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/formeditor/StoredFormContainer.h"
#include "design/formeditor/StoredFormReader.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/streams/FileCodes.h"

namespace {

// Builds stored forms as bytes, reads them back and compares the pages, objects and header that
// come out. Most tests go through the fixture's Read, which turns the bytes into a handle and
// fills a StoredForm; the tests of sizes also run the reader that fills the editor's FormPages and
// FormHeader, so that both agree. Many cases run in both byte orders against one expected result.
// The fixture's descriptor of table 1 must be there while reading, since a field's table and
// number are settled against it. Damaged input has to give an error and no pages.
std::string Form(const StoredFormBytes& f) {
  // The line's chunk stops after its bounds, so its name reads as empty. These chunks become
  // members because they go into the 'OBJG' group directly behind their 'GRUP' chunk.
  const std::string members = f.Chunk("TEXT", f.Text("Hello", "Label1")) + f.Chunk("LINE", f.Bounds(95, 20, 95, 200));
  // A 'PAGE' mark closes its page: "Frame" stands before mark 0 and lands on page 0, and what
  // follows up to mark 1 lands on page 1. The 'DfSt' strings go to the variable before them. The
  // font's bytes are all alike, so they read the same in either order.
  return f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", f.Flags(400, 300)) + f.Chunk("PAG#", f.W(1)) +
                             f.Chunk("RECT", f.Bounds(0, 0, 300, 400) + f.P("Frame")) + f.Chunk("PAGE", f.W(0)) +
                             f.Chunk("FONT", std::string(12, '\x01')) +
                             f.Chunk("FILD", f.Field(0, 99, "Field1", 9, "###")) +
                             f.Chunk("VAR ", f.Variable("vPop", 3, "Popup1")) +
                             f.Chunk("DfSt", f.StringList({"One", "Two"})) +
                             f.Chunk("GRUP", f.Bounds(70, 10, 100, 210) + f.P("Group1")) + f.Group("OBJG", members) +
                             f.Chunk("PAGE", f.W(1)) + f.Chunk("FON#", f.W(0)));
}

// One line per object, members indented.
void Describe(const std::vector<StoredObject>& chain, const std::string& indent, std::string& out) {
  for (const StoredObject& o : chain) {
    out += indent + std::to_string(o.classCode) + " " + o.name + " " + std::to_string(o.bounds.top) + "," +
           std::to_string(o.bounds.left) + "," + std::to_string(o.bounds.bottom) + "," +
           std::to_string(o.bounds.right);
    // Parts that are not set are left out, so an expected line without them also checks that they
    // stayed empty.
    if (!o.format.empty()) out += " format " + o.format;
    if (o.classCode == kClassField)
      out += " field " + std::to_string(o.tableNumber) + ":" + std::to_string(o.fieldNumber);
    if (o.objectMethod) out += " method " + std::to_string(o.objectMethod);
    if (!o.variable.empty()) out += " variable " + o.variable + " type " + std::to_string(o.objectType);
    for (const std::string& c : o.choices) out += " [" + c + "]";
    if (!o.text.empty()) out += " text " + o.text;
    out += "\n";
    // Members follow their group at once, two blanks further in, before the next object of the
    // same level.
    Describe(o.members, indent + "  ", out);
  }
}

// Each page gives a line even when it has no objects, so the text also fixes the number of pages.
std::string Describe(const StoredForm& form) {
  std::string out = "version " + std::to_string(form.header.version) + " size " + std::to_string(form.header.width) +
                    "x" + std::to_string(form.header.height) + "\n";
  for (size_t p = 0; p < form.pages.size(); ++p) {
    out += "page " + std::to_string(p) + "\n";
    Describe(form.pages[p].objects, "  ", out);
  }
  return out;
}

class StoredForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // Table 1 has just two fields, so field 99 in the test data names none of them and has to be
    // replaced.
    TbHandle d = NewTableDescriptor(1, 2);
    SetFieldType(d, 1, kFieldLong);
    SetFieldType(d, 2, kFieldAlpha);
    SetTableDescriptor(1, d);
  }
  void TearDown() override {
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
  }

  // Reads with table 1 as the form's own table. The handle is disposed of before the result is
  // looked at, so the StoredForm is compared after its source bytes are gone.
  static int32_t Read(const std::string& bytes, StoredForm* form) {
    TbHandle h = StoredFormBytes::HandleOf(bytes);
    const int32_t r = ReadStoredFormChunks(h, 1, form);
    DisposeMemHandle(h);
    return r;
  }
};

TEST_F(StoredForms, EitherByteOrderReadsTheSamePagesAndObjects) {
  // Two blanks after class code 6 are the empty name of the line. The zero table of "Field1" has
  // become table 1.
  const std::string expected =
      "version 3 size 400x300\n"
      "page 0\n"
      "  2 Frame 0,0,300,400\n"
      "page 1\n"
      "  1 Field1 10,20,30,120 format ### field 1:1 method 9\n"  // table 0 takes the form's; field 99 becomes 1
      "  9 Popup1 40,20,60,120 variable vPop type 3 [One] [Two]\n"
      "  18 Group1 70,10,100,210\n"
      "    5 Label1 70,20,90,200 text Hello\n"
      "    6  95,20,95,200\n";  // a chunk of the bounds alone: no name
  // Both orders are held against the same text, so a number read without swapping shows up as a
  // difference.
  for (bool big : {false, true}) {
    StoredForm form;
    ASSERT_EQ(Read(Form(StoredFormBytes(big)), &form), 0) << (big ? "big-endian" : "little-endian");
    EXPECT_EQ(Describe(form), expected) << (big ? "big-endian" : "little-endian");
  }
}

// Texts and data objects take the font and text attributes of the 'FONT' before them, data objects
// keep their own event sets and every object its look; the font table is kept for the caller. A
// justification of 10 reads as 0; an older 'FONT' of 8 bytes has no style sheet.
TEST_F(StoredForms, ObjectsTakeTheirFontsEventsAndLooksAndTheFormItsFontTable) {
  for (bool big : {false, true}) {
    const StoredFormBytes f(big);
    // The long of 5 behind the name is the text's look number, checked below.
    const std::string text = f.Text("Hello", "Label1") + f.B(0) + f.L(0) + f.L(0) + f.L(5) + f.W(0);
    // Mark 0 follows at once, so page 0 is empty and all the objects fall on page 1. The high
    // event word has its top bit set, which would show a value bent by its sign. The second 'FONT'
    // has four words instead of six and replaces the first for the variables behind it.
    const std::string bytes = f.Group(
        "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) +
                    f.Chunk("FONT", f.Font(3, 12, 10, 1)) + f.Chunk("TEXT", text) +
                    f.Chunk("FILD", f.FieldWithEvents(2, "Field1", 4, 0x12, 0x80000001u)) +
                    f.Chunk("FONT", f.W(7) + f.W(9) + f.W(2) + f.W(4)) +
                    f.Chunk("VAR ", f.VariableWithEvents("vName", 0, "Var1", -1, 0x30)) +
                    f.Chunk("RECT", f.Bounds(0, 0, 9, 9) + f.P("Box") + f.L(6)) +
                    f.Chunk("VAR ", f.Variable("vPlain", 0, "Var2")) + f.Chunk("PAGE", f.W(1)) +
                    f.Chunk("FON#", f.FontTable({{3, "Courier"}, {7, "Geneva"}, {9, std::string(70, 'x')}})));
    StoredForm form;
    ASSERT_EQ(Read(bytes, &form), 0) << big;
    ASSERT_EQ(form.pages.size(), 2u) << big;
    const std::vector<StoredObject>& objects = form.pages[1].objects;
    ASSERT_EQ(objects.size(), 5u) << big;
    // "Box" stands behind a 'FONT' chunk too, yet a shape takes no font: its numbers stay 0 and
    // its style sheet -1. Both variables share the second font, though only the first has events
    // of its own.
    struct Expected {
      const char* name;
      int16_t font, size, justification, style, sheet, look;
      bool hasEvents;
      uint32_t low, high;
    } const kObjects[] = {
        {"Label1", 3, 12, 0, 1, -1, 5, false, 0, 0},
        {"Field1", 3, 12, 0, 1, -1, 4, true, 0x12, 0x80000001u},
        {"Var1", 7, 9, 2, 4, -1, -1, true, 0x30, 0},
        {"Box", 0, 0, 0, 0, -1, 6, false, 0, 0},
        {"Var2", 7, 9, 2, 4, -1, 0, false, 0, 0},  // its chunk ends at its name: no events of its own
    };
    for (size_t i = 0; i < std::size(kObjects); ++i) {
      const Expected& e = kObjects[i];
      const StoredObject& o = objects[i];
      EXPECT_EQ(o.name, e.name) << big;
      EXPECT_EQ(o.font, e.font) << e.name << big;
      EXPECT_EQ(o.fontSize, e.size) << e.name << big;
      EXPECT_EQ(o.justification, e.justification) << e.name << big;
      EXPECT_EQ(o.fontStyle, e.style) << e.name << big;
      EXPECT_EQ(o.styleSheet, e.sheet) << e.name << big;
      EXPECT_EQ(o.lookNumber, e.look) << e.name << big;
      EXPECT_EQ(o.hasEvents, e.hasEvents) << e.name << big;
      EXPECT_EQ(o.events[0], e.low) << e.name << big;
      EXPECT_EQ(o.events[1], e.high) << e.name << big;
    }
    ASSERT_EQ(form.fonts.size(), 3u) << big;
    EXPECT_EQ(form.fonts[0].number, 3);
    EXPECT_EQ(form.fonts[0].name, "Courier");
    EXPECT_EQ(form.fonts[1].number, 7);
    // "Courier" makes an entry of 2 + 1 + 7 = 10 bytes and needs no padding; "Geneva" makes 9 and
    // is padded to 10. A reader that padded wrongly would lose its place at the entry behind.
    EXPECT_EQ(form.fonts[1].name, "Geneva") << "behind an entry of an even length";
    EXPECT_EQ(form.fonts[2].name, std::string(59, 'x')) << "a name is cut to its slot";
  }
}

// A font table whose count is more than it holds, or that ends inside a name, keeps the entries it has.
TEST_F(StoredForms, AFontTableIsReadOnlyAsFarAsItHoldsEntries) {
  const StoredFormBytes f(false);
  // In the second case the last name claims 40 characters and has two; its entry still counts,
  // which makes two fonts. A count of -1 gives none.
  const struct {
    const char* what;
    std::string table;
    size_t fonts;
  } kCases[] = {
      {"a count beyond its entries", f.W(9) + f.W(3) + f.P("Courier"), 1},
      {"a name cut short", f.W(2) + f.W(3) + f.P("Courier") + f.W(4) + f.B(40) + "Ti", 2},
      {"a negative count", f.W(-1) + f.W(3) + f.P("Courier"), 0},
      {"no count", "", 0},
  };
  for (const auto& c : kCases) {
    StoredForm form;
    // The result stays 0 for each of these tables: a short font table does not spoil the form
    // around it.
    ASSERT_EQ(Read(f.Group("LAYO", f.Chunk("PAG#", f.W(0)) + f.Chunk("FON#", c.table)), &form), 0) << c.what;
    EXPECT_EQ(form.fonts.size(), c.fonts) << c.what;
  }
}

TEST_F(StoredForms, DataThatIsNoStoredFormOrIsDamagedGivesAnErrorAndNoPages) {
  const StoredFormBytes f(false);
  // Every pass wraps the whole of the last result in a new group, so 40 passes put the rectangle
  // 40 groups deep.
  std::string deep = f.Chunk("RECT", f.Bounds(1, 2, 3, 4));
  for (int i = 0; i < 40; ++i) deep = f.Chunk("GRUP", f.Bounds(0, 0, 9, 9)) + f.Group("OBJG", deep);
  std::string cut = Form(f);
  // The lengths inside the outer group still speak of the full size, so the data ends before the
  // group does.
  cut.resize(cut.size() - 40);
  // The flat form is made with an explicit length of 12, because it begins with a zero byte and a
  // plain C string would end there. The two error codes part data that is no stored form from a
  // stored form that is broken.
  const struct {
    const char* what;
    std::string bytes;
    int32_t error;
  } cases[] = {
      {"the older flat form", std::string("\x00\x0d\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00", 12), kStoredFormUnknown},
      {"a group of another type", f.Group("OBJG", f.Chunk("RECT", f.Bounds(1, 2, 3, 4))), kStoredFormUnknown},
      {"groups nested beyond reason", f.Group("LAYO", deep), kIFFDamaged},
      {"a form cut short", cut, kIFFDamaged},
  };
  for (const auto& c : cases) {
    StoredForm form;
    EXPECT_EQ(Read(c.bytes, &form), c.error) << c.what;
    // The short form still holds a whole page 0 before the cut, so this also shows that pages
    // already read are not handed out.
    EXPECT_TRUE(form.pages.empty()) << c.what;
  }
}

TEST_F(StoredForms, ObjectsBehindTheLastPageMarkAndPagesBeyondTheCountAreKept) {
  const StoredFormBytes f(false);
  StoredForm form;
  // The count announces page 0 as the last and its mark closes it with the first oval. "Late"
  // comes after that mark and so opens page 1.
  ASSERT_EQ(Read(f.Group("LAYO", f.Chunk("PAG#", f.W(0)) + f.Chunk("OVAL", f.Bounds(1, 1, 5, 5)) +
                                      f.Chunk("PAGE", f.W(0)) + f.Chunk("OVAL", f.Bounds(2, 2, 6, 6) + f.P("Late"))),
                 &form),
            0);
  // With neither 'Vers' nor 'FLAG' chunk, the version and the sizes stay 0.
  EXPECT_EQ(Describe(form), "version 0 size 0x0\npage 0\n  4  1,1,5,5\npage 1\n  4 Late 2,2,6,6\n");
}

// The form's flags: its window title, the form it inherits and its event set, in either byte order;
// a form of version 1 keeps only the events of its day, and a chunk that ends early gives none.
// The sizing byte decides over the fixed bytes, the same for both readers and in either byte order:
// without the sizing switch (0) the form is fixed both ways; with it (1, or 2 with the first size
// option) each direction is fixed as its byte says. A flags chunk that ends before the sizing byte
// leaves the form resizable.
TEST_F(StoredForms, TheSizingByteDecidesWhichDirectionsAreFixed) {
  // A sizing of -1 or -2 is no stored value but tells the loop where to end the chunk: -1 after
  // the sizes, -2 already after the events.
  struct Case { const char* what; int32_t sizing; uint8_t fixedWidth, fixedHeight; bool width, height, sizingSwitch, first; };
  // The second case sets just the width's byte, yet both directions come out fixed, which shows
  // that a sizing byte of 0 overrules the bytes behind it.
  const Case kCases[] = {
      {"no sizing switch, no fixed byte", 0, 0, 0, true, true, false, false},
      {"no sizing switch, the width's byte", 0, 1, 0, true, true, false, false},
      {"the switch, nothing fixed", 1, 0, 0, false, false, true, false},
      {"the switch, the width fixed", 1, 1, 0, true, false, true, false},
      {"the switch, the height fixed", 1, 0, 1, false, true, true, false},
      {"the switch and the first size option", 2, 0, 1, false, true, true, true},
      {"a chunk cut after the sizes", -1, 0, 0, false, false, true, false},
      {"a chunk cut after the events", -2, 0, 0, false, false, true, false},
  };
  for (const bool big : {false, true}) {
    const StoredFormBytes f(big);
    for (const Case& c : kCases) {
      // One byte and a long come first; the six words of sizes take 12 more, so the sizing byte
      // stands at offset 17. With -2 the chunk is 5 bytes long.
      std::string flags = f.B(0) + f.L(0);
      if (c.sizing != -2) flags += f.W(0) + f.W(800) + f.W(0) + f.W(600) + f.W(300) + f.W(200);
      if (c.sizing >= 0)
        flags += f.B(uint8_t(c.sizing)) + f.B(c.fixedWidth) + f.B(c.fixedHeight) + f.P("") + f.P("") + f.L(0) + f.W(0) + f.P("");
      const std::string bytes =
          f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", flags) + f.Chunk("PAG#", f.W(0)) + f.Chunk("PAGE", f.W(0)));
      const std::string what = std::string(c.what) + (big ? " (big-endian)" : "");
      StoredForm form;
      ASSERT_EQ(Read(bytes, &form), 0) << what;
      EXPECT_EQ(form.header.fixedWidth, c.width) << what;
      EXPECT_EQ(form.header.fixedHeight, c.height) << what;
      EXPECT_EQ(form.header.sizingSwitch, c.sizingSwitch) << what;
      EXPECT_EQ(form.header.firstSizeOption, c.first) << what;
      // The same bytes go through the second reader, which takes a pointer and a length instead of
      // a handle. It keeps the first size option in flag161.
      FormPages pages;
      FormHeader header;
      ASSERT_EQ(ReadStoredFormChunks(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()), nullptr,
                                     &pages, &header),
                0)
          << what;
      EXPECT_EQ(header.fixedWidth, c.width) << what << ": the editor's reader";
      EXPECT_EQ(header.fixedHeight, c.height) << what << ": the editor's reader";
      EXPECT_EQ(header.sizingSwitch, c.sizingSwitch) << what << ": the editor's reader";
      EXPECT_EQ(header.flag161, c.first) << what << ": the editor's reader";
    }
  }
}

TEST_F(StoredForms, TheFlagsGiveTheTitleTheInheritedFormAndTheEventSet) {
  for (const bool big : {false, true}) {
    const StoredFormBytes f(big);
    // The low event word is written twice: 0x12 near the start and 0x30 in the whole set at the
    // end, which is the one that must win. The 12 before that set is the size of its three longs.
    const std::string flags = f.B(0) + f.L(0x12) + f.W(10) + f.W(800) + f.W(20) + f.W(600) + f.W(300) + f.W(200) +
                              f.B(1) + f.B(0) + f.B(0) + f.P("") + f.P("Customers") + f.L(2) + f.W(3) + f.P("Base") +
                              f.L(12) + f.L(0x30) + f.L(0x1) + f.L(0x4);
    StoredForm form;
    ASSERT_EQ(Read(f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", flags) + f.Chunk("PAG#", f.W(0)) +
                                       f.Chunk("PAGE", f.W(0))),
                   &form),
              0);
    const char* order = big ? "big-endian" : "little-endian";
    EXPECT_EQ(form.header.title, "Customers") << order;
    EXPECT_EQ(form.header.lookNumber, 2) << order;
    // The fixture has no table 3, so the number is taken as stored and not checked against the
    // tables.
    EXPECT_EQ(form.header.inheritedTable, 3) << order;
    EXPECT_EQ(form.header.inheritedName, "Base") << order;
    EXPECT_TRUE(form.header.eventsRead) << order;
    EXPECT_EQ(form.header.eventWords[0], 0x30u) << order << ": the whole set replaces the low word";
    EXPECT_EQ(form.header.eventWords[1], 0x1u) << order;
    EXPECT_EQ(form.header.eventWords[2], 0x4u) << order;
  }
  const StoredFormBytes f(false);
  StoredForm older;
  // All event bits are set by the -1, so what is left over in the check below is exactly the set a
  // version 1 form may keep.
  ASSERT_EQ(Read(f.Group("LAYO", f.Chunk("Vers", f.W(1)) + f.Chunk("FLAG", f.B(0) + f.L(-1)) + f.Chunk("PAG#", f.W(0))),
                 &older),
            0);
  EXPECT_EQ(older.header.eventWords[0], 0x9801FAu) << "a version 1 form's events";
  EXPECT_TRUE(older.header.inheritedName.empty());
  StoredForm bare;
  // A single byte leaves no room for the event word, so the events count as not read instead of as
  // an empty set.
  ASSERT_EQ(Read(f.Group("LAYO", f.Chunk("FLAG", f.B(0)) + f.Chunk("PAG#", f.W(0))), &bare), 0);
  EXPECT_FALSE(bare.header.eventsRead);
}

// The width, height and size-reference name as both readers take them from the flags: the name
// kept, one too long for its 31 characters or cut by the chunk's end none; flags without sizes give
// the forms runtime a margin of 5 and minima of -5 (the editor 0).
TEST_F(StoredForms, TheFlagsGiveTheSizesAndTheSizeReference) {
  // A positive cut is the number of bytes taken off the end of the chunk, 0 writes it whole, and
  // -1 leaves out the sizes and all behind them.
  struct Case { const char* what; int32_t cut; std::string name; int16_t width, height, minimum; const char* reference; };
  const Case kCases[] = {
      {"a named reference", 0, "Box", -20, -10, 0, "Box"},
      {"a reference of 31 characters", 0, std::string(31, 'r'), -20, -10, 0, "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"},
      {"a reference too long", 0, std::string(32, 'r'), -20, -10, 0, ""},
      {"a reference cut by the chunk's end", 2, "Box", -20, -10, 0, ""},
      {"no reference, a fixed size", 0, "", 300, 200, 0, ""},
      {"flags without their sizes", -1, "", -5, -5, -5, ""},
  };
  for (const bool big : {false, true}) {
    const StoredFormBytes f(big);
    for (const Case& c : kCases) {
      std::string flags = f.B(0) + f.L(0);
      if (c.cut >= 0) {
        const int16_t w = c.width, h = c.height;
        flags += f.W(0) + f.W(800) + f.W(0) + f.W(600) + f.W(w) + f.W(h) + f.B(1) + f.B(0) + f.B(0);
        flags += StoredFormBytes::B(uint8_t(c.name.size())) + c.name;
        // The cut falls inside the name: for "Box" the length byte says 3 but just the "B" is
        // left, so no reference is kept. The sizes lie before the name and are still read.
        if (c.cut > 0) flags.resize(flags.size() - size_t(c.cut));
        else flags += f.P("Title") + f.L(0) + f.W(0) + f.P("");
      }
      const std::string bytes =
          f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", flags) + f.Chunk("PAG#", f.W(0)) + f.Chunk("PAGE", f.W(0)));
      const std::string what = std::string(c.what) + (big ? " (big-endian)" : "");
      StoredForm form;
      ASSERT_EQ(Read(bytes, &form), 0) << what;
      EXPECT_EQ(form.header.sizeReference, c.reference) << what;
      EXPECT_EQ(form.header.width, c.width) << what;
      EXPECT_EQ(form.header.height, c.height) << what;
      // The minima are written as 0 where the sizes are present, so -5 can come just from the
      // reader's own default.
      EXPECT_EQ(form.header.minWidth, c.minimum) << what;
      EXPECT_EQ(form.header.minHeight, c.minimum) << what;
      FormPages pages;
      FormHeader header;
      ASSERT_EQ(ReadStoredFormChunks(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()), nullptr,
                                     &pages, &header),
                0)
          << what;
      EXPECT_EQ(header.sizeReference, c.reference) << what << ": the editor's reader";
      // Here the two readers differ on purpose of the test: without sizes the first gives -5, this
      // one 0.
      EXPECT_EQ(header.width, c.cut < 0 ? 0 : c.width) << what << ": the editor's reader";
    }
  }
}

}  // namespace

namespace {

// A list box's 'GDTL' chunk: bounds, name, look, border 6, resizing, layer, its variable in 16-bit
// characters, the variable's mode, the drag flags, display option, the event set and the method.
std::string ListBox(const StoredFormBytes& f, const std::string& variable, uint8_t mode) {
  // The variable's length is written as a count of characters, not of bytes: "chosen" gives 6,
  // then six words and a closing zero word.
  std::string out = f.Bounds(20, 10, 220, 330) + StoredFormBytes::P("Lines") + f.W(0) + f.W(6) +
                    StoredFormBytes::B(0) + StoredFormBytes::B(0) + f.L(int32_t(variable.size()));
  for (char c : variable) out += f.W(c);
  // An empty variable has its count of 0 and nothing more; a closing word here would shift all the
  // fields behind it.
  if (!variable.empty()) out += f.W(0);
  // The three zero bytes are the two drag flags and the display option. The 8 is the size of the
  // two event words that follow, and 42 is the method.
  return out + StoredFormBytes::B(mode) + std::string(3, '\0') + f.L(8) + f.L(0x12345678) + f.L(0x9ABC) + f.W(42) +
         StoredFormBytes::B(0) + f.L(0);
}

// The grid behind it: 'GRID' with the column count, then a column's run ending in 'GCLM'.
std::string GridChunks(const StoredFormBytes& f, int32_t count, int32_t columnsWritten) {
  // The count stored in 'GRID' and the number of columns written are separate, so a test can make
  // them disagree. These chunks have odd lengths, so Chunk adds a padding byte to each.
  std::string out = f.Chunk("GRID", f.L(count) + f.W(17) + f.W(17) + std::string(9, '\1') + f.L(0) + f.L(0));
  for (int32_t i = 0; i < columnsWritten; ++i)
    out += f.Chunk("GHDR", f.L(0) + f.L(0) + StoredFormBytes::B(1)) + f.Chunk("GCLM", f.L(0) + StoredFormBytes::B(1) + f.W(80));
  return out;
}

}  // namespace

TEST_F(StoredForms, AListBoxKeepsItsVariableEventsMethodAndTheGridChunksBehindIt) {
  for (bool big : {false, true}) {
    const char* order = big ? "big-endian" : "little-endian";
    const StoredFormBytes f(big);
    // Kept apart so that the stored copy can be compared with it byte for byte.
    const std::string grid = GridChunks(f, 2, 2);
    StoredForm form;
    ASSERT_EQ(Read(f.Group("LAYO", f.Chunk("PAG#", f.W(0)) + f.Chunk("GDTL", ListBox(f, "chosen", 2)) + grid +
                                      f.Chunk("OVAL", f.Bounds(1, 1, 5, 5)) + f.Chunk("PAGE", f.W(0))),
                   &form),
              0)
        << order;
    ASSERT_EQ(form.pages.size(), 1u) << order;
    ASSERT_EQ(form.pages[0].objects.size(), 2u) << order << ": the grid's chunks are the list box's, not objects";
    const StoredObject& box = form.pages[0].objects[0];
    EXPECT_EQ(box.classCode, kClassListBox) << order;
    EXPECT_EQ(box.name, "Lines") << order;
    EXPECT_EQ(box.variable, "chosen") << order;
    // The mode 2 passed to ListBox is what makes the variable an interprocess one.
    EXPECT_TRUE(box.interprocess) << order;
    EXPECT_EQ(box.borderStyle, 6) << order;
    EXPECT_TRUE(box.hasEvents) << order;
    EXPECT_EQ(box.events[0], 0x12345678u) << order;
    EXPECT_EQ(box.events[1], 0x9ABCu) << order;
    EXPECT_EQ(box.objectMethod, 42) << order;
    // The group's own head is in the byte order of the source as well, so the grid is carried
    // along without being converted.
    EXPECT_EQ(std::string(box.gridChunks.begin(), box.gridChunks.end()), f.Group("LBOX", grid))
        << order << ": the chunks as they stand, in a group of their own";
    EXPECT_EQ(form.pages[0].objects[1].classCode, kClassOval) << order;
  }
}

TEST_F(StoredForms, AListBoxWithoutItsWholeGridIsDamaged) {
  const StoredFormBytes f(false);
  // In the second case the grid promises three columns and two follow before the page mark. The
  // last case has its column, but inside a group, where it does not count.
  const struct {
    const char* what;
    std::string after;
  } cases[] = {
      {"no grid behind it", f.Chunk("OVAL", f.Bounds(1, 1, 5, 5))},
      {"fewer columns than the grid counts", GridChunks(f, 3, 2)},
      {"a negative column count", GridChunks(f, -1, 0)},
      {"a grid chunk too short for its count", f.Chunk("GRID", f.W(1))},
      {"a group among its chunks", GridChunks(f, 1, 0) + f.Group("OBJG", f.Chunk("GCLM", f.L(0)))},
  };
  for (const auto& c : cases) {
    StoredForm form;
    // The page mark follows in each case, so the error comes from the grid and not from data that
    // ends too soon.
    EXPECT_EQ(Read(f.Group("LAYO", f.Chunk("GDTL", ListBox(f, "v", 1)) + c.after + f.Chunk("PAGE", f.W(0))), &form),
              kIFFDamaged)
        << c.what;
    EXPECT_TRUE(form.pages.empty()) << c.what;
  }
}

TEST_F(StoredForms, AnOlderListBoxChunkEndingAfterItsDragFlagsIsRead) {
  const StoredFormBytes f(false);
  std::string older = ListBox(f, "", 7);
  // Takes 20 bytes off the end. The mode and the two drag flags remain, so the chunk ends exactly
  // behind them.
  older.resize(older.size() - (1 + 4 + 8 + 2 + 1 + 4));  // display option, events, method, option, layout
  StoredForm form;
  // A grid of no columns is whole with its 'GRID' chunk alone.
  ASSERT_EQ(Read(f.Group("LAYO", f.Chunk("GDTL", older) + GridChunks(f, 0, 0) + f.Chunk("PAGE", f.W(0))), &form), 0);
  const StoredObject& box = form.pages.at(0).objects.at(0);
  EXPECT_EQ(box.variable, "");
  EXPECT_FALSE(box.interprocess) << "a mode other than 2 is a process variable";
  EXPECT_FALSE(box.hasEvents);
  EXPECT_EQ(box.objectMethod, 0);
  // The 'GRID' chunk itself is kept even though no column follows it.
  EXPECT_FALSE(box.gridChunks.empty());
}

TEST_F(StoredForms, TheDataObjectsFlagByteGivesTheirDragAndDropPart) {
  struct Case {
    const char* what;
    bool withFlags;
    uint8_t flags;
    bool draggable, droppable;
  };
  // Bit 0x04 makes an object draggable and 0x08 droppable: 0x05 is draggable with the enterable
  // bit, and 0x0C is both.
  const Case kCases[] = {
      {"a chunk ending at the name", false, 0, false, false},
      {"enterable only", true, 0x01, false, false},
      {"draggable", true, 0x05, true, false},
      {"droppable", true, 0x08, false, true},
      {"both", true, 0x0C, true, true},
  };
  for (bool big : {false, true})
    for (const Case& c : kCases) {
      const StoredFormBytes f(big);
      // The flag byte stands behind the low event word, at the same place for fields and
      // variables, so one tail serves both chunks.
      const std::string tail = c.withFlags ? f.L(0x10) + StoredFormBytes::B(c.flags) : "";
      StoredForm form;
      // No mark for page 0 is written; the mark for page 1 still puts both objects there and
      // leaves page 0 empty, hence the two pages below.
      ASSERT_EQ(Read(f.Group("LAYO", f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(1)) +
                                         f.Chunk("FILD", f.Field(1, 2, "F", 0, "") + tail) +
                                         f.Chunk("VAR ", f.Variable("v", 0, "V") + tail)),
                     &form),
                0)
          << c.what;
      ASSERT_EQ(form.pages.size(), 2u) << c.what;
      ASSERT_EQ(form.pages[1].objects.size(), 2u) << c.what;
      for (const StoredObject& o : form.pages[1].objects) {
        EXPECT_EQ(o.draggable, c.draggable) << c.what << " " << o.name << (big ? " big-endian" : "");
        EXPECT_EQ(o.droppable, c.droppable) << c.what << " " << o.name << (big ? " big-endian" : "");
      }
    }
}

namespace {

// A 32-byte 'DRAW' with those two colours (patterns, pen sizes and flags left 0).
std::string Draw(const StoredFormBytes& f, int32_t fore, int32_t back) {
  // The colours stand at offsets 20 and 24, and the closing four bytes bring the chunk to the 32
  // by which this layout is known.
  return std::string(16, '\0') + f.W(1) + f.W(1) + f.L(fore) + f.L(back) + std::string(4, '\0');
}

// Shapes and data objects take the colours of the 'DRAW' before them, in either byte order: longs
// of 0x00RRGGBB in a chunk of 32 bytes (the stored white 0xFFFF00FF as 0xFFFFFF), colour numbers in
// an older chunk of another length (the back colour's 0 and 1 exchanged); texts keep none; a chunk
// too short for its colours changes nothing.
TEST_F(StoredForms, ShapesAndDataObjectsTakeTheColoursOfTheLastDrawingAttributes) {
  for (bool big : {false, true}) {
    const StoredFormBytes f(big);
    // Comes to 27 bytes, so it is read as the older layout, whose colour numbers are words at
    // offsets 20 and 22. The back colour's 0 is expected to read as 1.
    const std::string older = std::string(20, '\0') + f.W(3) + f.W(0) + std::string(3, '\0');
    // "Plain" stands before the first 'DRAW' and gets no colours. The ten bytes of the last 'DRAW'
    // end before its colours, so "Var1" still takes those that "Old" had.
    const std::string bytes = f.Group(
        "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) +
                    f.Chunk("RECT", f.Bounds(0, 0, 9, 9) + f.P("Plain")) +
                    f.Chunk("DRAW", Draw(f, 0x123456, int32_t(0xFFFF00FF))) +
                    f.Chunk("RECT", f.Bounds(0, 0, 9, 9) + f.P("Box")) +
                    f.Chunk("TEXT", f.Text("Hello", "Label1")) +
                    f.Chunk("FILD", f.Field(0, 1, "Field1", 0, "")) +
                    f.Chunk("DRAW", Draw(f, -1, -2)) + f.Chunk("OVAL", f.Bounds(0, 0, 9, 9) + f.P("Auto")) +
                    f.Chunk("DRAW", older) + f.Chunk("LINE", f.Bounds(0, 0, 0, 9) + f.P("Old")) +
                    f.Chunk("DRAW", std::string(10, '\0')) + f.Chunk("VAR ", f.Variable("v", 0, "Var1")) +
                    f.Chunk("PAGE", f.W(1)));
    StoredForm form;
    ASSERT_EQ(Read(bytes, &form), 0) << big;
    ASSERT_EQ(form.pages.size(), 2u) << big;
    std::string seen;
    for (const StoredObject& o : form.pages[1].objects) {
      seen += o.name + ":";
      // An object without colours leaves nothing behind its colon, and an "n" marks colour numbers
      // as against RGB values.
      if (o.hasColors)
        seen += std::string(o.colorNumbers ? "n" : "") + std::to_string(o.foreColor) + "/" + std::to_string(o.backColor);
      seen += " ";
    }
    // 1193046 is 0x123456 and 16777215 is 0xFFFFFF. The -1 and -2 of "Auto" come through
    // unchanged.
    EXPECT_EQ(seen, "Plain: Box:1193046/16777215 Label1: Field1:1193046/16777215 Auto:-1/-2 Old:n3/1 Var1:n3/1 ")
        << (big ? "big-endian" : "little-endian");
  }
}

// Every kind the form editor writes keeps how it follows its window's edges and grows when printed.
TEST_F(StoredForms, EveryKindOfObjectKeepsItsResizing) {
  FormPages pages;
  pages.Resize(2);
  std::vector<std::pair<LayoutObject*, const char*>> made;
  // Gives each kind its own resizing value from the count so far: "Rect" gets 1, "Oval" 2, and so
  // on to 11 for "Variable". None is 0, so a value that was not written or not read cannot pass
  // for a right one.
  auto add = [&](LayoutObject* o, const char* name) {
    o->name = name;
    o->bounds = {10, 10, 40, 90};
    o->resizing = uint8_t(made.size() % 15 + 1);
    // The objects are handed to the chain of page 1 and not deleted here. The plain pointers in
    // made are good only while pages lives.
    AppendToChain(pages[1].first, pages[1].last, o, nullptr);
    made.emplace_back(o, name);
  };
  add(new RectObject, "Rect");
  add(new OvalObject, "Oval");
  add(new LineObject, "Line");
  add(new MatrixObject, "Matrix");
  auto* picture = new ImageObject;
  picture->picture = {0, 12, 0, 0, 0, 0, 0, 32, 0, 32, 1, 2, 3};
  add(picture, "Picture");
  auto* library = new LibraryImageObject;
  library->libraryName = "Arrow";
  library->libraryNumber = 7;
  add(library, "Library");
  auto* text = new TextObject;
  text->text = "Name";
  add(text, "Text");
  add(new GroupBoxObj, "Box");
  auto* subform = new SubFormObject;
  subform->InitNew();
  // Table 1, and field 2 further down, exist in the fixture's descriptor, so the reader has no
  // need to replace them.
  subform->tableNumber = 1;
  add(subform, "Subform");
  auto* field = new FieldObject;
  field->tableNumber = 1;
  field->fieldNumber = 2;
  field->hasStoredEvents = true;  // as the editor's own objects: their tail is written behind the events
  add(field, "Field");
  auto* variable = new VarObject;
  variable->variableName = "vNote";
  variable->hasStoredEvents = true;
  add(variable, "Variable");
  std::vector<uint8_t> bytes;
  ASSERT_EQ(WriteStoredForm(&bytes, pages, FormHeader{}), 0);
  StoredForm form;
  ASSERT_EQ(Read(std::string(bytes.begin(), bytes.end()), &form), 0);
  ASSERT_EQ(form.pages.size(), 2u);
  std::string expected, seen;
  // The expected text is built from the objects themselves, in the order they were added, so a
  // kind that is lost, moved or mixed up with another shows at its name.
  for (const auto& [object, name] : made) expected += std::string(name) + ":" + std::to_string(object->resizing) + " ";
  for (const StoredObject& o : form.pages[1].objects) seen += o.name + ":" + std::to_string(o.resizing) + " ";
  EXPECT_EQ(seen, expected);
}

}  // namespace
