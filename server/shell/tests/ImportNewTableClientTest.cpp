// An import that makes its own table, run by a client against a real server: the table is made on
// the server with a field per column (named by the column, "Field" and its number when the column has
// no name; of the column's kind; open to entry), named as the settings say, its box placed past every
// other table's and kept in the server's structure, as another client reads it; the file's rows are
// saved into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/connection/ClientOpening.h"
#include "app/connection/RecordForm.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureState.h"
#include "design/structure/StructureWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "design/formeditor/TableForms.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/LanguageFixture.h"
#include "server/engine/TableFromFields.h"
#include "server/requests/tests/TestServer.h"
#include "services/importexport/IE.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// Stands up a real server holding two tables, connects a client to it and runs an import whose
// settings ask for a new table. The import and the reads that need the program's own state run
// inside RunInProcess, which hands its findings back through locals that are checked once it
// returns. A second client then fetches the new table's descriptor, so the box is checked as the
// server keeps it and not only as the importing client sees it. Descriptors are read as raw bytes:
// the box is four 16-bit numbers starting at this offset, bytes 14 to 21.
constexpr int32_t kBoxAt = 14;  // a descriptor's box: top, left, bottom, right

// The first byte must equal the number of characters after it. The callers write it as a separate
// literal because a hex escape takes in every hex digit that follows: "\x04Date" would read on
// into "Da".
const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

// Takes any name and password and gives user 1, so a session never fails over its credentials
// here.
int16_t AdmitDesigner(const std::string&, const std::string&, int16_t* user) {
  *user = 1;
  return 0;
}
// The fixture's settings keep a pointer to this, so it has static storage and outlives each test's
// server.
ServerSessionServices gDesigner{
    .checkSessionUser = AdmitDesigner,
    .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
    .connectionClosed = [](int32_t, int32_t, int32_t) {},
};

// In the server's process: a structure of two tables of one field, their boxes apart.
void MakeStructure(const std::string& folder) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/Base.Q9B").c_str(), &spec);
  const int16_t ref = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  UsePseudoResFile(ref);
  InitEmptyStructure(0);
  int16_t table = 0, field = 0;
  // The number given back in table is what the next call adds its field to, so each table must be
  // followed by its own field before the variable is used again.
  AddTableResources(0, P("\x06" "People"), false, true, 20, 20, &table);
  AddFieldToTable(0, table, 0, P("\x04" "Name"), kFieldAlpha, 20, kNewFieldFlags, &field);
  AddTableResources(0, P("\x06" "Places"), false, true, 320, 140, &table);
  AddFieldToTable(0, table, 0, P("\x04" "Town"), kFieldAlpha, 20, kNewFieldFlags, &field);
  UpdatePseudoResFile(ref);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(ref));
}

class ImportNewTableClient : public LanguageFixture {
 protected:
  void SetUp() override {
    // The test's own process plays the client: neither the program nor its pseudo resources count
    // as the server's. TearDown sets PseudoResOnServer back to true.
    SetProgramIsServer(false);
    PseudoResOnServer = false;
    InitPseudoResources();
    ForgetTableDescriptors();
    LanguageFixture::SetUp();
    SetAlertsAllowed(false);
    settings.session = &gDesigner;
    settings.describeIn = MakeStructure;
    // The settings go to the constructor, so the session services and the structure maker must be
    // in them by now.
    server = std::make_unique<TestServer>(settings);
    ASSERT_TRUE(server->started);
    ASSERT_EQ(OpenClientDatabase({server->Address(), false, "Designer", ""}, root.Path(), &database), 0)
        << (database.failedStep ? database.failedStep : "");
    // Both tables are made only by MakeStructure, so a count of 2 shows that the client has the
    // server's structure before a test starts.
    ASSERT_EQ(DescriptorTableCount(), 2);
  }
  void TearDown() override {
    // The client leaves while its server still runs. googletest calls TearDown even when an
    // assertion in SetUp failed, hence the test of server on the next line.
    CloseClientDatabase(database);
    if (server) server->Stop();
    LanguageFixture::TearDown();
    ForgetTableDescriptors();
    PseudoResOnServer = true;
    InitPseudoResources();
  }

  // Gives four zeros for a null handle or one shorter than 22 bytes, so a missing box shows up as
  // a failed comparison and not as a read past the end.
  static std::vector<int16_t> Box(TbHandle d) {
    std::vector<int16_t> box(4, 0);
    if (d && TbGetHandleSize(d) >= kBoxAt + 8) std::memcpy(box.data(), *d + kBoxAt, 8);
    return box;
  }
  // Fields count from 1, so field 1 is the entry right after the head. An entry starts with its
  // name, a length byte and then the characters. Nothing is checked: the handle must be live and
  // the field within the descriptor's count.
  static std::string FieldName(TbHandle d, int16_t field) {
    const auto* at = reinterpret_cast<const uint8_t*>(*d) + kTableDescriptorHeadSize + kFieldEntrySize * (field - 1);
    return std::string(reinterpret_cast<const char*>(at + 1), at[0]);
  }

  // Members are destroyed in reverse order, so the database and the server go before the settings
  // and folders they were given.
  TempFolder root, folder;
  TestServerSettings settings;
  std::unique_ptr<TestServer> server;
  ClientDatabase database;
};

TEST_F(ImportNewTableClient, TheTableIsMadeOnTheServerWithAFieldPerColumn) {
  const std::string path = folder / "guests.txt";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the import opens it. The first row's trailing tab gives it an empty third column,
  // matching the three columns of the second.
  std::ofstream(path, std::ios::binary) << "Ann\t31\t\r\nBob\t7\tnote\r\n";
  bool ran = false;
  int16_t table = 0, tablesBefore = 0, fieldCount = 0;
  std::string name;
  std::vector<std::string> fields;
  std::vector<uint8_t> types;
  std::vector<int16_t> box, expected(4, 0);
  int32_t selected = 0;
  int16_t descriptorId = 0;
  // Starts true because each field can only clear it. With no fields it would stay true, but the
  // comparison of the field names fails then.
  bool enterable = true;
  std::vector<std::string> names;
  int16_t forms = 0, inputPosition = 0, outputPosition = 0;
  RunInProcess([&](LanguageTask*) {
    tablesBefore = DescriptorTableCount();
    // The furthest right side and the lowest top among the old tables, taken before the import so
    // that the new table's own box does not count.
    int16_t right = 0, top = 0;
    for (int16_t t = 1; t <= tablesBefore; ++t) {
      const std::vector<int16_t> b = Box(TableDescriptor(t));
      right = std::max(right, b[3]);
      top = std::max(top, b[0]);
    }
    // Hides the fixture's settings, which are the server's, for the rest of this block.
    IE_Settings settings(1, false);
    std::string error;
    // A failed ASSERT here returns from the lambda only. The checks after it still run, and fail
    // on the starting values of the locals.
    ASSERT_TRUE(settings.OpenDataFile(path, false, &error)) << error;
    ASSERT_EQ(settings.columns.size(), 3u);
    // Only the first column gets a name and it keeps its kind; the other two get a kind and no
    // name. Both ways of naming a field are thus covered.
    settings.columns[0]->name = "Nickname";
    settings.columns[1]->kind = kFieldLong;
    settings.columns[2]->kind = kFieldText;
    settings.createTable = 1;
    settings.newTableName = "Guests";
    ran = settings.engine && settings.engine->RunImport();
    table = settings.table;
    TbHandle d = TableDescriptor(table);
    if (!d) return;
    // A length byte and up to 255 characters. Zeroed, it reads as an empty name if nothing is
    // written to it.
    unsigned char shown[256] = {0};
    StructureTableName(table, shown);
    name.assign(reinterpret_cast<const char*>(shown + 1), shown[0]);
    fieldCount = DescriptorFieldCount(d);
    for (int16_t f = 1; f <= fieldCount; ++f) {
      fields.push_back(FieldName(d, f));
      types.push_back(uint8_t((*d)[kTableDescriptorHeadSize + kFieldEntrySize * (f - 1) + kFieldEntryType]));
      uint16_t flags = 0;
      // Copied out byte by byte, since the flags need not lie at an aligned address within the
      // entry.
      std::memcpy(&flags, *d + kTableDescriptorHeadSize + kFieldEntrySize * (f - 1) + kFieldEntryFlags, 2);
      enterable = enterable && (flags & kFlagEnterable) && (flags & kFlagModifiable);
    }
    box = Box(d);
    if (TbHandle list = TableFormList(d)) {
      forms = TableFormCount(list);
      std::memcpy(&inputPosition, *list + kFormListInputPosition, 2);
      std::memcpy(&outputPosition, *list + kFormListOutputPosition, 2);
    }
    descriptorId = TableEntryWord(table, kEntryDescriptorId);
    // With an old right side of 200 and a top of 20, the new box has top 90, left 280 and right
    // 340, 60 wide. The bottom is taken from the box itself, so the comparison cannot fail on it;
    // a later check wants it below the top.
    expected = {int16_t(70 + top), int16_t(80 + right), box[2], int16_t(140 + right)};
    selected = SelectionSizeOf(table);
    for (int32_t p = 0; p < selected; ++p) {
      LoadCurrentRecord(GetSelectionRecordNumber(p, table), table, false);
      LangValue v;
      // Reads the buffer that the load above filled, so each record must be loaded before its
      // first field is asked for.
      GetBufferField(d, CurrentRecordBuffer(table), 1, &v);
      names.push_back(Describe(v));
      DisposeValue(v);
    }
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(tablesBefore, 2);
  EXPECT_EQ(table, 3);
  EXPECT_EQ(name, "Guests");
  EXPECT_EQ(fields, (std::vector<std::string>{"Nickname", "Field2", "Field3"}));
  EXPECT_EQ(types, (std::vector<uint8_t>{kFieldAlpha, kFieldLong, kFieldText}));
  EXPECT_TRUE(enterable) << "a new field takes entries and changes";
  EXPECT_EQ(box, expected);
  EXPECT_GT(box[2], box[0]);
  EXPECT_EQ(forms, 1) << "the new table has a form to show its records";
  EXPECT_EQ(inputPosition, 1);
  EXPECT_EQ(outputPosition, 1);
  EXPECT_EQ(selected, 2);
  // Sorted because the order of the records in the selection is not part of what is tested.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob"}));

  // The server's copy of the descriptor, as another client reads it, has the box.
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  // Asks for the descriptor by its type and the number noted during the import.
  const Reply r = other.Send(kRequestGetResource, Fields()
                                                      .L(gServerStructureRef)
                                                      .L(int32_t(kTableDescriptorType))
                                                      .W(descriptorId)
                                                      .W(0));
  ASSERT_EQ(r.status, 0);
  ASSERT_GE(r.data.size(), size_t(kBoxAt + 8));
  std::vector<int16_t> kept(4, 0);
  std::memcpy(kept.data(), r.data.data() + kBoxAt, 8);
  EXPECT_EQ(kept, box);
  // And its form list, with the one form.
  int16_t listId = 0;
  // The descriptor holds the number of its form list, which is a resource of its own and needs a
  // second request. That list starts with its 16-bit count.
  std::memcpy(&listId, r.data.data() + kDescriptorFieldListNumber, 2);
  ASSERT_NE(listId, 0);
  const Reply list = other.Send(kRequestGetResource, Fields()
                                                         .L(gServerStructureRef)
                                                         .L(int32_t(kFieldListType))
                                                         .W(listId)
                                                         .W(0));
  ASSERT_EQ(list.status, 0);
  ASSERT_GE(list.data.size(), size_t(2));
  int16_t listed = 0;
  std::memcpy(&listed, list.data.data(), 2);
  EXPECT_EQ(listed, 1);
}

// Run in the design environment with the structure window open, the import's table is the window's:
// at the window's next place (not past the other tables), shown there and selected, with its fields
// and the file's rows.
TEST_F(ImportNewTableClient, InTheDesignEnvironmentTheStructureWindowMakesTheTable) {
  const std::string path = folder / "guests.txt";
  std::ofstream(path, std::ios::binary) << "Ann\t31\r\nBob\t7\r\n";
  bool ran = false, opened = false, shown = false, current = false;
  int16_t table = 0;
  std::vector<int16_t> box, expected;
  std::vector<std::string> fields;
  int32_t selected = 0;
  int16_t descriptorId = 0;
  RunInProcess([&](LanguageTask*) {
    StructureState& state = CurrentStructureState();
    // Makes this process the design process before the window opens; it is set back to 0 once the
    // window is closed.
    state.designProcess = CurrentProcessNumber();
    opened = OpenStructureWindow(TbRect{60, 20, 560, 820}, P("\x09" "Structure"));
    if (!opened) return;
    // Must be read before the import, which places a box of its own. If the last new box was at v
    // 100, h 50, next is v 125, h 80, and the table is expected at top 145, left 110, with its
    // right side at 170 or beyond.
    const TbPoint next{int16_t(state.view.lastNewBox.v + 25), int16_t(state.view.lastNewBox.h + 30)};
    IE_Settings settings(1, false);
    std::string error;
    // A plain condition and not an ASSERT, whose early return would skip closing the window and
    // resetting the design process.
    if (settings.OpenDataFile(path, false, &error) && settings.columns.size() == 2) {
      settings.columns[1]->kind = kFieldLong;
      settings.createTable = 1;
      settings.newTableName = "Guests";
      ran = settings.engine && settings.engine->RunImport();
      table = settings.table;
    }
    if (TbHandle d = TableDescriptor(table)) {
      box = Box(d);
      // The window widens a box to its names as it draws it: only the least right side is fixed.
      expected = {int16_t(next.v + 20), int16_t(next.h + 30), box[2], std::max<int16_t>(box[3], int16_t(next.h + 90))};
      for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) fields.push_back(FieldName(d, f));
      selected = SelectionSizeOf(table);
      descriptorId = TableEntryWord(table, kEntryDescriptorId);
    }
    TableBox* made = BoxOfTable(table);
    shown = made != nullptr;
    // Compared while the window is open and kept as a bool, so no pointer to the box is used after
    // the close.
    current = made && state.view.current == made && state.view.selection == SelectionKind::kTable;
    CloseStructureWindow();
    state.designProcess = 0;
  });
  ASSERT_TRUE(opened);
  EXPECT_TRUE(ran);
  EXPECT_EQ(table, 3);
  EXPECT_EQ(box, expected) << "the window's next place";
  // Without a descriptor, box and expected are both empty and compare equal; this check then fails
  // on 0 > 0.
  EXPECT_GT(box.size() > 2 ? box[2] : 0, box.empty() ? 0 : box[0]);
  // Neither column was named, so both fields take their number.
  EXPECT_EQ(fields, (std::vector<std::string>{"Field1", "Field2"}));
  EXPECT_TRUE(shown) << "the window shows the new table";
  EXPECT_TRUE(current) << "and selects it";
  EXPECT_EQ(selected, 2);

  // The server's copy has the window's box.
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  const Reply r = other.Send(kRequestGetResource, Fields()
                                                      .L(gServerStructureRef)
                                                      .L(int32_t(kTableDescriptorType))
                                                      .W(descriptorId)
                                                      .W(0));
  ASSERT_EQ(r.status, 0);
  ASSERT_GE(r.data.size(), size_t(kBoxAt + 8));
  std::vector<int16_t> kept(4, 0);
  std::memcpy(kept.data(), r.data.data() + kBoxAt, 8);
  EXPECT_EQ(kept, box);
}

}  // namespace
