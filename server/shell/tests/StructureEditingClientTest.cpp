// The structure editor of a client against a real server (a process of its own): a field added, a box
// moved and a relation drawn by injected events in the structure window, then the structure read back
// from the server by a second client, which kept entering records meanwhile: those entered before and
// after the new field both load. The server refuses a design change of a user outside the design group,
// and a change of a field's type that would have its records read wrongly.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "app/connection/ClientOpening.h"
#include "app/dataentry/EntryActions.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserCommandsProvider.h"
#include "app/shell/UserModeWindow.h"
#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutHandScroll.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/DesignObjects.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/Scheduler.h"
#include "design/structure/FieldProperties.h"
#include "design/structure/FieldPropertiesDialog.h"
#include "design/structure/RelationLines.h"
#include "design/structure/RelationPropertiesDialog.h"
#include "design/structure/TablePropertiesDialog.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "language/commands/UserCommandServices.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/grids/HierLists.h"
#include "platform/porting/TbMemory.h"
#include "design/structure/StructureMenus.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/tests/StructureWindowDrags.h"
#include "language/callback/EngineCallBack.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "server/requests/ServerSessionServices.h"
#include "server/engine/TableFromFields.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/LanguageProcesses.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ShellServices.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "tests/PassesWhile.h"

namespace {


// A name other than "Designer" is admitted as well, as user 5, and the password is ignored. A
// guest therefore gets a session, and a refusal can show later, at the design change itself. For
// example "Guest" gets user 5 and result 0.
int16_t AdmitUser(const std::string& name, const std::string&, int16_t* user) {
  *user = name == "Designer" ? 1 : 5;
  return 0;
}
// The settings keep this table's address, so it has static storage: the pointer stays valid for
// every server the fixtures start. Opening a connection answers 0, so in these tests connections
// are not turned away here.
ServerSessionServices gUsers{
    .checkSessionUser = AdmitUser,
    .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
    .connectionClosed = [](int32_t, int32_t, int32_t) {},
};

// The texts carry their length in the first byte. Literals are written in two pieces where the
// first letter is also a hexadecimal digit: "\x09Customers" in one piece would be read as the
// character 0x9C followed by "ustomers", while "\x09" "Customers" keeps the length 9.
const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

// A third table of 510 fields, for the tests that ask for it.
bool gWideTable = false;

// In the server's process, in its folder: a structure of the editor's own making, two tables of a
// long integer key (and the wide one when asked).
void MakeEditorStructureOf(const std::string& folder, bool wideTable) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/Base.Q9B").c_str(), &spec);
  const int16_t ref = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  // The new file is made the current one before anything is built, because its reference is not
  // handed to the calls that add tables and fields; it is used again only once the structure is
  // complete.
  UsePseudoResFile(ref);
  InitEmptyStructure(0);
  int16_t table = 0, field = 0;
  // Tables are numbered in the order they are added: Customers becomes 1, Orders 2 and Wide 3. The
  // tests use these numbers literally, so a table inserted earlier would shift what they address.
  // The number comes back in `table`, which the next call uses to add a field.
  AddTableResources(0, P("\x09" "Customers"), false, true, 20, 20, &table);
  AddFieldToTable(0, table, 0, P("\x03" "Key"), kFieldLong, 0, kNewFieldFlags, &field);
  AddTableResources(0, P("\x06" "Orders"), false, true, 320, 20, &table);
  AddFieldToTable(0, table, 0, P("\x08" "Customer"), kFieldLong, 0, kNewFieldFlags, &field);
  if (wideTable) {
    AddTableResources(0, P("\x04" "Wide"), false, true, 560, 20, &table);
    for (int i = 1; i <= 510; ++i) {
      const std::string name = "F" + std::to_string(i);
      // The length byte is made from the name itself, so it follows the number of digits: "F9"
      // gets 2, "F10" gets 3 and "F510" gets 4.
      const std::string pascal = std::string(1, char(name.size())) + name;
      // The call-back adds no more than 100 fields: the rest are appended to the descriptor.
      if (i <= 100) {
        AddFieldToTable(0, table, 0, P(pascal.c_str()), kFieldLong, 0, kNewFieldFlags, &field);
      } else if (TbHandle d = GetTableDescriptor(table)) {
        // Fields 101 to 510, 410 of them, are written straight into the descriptor. Nothing else
        // announces that edit, so the descriptor is marked as changed after each one, ahead of the
        // file's update below. A missing descriptor skips the field, which the field number
        // expected by the wide table's test would reveal.
        AppendFieldEntry(d, P(pascal.c_str()), kFieldLong, 0, kNewFieldFlags);
        ChangedPseudoResource(d);
      }
    }
  }
  // The file is written out before it is installed as the open structure, so what is on disk is
  // the finished structure with its tables and fields.
  UpdatePseudoResFile(ref);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(ref));
}
// The settings take a function of the folder alone, and SetUp picks one of two with a conditional
// expression, which needs both to have the same type. These two wrappers fix the second argument
// for it.
void MakeEditorStructure(const std::string& folder) { MakeEditorStructureOf(folder, false); }
void MakeWideEditorStructure(const std::string& folder) { MakeEditorStructureOf(folder, true); }

// A resource is named by the server's structure reference, its type and its id, followed by a zero
// word. Requests that send bytes for a resource build the first three parts themselves, because
// their bytes follow the id directly.
Fields Address(TbTypeCode type, int16_t id) { return Fields().L(gServerStructureRef).L(int32_t(type)).W(id).W(0); }

// The server's copy of a table's descriptor, as another client reads it.
std::vector<uint8_t> ServersDescriptor(TestClient& other, int16_t id) {
  // `id` is the descriptor's resource id, not the table's number; callers translate it with
  // TableEntryWord(table, kEntryDescriptorId). A refused request or a reply shorter than its
  // four-byte stamp gives an empty vector, so callers check the size before they index into it.
  Reply r = other.Send(kRequestGetResource, Address(kStructureDescriptorType, id));
  if (r.status != 0 || r.data.size() < 4) return {};
  r.data.resize(r.data.size() - 4);  // its stamp
  return r.data;
}
// The copy through memcpy works at odd offsets too. A word that would reach past the end reads as
// 0, so an expected 0 proves something only after the size has been checked: with 10 bytes, offset
// 8 is read and offset 9 gives 0.
int16_t WordAt(const std::vector<uint8_t>& d, size_t at) {
  int16_t v = 0;
  if (d.size() >= at + 2) std::memcpy(&v, d.data() + at, 2);
  return v;
}
// Fields count from 1, and their entries follow the descriptor's head without gaps. Field 1 at
// offset 0 is the first byte after the head, field 2 lies one entry size further. Offset 0 of an
// entry is the length of its name and offset 1 the name's first character.
size_t FieldAtOffset(int16_t field, int32_t offset) { return size_t(kTableDescriptorHeadSize + kFieldEntrySize * (field - 1) + offset); }

// Gives a test its own server process, a database opened on it as the Designer and an open
// structure window. The client's side lives in globals of the test program, so SetUp clears what
// an earlier test left and TearDown puts it back. Tests act through the window or the call-backs,
// then usually look at the result through a separate TestClient, whose answers come from the
// server and not from this client's copy.
class StructureEditingClient : public ::testing::Test {
 protected:
  void SetUp() override {
    // Refusals are judged by their effects, and no test injects an answer to an alert, so alerts
    // are switched off before anything can raise one.
    SetAlertsAllowed(false);
    SetProgramIsServer(false);
    // The flag is set before the resources are initialised, and TearDown follows the same order
    // with the opposite value, so that the initialisation runs under the value meant for it.
    PseudoResOnServer = false;
    InitPseudoResources();
    ForgetTableDescriptors();
    settings.session = &gUsers;
    // The wide structure is chosen here, once, when the server's settings are filled. A fixture
    // that wants it has to set the flag before it calls this SetUp; setting it later changes
    // nothing about the server.
    settings.describeIn = gWideTable ? MakeWideEditorStructure : MakeEditorStructure;
    server = std::make_unique<TestServer>(settings);
    ASSERT_TRUE(server->started);
    ASSERT_EQ(OpenClientDatabase({server->Address(), false, "Designer", ""}, root.Path(), &database), 0)
        << (database.failedStep ? database.failedStep : "");
    // The count is the first proof that the structure came over from the server: this process made
    // no tables itself, and its earlier descriptors were forgotten above.
    ASSERT_EQ(DescriptorTableCount(), gWideTable ? 3 : 2);
    // Input and events are kept in queues of the whole program. What an earlier test left there
    // would otherwise reach the window opened next.
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    // The rectangle is given as top, left, bottom, right, so the window is 800 wide and 500 high.
    // The fixed points that tests press in the background rely on this size.
    ASSERT_TRUE(OpenStructureWindow(TbRect{60, 20, 560, 820}, P("\x09" "Structure")));
    DrawStructure();
  }
  void TearDown() override {
    CloseStructureWindow();
    CloseClientDatabase(database);
    // The tear-down runs even when SetUp stopped at a failed assertion, so the server may not
    // exist yet. The window and the database are closed before it, while there is still a server
    // to talk to.
    if (server) EXPECT_EQ(server->Stop(), 0);
    ForgetTableDescriptors();
    PseudoResOnServer = true;
    InitPseudoResources();
  }

  static void Drag(TbPoint from, TbPoint to) { DragInStructure(from, to); }

  // Members are destroyed in the reverse of this order: the database first, then the server and
  // its settings, and the folder last, after those that were set up with it.
  TempFolder root;
  TestServerSettings settings;
  std::unique_ptr<TestServer> server;
  ClientDatabase database;
};

// One client edits the design while another enters records in the same table. The first record is
// saved before the table has its second field, and the later ones after it, so loading all three
// shows that records of both shapes stay readable.
TEST_F(StructureEditingClient, EditsInTheWindowReachTheServerWhileAnotherClientEntersRecords) {
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  // The first word names the table and the third counts the values that follow. Here that is one
  // long; further down it is two, a long and a text given as its length 3 and the bytes "abc".
  const Reply before = other.Send(kRequestSaveNewRecord, Fields().W(1).W(1).W(1).L(11));
  ASSERT_EQ(before.status, 0) << "a record of the one field";

  TableBox* customers = BoxOfTable(1);
  TableBox* orders = BoxOfTable(2);
  ASSERT_TRUE(customers && orders);
  EXPECT_EQ(AppendNewField(customers), 2) << "a new field after Key";
  const TbRect title = FieldRowRect(*orders, 0);
  // The box is copied before the drag, because the window changes the descriptor itself. The copy
  // is what the server's words are compared with at the end.
  const TbRect was = DescriptorBox(orders->descriptor);
  // Row 0 of a box is its title, and dragging it moves the box: 40 down and 30 to the right, the
  // same amounts looked for in the server's descriptor.
  Drag(Centre(title), TbPoint{int16_t(Centre(title).v + 40), int16_t(Centre(title).h + 30)});
  // The rectangles are asked for again, since the Orders box has just moved. A drag from one
  // field's row to another draws a relation, here from field 1 of Orders to field 1 of Customers.
  Drag(Centre(FieldRowRect(*orders, 1)), Centre(FieldRowRect(*customers, 1)));
  EXPECT_EQ(FieldWord(orders->descriptor, 1, kFieldEntryRelatedTable), 1) << "the relation on this client";

  // The second client goes on entering: a record of both fields, and one of the first field only.
  const Reply after = other.Send(kRequestSaveNewRecord, Fields().W(1).W(1).W(2).L(22).W(3).Bytes("abc"));
  EXPECT_EQ(after.status, 0);
  // A record with fewer values than the table has fields is accepted: one value is sent although
  // the table has two fields by now.
  const Reply shorter = other.Send(kRequestSaveNewRecord, Fields().W(1).W(1).W(1).L(33));
  EXPECT_EQ(shorter.status, 0);
  EXPECT_EQ(other.Send(kRequestRecordCount, Fields().W(1)).Long(), 3);
  for (int32_t record = 0; record < 3; ++record) {
    const Reply loaded = other.Send(kRequestLoadRecord, Fields().W(1).L(record).W(0));
    EXPECT_EQ(loaded.status, 0) << "record " << record;
    // Record numbers start at 0 and follow the order of saving, so the keys come back as 11, 22
    // and 33. Record 0 is the one saved under the structure of one field.
    EXPECT_EQ(loaded.Long(10 + 4), record == 0 ? 11 : record == 1 ? 22 : 33) << "record " << record << "'s key";
  }

  const std::vector<uint8_t> first = ServersDescriptor(other, TableEntryWord(1, kEntryDescriptorId));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(WordAt(first, kDescriptorFieldCount), 2) << "the server holds the new field";
  EXPECT_EQ(first[FieldAtOffset(2, kFieldEntryType)], kFieldAlpha);
  // A relation leaves its mark at both ends: the field it starts from names the related table and
  // field, and the field it points to carries this flag. Both descriptors must therefore have
  // reached the server.
  EXPECT_TRUE(uint16_t(WordAt(first, FieldAtOffset(1, kFieldEntryFlags))) & kFlagRelationTarget);
  const std::vector<uint8_t> second = ServersDescriptor(other, TableEntryWord(2, kEntryDescriptorId));
  // The box is stored as words in the order top, left, so the left edge lies two bytes after the
  // start. The move of 30 is checked there and the move of 40 at the start itself.
  EXPECT_EQ(WordAt(second, kDescriptorBox + 2), was.left + 30) << "the box's new place";
  EXPECT_EQ(WordAt(second, kDescriptorBox), was.top + 40);
  EXPECT_EQ(WordAt(second, FieldAtOffset(1, kFieldEntryRelatedTable)), 1);
  EXPECT_EQ(WordAt(second, FieldAtOffset(1, kFieldEntryRelatedField)), 1);
}

// The same changed bytes are sent by two users, and a change of type is sent for a table with a
// record and for one without. Each pair differs in one circumstance, which ties the refusal to the
// user in the first and to the stored records in the second.
TEST_F(StructureEditingClient, TheServerRefusesAGuestsChangeAndOneThatWouldMisreadRecords) {
  const int16_t id = TableEntryWord(1, kEntryDescriptorId);
  TestClient guest, designer;
  ASSERT_EQ(guest.Open(*server), 0);
  ASSERT_EQ(guest.Session("Guest"), 0);
  ASSERT_EQ(designer.Open(*server), 0);
  ASSERT_EQ(designer.Session("Designer"), 0);
  // Without this record the change of type below would be accepted, as it is for the empty Orders
  // table at the end of the test.
  ASSERT_EQ(designer.Send(kRequestSaveNewRecord, Fields().W(1).W(1).W(1).L(11)).status, 0) << "a record to misread";
  std::vector<uint8_t> d = ServersDescriptor(designer, id);
  ASSERT_FALSE(d.empty());
  // Sends a whole descriptor as the changed resource and gives back the server's status. An `of`
  // of 0 stands for the descriptor of the first table; another id is passed for Orders.
  auto change = [&](TestClient& who, std::vector<uint8_t> bytes, int16_t of = 0) {
    Fields f = Fields().L(gServerStructureRef).L(int32_t(kStructureDescriptorType)).W(of ? of : id);
    f.Put(bytes.data(), bytes.size());
    return who.Send(kRequestChangedResource, f).status;
  };
  std::vector<uint8_t> renamed = d;
  // Replaces the first character of the name, "Key" to "Qey". The length byte stays 3, so the
  // descriptor differs in a single byte.
  renamed[FieldAtOffset(1, 1)] = 'Q';
  EXPECT_EQ(change(guest, renamed), -9991) << "no design access";
  // Starts again from the descriptor as read, not from the renamed one, so the type is the one
  // difference the server can object to.
  std::vector<uint8_t> retyped = d;
  retyped[FieldAtOffset(1, kFieldEntryType)] = kFieldInteger;
  EXPECT_EQ(change(designer, retyped), kBadRequestData) << "a long integer field's records would read as integers";
  EXPECT_EQ(ServersDescriptor(designer, id), d) << "both changes refused: the descriptor is as it was";
  // These are the bytes refused to the guest a moment ago. Their acceptance from the Designer
  // shows that the refusal was about the user and not about the content.
  EXPECT_EQ(change(designer, renamed), 0) << "a new name keeps the records readable";
  const int16_t empty = TableEntryWord(2, kEntryDescriptorId);
  std::vector<uint8_t> orders = ServersDescriptor(designer, empty);
  ASSERT_FALSE(orders.empty());
  orders[FieldAtOffset(1, kFieldEntryType)] = kFieldAlpha;
  EXPECT_EQ(change(designer, orders, empty), 0) << "a table without records has nothing to misread";
}

}  // namespace

namespace {

// The design process sleeps between its events, so the passes are counted in time, not in number:
// ten seconds at most here.
template <typename Pred>
void RunPassesWhile(Pred going) {
  ::RunPassesWhile(going, true, std::chrono::seconds(10));
}

// Follows the design process through its life: the menu choice starts it, it opens its own
// structure window with a box for each table, and quitting takes both away.
TEST_F(StructureEditingClient, TheApplicationMenuTakesTheDesignerIntoTheDesignProcessUntilItsWindowCloses) {
  // The fixture's window was opened outside the design process. It is closed first, so the window
  // found later is the one the process opened.
  CloseStructureWindow();
  InitSchedulerSettings();
  ASSERT_TRUE(MayUseDesignEnvironment()) << "the Designer";
  // A menu choice is one number with the menu's id in the upper 16 bits and the item in the lower
  // 16.
  ASSERT_TRUE(DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationDesignItem));
  ASSERT_TRUE(DesignProcessRunning()) << "the design process runs beside the others";
  ASSERT_NE(TheStructureView().window, nullptr) << "with its structure window";
  EXPECT_EQ(TheStructureView().boxes.size(), 2u) << "a box for each table";
  // The process winds up during its own passes, so passes have to run after the request. The wait
  // also ends when its time is up, and for that reason the state is checked again after it.
  QuitDesign();
  RunPassesWhile([] { return DesignProcessRunning(); });
  EXPECT_FALSE(DesignProcessRunning());
  EXPECT_EQ(TheStructureView().window, nullptr);
  // The scheduler's tables and the list of task users are disposed of last, once the design
  // process that ran under them has ended.
  DisposeSchedulerTables();
  DisposeTaskUserList();
}

// A button of a form carrying the design action takes the Designer into the design process, as the
// Application menu's item does.
TEST_F(StructureEditingClient, AnEntrysDesignButtonTakesTheDesignerIntoTheDesignProcess) {
  CloseStructureWindow();
  InitSchedulerSettings();
  RecordEntryContext context(1, kNewRecord, true);
  // The array has a place for each command and is filled from the entry's context; 1 at the design
  // action means the button can be used. The action is then run through the same context, so both
  // halves of a button are tested.
  uint8_t states[kCommandStates];
  ComputeCommandStates(context, states);
  EXPECT_EQ(states[kEntryActionOpenDesign], 1) << "offered to the Designer";
  ASSERT_TRUE(context.RunEntryAction(kEntryActionOpenDesign));
  ASSERT_TRUE(DesignProcessRunning());
  EXPECT_NE(TheStructureView().window, nullptr);
  QuitDesign();
  RunPassesWhile([] { return DesignProcessRunning(); });
  EXPECT_FALSE(DesignProcessRunning());
  DisposeSchedulerTables();
  DisposeTaskUserList();
}

}  // namespace

namespace {

// A form made for the first table opens in the design process's form editor; with the hand chosen, the
// mouse resting over the form's view has the window ask for the hand's cursor once the process has
// rested, and for the arrow again once the mouse is elsewhere.
TEST_F(StructureEditingClient, TheFormEditorSetsItsCursorWhileTheDesignProcessRests) {
  CloseStructureWindow();
  InitSchedulerSettings();
  ASSERT_TRUE(DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationDesignItem));
  ASSERT_TRUE(DesignProcessRunning());
  ASSERT_NE(NewFormOfTable(1, true, true), 0);
  // A new form does not have its editor at once: the window appears during later passes of the
  // design process, so the window and the editor are fetched after the wait.
  RunPassesWhile([] { return LayoutEditorWindow() == nullptr; });
  TbWindowPtr window = LayoutEditorWindow();
  LayoutEditor* editor = CurrentLayoutEditor();
  ASSERT_TRUE(window && editor) << "the form's editor opened in the design process";
  editor->SetTool(kToolHand);
  const TbRect& view = editor->viewRect;
  // The middle of the view, in the window's own coordinates; a point is given as vertical, then
  // horizontal. A view from top 0 to 200 and left 0 to 300 gives 100, 150.
  TbPoint at{int16_t((view.top + view.bottom) / 2), int16_t((view.left + view.right) / 2)};
  TbPort* saved = TbGetPort();
  // The conversion to screen coordinates works from the current port. The window's port is made
  // current for it, and the earlier one is put back right after, because the port is shared state.
  TbSetPort(&window->port);
  TbLocalToGlobal(&at);
  TbSetPort(saved);
  // The server's program holds no cursor images: the number the window asked for tells.
  const int32_t& asked = TheFormEditorState().layoutCursor;
  DisplayMoveMouse(DisplayPoint{at.v, at.h});
  // Nothing is sent to the editor directly: the process has to come to rest and look at the mouse
  // by itself. `asked` is a reference, so the condition sees the new number as soon as the window
  // sets it.
  RunPassesWhile([&] { return asked != 555; });
  EXPECT_EQ(asked, 555) << "the hand's cursor over the view";
  DisplayMoveMouse(DisplayPoint{2, 2});
  RunPassesWhile([&] { return asked != 0; });
  EXPECT_EQ(asked, 0) << "the arrow once the mouse left";
  editor->SetTool(kToolArrow);
  QuitDesign();
  RunPassesWhile([] { return DesignProcessRunning(); });
  EXPECT_FALSE(DesignProcessRunning());
  DisposeSchedulerTables();
  DisposeTaskUserList();
}

// The design process's loop hands a command key of the band's menus to the shell, as every window's
// loop does; a key no item takes goes to the structure window.
int32_t gShellChoice = 0;
// The key is posted to the design process alone, and the shell's menu service is replaced by one
// that notes the choice. What arrives there shows that the loop looked the key up in the menu bar
// first.
TEST_F(StructureEditingClient, ACommandKeyInTheDesignProcessChoosesTheBandsItem) {
  CloseStructureWindow();
  InitSchedulerSettings();
  ASSERT_TRUE(DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationDesignItem));
  ASSERT_TRUE(DesignProcessRunning());
  constexpr int16_t kMenu = 3901;
  TbMenuHandle menu = TbNewMenu(kMenu, P("\x05" "Tools"));
  TbAppendMenuItem(menu, P("\x05" "Count"));
  // The item is given a capital K while the event below carries a small k: the lookup must not
  // depend on the letter's case.
  TbSetMenuItemCommand(menu, 1, 'K');
  TbInsertMenu(menu, 0);
  // A copy of the installed services is changed in one entry and installed again, so the other
  // services go on working as before. The untouched copy is kept for putting back.
  ShellServices shell = Installed<ShellServices>();
  const ShellServices saved = shell;
  // The service is a plain function, so the lambda can capture nothing and leaves the choice in a
  // global. Answering true tells the caller that the choice was handled.
  shell.menuChoice = [](int32_t choice) {
    gShellChoice = choice;
    return true;
  };
  InstallHook<ShellServices>(shell);
  // Set to 0 just before the key is posted, since 0 is what the wait takes to mean that no choice
  // has come yet.
  gShellChoice = 0;
  TbEventRecord key{kTbKeyDown, 'k', 0, TbPoint{0, 0}, kTbCmdKey};
  PostEventToProcess(&key, DesignProcessNumber());
  RunPassesWhile([] { return gShellChoice == 0; });
  EXPECT_EQ(gShellChoice, (int32_t(kMenu) << 16) | 1) << "the item of the command key";
  // The shell's own services return before the menu goes, and the menu leaves the menu bar before
  // its memory is disposed of.
  InstallHook<ShellServices>(saved);
  TbDeleteMenu(kMenu);
  TbDisposeMenu(menu);
  QuitDesign();
  RunPassesWhile([] { return DesignProcessRunning(); });
  DisposeSchedulerTables();
  DisposeTaskUserList();
}

// A process body takes no arguments and returns nothing, so the result of the menu choice travels
// to the test through this global.
bool gDesignChosen = false;
void ChooseDesignInAProcess() {
  LanguageProcessStarted();
  // The assignment happens when the call returns. A true value therefore says two things: the
  // choice was taken, and the choosing process got past the start of the design process.
  gDesignChosen = DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationDesignItem);
}

// The menu is chosen in a process (the input form's, in the client): it yields while the design
// process starts, and goes on.
TEST_F(StructureEditingClient, TheApplicationMenuChosenInAProcessStartsTheDesignProcessAndGoesOn) {
  CloseStructureWindow();
  InitSchedulerSettings();
  gDesignChosen = false;
  const int16_t chooser =
      NewLanguageProcess(ChooseDesignInAProcess, uint32_t(4), uint32_t(0x80000), reinterpret_cast<const unsigned char*>("\x07" "chooser"));
  ASSERT_GT(chooser, 0);
  // Starting the process does not run it to its end. The passes run both it and the design process
  // it starts, and it is gone once its body has returned.
  RunPassesWhile([&] { return ProcessIsAlive(chooser); });
  EXPECT_FALSE(ProcessIsAlive(chooser)) << "the chooser went on once the design process started";
  EXPECT_TRUE(gDesignChosen);
  ASSERT_TRUE(DesignProcessRunning());
  EXPECT_NE(TheStructureView().window, nullptr);
  QuitDesign();
  RunPassesWhile([] { return DesignProcessRunning(); });
  EXPECT_FALSE(DesignProcessRunning());
  DisposeSchedulerTables();
  DisposeTaskUserList();
}

}  // namespace

namespace {

// Arrange Tables of the background's menu places the boxes anew: the whole from 50, 50, no two boxes
// within 20 pixels of each other, and two related tables side by side; unrelated ones keep at least
// that room. Each table's new box is the structure's, marked for the server.
TEST_F(StructureEditingClient, ArrangeTablesPlacesTheBoxesApartAndRelatedOnesClose) {
  TableBox* customers = BoxOfTable(1);
  TableBox* orders = BoxOfTable(2);
  ASSERT_TRUE(customers && orders);
  const auto arrange = [] {
    // Vertical 420, horizontal 600, a point with no box under it. An assertion in a lambda leaves
    // the lambda alone; the checks after the call still run.
    const TbPoint empty{420, 600};
    ASSERT_EQ(TableAt(empty), nullptr) << "a point of the background";
    // The menu constants count from 1, and the helper takes the number of rows below the first, so
    // one is subtracted.
    ContextPressInStructure(empty, kBackgroundMenuArrange - 1);
  };
  // The distance between the boxes along the axis where they are further apart; it is negative
  // when they overlap. With one box from 50 to 150 across, the other starting at 170, and both at
  // the same height, dx is 20, dy is negative and the gap is 20.
  const auto gap = [&] {
    const TbRect a = DescriptorBox(customers->descriptor), b = DescriptorBox(orders->descriptor);
    const int32_t dx = std::max(b.left - a.right, a.left - b.right), dy = std::max(b.top - a.bottom, a.top - b.bottom);
    return std::max(dx, dy);
  };
  // The upper left corner of both boxes taken together. The smaller top and the smaller left may
  // come from different boxes.
  const auto corner = [&] {
    const TbRect a = DescriptorBox(customers->descriptor), b = DescriptorBox(orders->descriptor);
    return TbPoint{std::min(a.top, b.top), std::min(a.left, b.left)};
  };
  const TbRect sizeBefore = DescriptorBox(orders->descriptor);
  const TbRect was = DescriptorBox(customers->descriptor);
  // Customers is moved 200 down and 300 to the right first, so that a corner at 50, 50 afterwards
  // can only come from the arranging.
  SetDescriptorBox(customers->descriptor, TbRect{int16_t(was.top + 200), int16_t(was.left + 300),
                                                 int16_t(was.bottom + 200), int16_t(was.right + 300)});
  ASSERT_NE(corner().h, 50) << "the boxes start elsewhere";
  arrange();
  EXPECT_EQ(corner().h, 50);
  EXPECT_EQ(corner().v, 50);
  EXPECT_GE(gap(), 20) << "unrelated tables keep their room";
  const TbRect sizeAfter = DescriptorBox(orders->descriptor);
  EXPECT_EQ(sizeAfter.right - sizeAfter.left, sizeBefore.right - sizeBefore.left) << "a box keeps its size";
  EXPECT_EQ(sizeAfter.bottom - sizeAfter.top, sizeBefore.bottom - sizeBefore.top);

  // Related: the relation's line is short, and the boxes still apart.
  Drag(Centre(FieldRowRect(*orders, 1)), Centre(FieldRowRect(*customers, 1)));
  ASSERT_EQ(FieldWord(orders->descriptor, 1, kFieldEntryRelatedTable), 1);
  TbRect far = DescriptorBox(orders->descriptor);
  // Now that the tables are related, Orders is pushed 400 down and 600 to the right. A gap between
  // 20 and 60 afterwards is then the arrangement's work and not a leftover of the earlier placing.
  SetDescriptorBox(orders->descriptor, TbRect{int16_t(far.top + 400), int16_t(far.left + 600),
                                              int16_t(far.bottom + 400), int16_t(far.right + 600)});
  arrange();
  EXPECT_GE(gap(), 20) << "no two boxes within 20 pixels";
  EXPECT_LE(gap(), 60) << "related tables side by side";
  EXPECT_EQ(corner().h, 50);
  EXPECT_EQ(corner().v, 50);
}

// The window makes the table, and a second client confirms it in two places: the structure head
// counts three tables, and a request for the new table's record count succeeds.
TEST_F(StructureEditingClient, TheBackgroundsMenuMakesATableOnTheServerWhereTheWindowWasPressed) {
  const TbPoint empty{300, 200};
  ASSERT_EQ(TableAt(empty), nullptr) << "a point of the background";
  ContextPressInStructure(empty, kBackgroundMenuNewTable - 1);
  ASSERT_EQ(DescriptorTableCount(), 3) << "the new table on this client";
  TableBox* made = BoxOfTable(3);
  ASSERT_NE(made, nullptr);
  // The press was at vertical 300, horizontal 200, so the box is expected with its left edge at
  // 230 and its top at 320.
  EXPECT_EQ(DescriptorBox(made->descriptor).left, empty.h + 30) << "placed where the window was pressed";
  EXPECT_EQ(DescriptorBox(made->descriptor).top, empty.v + 20);
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  Reply head = other.Send(kRequestGetResource, Address(kStructureHeadType, 0));
  EXPECT_EQ(head.Word(0), 3) << "the server's table count";
  EXPECT_EQ(other.Send(kRequestRecordCount, Fields().W(3)).status, 0) << "the data file knows the table";
}

}  // namespace

namespace {

// A table made through the call-back (the import dialog's "New table" among its callers) is this
// client's at once: the server tells only the other clients of it.
TEST_F(StructureEditingClient, ATableMadeThroughTheCallBackIsKnownHereAtOnce) {
  // The block holds a two-byte count followed by that many descriptions of equal size. It is
  // allocated cleared, so the attributes not written below are 0.
  TbHandle fields = TbNewHandleClear(2 + 2 * kFieldDescriptionSize);
  const int16_t count = 2;
  std::memcpy(*fields, &count, 2);
  std::memcpy(*fields + 2, "\x08Nickname", 9);
  (*fields)[2 + kFieldEntryType] = char(kFieldText);
  // The second description begins one description size after the first. The six bytes copied are
  // the length 5 and the letters of "Years".
  std::memcpy(*fields + 2 + kFieldDescriptionSize, "\x05Years", 6);
  (*fields)[2 + kFieldDescriptionSize + kFieldEntryType] = char(kFieldLong);
  EngineBlock block{};
  block.handle = reinterpret_cast<intptr_t>(fields);
  std::memcpy(block.secondText, "\x06Guests", 7);
  DispatchEngineCallBack(kSelCreateTable, &block);
  // The handle was lent to the call as a number in the block and is still the caller's, so it is
  // disposed of here, whether or not the call succeeded.
  TbDisposeHandle(fields);
  ASSERT_EQ(block.error, 0);
  ASSERT_EQ(DescriptorTableCount(), 3) << "no structure check waited for";
  TbHandle made = GetTableDescriptor(3);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(DescriptorFieldCount(made), 2);
  EXPECT_EQ(FieldType(made, 2), kFieldLong);
  unsigned char name[32];
  StructureTableName(3, name);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Guests");
}

// The head is a resource shared by the tables, and changing it takes an edit lock. The test asks
// for two things from another client: that the change arrived, and that it can fetch the head for
// editing itself.
TEST_F(StructureEditingClient, ATableMadeInvisibleIsTheServersAndTheHeadIsFreeAgain) {
  ContextPressInStructure(Centre(FieldRowRect(*BoxOfTable(2), 0)), kTableMenuInvisible - 1);
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  const Reply head = other.Send(kRequestGetResource, Address(kStructureHeadType, 0));
  // Entries in the head are found with the table's number itself, so table 2 lies two entry sizes
  // after the base. This differs from the fields of a descriptor, where one is subtracted. The
  // size is checked first because the byte is read directly.
  ASSERT_GT(head.data.size(), size_t(kTableEntryBase + kTableEntryBytes * 2 + kEntryInvisible));
  EXPECT_EQ(head.data[kTableEntryBase + kTableEntryBytes * 2 + kEntryInvisible], 1) << "the second table is invisible";
  const Reply edit = other.Send(kRequestFetchForEditing, Address(kStructureHeadType, 0));
  EXPECT_EQ(edit.status, 0) << "no client keeps the head's edit lock";
}

}  // namespace

namespace {

// Finds a form object by the name of its variable. A null dialog, or one without a context, gives
// null, so callers can check the one result.
VFormObject* DialogObject(VDialQ9* dialog, const char* variable) {
  DialogContext* c = dialog ? dialog->GetContext() : nullptr;
  return c ? static_cast<VFormContext*>(c->form)->FindFormObjectByVariable(variable) : nullptr;
}

// The object's rectangle is relative to the content of its window, and the window taken is the
// first of the window list: the dialog has to be in front. With the content's top at 100 and an
// object from 20 to 40, the vertical centre is 130.
DisplayPoint ObjectCentre(VFormObject* object) {
  const auto& r = object->GetRecord()->rect;
  TbRect content{};
  TbGetWindowContentRect(TbGetWindowList(), &content);
  return DisplayPoint{int16_t(content.top + (r.top + r.bottom) / 2), int16_t(content.left + (r.left + r.right) / 2)};
}

// In the design process: a double click on the key field opens its dialog; the type popup is pulled
// down to Alpha, the name typed anew, the length given; OK applies. A second client reads the field
// from the server as the dialog left it.
TEST_F(StructureEditingClient, TheFieldDialogChangesAFieldsTypeThatASecondClientReadsBack) {
  CloseStructureWindow();
  InitSchedulerSettings();
  ASSERT_TRUE(EnterDesign());
  ASSERT_TRUE(DesignProcessRunning());
  TableBox* customers = BoxOfTable(1);
  ASSERT_NE(customers, nullptr);
  // The display takes screen coordinates, while the row's rectangle is in the structure window's,
  // so the point is converted before it is injected.
  const DisplayPoint key = StructureGlobal(Centre(FieldRowRect(*customers, 1)));
  for (int i = 0; i < 2; ++i) {
    DisplayInjectMouseDown(key);
    DisplayInjectMouseUp(key);
  }
  // Waits until the dialog exists and is open, and until both the injected input and the events
  // made from it have been used up. Otherwise a late click could land in the dialog while the test
  // already works with it.
  RunPassesWhile([] {
    FieldPropertiesDialog* open = OpenFieldPropertiesDialog();
    return !open || !open->IsOpen() || DisplayPendingInputCount() != 0 || TbEventAvail(kTbEveryEvent, nullptr);
  });
  FieldPropertiesDialog* dialog = OpenFieldPropertiesDialog();
  ASSERT_NE(dialog, nullptr) << "the double click opened the field's dialog";
  EXPECT_EQ(dialog->GetVariableText("fieldname"), "Key");
  EXPECT_EQ(dialog->GetVariableLong("ListType"), ListPositionOfFieldType(kFieldLong));
  // Each type's name at its place, as the structure window names them.
  for (const auto& [type, name] : {std::pair{kFieldText, "Text"}, {kFieldDate, "Date"}, {kFieldLong, "Longint"},
                                   {kFieldBoolean, "Boolean"}, {kFieldBlob, "BLOB"}})
    EXPECT_EQ(dialog->GetArrayElementText("ListType", int16_t(ListPositionOfFieldType(type))), name);

  // The popup's list opens on the current type; Alpha is four rows up.
  VFormObject* popup = DialogObject(dialog, "ListType");
  ASSERT_NE(popup, nullptr);
  const DisplayPoint press = ObjectCentre(popup);
  DisplayInjectMouseDown(press);
  DisplayInjectMouseUp(press);
  constexpr uint8_t kUp = 0x1E, kReturn = 0x0D;
  // One press of the up arrow for each place above the long integer's: it is at place 5, so i runs
  // from 1 to 4 and the choice ends on place 1.
  for (int i = 1; i < ListPositionOfFieldType(kFieldLong); ++i) DisplayInjectKeyDown(kUp, 0);
  DisplayInjectKeyDown(kReturn, 0);
  RunPassesWhile([] { return DisplayPendingInputCount() != 0 || TbEventAvail(kTbEveryEvent, nullptr); });
  EXPECT_EQ(dialog->GetVariableLong("ListType"), 1) << "Alpha chosen";

  for (const auto& [variable, typed] : {std::pair{"fieldname", "Code"}, {"lenalpha", "200"}, {"helpmess", "Its code"}}) {
    VFormObject* entry = DialogObject(dialog, variable);
    ASSERT_NE(entry, nullptr) << variable;
    const DisplayPoint at = ObjectCentre(entry);
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
    // "Key" needs three deletions; the others fall on an entry already empty and change nothing,
    // so the same count serves the three entries.
    for (int i = 0; i < 8; ++i) DisplayInjectKeyDown(0x08, 0x33);  // the caret comes at the end
    for (char c : std::string(typed)) DisplayInjectKeyDown(uint8_t(c), 0);
    RunPassesWhile([] { return DisplayPendingInputCount() != 0 || TbEventAvail(kTbEveryEvent, nullptr); });
  }
  VFormObject* ok = DialogObject(dialog, "oClose");
  ASSERT_NE(ok, nullptr);
  const DisplayPoint at = ObjectCentre(ok);
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
  RunPassesWhile([] { return OpenFieldPropertiesDialog() != nullptr; });
  EXPECT_EQ(OpenFieldPropertiesDialog(), nullptr) << "OK closed the dialog";

  // Checked here first and on the server afterwards, which tells a dialog that did not apply from
  // a change that was not sent.
  EXPECT_EQ(FieldType(TableDescriptor(1), 1), kFieldAlpha) << "on this client";
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  const std::vector<uint8_t> d = ServersDescriptor(other, TableEntryWord(1, kEntryDescriptorId));
  // The bytes are read with plain indexing below, which does no range check, so a descriptor too
  // short must stop the test here.
  ASSERT_GT(d.size(), FieldAtOffset(1, kFieldEntryAlphaLength + 2));
  EXPECT_EQ(d[FieldAtOffset(1, kFieldEntryType)], kFieldAlpha) << "the server holds the new type";
  EXPECT_EQ(WordAt(d, FieldAtOffset(1, kFieldEntryAlphaLength)), 80) << "a length of 200 cut to 80";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.data() + FieldAtOffset(1, 1)), d[FieldAtOffset(1, 0)]), "Code");
  // The type of a help text is made of the letters F and i and the table's descriptor id in the
  // lower 16 bits; the field's number is the resource id. The cast to an unsigned word keeps a
  // negative id from spreading into the letters. An id of 3 gives 0x46690003.
  const TbTypeCode help = TbTypeCode((uint32_t('F') << 24) | (uint32_t('i') << 16) | uint16_t(TableEntryWord(1, kEntryDescriptorId)));
  const Reply text = other.Send(kRequestGetResource, Address(help, 1));
  ASSERT_EQ(text.status, 0) << "the field's help text";
  // The last four bytes of the reply are the resource's stamp and not part of the text.
  EXPECT_EQ(std::string(text.data.begin(), text.data.end() - 4), "Its code");
  QuitDesign();
  RunPassesWhile([] { return DesignProcessRunning(); });
  DisposeSchedulerTables();
  DisposeTaskUserList();
}

}  // namespace

namespace {

// The design process with its structure window, the dialogs opened by double clicks in it.
class StructureDialogsClient : public StructureEditingClient {
 protected:
  // The base opens a structure window outside the design process. It is closed here before
  // EnterDesign, which opens the process's own, so a test should ask for its boxes after this
  // point.
  void SetUp() override {
    StructureEditingClient::SetUp();
    CloseStructureWindow();
    InitSchedulerSettings();
    ASSERT_TRUE(EnterDesign());
  }
  void TearDown() override {
    // The design process has to be gone before the base closes the database and stops the server
    // it works with, so this part comes first.
    QuitDesign();
    RunPassesWhile([] { return DesignProcessRunning(); });
    DisposeSchedulerTables();
    DisposeTaskUserList();
    StructureEditingClient::TearDown();
  }
  // Input passes through two queues: what was injected into the display, and the events made from
  // it. Both have to be empty. The second check looks at the next event without taking it.
  static bool Quiet() { return DisplayPendingInputCount() == 0 && !TbEventAvail(kTbEveryEvent, nullptr); }
  // Two presses at the same point, injected without running a pass. The caller then waits for
  // whatever the double click should open.
  static void DoubleClick(DisplayPoint at) {
    for (int i = 0; i < 2; ++i) {
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
    }
  }
  // Clicks and then lets the effects settle, so the caller can check the result on the next line.
  // A missing object is reported as a failure and ends this helper, not the test that called it.
  static void Click(VDialQ9* dialog, const char* variable) {
    VFormObject* object = DialogObject(dialog, variable);
    ASSERT_NE(object, nullptr) << variable;
    const DisplayPoint at = ObjectCentre(object);
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
    Settle();
  }
  // The input taken and the steps it started run to their end.
  static void Settle() {
    RunPassesWhile([] { return !Quiet(); });
    // Empty queues do not mean that the work is finished: a step may still be running after its
    // event was taken. Passes therefore go on for another 150 milliseconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    RunPassesWhile([&] { return std::chrono::steady_clock::now() < until; });
  }
  // Opens a new connection for each call, so the answer owes nothing to earlier requests. The
  // checks are EXPECT because an ASSERT cannot be used in a function that returns a value.
  std::vector<uint8_t> Servers(int16_t table) {
    TestClient other;
    EXPECT_EQ(other.Open(*server), 0);
    EXPECT_EQ(other.Session("Designer"), 0);
    return ServersDescriptor(other, TableEntryWord(table, kEntryDescriptorId));
  }
};

// One OK sends changes of three different resources: the name goes into the list of names, the
// secured deletion into the structure head and the trigger into the table's descriptor. Each is
// read back separately.
TEST_F(StructureDialogsClient, ATablesDialogRenamesItAndSetsItsTriggerAndSecuredDeletionOnTheServer) {
  DoubleClick(StructureGlobal(Centre(FieldRowRect(*BoxOfTable(2), 0))));
  RunPassesWhile([] {
    TablePropertiesDialog* open = OpenTablePropertiesDialog();
    return !open || !open->IsOpen() || !Quiet();
  });
  TablePropertiesDialog* dialog = OpenTablePropertiesDialog();
  ASSERT_NE(dialog, nullptr) << "the double click on the title opened the table's dialog";
  EXPECT_EQ(dialog->GetVariableText("filename"), "Orders");
  EXPECT_EQ(dialog->GetVariableLong("securedel"), 1) << "a new table's deletion is secured";
  Click(dialog, "filename");
  for (int i = 0; i < 8; ++i) DisplayInjectKeyDown(0x08, 0x33);
  for (char c : std::string("Sales")) DisplayInjectKeyDown(uint8_t(c), 0);
  Settle();
  Click(dialog, "newtrig");
  // The box is on at first, so this click clears it. The head stores the opposite sense, and a
  // cleared box is found there as 1 in kEntryDeletionNotSecured.
  Click(dialog, "securedel");
  Click(dialog, "oClose");
  RunPassesWhile([] { return OpenTablePropertiesDialog() != nullptr; });
  ASSERT_EQ(OpenTablePropertiesDialog(), nullptr) << "OK closed the dialog";

  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  const Reply names = other.Send(kRequestGetResource, Address(kStructureNamesType, 0));
  ASSERT_GE(names.data.size(), size_t(64));
  // Names take 32 bytes each, a length byte and the characters. The second table's length is at 32
  // and its text starts at 33, and the two names together need the 64 bytes checked above.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(names.data.data() + 33), names.data[32]), "Sales");
  const Reply head = other.Send(kRequestGetResource, Address(kStructureHeadType, 0));
  ASSERT_GT(head.data.size(), size_t(kTableEntryBase + kTableEntryBytes * 2 + kEntryDeletionNotSecured));
  EXPECT_EQ(head.data[kTableEntryBase + kTableEntryBytes * 2 + kEntryDeletionNotSecured], 1) << "deletion not secured";
  const std::vector<uint8_t> d = ServersDescriptor(other, TableEntryWord(2, kEntryDescriptorId));
  ASSERT_GT(d.size(), size_t(kDescriptorTriggers + 4));
  EXPECT_EQ(d[kDescriptorTriggers], 1) << "the trigger on saving a new record";
  EXPECT_EQ(d[kDescriptorTriggers + 1], 0);
}

// The relation is drawn with the display's mouse, its line is double-clicked, and two of the
// dialog's boxes are clicked. The flags then read from the server must show both clicks without
// having lost the related table and field.
TEST_F(StructureDialogsClient, ARelationsDialogSetsItsAutomaticBehavioursOnTheServer) {
  TableBox* customers = BoxOfTable(1);
  TableBox* orders = BoxOfTable(2);
  // The relation drawn as a user draws it, from the order's customer to the customer's key.
  const DisplayPoint from = StructureGlobal(Centre(FieldRowRect(*orders, 1)));
  const DisplayPoint to = StructureGlobal(Centre(FieldRowRect(*customers, 1)));
  // The window remembers its last click to recognise a double one. Clearing it makes the press
  // below count as the first of a new pair.
  TheStructureView().lastClick = 0;
  DisplayInjectMouseDown(from);
  // The drag goes in two moves, first 40 to the left in the same row and then onto the target, so
  // the mouse has left its starting point before it reaches the other field.
  DisplayMoveMouse(DisplayPoint{from.v, int16_t(from.h - 40)});
  DisplayMoveMouse(to);
  DisplayInjectMouseUp(to);
  RunPassesWhile([] { return !Quiet() || FieldWord(TableDescriptor(2), 1, kFieldEntryRelatedTable) == 0; });
  ASSERT_EQ(FieldWord(TableDescriptor(2), 1, kFieldEntryRelatedTable), 1) << "the relation drawn";
  // The line's route can be asked for only now that the relation exists. The box is looked up
  // again instead of using the pointer from the beginning of the test.
  const RelationRoute route = RouteRelation(*BoxOfTable(2), 1);
  ASSERT_TRUE(route.hasTarget);
  TheStructureView().lastClick = 0;
  // A point on the line's course at the height of its start, halfway across: with a.h at 200 and
  // b.h at 300, the double click falls at 250.
  DoubleClick(StructureGlobal(TbPoint{route.a.v, int16_t((route.a.h + route.b.h) / 2)}));
  RunPassesWhile([] {
    RelationPropertiesDialog* open = OpenRelationPropertiesDialog();
    return !open || !open->IsOpen() || !Quiet();
  });
  RelationPropertiesDialog* dialog = OpenRelationPropertiesDialog();
  ASSERT_NE(dialog, nullptr) << "the double click on the line opened the relation's dialog";
  EXPECT_EQ(dialog->GetVariableText("StartName"), "[Orders]Customer");
  EXPECT_EQ(dialog->GetVariableText("EndName"), "[Customers]Key");
  // The test does not assume how the box starts out. It keeps the first value and expects the
  // server's flag to be the opposite after one click.
  const int32_t manyToOne = dialog->GetVariableLong("autoaller");
  Click(dialog, "autoaller");
  Click(dialog, "autoassign");
  Click(dialog, "oClose");
  RunPassesWhile([] { return OpenRelationPropertiesDialog() != nullptr; });
  ASSERT_EQ(OpenRelationPropertiesDialog(), nullptr);

  const std::vector<uint8_t> d = Servers(2);
  ASSERT_GT(d.size(), FieldAtOffset(1, kFieldEntryFlags + 2));
  const uint16_t flags = uint16_t(WordAt(d, FieldAtOffset(1, kFieldEntryFlags)));
  EXPECT_EQ((flags & kFlagAutoManyToOne) != 0, manyToOne == 0) << "automatic many to one turned over";
  EXPECT_TRUE(flags & kFlagAutoAssign);
  EXPECT_EQ(WordAt(d, FieldAtOffset(1, kFieldEntryRelatedTable)), 1);
  EXPECT_EQ(WordAt(d, FieldAtOffset(1, kFieldEntryRelatedField)), 1);
}

}  // namespace

namespace {

// A table that holds a record keeps its field's type: the records are not converted, so the dialog
// refuses the change and stays open, and Escape leaves the field as it was here and on the server.
TEST_F(StructureDialogsClient, AFieldOfATableWithRecordsKeepsItsType) {
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  // The record comes before the dialog is opened, since it is what makes the change of type
  // impossible; with an empty table the same steps would succeed.
  ASSERT_EQ(other.Send(kRequestSaveNewRecord, Fields().W(1).W(1).W(1).L(11)).status, 0);
  DoubleClick(StructureGlobal(Centre(FieldRowRect(*BoxOfTable(1), 1))));
  RunPassesWhile([] {
    FieldPropertiesDialog* open = OpenFieldPropertiesDialog();
    return !open || !open->IsOpen() || !Quiet();
  });
  FieldPropertiesDialog* dialog = OpenFieldPropertiesDialog();
  ASSERT_NE(dialog, nullptr);
  Click(dialog, "ListType");
  constexpr uint8_t kUp = 0x1E, kReturn = 0x0D;
  for (int i = 1; i < ListPositionOfFieldType(kFieldLong); ++i) DisplayInjectKeyDown(kUp, 0);
  DisplayInjectKeyDown(kReturn, 0);
  Settle();
  ASSERT_EQ(dialog->GetVariableLong("ListType"), 1) << "Alpha chosen";
  Click(dialog, "oClose");
  // The click has already let its effects settle, so a dialog that was going to close would be
  // gone by now.
  EXPECT_EQ(OpenFieldPropertiesDialog(), dialog) << "the refusal keeps the dialog open";
  EXPECT_EQ(dialog->GetVariableLong("ListType"), ListPositionOfFieldType(kFieldLong)) << "the type shown again";
  DisplayInjectKeyDown(0x1B, 0x35);
  RunPassesWhile([] { return OpenFieldPropertiesDialog() != nullptr; });
  EXPECT_EQ(OpenFieldPropertiesDialog(), nullptr) << "Escape closed it";
  EXPECT_EQ(FieldType(TableDescriptor(1), 1), kFieldLong);
  const std::vector<uint8_t> d = ServersDescriptor(other, TableEntryWord(1, kEntryDescriptorId));
  ASSERT_GT(d.size(), FieldAtOffset(1, kFieldEntryType));
  EXPECT_EQ(d[FieldAtOffset(1, kFieldEntryType)], kFieldLong);
}

}  // namespace

namespace {

// "apply" applies and keeps the dialog on the field; Escape then closes it without applying more.
TEST_F(StructureDialogsClient, TheFieldDialogsApplyKeepsItOpenOnTheField) {
  DoubleClick(StructureGlobal(Centre(FieldRowRect(*BoxOfTable(2), 1))));
  RunPassesWhile([] {
    FieldPropertiesDialog* open = OpenFieldPropertiesDialog();
    return !open || !open->IsOpen() || !Quiet();
  });
  FieldPropertiesDialog* dialog = OpenFieldPropertiesDialog();
  ASSERT_NE(dialog, nullptr);
  Click(dialog, "fieldname");
  for (int i = 0; i < 10; ++i) DisplayInjectKeyDown(0x08, 0x33);
  for (char c : std::string("Buyer")) DisplayInjectKeyDown(uint8_t(c), 0);
  Settle();
  Click(dialog, "mandatory");
  Click(dialog, "apply");
  ASSERT_EQ(OpenFieldPropertiesDialog(), dialog) << "apply keeps the dialog open";
  EXPECT_EQ(dialog->GetVariableText("fieldname"), "Buyer") << "filled again from the field";
  unsigned char name[32];
  DescriptorFieldName(TableDescriptor(2), 1, name);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Buyer");
  EXPECT_TRUE(FieldFlagsOf(TableDescriptor(2), 1) & kFlagMandatory);
  // This second click turns the mandatory box off again without applying it. If Escape applied the
  // dialog, the field would lose the flag, and the check after closing would fail.
  Click(dialog, "mandatory");
  DisplayInjectKeyDown(0x1B, 0x35);
  RunPassesWhile([] { return OpenFieldPropertiesDialog() != nullptr; });
  EXPECT_EQ(OpenFieldPropertiesDialog(), nullptr);
  EXPECT_TRUE(FieldFlagsOf(TableDescriptor(2), 1) & kFlagMandatory) << "Escape applied nothing more";
  const std::vector<uint8_t> d = Servers(2);
  ASSERT_GT(d.size(), FieldAtOffset(1, kFieldEntryFlags + 2));
  EXPECT_TRUE(uint16_t(WordAt(d, FieldAtOffset(1, kFieldEntryFlags))) & kFlagMandatory) << "on the server";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.data() + FieldAtOffset(1, 1)), d[FieldAtOffset(1, 0)]), "Buyer");
}

}  // namespace

namespace {

// Builds the stored form of a choice list in a new handle, which passes to the caller. The list
// itself is a working copy and is disposed of once its bytes have been written. An item's length
// goes into one byte, so its text can have 255 characters at most.
TbHandle ChoiceListData(const std::vector<std::string>& items) {
  HierList list;
  InitHierList(&list, false, 255);
  for (const std::string& item : items) {
    const std::string text = std::string(1, char(item.size())) + item;
    AppendHierListTopItem(&list, reinterpret_cast<const unsigned char*>(text.data()), 0);
  }
  const std::vector<uint8_t> bytes = WriteHierListBytes(&list, ChoiceListHead{});
  DisposeHierList(&list);
  TbHandle data = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*data, bytes.data(), bytes.size());
  return data;
}

// Text typed into an entry of the dialog after clicking it, what it held removed first.
void TypeInto(VDialQ9* dialog, const char* variable, const std::string& typed) {
  // Injects a click and the keys without waiting, so the caller settles before reading the
  // variable.
  VFormObject* entry = DialogObject(dialog, variable);
  ASSERT_NE(entry, nullptr) << variable;
  const DisplayPoint at = ObjectCentre(entry);
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
  for (int i = 0; i < 10; ++i) DisplayInjectKeyDown(0x08, 0x33);
  for (char c : typed) DisplayInjectKeyDown(uint8_t(c), 0);
}

// A popup pulled down and released `rows` rows below where its list opens.
void ChooseInPopup(VDialQ9* dialog, const char* variable, int rows) {
  // Injects the click that opens the list, one down arrow for each row and a Return to choose. It
  // does not wait either, so the caller settles before looking at the choice.
  VFormObject* popup = DialogObject(dialog, variable);
  ASSERT_NE(popup, nullptr) << variable;
  const DisplayPoint press = ObjectCentre(popup);
  DisplayInjectMouseDown(press);
  DisplayInjectMouseUp(press);
  for (int i = 0; i < rows; ++i) DisplayInjectKeyDown(0x1F, 0);
  DisplayInjectKeyDown(0x0D, 0);
}

// The field's choice list is chosen from the structure's lists, its colour typed as a palette index; a
// second client reads both, and the choice-list-only mark, from the server.
TEST_F(StructureDialogsClient, TheFieldDialogGivesAFieldItsChoiceListAndColour) {
  int16_t cities = 0, entry = 0;
  ASSERT_TRUE(AddChoiceList(ChoiceListData({"Paris", "Rome"}), P("\x06" "Cities"), &cities, &entry));
  int16_t colours = 0;
  ASSERT_TRUE(AddChoiceList(ChoiceListData({"Red"}), P("\x07" "Colours"), &colours, &entry));
  DoubleClick(StructureGlobal(Centre(FieldRowRect(*BoxOfTable(2), 1))));
  RunPassesWhile([] {
    FieldPropertiesDialog* open = OpenFieldPropertiesDialog();
    return !open || !open->IsOpen() || !Quiet();
  });
  FieldPropertiesDialog* dialog = OpenFieldPropertiesDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetVariableLong("defcol"), 1) << "a new field has the default colour";
  EXPECT_EQ(dialog->GetVariableLong("listchoice"), 0) << "and no choice list";
  // The two lists stand in the popup in the order they were added, Cities at 1 and Colours at 2.
  // From 0, no list, two rows down reach Colours.
  ChooseInPopup(dialog, "listchoice", 2);  // the list opens on no item
  Settle();
  ASSERT_EQ(dialog->GetVariableLong("listchoice"), 2) << "the second list, Colours";
  Click(dialog, "choicelist");
  TypeInto(dialog, "vPalette2", "12");
  Settle();
  Click(dialog, "apply");
  EXPECT_EQ(dialog->GetVariableLong("defcol"), 0) << "a palette colour typed clears the default";
  EXPECT_EQ(dialog->GetVariableText("vPalette2"), "12") << "shown again from the field";
  Click(dialog, "oClose");
  RunPassesWhile([] { return OpenFieldPropertiesDialog() != nullptr; });
  ASSERT_EQ(OpenFieldPropertiesDialog(), nullptr);

  const std::vector<uint8_t> d = Servers(2);
  ASSERT_GT(d.size(), FieldAtOffset(1, kFieldEntryChoiceList + 2));
  // The field keeps the list's id as AddChoiceList gave it, not its place in the popup, so the
  // comparison is with `colours` and not with 2.
  EXPECT_EQ(WordAt(d, FieldAtOffset(1, kFieldEntryChoiceList)), colours);
  // A palette index is stored with 255 added: 12 typed in the dialog is 267 in the descriptor.
  EXPECT_EQ(WordAt(d, FieldAtOffset(1, kFieldEntryColour)), 12 + 255);
  EXPECT_TRUE(uint16_t(WordAt(d, FieldAtOffset(1, kFieldEntryFlags))) & kFlagChoiceListOnly);
}

}  // namespace

namespace {

// The groups the dialog offers, in place of the users' own for one test.
class TwoGroups {
 public:
  // Copies the installed services, replaces the list of groups and installs the copy. The
  // constructor and destructor make a pair, so the services also return when an assertion ends the
  // test early.
  TwoGroups() : fSaved(Installed<UserCommandServices>()) {
    UserCommandServices table = fSaved;
    table.listGroups = [](std::vector<std::string>* names, std::vector<int32_t>* numbers) {
      *names = {"Sales", "Accounts"};
      *numbers = {15001, 15002};
    };
    InstallHook<UserCommandServices>(table);
  }
  ~TwoGroups() { InstallHook<UserCommandServices>(fSaved); }

 private:
  UserCommandServices fSaved;
};

// The five access groups are chosen in their popups by the groups' names and kept as their numbers in
// the table's entry of the structure head; the colour goes into the descriptor.
TEST_F(StructureDialogsClient, ATablesDialogGivesItsAccessGroupsAndColour) {
  // Stands before the dialog is opened, so that the popups are filled from these two groups. It
  // lasts until the end of the test's body and is gone when the fixture's tear-down begins.
  TwoGroups groups;
  DoubleClick(StructureGlobal(Centre(FieldRowRect(*BoxOfTable(2), 0))));
  RunPassesWhile([] {
    TablePropertiesDialog* open = OpenTablePropertiesDialog();
    return !open || !open->IsOpen() || !Quiet();
  });
  TablePropertiesDialog* dialog = OpenTablePropertiesDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetVariableLong("ownerpriv"), 0) << "no owner group yet";
  // Row 0 is no group, row 1 is "Sales" and row 2 is "Accounts". The rows chosen here and for the
  // owner become the numbers 15001 and 15002 in the head.
  ChooseInPopup(dialog, "savepriv", 1);
  Settle();
  ChooseInPopup(dialog, "ownerpriv", 2);
  Settle();
  EXPECT_EQ(dialog->GetVariableLong("savepriv"), 1);
  EXPECT_EQ(dialog->GetVariableLong("ownerpriv"), 2);
  TypeInto(dialog, "vPalette2", "3");
  Settle();
  Click(dialog, "oClose");
  RunPassesWhile([] { return OpenTablePropertiesDialog() != nullptr; });
  ASSERT_EQ(OpenTablePropertiesDialog(), nullptr);

  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  const Reply head = other.Send(kRequestGetResource, Address(kStructureHeadType, 0));
  const size_t entry = size_t(kTableEntryBase + kTableEntryBytes * 2);
  // WordAt answers 0 beyond the end, which would look like an entry without a group. The size is
  // therefore required first.
  ASSERT_GT(head.data.size(), entry + kEntryOwnerGroup + 2);
  EXPECT_EQ(WordAt(head.data, entry + kEntrySaveGroup), 15001);
  EXPECT_EQ(WordAt(head.data, entry + kEntryOwnerGroup), 15002);
  EXPECT_EQ(WordAt(head.data, entry + kEntryLoadGroup), 0) << "a popup left alone names no group";
  const std::vector<uint8_t> d = ServersDescriptor(other, TableEntryWord(2, kEntryDescriptorId));
  EXPECT_EQ(WordAt(d, kDescriptorColour), 3 + 255);
}

}  // namespace

namespace {

// The replaced membership service cannot capture anything, so it reads this global. Changing it
// between the two rounds is enough, and the services need not be installed again.
bool gInOwnerGroup = false;

// With the users system on, a table whose owner group the user is not in shows no properties.
TEST_F(StructureDialogsClient, ATablesDialogOpensOnlyForAMemberOfItsOwnerGroup) {
  const UserCommandServices saved = Installed<UserCommandServices>();
  UserCommandServices table = saved;
  table.userSystemActive = [] { return true; };
  table.currentUser = [] { return int16_t(5); };
  table.userInGroup = [](const std::string*, int16_t user, const std::string*, int32_t group) {
    return gInOwnerGroup && user == 5 && group == 15002;
  };
  InstallHook<UserCommandServices>(table);
  // Set directly in this client's structure head, without a dialog, since the test is about who
  // may open the dialog and not about how the group is given.
  SetTableEntryWord(2, kEntryOwnerGroup, 15002);
  for (const bool member : {false, true}) {
    gInOwnerGroup = member;
    // The rounds follow closely and press at the same point. Without clearing the last click, the
    // first press of the second round could pair with one from the round before.
    TheStructureView().lastClick = 0;
    DoubleClick(StructureGlobal(Centre(FieldRowRect(*BoxOfTable(2), 0))));
    // A wait for the dialog would run to its time limit in the round where none may open, so both
    // rounds let the input settle and then look.
    Settle();
    TablePropertiesDialog* dialog = OpenTablePropertiesDialog();
    EXPECT_EQ(dialog != nullptr, member) << (member ? "a member" : "not a member");
    if (!dialog) continue;
    DisplayInjectKeyDown(0x1B, 0x35);
    RunPassesWhile([] { return OpenTablePropertiesDialog() != nullptr; });
  }
  InstallHook<UserCommandServices>(saved);
}

// The relation's dialog shows its choice field as 1 when none is set, refuses a related field of another
// type typed in "EndName", and keeps the line's colour.
TEST_F(StructureDialogsClient, ARelationsDialogKeepsItsRelatedFieldAgainstAnotherTypeAndTakesAColour) {
  TbHandle orders = TableDescriptor(2);
  // The relation is made without the window here: the descriptor is locked for the change, both
  // words are set, the change is committed, and the lock is released last.
  ASSERT_TRUE(LockTableDescriptor(orders));
  SetFieldWord(orders, 1, kFieldEntryRelatedTable, 1);
  SetFieldWord(orders, 1, kFieldEntryRelatedField, 1);
  CommitRelation(orders, 1);
  UnlockTableDescriptor(orders);
  int16_t label = 0;
  ASSERT_EQ(AddFieldToTable(0, 1, 0, P("\x05" "Label"), kFieldAlpha, 20, kNewFieldFlags, &label), 0);
  // The descriptors were changed behind the window's back, so its boxes are made anew and drawn
  // before the relation's line is looked for.
  RebuildTableBoxes();
  DrawStructure();
  const RelationRoute route = RouteRelation(*BoxOfTable(2), 1);
  ASSERT_TRUE(route.hasTarget);
  TheStructureView().lastClick = 0;
  DoubleClick(StructureGlobal(TbPoint{route.a.v, int16_t((route.a.h + route.b.h) / 2)}));
  RunPassesWhile([] {
    RelationPropertiesDialog* open = OpenRelationPropertiesDialog();
    return !open || !open->IsOpen() || !Quiet();
  });
  RelationPropertiesDialog* dialog = OpenRelationPropertiesDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetVariableLong("fieldsel"), 1) << "no choice field shows as 1";
  TypeInto(dialog, "EndName", "[Customers]Label");
  Settle();
  TypeInto(dialog, "vPalette2", "7");
  Settle();
  Click(dialog, "oClose");
  RunPassesWhile([] { return OpenRelationPropertiesDialog() != nullptr; });
  ASSERT_EQ(OpenRelationPropertiesDialog(), nullptr);

  const std::vector<uint8_t> d = Servers(2);
  ASSERT_GE(d.size(), FieldAtOffset(1, kFieldEntryRelationColour + 2));
  EXPECT_EQ(WordAt(d, FieldAtOffset(1, kFieldEntryRelatedField)), 1) << "an alphanumeric field is not taken";
  EXPECT_EQ(WordAt(d, FieldAtOffset(1, kFieldEntryRelationColour)), 7 + 255);
}

}  // namespace

namespace {

// On a table of a thousand records an index is not built before its options are asked: building it
// later is chosen and remembered, and the field is indexed on the server.
TEST_F(StructureDialogsClient, AnIndexOnATableOfManyRecordsAsksWhenToBuildIt) {
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  // The keys 0 to 999 fill the table through the server, one request for each record. An assertion
  // on every reply stops the test at the first that fails and names its key.
  for (int32_t key = 0; key < 1000; ++key)
    ASSERT_EQ(other.Send(kRequestSaveNewRecord, Fields().W(1).W(1).W(1).L(key)).status, 0) << key;
  // Set to the opposite of what the test will choose, so that false afterwards can only come from
  // the choice made in the options dialog.
  TheStructureView().indexSynchronous = true;
  DoubleClick(StructureGlobal(Centre(FieldRowRect(*BoxOfTable(1), 1))));
  RunPassesWhile([] {
    FieldPropertiesDialog* open = OpenFieldPropertiesDialog();
    return !open || !open->IsOpen() || !Quiet();
  });
  FieldPropertiesDialog* dialog = OpenFieldPropertiesDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->GetVariableLong("indexed"), 0);
  Click(dialog, "indexed");
  Click(dialog, "apply");
  // Apply does not finish the index by itself: it opens a second dialog on top of the first. The
  // click has settled, so that dialog can be taken from the view's state at once.
  VDialQ9* options = TheStructureView().indexDialog;
  ASSERT_NE(options, nullptr) << "the index options asked";
  EXPECT_EQ(options->GetVariableText("vFieldName"), "[Customers]Key");
  Click(options, "cSync2");
  Click(options, "bOK");
  RunPassesWhile([] { return TheStructureView().indexDialog != nullptr; });
  EXPECT_FALSE(TheStructureView().indexSynchronous) << "the choice remembered";
  EXPECT_EQ(dialog->GetVariableLong("indexed"), 1);
  DisplayInjectKeyDown(0x1B, 0x35);
  RunPassesWhile([] { return OpenFieldPropertiesDialog() != nullptr; });
  const std::vector<uint8_t> d = ServersDescriptor(other, TableEntryWord(1, kEntryDescriptorId));
  ASSERT_GT(d.size(), FieldAtOffset(1, kFieldEntryFlags + 2));
  EXPECT_TRUE(uint16_t(WordAt(d, FieldAtOffset(1, kFieldEntryFlags))) & kFlagIndexed) << "on the server";
}

}  // namespace

namespace {

// The table menu's New Field: the dialog offers the field to come under its default name; a name
// beginning with a digit adds nothing, "apply" adds the field and offers the next, OK then closes
// without adding that one. The server holds the one field added.
// The first table's menu, by a Control-press on its title released on New Field; the dialog it opens.
FieldPropertiesDialog* NewFieldThroughTheTableMenu() {
  // The last click is cleared so that the press on the title is not taken as the second half of a
  // double click, which would open the table's dialog instead.
  TheStructureView().lastClick = 0;
  const DisplayPoint title = StructureGlobal(Centre(FieldRowRect(*BoxOfTable(1), 0)));
  DisplayInjectMouseDown(title, kDisplayControlKey);
  // The menu opens with its first item at the press, so the item numbered n lies n - 1 item
  // heights below it. The release is 4 to the right, inside the menu and off its edge.
  const DisplayPoint release{int16_t(title.v + (kTableMenuNewField - 1) * kTbPopUpItemHeight), int16_t(title.h + 4)};
  DisplayMoveMouse(release);
  DisplayInjectMouseUp(release);
  RunPassesWhile([] {
    FieldPropertiesDialog* open = OpenFieldPropertiesDialog();
    return !open || !open->IsOpen() || DisplayPendingInputCount() != 0 || TbEventAvail(kTbEveryEvent, nullptr);
  });
  // Null when no dialog opened within the wait, so callers check it before use.
  return OpenFieldPropertiesDialog();
}

// The dialog alternates between two states: a field offered but not yet in the table, and one just
// added, after which the next is offered. The count of fields in the descriptor tells the two
// apart at each step.
TEST_F(StructureDialogsClient, TheTableMenusNewFieldAddsFieldsOneAfterTheOtherThroughTheDialog) {
  FieldPropertiesDialog* dialog = NewFieldThroughTheTableMenu();
  ASSERT_NE(dialog, nullptr) << "New Field opened the dialog";
  ASSERT_TRUE(dialog->IsNewField());
  EXPECT_EQ(dialog->GetVariableText("fieldname"), "Field2") << "the default name and the number to come";
  EXPECT_EQ(dialog->GetVariableText("lenalpha"), "20");
  EXPECT_EQ(dialog->GetVariableLong("fieldno"), 2);
  EXPECT_EQ(DescriptorFieldCount(TableDescriptor(1)), 1) << "nothing added before apply";

  TypeInto(dialog, "fieldname", "9Lives");
  Settle();
  Click(dialog, "apply");
  EXPECT_EQ(DescriptorFieldCount(TableDescriptor(1)), 1) << "a digit first is refused";
  TypeInto(dialog, "fieldname", "Amount");
  Settle();
  Click(dialog, "apply");
  ASSERT_EQ(DescriptorFieldCount(TableDescriptor(1)), 2) << "apply added the field";
  // The next field is offered once the added one is answered, which a loaded machine may give a pass later.
  RunPassesWhile([dialog] { return dialog->GetVariableText("fieldname") == "Amount"; });
  EXPECT_EQ(dialog->GetVariableText("fieldname"), "Field3") << "and offers the next one";
  EXPECT_EQ(dialog->GetVariableLong("fieldno"), 3);
  // The field offered now, "Field3", has not been touched, and OK on an untouched offer closes the
  // dialog without adding it.
  Click(dialog, "oClose");
  RunPassesWhile([] { return OpenFieldPropertiesDialog() != nullptr; });
  ASSERT_EQ(OpenFieldPropertiesDialog(), nullptr);
  EXPECT_EQ(DescriptorFieldCount(TableDescriptor(1)), 2) << "OK added no third field";

  const std::vector<uint8_t> d = Servers(1);
  // The entry size as an offset gives the end of the second field's entry, so this asks for both
  // entries in full.
  ASSERT_GE(d.size(), FieldAtOffset(2, kFieldEntrySize));
  EXPECT_EQ(WordAt(d, kDescriptorFieldCount), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.data() + FieldAtOffset(2, 1)), d[FieldAtOffset(2, 0)]), "Amount");
  EXPECT_EQ(WordAt(d, FieldAtOffset(2, kFieldEntryAlphaLength)), 20);
}


// The field to come named and then accepted with OK (no Add) is added: what was typed is not dropped.
// Changed in any other way (its type) it is added too; accepted as offered it is not.
TEST_F(StructureDialogsClient, OKOnANewFieldTheUserNamedAddsIt) {
  FieldPropertiesDialog* dialog = NewFieldThroughTheTableMenu();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->IsNewField());
  TypeInto(dialog, "fieldname", "Weight");
  Settle();
  Click(dialog, "oClose");
  RunPassesWhile([] { return OpenFieldPropertiesDialog() != nullptr; });
  ASSERT_EQ(OpenFieldPropertiesDialog(), nullptr);
  ASSERT_EQ(DescriptorFieldCount(TableDescriptor(1)), 2) << "OK added the field named";
  const std::vector<uint8_t> d = Servers(1);
  ASSERT_GE(d.size(), FieldAtOffset(2, kFieldEntrySize));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.data() + FieldAtOffset(2, 1)), d[FieldAtOffset(2, 0)]), "Weight");

  // A name refused keeps the dialog open, with nothing added.
  dialog = NewFieldThroughTheTableMenu();
  ASSERT_NE(dialog, nullptr);
  // The first half of the test has added a field of this name, so the same name is now a duplicate
  // in the table.
  TypeInto(dialog, "fieldname", "Weight");
  Settle();
  Click(dialog, "oClose");
  // The click has settled once already; the further wait gives a dialog that would close late the
  // time to do so before it is checked.
  Settle();
  EXPECT_EQ(OpenFieldPropertiesDialog(), dialog) << "a name the table has already is refused";
  EXPECT_EQ(DescriptorFieldCount(TableDescriptor(1)), 2);
  dialog->Cancel();
  RunPassesWhile([] { return OpenFieldPropertiesDialog() != nullptr; });
  EXPECT_EQ(DescriptorFieldCount(TableDescriptor(1)), 2) << "Cancel adds nothing";
}

}  // namespace

namespace {

// The same fixture on a structure with a third table of 510 fields. The choice passes through a
// global that the base SetUp reads, which fixes the order in both functions below.
class WideTableDialogsClient : public StructureDialogsClient {
 protected:
  void SetUp() override {
    // Comes before the base SetUp, which picks the structure and the expected number of tables
    // from it. The tear-down sets it back, since the tests after this one expect two tables.
    gWideTable = true;
    StructureDialogsClient::SetUp();
  }
  void TearDown() override {
    StructureDialogsClient::TearDown();
    gWideTable = false;
  }
};

// A table of 510 fields takes one more through the dialog, which then offers none: its form is empty.
TEST_F(WideTableDialogsClient, TheFiveHundredEleventhFieldIsTheLastTheDialogOffers) {
  TheStructureView().lastClick = 0;
  // Table 3 is the wide one. The press and release are written out here because the helper above
  // works on the first table.
  const DisplayPoint title = StructureGlobal(Centre(FieldRowRect(*BoxOfTable(3), 0)));
  DisplayInjectMouseDown(title, kDisplayControlKey);
  const DisplayPoint release{int16_t(title.v + (kTableMenuNewField - 1) * kTbPopUpItemHeight), int16_t(title.h + 4)};
  DisplayMoveMouse(release);
  DisplayInjectMouseUp(release);
  RunPassesWhile([] {
    FieldPropertiesDialog* open = OpenFieldPropertiesDialog();
    return !open || !open->IsOpen() || !Quiet();
  });
  FieldPropertiesDialog* dialog = OpenFieldPropertiesDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetVariableLong("fieldno"), 511);
  Click(dialog, "apply");
  ASSERT_EQ(DescriptorFieldCount(TableDescriptor(3)), 511);
  EXPECT_EQ(dialog->GetVariableLong("disabletout"), 1) << "no further field is offered";
  EXPECT_EQ(dialog->GetVariableLong("fieldno"), 0);
  // With no field on offer, a further apply must leave the count at 511. The click settles first,
  // so an addition would have shown.
  Click(dialog, "apply");
  EXPECT_EQ(DescriptorFieldCount(TableDescriptor(3)), 511) << "the empty form adds nothing";
  Click(dialog, "oClose");
  RunPassesWhile([] { return OpenFieldPropertiesDialog() != nullptr; });
  EXPECT_EQ(WordAt(Servers(3), kDescriptorFieldCount), 511) << "on the server";
}

// A plug-in's new table of the open structure (selector 349) is made by the server, as the editor's
// are: another client enters its records at once; its field (350) reaches the server too.
TEST_F(StructureEditingClient, APluginsTableOfTheOpenStructureIsTheServersAndTakesRecords) {
  EngineBlock block;
  // The same member carries the structure file's reference into the call and the new table's
  // number out of it, so it has to be read after the call and set anew for another one.
  block.table = gStructurePseudoResFile->GetRefNum();
  std::memcpy(block.text, "\x07" "Plugged", 8);
  block.first = 600;
  block.second = 40;
  DispatchEngineCallBack(kSelAddStructureTable, &block);
  ASSERT_EQ(block.error, 0);
  EXPECT_EQ(block.table, 3);
  EXPECT_EQ(DescriptorTableCount(), 3);
  unsigned char name[32];
  TableNameOf(3, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Plugged");
  EngineBlock field;
  field.table = gStructurePseudoResFile->GetRefNum();
  // Here too a member changes its meaning: it goes in as the number of the table that gets the
  // field, 3, and comes back as the new field's number, 1.
  field.field = 3;
  field.first = kFieldLong;
  std::memcpy(field.text, "\x02" "Id", 3);
  DispatchEngineCallBack(kSelAddStructureField, &field);
  ASSERT_EQ(field.error, 0);
  EXPECT_EQ(field.field, 1);

  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  // The request names table 3 and one long value. It succeeds from a client that took no part in
  // making the table, and the count of 1 confirms that the record was stored.
  EXPECT_EQ(other.Send(kRequestSaveNewRecord, Fields().W(3).W(1).W(1).L(7)).status, 0);
  EXPECT_EQ(other.Send(kRequestRecordCount, Fields().W(3)).Long(), 1);
  const std::vector<uint8_t> plugged = ServersDescriptor(other, TableEntryWord(3, kEntryDescriptorId));
  EXPECT_EQ(WordAt(plugged, kDescriptorFieldCount), 1) << "the server holds the new field";
}

}  // namespace
