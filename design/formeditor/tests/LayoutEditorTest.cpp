// The editing context of a form over the stored form's container: a form read and written again
// keeps its bytes, what it writes reads in the runtime's reader as the original did, and an edit
// saved into the structure comes back when the form is opened again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/StoredFormReader.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "design/formobjects/LayoutObjectIterator.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// A form as another writer laid it out: objects on both pages, a group, a variable with its choices.
std::string Form(const StoredFormBytes& f) {
  const std::string members = f.Chunk("TEXT", f.Text("Hello", "Label1")) + f.Chunk("LINE", f.Bounds(95, 20, 95, 200));
  // Objects stand before the PAGE record of their page: Frame before page 0's, the rest before
  // page 1's. The group's own record is followed by an OBJG group with its two members. That makes
  // six objects in all (Frame, Field1, the variable, Group1, Label1 and the line), and later tests
  // count on that number and on Field1 lying under the point 20,50.
  return f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", f.Flags(400, 300)) + f.Chunk("PAG#", f.W(1)) +
                             f.Chunk("RECT", f.Bounds(0, 0, 300, 400) + f.P("Frame")) + f.Chunk("PAGE", f.W(0)) +
                             f.Chunk("FONT", f.Font(3, 12, 0, 1)) +
                             f.Chunk("FILD", f.FieldWithEvents(2, "Field1", 0, 0x1F, 0)) +
                             f.Chunk("VAR ", f.Variable("vPop", 3, "Popup1")) +
                             f.Chunk("DfSt", f.StringList({"One", "Two"})) +
                             f.Chunk("GRUP", f.Bounds(70, 10, 100, 210) + f.P("Group1")) + f.Group("OBJG", members) +
                             f.Chunk("PAGE", f.W(1)) + f.Chunk("FON#", f.FontTable({{3, "Geneva"}})));
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// What the runtime's reader makes of a stored form: one line per object, members indented.
void Describe(const std::vector<StoredObject>& chain, const std::string& indent, std::string& out) {
  // An empty variable or text leaves two blanks in a row in the line, and the strings searched for
  // in the tests have to be spelled that way.
  for (const StoredObject& o : chain) {
    out += indent + std::to_string(o.classCode) + " " + o.name + " " + std::to_string(o.bounds.top) + "," +
           std::to_string(o.bounds.left) + "," + std::to_string(o.bounds.bottom) + "," +
           std::to_string(o.bounds.right) + " font " + std::to_string(o.font) + "/" + std::to_string(o.fontSize) +
           " events " + std::to_string(o.events[0]) + " field " + std::to_string(o.tableNumber) + ":" +
           std::to_string(o.fieldNumber) + " variable " + o.variable + " type " + std::to_string(o.objectType) +
           " text " + o.text + " border " + std::to_string(o.borderStyle);
    for (const std::string& c : o.choices) out += " [" + c + "]";
    out += "\n";
    // Members go through the same function two blanks deeper, so an object that left its group
    // changes the text even when its own values stay the same.
    Describe(o.members, indent + "  ", out);
  }
}

// The reader's result code opens the text instead of being checked here. A form that fails to read
// still gives a text, and two views are equal when the code, the size, the pages with their
// objects and the fonts all agree. Pages are numbered by their place in the vector, from 0.
std::string RuntimeView(const std::vector<uint8_t>& bytes) {
  TbHandle h = StoredFormBytes::HandleOf(std::string(bytes.begin(), bytes.end()));
  StoredForm form;
  const int32_t r = ReadStoredFormChunks(h, 1, &form);
  // The handle was made for this call. The text below is built from the StoredForm alone, so the
  // handle can go before the pages are walked.
  DisposeMemHandle(h);
  std::string out = "read " + std::to_string(r) + " size " + std::to_string(form.header.width) + "x" +
                    std::to_string(form.header.height) + "\n";
  for (size_t p = 0; p < form.pages.size(); ++p) {
    out += "page " + std::to_string(p) + "\n";
    Describe(form.pages[p].objects, "  ", out);
  }
  for (const StoredFont& font : form.fonts) out += "font " + std::to_string(font.number) + " " + font.name + "\n";
  return out;
}

// Googletest builds the fixture anew for each test, so each one runs on its own temporary
// structure with one table of two fields: field 1 a long, field 2 an alpha.
class LayoutEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without an
    // open structure file.
    ASSERT_GT(fStructure->File(), 0);
    TbHandle d = NewTableDescriptor(1, 2);
    SetFieldType(d, 1, kFieldLong);
    SetFieldType(d, 2, kFieldAlpha);
    SetTableDescriptor(1, d);
  }
  void TearDown() override {
    // The descriptor is found by its table number, so it has to be disposed of before the
    // descriptors are forgotten. The structure goes last.
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
  }
  std::unique_ptr<TemporaryStructure> fStructure;
};

}  // namespace

// The first writing is compared with a second one, not with the source. The source is laid out as
// another writer would do it, so its bytes may differ, but the editor has to reproduce its own
// output exactly.
TEST_F(LayoutEditing, AFormReadAndWrittenAgainKeepsItsBytes) {
  for (bool big : {false, true}) {
    LayoutEditor editor(1);
    // The temporary vector lives until the end of the full expression, so its pointer holds for
    // the whole call. The size comes from a second build of the same form, which yields the same
    // bytes.
    ASSERT_EQ(editor.LoadFormData(Bytes(Form(StoredFormBytes(big))).data(), int32_t(Form(StoredFormBytes(big)).size())), 0)
        << big;
    std::vector<uint8_t> once;
    ASSERT_TRUE(editor.WriteForm(&once));
    LayoutEditor again(1);
    ASSERT_EQ(again.LoadFormData(once.data(), int32_t(once.size())), 0);
    std::vector<uint8_t> twice;
    ASSERT_TRUE(again.WriteForm(&twice));
    EXPECT_EQ(once, twice) << big;
  }
}

TEST_F(LayoutEditing, WhatTheEditorWritesTheRuntimeReadsAsTheOriginal) {
  for (bool big : {false, true}) {
    const std::vector<uint8_t> original = Bytes(Form(StoredFormBytes(big)));
    LayoutEditor editor(1);
    ASSERT_EQ(editor.LoadFormData(original.data(), int32_t(original.size())), 0);
    std::vector<uint8_t> written;
    ASSERT_TRUE(editor.WriteForm(&written));
    // The comparison goes through the runtime's reader, so the written bytes may differ from the
    // original as long as the pages, objects and fonts read the same.
    EXPECT_EQ(RuntimeView(written), RuntimeView(original)) << big;
  }
}

TEST_F(LayoutEditing, AMovedObjectIsSavedIntoTheStructureAndComesBack) {
  // The form is stored under number 5, the number both editors below are opened with.
  ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(Form(StoredFormBytes(false))), kTypeForm, 5));
  {
    LayoutEditor editor(5);
    editor.SetForm(1);
    ASSERT_TRUE(editor.LoadForm());
    LayoutObject* field = editor.ObjectAt(TbPoint{20, 50});
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->IsField());
    editor.SelectOnly(field);
    // Points and rectangles give the vertical value first, but MoveSelection takes the horizontal
    // distance first: this is 30 to the right and 40 down.
    editor.MoveSelection(30, 40);
    EXPECT_TRUE(editor.Modified());
    editor.ResizeObject(field, 5, 10, 2);
    LayoutObject* made = editor.CreateObject(kToolText, TbRect{200, 20, 216, 120});
    ASSERT_NE(made, nullptr);
    // New objects are named by kind and number. The form's own text is called Label1, so Text1 is
    // free; Field1 is taken, so the field made below becomes Field2.
    EXPECT_EQ(made->name, "Text1");
    ASSERT_NE(editor.CreateObject(kToolField, TbRect{230, 20, 250, 120}), nullptr);
    ASSERT_TRUE(editor.SaveForm());
    EXPECT_FALSE(editor.Modified());
  }
  // The first editor ended with its block, so what this one finds can come only from the
  // structure.
  LayoutEditor reopened(5);
  ASSERT_TRUE(reopened.LoadForm());
  LayoutObject* field = reopened.ObjectAt(TbPoint{60, 100});
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->name, "Field1");
  EXPECT_EQ(field->bounds.top, 50);
  EXPECT_EQ(field->bounds.left, 50);
  EXPECT_EQ(field->bounds.bottom, 72);
  EXPECT_EQ(field->bounds.right, 160);
  // The six objects of the form plus the two made above. The count takes in the frame on page 0
  // and the members of the group.
  EXPECT_EQ(reopened.CountAllObjects(), 8);
  TbHandle stored = GetPseudoResource(kTypeForm, 5, false);
  ASSERT_NE(stored, nullptr);
  std::vector<uint8_t> bytes(*stored, *stored + TbGetHandleSize(stored));
  // The string follows the layout of Describe: class code, name, then top, left, bottom and right.
  EXPECT_NE(RuntimeView(bytes).find("5 Text1 200,20,216,120"), std::string::npos) << RuntimeView(bytes);
  // A new field has its border, which the runtime's reader takes.
  EXPECT_NE(RuntimeView(bytes).find("1 Field2 230,20,250,120"), std::string::npos) << RuntimeView(bytes);
  EXPECT_NE(RuntimeView(bytes).find("field 1:1 variable  type 0 text  border 1"), std::string::npos) << RuntimeView(bytes);
}

TEST_F(LayoutEditing, CoordinatesFollowTheZoom) {
  LayoutEditor editor(1);
  editor.SetZoom(2);
  EXPECT_EQ(editor.FormToWindow(7, true), 14);
  // 15 / 2 is 7.5 and comes out as the whole number 7. Below a zoom of one the way back
  // multiplies: 3 / 0.5 is 6.
  EXPECT_EQ(editor.WindowToForm(15, true), 7);
  editor.SetZoom(0.5);
  EXPECT_EQ(editor.WindowToForm(3, false), 6);
  editor.SetZoom(8);
  // With false the zoom steps upwards, as 0.75 leading to 1.0 shows. At 8 the range ends and the
  // zoom stays where it is.
  EXPECT_EQ(editor.NextZoom(false), 8);
  editor.SetZoom(0.75);
  EXPECT_EQ(editor.NextZoom(false), 1.0);
}

TEST_F(LayoutEditing, TheEntryOrderFollowsRowsWithinFourPixels) {
  struct Case {
    int16_t secondTop;
    const char* order;
  };
  // A has its top at 10 and its left at 100, B its left at 10. With B's top at 14 the difference
  // is 4, so both count as one row and the left edge decides: B, then A. At 15 the difference is
  // 5, the rows are separate and the higher one, A, comes first.
  for (const Case& c : {Case{14, "B A "}, Case{15, "A B "}}) {
    LayoutEditor editor(1);
    // No form is loaded here, so the page that takes the objects has to be added first.
    editor.AddPage();
    auto* a = new FieldObject(&editor);
    a->name = "A";
    a->bounds = {10, 100, 20, 200};
    auto* b = new FieldObject(&editor);
    b->name = "B";
    b->bounds = {c.secondTop, 10, int16_t(c.secondTop + 10), 90};
    // The chain handed over is one object long, so the same pointer serves as its first and last.
    // The -1 is a mark in place of an object's address and must never be followed.
    editor.InsertChainAfter(a, a, reinterpret_cast<LayoutObject*>(-1));
    editor.InsertChainAfter(b, b, reinterpret_cast<LayoutObject*>(-1));
    editor.SortEntryOrder(false);
    std::string order;
    for (LayoutObject* o = editor.GetLayoutObjectAt(-1); o; o = o->next) order += o->name + " ";
    EXPECT_EQ(order, c.order) << c.secondTop;
  }
}

TEST_F(LayoutEditing, DamagedOrUnknownDataOpensNoForm) {
  const std::string good = Form(StoredFormBytes(false));
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The cut form may still begin with whole records, so a failed load has to leave none of the
  // objects it had already read. For the empty case the vector's data pointer may be null, with a
  // length of 0.
  for (const Case& c : {Case{"cut", good.substr(0, good.size() / 2)}, Case{"empty", ""},
                        Case{"other", std::string(40, 'x')}}) {
    LayoutEditor editor(1);
    const std::vector<uint8_t> b = Bytes(c.bytes);
    EXPECT_LT(editor.LoadFormData(b.data(), int32_t(b.size())), 0) << c.what;
    EXPECT_EQ(editor.GetLayoutObjectAt(1), nullptr) << c.what;
  }
}

TEST_F(LayoutEditing, TheDemosOlderFormsAreWrittenBackAsTheyWere) {
  // Here the written bytes must equal the original itself, which is stricter than the round trip
  // above: an untouched older form may not be turned into the newer layout or have its records
  // rearranged.
  for (int16_t id : {1101, 1102, 1103, 1322, 1303, 1301, 1302}) {
    TbHandle resource = TbGetResource(TbFourCC("FOQ9"), id);
    ASSERT_NE(resource, nullptr) << id;
    const std::vector<uint8_t> original(*resource, *resource + TbGetHandleSize(resource));
    LayoutEditor editor(id);
    ASSERT_EQ(editor.LoadFormData(original.data(), int32_t(original.size())), 0) << id;
    EXPECT_TRUE(editor.ReadFromOlderForm());
    ASSERT_GT(editor.CountAllObjects(), 0) << id;
    std::vector<uint8_t> written;
    ASSERT_TRUE(editor.WriteForm(&written)) << id;
    EXPECT_EQ(written, original) << id;
  }
}

TEST_F(LayoutEditing, AnOlderFormKeepsItsLayoutWithAnObjectMovedAndOneAdded) {
  TbHandle resource = TbGetResource(TbFourCC("FOQ9"), 1101);
  ASSERT_NE(resource, nullptr);
  const std::vector<uint8_t> original(*resource, *resource + TbGetHandleSize(resource));
  LayoutEditor editor(1101);
  ASSERT_EQ(editor.LoadFormData(original.data(), int32_t(original.size())), 0);
  // The field is moved 40 right and 4 down, so it is looked up again at 50,190 instead of 50,150.
  // The vertical 50 still hits it, as its top is then 46.
  LayoutObject* name = editor.ObjectAt(TbPoint{50, 150});
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(name->IsField());
  editor.SelectOnly(name);
  editor.MoveSelection(40, 4);
  ASSERT_NE(editor.CreateObject(kToolText, TbRect{300, 12, 316, 92}), nullptr);
  const int16_t count = editor.CountAllObjects();
  std::vector<uint8_t> written;
  ASSERT_TRUE(editor.WriteForm(&written));
  LayoutEditor reopened(1101);
  ASSERT_EQ(reopened.LoadFormData(written.data(), int32_t(written.size())), 0);
  EXPECT_EQ(reopened.CountAllObjects(), count);
  LayoutObject* moved = reopened.ObjectAt(TbPoint{50, 190});
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->bounds.top, 46);
  EXPECT_EQ(moved->bounds.left, 140);
  EXPECT_EQ(static_cast<FieldObject*>(moved)->fieldNumber, 2);
  LayoutObject* added = reopened.ObjectAt(TbPoint{305, 20});
  ASSERT_NE(added, nullptr);
  ASSERT_TRUE(added->IsText());
  // A text made with the tool starts with the content Text, and the older layout has to carry that
  // along with the bounds.
  EXPECT_EQ(static_cast<TextObject*>(added)->text, "Text");
}

namespace {

bool Stored(TbTypeCode type, int16_t number) { return GetPseudoResource(type, number, false) != nullptr; }

}  // namespace

TEST_F(LayoutEditing, RectanglesAndPointsConvertCornerByCorner) {
  LayoutEditor editor(1);
  editor.viewRect = TbRect{30, 10, 400, 600};
  editor.hScroll = -5;
  editor.viewInset = 20;
  editor.SetZoom(2);
  // Horizontal: 10 - 5 + 20 = 25 at the form's 0; vertical: 30 + 20 = 50.
  const TbRect window = editor.FormToWindowRect(TbRect{1, 2, 11, 22});
  // Each edge is the form value times 2 plus the origin: 1 * 2 + 50 = 52 and 11 * 2 + 50 = 72
  // vertically, 2 * 2 + 25 = 29 and 22 * 2 + 25 = 69 horizontally.
  EXPECT_EQ(window.top, 52);
  EXPECT_EQ(window.left, 29);
  EXPECT_EQ(window.bottom, 72);
  EXPECT_EQ(window.right, 69);
  const TbRect form = editor.WindowToFormRect(window);
  EXPECT_EQ(form.top, 1);
  EXPECT_EQ(form.left, 2);
  EXPECT_EQ(form.bottom, 11);
  EXPECT_EQ(form.right, 22);
  // Whole coordinates drop the fraction: (53 - 50) / 2 = 1.5 gives 1 and (30 - 25) / 2 = 2.5 gives
  // 2. The real variant below keeps it, and gives a negative value for a window point before the
  // form's origin: (49 - 50) / 2 = -0.5.
  const TbPoint p = editor.WindowToFormPoint(TbPoint{53, 30});
  EXPECT_EQ(p.v, 1);
  EXPECT_EQ(p.h, 2);
  EXPECT_DOUBLE_EQ(editor.WindowToFormReal(30, true), 2.5);
  EXPECT_DOUBLE_EQ(editor.WindowToFormReal(49, false), -0.5);
}

TEST_F(LayoutEditing, AFieldLabelIsTheLanguagesReferenceCutTo65Characters) {
  // Room for two table names of 32 bytes, each a length byte followed by the characters. The
  // second stays zero, so table 2 has an empty name and, as the cases show, gets no label.
  std::vector<uint8_t> names(2 * 32, 0);
  const std::string table = "Customers";
  names[0] = uint8_t(table.size());
  std::memcpy(names.data() + 1, table.data(), table.size());
  ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(std::string(names.begin(), names.end())), TbFourCC("WNQ9"), 0));
  struct Case {
    std::string field;
    int16_t table;
    std::string label;
  };
  const std::string longName(31, 'x');
  // A label needs both a field name and a named table. Table numbers 0 and -1 are refused as well,
  // and the label is then an empty string with length 0, not left unset. The longest case here has
  // 11 + 31 = 42 characters and is not cut.
  for (const Case& c : std::vector<Case>{{"Name", 1, "[Customers]Name"},
                                         {"", 1, ""},
                                         {longName, 1, "[Customers]" + longName},
                                         {"Name", 2, ""},
                                         {"Name", 0, ""},
                                         {"Name", -1, ""}}) {
    unsigned char field[256], label[256];
    field[0] = uint8_t(c.field.size());
    std::memcpy(field + 1, c.field.data(), c.field.size());
    LayoutEditor::BuildFieldLabel(field, label, c.table);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(label + 1), label[0]), c.label) << c.field << " " << c.table;
  }
  // 65 characters at most.
  unsigned char label[256];
  // The length byte 0x3F announces 63 characters, so with the 11 of [Customers] the label would
  // need 74 and is cut to 65. The literal is split after \x3F because the letters a to f that
  // follow would otherwise be read as part of the hexadecimal escape.
  const unsigned char* big = reinterpret_cast<const unsigned char*>("\x3F" "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijk");
  LayoutEditor::BuildFieldLabel(big, label, 1);
  EXPECT_EQ(label[0], 65);
}

TEST_F(LayoutEditing, TheMethodOfADeletedObjectGoesWhenTheDeletionIsSaved) {
  struct Case {
    bool save;
    bool methodKept;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    // Both cases run on the same structure, so the form of the case before is removed first. The
    // method and its companion record are removed at the end of each pass for the same reason.
    RemovePseudoResourceByID(kTypeForm, 5, true);
    ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(Form(StoredFormBytes(false))), kTypeForm, 5));
    ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf("code"), kTypeMethodCode, 77));
    ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf("comment"), TbFourCC("CCHE"), 77));
    {
      LayoutEditor editor(5);
      ASSERT_TRUE(editor.LoadForm());
      auto* field = static_cast<EditableObject*>(editor.ObjectAt(TbPoint{20, 50}));
      ASSERT_NE(field, nullptr);
      field->objectMethod = 77;
      editor.SelectOnly(field);
      editor.DeleteSelection();
      EXPECT_EQ(editor.MethodsToDelete(), std::vector<int16_t>{77});
      if (c.save) ASSERT_TRUE(editor.SaveForm());
      EXPECT_TRUE(Stored(kTypeMethodCode, 77)) << "nothing goes before the editor ends";
    }
    EXPECT_EQ(Stored(kTypeMethodCode, 77), c.methodKept) << c.save;
    EXPECT_EQ(Stored(TbFourCC("CCHE"), 77), c.methodKept) << c.save;
    RemovePseudoResourceByID(kTypeMethodCode, 77, true);
    RemovePseudoResourceByID(TbFourCC("CCHE"), 77, true);
  }
}

TEST_F(LayoutEditing, TheStoredWindowRectangleIsMadeAtLeast666By400) {
  LayoutEditor editor(5);
  // With nothing stored the call returns false but still fills the rectangle with a default: 666
  // wide and 400 high from 20,20.
  TbRect r{};
  EXPECT_FALSE(editor.GetWindowRect(&r));
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.bottom, 420);
  EXPECT_EQ(r.right, 686);
  editor.SaveWindowSettings(TbRect{10, 10, 50, 50});
  TbHandle stored = GetPseudoResource(TbTypeCode(0x66000001), 5, false);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(TbGetHandleSize(stored), 48);
  int16_t mark = 0;
  std::memcpy(&mark, *stored + 30, 2);
  EXPECT_EQ(mark, 2004);
  // The same record is read in both modes. The stored 40 by 40 rectangle comes back as 10 + 666 =
  // 676 on the right and 10 + 400 = 410 at the bottom; in user mode the bottom is 34 less, 376.
  for (bool user : {false, true}) {
    editor.SetUserMode(user);
    ASSERT_TRUE(editor.GetWindowRect(&r));
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 676);
    EXPECT_EQ(r.bottom, user ? 376 : 410);
  }
  // A larger rectangle stays as it was, and the record is changed in place.
  editor.SaveWindowSettings(TbRect{30, 40, 600, 900});
  editor.SetUserMode(false);
  ASSERT_TRUE(editor.GetWindowRect(&r));
  EXPECT_EQ(r.bottom, 600);
  EXPECT_EQ(r.right, 900);
}

TEST_F(LayoutEditing, AUserEditsEveryLayerWhateverTheDesignerLeftShown) {
  LayoutEditor designer(1);
  ASSERT_EQ(designer.LoadFormData(Bytes(Form(StoredFormBytes(false))).data(), int32_t(Form(StoredFormBytes(false)).size())), 0);
  designer.Header().layers[3].visible = false;
  designer.Header().layers[4].active = false;
  designer.SetModified();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(designer.WriteForm(&bytes));
  // Both editors load the same bytes, in which layer 3 is hidden and layer 4 inactive. The
  // designer's editor gets the flags as stored, and the user's gets them switched on, so the
  // expected value is the mode itself. The mode is set before the load.
  for (bool user : {false, true}) {
    LayoutEditor editor(1);
    editor.SetUserMode(user);
    ASSERT_EQ(editor.LoadFormData(bytes.data(), int32_t(bytes.size())), 0);
    EXPECT_EQ(editor.Header().layers[3].visible, user);
    EXPECT_EQ(editor.Header().layers[4].active, user);
  }
}

TEST_F(LayoutEditing, RevertingTakesTheStructuresFormAndADamagedOneLeavesTheUsers) {
  ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(Form(StoredFormBytes(false))), kTypeForm, 5));
  const std::string users = Form(StoredFormBytes(false));
  LayoutEditor editor(5, 5);
  editor.SetUserMode(true);
  // The load function holds a reference to users, which is declared before the editor and so
  // outlives it.
  editor.SetFormSource(LayoutEditor::FormSource{
      .load = [&users] { return StoredFormBytes::HandleOf(users); },
      .store = [](const std::vector<uint8_t>&) { return true; },
  });
  ASSERT_TRUE(editor.LoadForm());
  LayoutObject* field = editor.ObjectAt(TbPoint{20, 50});
  ASSERT_NE(field, nullptr);
  editor.SelectOnly(field);
  editor.MoveSelection(0, 200);
  ASSERT_NE(editor.ObjectAt(TbPoint{220, 50}), nullptr);
  // A structure's form that cannot be read changes nothing.
  TbHandle stored = GetPseudoResource(kTypeForm, 5, false);
  const std::vector<uint8_t> good(*stored, *stored + TbGetHandleSize(stored));
  // This shortens the structure's own copy of the form in place, so the revert meets damaged data.
  // The user's moved field has to stay where it is, which means the new form must prove readable
  // before the old one is given up.
  TbSetHandleSize(stored, 20);
  EXPECT_FALSE(editor.RevertToStructureForm());
  EXPECT_NE(editor.ObjectAt(TbPoint{220, 50}), nullptr);
  // Growing the handle does not bring back the bytes cut off, so the whole form is copied in
  // again. The handle is dereferenced anew because a change of size may move its block.
  TbSetHandleSize(stored, int32_t(good.size()));
  std::memcpy(*stored, good.data(), good.size());
  ASSERT_TRUE(editor.RevertToStructureForm());
  EXPECT_EQ(editor.ObjectAt(TbPoint{220, 50}), nullptr);
  ASSERT_NE(editor.ObjectAt(TbPoint{20, 50}), nullptr);
  EXPECT_TRUE(editor.Modified()) << "the next save keeps the designer's form";
  EXPECT_EQ(editor.CountAllObjects(), 6);
}

// A library picture dropped on the form: what it becomes by its cell grid and the keys held, where and
// how large, as the runtime's reader finds it in the form written.
TEST_F(LayoutEditing, ADroppedLibraryPictureBecomesAPictureOrAPictureButtonOfOneCell) {
  // One cell is the picture's size divided by the grid: 90 / 3 = 30 wide and 40 / 2 = 20 high.
  // With 100 columns a cell would be less than a pixel wide, so the whole picture is placed. The
  // format starts with columns, rows and the picture's number after a question mark. Shift takes
  // precedence over Alt, and neither matters without a grid.
  struct Case {
    const char* why;
    bool cells;
    int16_t columns, rows;
    bool shift, alt;
    int16_t classCode;  // the record kind: 10 picture, 9 variable
    uint32_t objectType;
    const char* format;
    int16_t width, height;
  } cases[] = {
      {"no grid: the picture whatever the keys", false, 3, 2, true, false, 10, 0, "", 90, 40},
      {"a grid: a picture button of one cell", true, 3, 2, false, false, 9, 27, "3;2;?7;1", 30, 20},
      {"a grid with Shift: a picture pop-up menu", true, 3, 2, true, false, 9, 17, "3;2;?7;1;2;2;2", 30, 20},
      {"a grid with Alt alone: the picture", true, 3, 2, false, true, 10, 0, "", 90, 40},
      {"a grid with Alt and Shift: the pop-up menu", true, 3, 2, true, true, 9, 17, "3;2;?7;1;2;2;2", 30, 20},
      {"cells smaller than a pixel: the picture", true, 100, 2, false, false, 10, 0, "", 90, 40},
  };
  for (const Case& c : cases) {
    LayoutEditor editor(1);
    // A form with pages 0 and 1 and no objects, so the one object found on page 1 afterwards is
    // the one placed.
    const std::string empty = StoredFormBytes(false).Group(
        "LAYO", StoredFormBytes(false).Chunk("PAG#", StoredFormBytes(false).W(1)) +
                    StoredFormBytes(false).Chunk("PAGE", StoredFormBytes(false).W(0)) +
                    StoredFormBytes(false).Chunk("PAGE", StoredFormBytes(false).W(1)));
    ASSERT_EQ(editor.LoadFormData(Bytes(empty).data(), int32_t(empty.size())), 0);
    editor.SetCurrentPage(1);
    LibraryPictureChoice picture;
    picture.number = 7;
    picture.name = "Flags";
    picture.width = 90;
    picture.height = 40;
    picture.cells = c.cells;
    picture.columns = c.columns;
    picture.rows = c.rows;
    LayoutObject* placed = editor.PlaceLibraryPicture(picture, TbPoint{25, 60}, c.shift, c.alt);
    ASSERT_NE(placed, nullptr) << c.why;
    EXPECT_TRUE(placed->selected) << c.why;
    EXPECT_TRUE(editor.Modified()) << c.why;
    std::vector<uint8_t> written;
    ASSERT_TRUE(editor.WriteForm(&written));
    TbHandle h = StoredFormBytes::HandleOf(std::string(written.begin(), written.end()));
    StoredForm form;
    ASSERT_EQ(ReadStoredFormChunks(h, 1, &form), 0) << c.why;
    DisposeMemHandle(h);
    ASSERT_EQ(form.pages.size(), 2u) << c.why;
    ASSERT_EQ(form.pages[1].objects.size(), 1u) << c.why;
    const StoredObject& o = form.pages[1].objects[0];
    EXPECT_EQ(o.classCode, c.classCode) << c.why;
    EXPECT_EQ(o.bounds.left, 60) << c.why;
    EXPECT_EQ(o.bounds.top, 25) << c.why;
    EXPECT_EQ(o.bounds.right - o.bounds.left, c.width) << c.why;
    EXPECT_EQ(o.bounds.bottom - o.bounds.top, c.height) << c.why;
    // A picture record names the library picture by number. For the two variable kinds that number
    // is part of the format instead, and the variable is named after the object.
    if (c.classCode == 10) {
      EXPECT_EQ(o.libraryPicture, 7) << c.why;
    } else {
      EXPECT_EQ(o.objectType, c.objectType) << c.why;
      EXPECT_EQ(o.format, c.format) << c.why;
      EXPECT_EQ(o.variable, o.name) << c.why;
    }
  }
  LayoutEditor editor(1);
  // A choice left at its defaults names no picture, so nothing may be placed.
  LibraryPictureChoice none;
  EXPECT_EQ(editor.PlaceLibraryPicture(none, TbPoint{0, 0}, false, false), nullptr) << "no picture chosen";
}
