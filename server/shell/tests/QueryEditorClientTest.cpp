// The query editor of a client against a real server whose table 1 holds 40 records of a long
// integer, a text, a Boolean and a real field. Sessions built through the editor's model, and one
// through its dialog with clicks and keys on the headless screen, leave a selection that is compared
// with the same criteria tested here on every record. Query files read back as written, and damaged
// ones are refused whole.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/dataentry/IndexSearch.h"
#include "app/dataentry/QueryEditor.h"
#include "forms/runtime/FormsRuntimeHooks.h"
#include "tests/ModalDialogScreen.h"
#include "toolbox/dialogs/DialogFormServices.h"
#include "toolbox/system/LanguageProcesses.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/QueryCommands.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/tests/ClientOfTestServer.h"
#include "server/shell/tests/ServerSelection.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/ByteSwap.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int16_t kLongField = 1, kTextField = 2, kBooleanField = 3, kRealField = 4;
constexpr int32_t kRecords = 40;

const TestServerSettings kSettings{.fieldTypes = {kFieldLong, kFieldText, kFieldBoolean, kFieldReal}};

struct Row {
  int32_t number;
  std::string name;
  bool flag;
  double real;
};

Row RowOf(int32_t n) {
  static const char* kNames[] = {"Ada", "Bob", "Cy", "Dee", "Eve"};
  return Row{(n * 7) % 13, kNames[n % 5], n % 3 == 0, n / 4.0};
}

const unsigned char* P(const std::string& s, unsigned char* buffer) {
  buffer[0] = uint8_t(s.size());
  std::memcpy(buffer + 1, s.data(), s.size());
  return buffer;
}

// A line typed into the model: field, operator, conjunction with the line before, value text.
struct TypedLine {
  int16_t field;
  uint8_t op;
  uint8_t conjunction;
  std::string value;
};

void Type(QueryEditorState& state, const std::vector<TypedLine>& lines) {
  for (const TypedLine& t : lines) {
    AddQueryLine(state);
    ASSERT_TRUE(SetQueryLineField(state, t.field));
    SetQueryLineOperator(state, t.op);
    SetQueryLineConjunction(state, t.conjunction);
    unsigned char text[256];
    SetQueryLineText(state, P(t.value, text));
  }
}

bool Compare(double a, uint8_t op, double b) {
  switch (op) {
    case 1: return a == b;
    case 2: return a != b;
    case 3: return a > b;
    case 4: return a >= b;
    case 5: return a < b;
    default: return a <= b;
  }
}

class QueryEditorClient : public ClientOfTestServer {
 protected:
  QueryEditorClient() : ClientOfTestServer(kSettings) {}
  void SetUp() override {
    ClientOfTestServer::SetUp();
    if (HasFatalFailure()) return;
    for (int32_t n = 0; n < kRecords; ++n) {
      const Row row = RowOf(n);
      MakeNewRecord(kTable);
      LangValue v;
      v.tag = kLangLong;
      v.longValue = row.number;
      ASSERT_TRUE(WriteCurrentField(kTable, kLongField, v));
      v = LangValue();
      v.tag = kLangShortString;
      P(row.name, v.string);
      ASSERT_TRUE(WriteCurrentField(kTable, kTextField, v));
      v = LangValue();
      v.tag = kLangBoolean;
      v.boolean = row.flag;
      ASSERT_TRUE(WriteCurrentField(kTable, kBooleanField, v));
      v = LangValue();
      v.tag = kLangReal;
      v.real = row.real;
      ASSERT_TRUE(WriteCurrentField(kTable, kRealField, v));
      ASSERT_EQ(SaveRecord(kTable), 0);
      fRecords.push_back(CurrentRecordOf(kTable));
      UnloadCurrentRecord(kTable);
    }
  }

  // The client's names of the fields, as a formula writes them.
  static void NameFields() {
    TbHandle d = GetTableDescriptor(kTable);
    const char* kNames[] = {"number", "name", "flag", "amount"};
    for (int16_t f = 1; f <= 4; ++f)
      P(kNames[f - 1], reinterpret_cast<unsigned char*>(*d) + kTableDescriptorHeadSize + kFieldEntrySize * (f - 1));
  }

  // The selection the server holds for the table.
  static std::vector<int32_t> Selection() {
    std::vector<int32_t> records = ServerSelectionOf(kTable);
    std::sort(records.begin(), records.end());
    return records;
  }

  // The records whose row satisfies the lines, tested here one by one from left to right.
  std::vector<int32_t> BruteForce(const std::vector<TypedLine>& lines) const {
    std::vector<int32_t> found;
    for (int32_t n = 0; n < kRecords; ++n) {
      const Row row = RowOf(n);
      bool result = false;
      for (size_t i = 0; i < lines.size(); ++i) {
        const TypedLine& t = lines[i];
        bool holds = false;
        switch (t.field) {
          case kLongField: holds = Compare(row.number, t.op, std::stod(t.value)); break;
          case kRealField: holds = Compare(row.real, t.op, std::stod(t.value)); break;
          case kBooleanField: holds = Compare(row.flag, t.op, t.value == "True"); break;
          default: holds = Compare(row.name.compare(t.value) == 0 ? 0 : row.name < t.value ? -1 : 1, t.op, 0);
        }
        if (i == 0) result = holds;
        else if (t.conjunction == 1) result = result && holds;
        else if (t.conjunction == 2) result = result || holds;
        else result = result && !holds;
      }
      if (result) found.push_back(fRecords[size_t(n)]);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  std::vector<int32_t> fRecords;
};

TEST_F(QueryEditorClient, SessionsOfTheModelSelectWhatTheRecordsHold) {
  const std::vector<std::vector<TypedLine>> kSessions = {
      {{kLongField, 4, 0, "6"}},
      {{kLongField, 2, 0, "0"}},
      {{kTextField, 1, 0, "Cy"}},
      {{kTextField, 2, 0, "Bob"}, {kLongField, 5, 1, "4"}},
      {{kBooleanField, 1, 0, "True"}},
      {{kRealField, 3, 0, "7.5"}, {kLongField, 1, 2, "3"}},
      {{kLongField, 6, 0, "9"}, {kTextField, 1, 3, "Eve"}},
      {{kLongField, 1, 0, "99"}},
      {{kTextField, 1, 0, "Ada"}},
      {{kTextField, 1, 0, "Eve"}},
      {{kTextField, 2, 0, "Ada"}},
      {{kLongField, 6, 0, "9"}, {kTextField, 1, 1, "Eve"}},
  };
  for (const auto& session : kSessions) {
    QueryEditorState state;
    state.table = kTable;
    Type(state, session);
    ASSERT_TRUE(QueryCanBePerformed(state));
    int16_t error = 0;
    const std::vector<int32_t> expected = BruteForce(session);
    EXPECT_EQ(PerformQuery(state, &error), int32_t(expected.size())) << "error " << error;
    EXPECT_EQ(Selection(), expected) << session.size() << " lines, the first on field " << session[0].field;
  }
}

// The values typed into a form queried by form: the operator read from the text's prefix, the
// rest read by the field's type; a Boolean's choice is equal to it; the lines come in field order,
// joined by "and", and select what the same test of every record finds.
TEST_F(QueryEditorClient, SearchValuesTypedInAFormMakeTheirLinesAndSelectWhatTheRecordsHold) {
  struct Case {
    std::vector<FormSearchValue> typed;
    std::vector<TypedLine> meant;  // as the editor would have the lines
  };
  const auto text = [](int16_t field, const char* t) { return FormSearchValue{field, false, false, t}; };
  const auto flag = [](bool on) { return FormSearchValue{kBooleanField, true, on, ""}; };
  const Case kCases[] = {
      {{text(kLongField, ">=6")}, {{kLongField, 4, 0, "6"}}},
      {{text(kTextField, "#Ada")}, {{kTextField, 2, 0, "Ada"}}},
      {{text(kLongField, "<=4"), text(kTextField, "Bob")}, {{kLongField, 6, 0, "4"}, {kTextField, 1, 1, "Bob"}}},
      {{text(kTextField, "=Eve"), text(kLongField, "<9")}, {{kLongField, 5, 0, "9"}, {kTextField, 1, 1, "Eve"}}},
      {{flag(true)}, {{kBooleanField, 1, 0, "True"}}},
      {{text(kRealField, ">7.5"), flag(false)}, {{kBooleanField, 1, 0, "False"}, {kRealField, 3, 1, "7.5"}}},
      {{text(kLongField, "=")}, {{kLongField, 1, 0, "0"}}},
  };
  for (const Case& c : kCases) {
    QueryEditorState state;
    state.table = kTable;
    state.lines = BuildCriteriaFromForm(kTable, c.typed);
    ASSERT_EQ(state.lines.size(), c.meant.size()) << c.typed[0].text;
    for (size_t i = 0; i < c.meant.size(); ++i) {
      EXPECT_EQ(state.lines[i].field, c.meant[i].field) << i;
      EXPECT_EQ(state.lines[i].op, c.meant[i].op) << i;
      if (i > 0) EXPECT_EQ(state.lines[i].conjunction, kQueryConjunctionAnd) << i;
    }
    int16_t error = 0;
    const std::vector<int32_t> expected = BruteForce(c.meant);
    EXPECT_EQ(PerformQuery(state, &error), int32_t(expected.size())) << "error " << error;
    EXPECT_EQ(Selection(), expected) << c.typed[0].text;
  }
  // Text beyond 80 characters is cut; a field the table lacks, or an empty text, makes no line.
  const std::string longText(120, 'x');
  const std::vector<QueryLine> cut =
      BuildCriteriaFromForm(kTable, {text(kTextField, longText.c_str()), text(40, "1"), text(kLongField, "")});
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].value[0], kQueryLineTextLimit);
  EXPECT_EQ(cut[0].op, kQueryOperatorEqual);
}

// In the selection, the lines test only the records already selected.
TEST_F(QueryEditorClient, AQueryInTheSelectionKeepsOnlySelectedRecords) {
  QueryEditorState first;
  first.table = kTable;
  Type(first, {{kLongField, 3, 0, "5"}});
  int16_t error = 0;
  ASSERT_GE(PerformQuery(first, &error), 0);
  QueryEditorState second;
  second.table = kTable;
  second.queryInSelection = true;
  Type(second, {{kTextField, 2, 0, "Ada"}});
  ASSERT_GE(PerformQuery(second, &error), 0);
  EXPECT_EQ(Selection(), BruteForce({{kLongField, 3, 0, "5"}, {kTextField, 2, 1, "Ada"}}));
}

TEST_F(QueryEditorClient, LinesAreAddedInsertedAndDeletedAroundTheSelectedOne) {
  QueryEditorState state;
  state.table = kTable;
  Type(state, {{kLongField, 1, 0, "1"}, {kLongField, 1, 2, "2"}, {kLongField, 1, 2, "3"}});
  SelectQueryLine(state, 2);
  InsertQueryLine(state);
  ASSERT_EQ(state.lines.size(), 4u);
  EXPECT_EQ(state.lines[1].type, kQueryTypeNone) << "the new line takes the selected line's place";
  EXPECT_EQ(state.selected, 3) << "the line numbered as the count before the insertion is selected";
  SelectQueryLine(state, 1);
  DeleteQueryLine(state);
  EXPECT_EQ(state.lines.size(), 3u);
  EXPECT_EQ(state.lines[0].conjunction, 0) << "the new first line joins nothing";
  EXPECT_EQ(state.selected, 1);
  SelectQueryLine(state, 3);
  DeleteQueryLine(state);
  EXPECT_EQ(state.selected, 2) << "deleting the last line selects the line now last";
  ClearQueryLines(state);
  ASSERT_EQ(state.lines.size(), 1u);
  EXPECT_FALSE(QueryCanBePerformed(state));
  DeleteQueryLine(state);
  EXPECT_TRUE(state.lines.empty()) << "deleting the only line leaves none";
  EXPECT_EQ(state.selected, 0);
  EXPECT_FALSE(QueryCanBePerformed(state));
}

TEST_F(QueryEditorClient, ValuesReadAndShowByTheFieldsType) {
  struct Case { int16_t field; const char* typed; const char* shown; };
  const Case kCases[] = {{kLongField, "-42", "-42"}, {kTextField, "Bob", "Bob"}, {kBooleanField, "True", "True"},
                         {kBooleanField, "nope", "False"}, {kRealField, "2.5", "2.5"}};
  for (const Case& c : kCases) {
    QueryEditorState state;
    state.table = kTable;
    AddQueryLine(state);
    ASSERT_TRUE(SetQueryLineField(state, c.field));
    unsigned char text[256];
    SetQueryLineText(state, P(c.typed, text));
    QueryValueToText(state.lines[0], text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.shown) << c.typed;
  }
}

// A file written reads back the same lines; its count and field numbers are big-endian and its
// operator word little-endian.
TEST_F(QueryEditorClient, AQueryFileReadsBackAsWritten) {
  QueryEditorState state;
  state.table = kTable;
  Type(state, {{kLongField, 4, 0, "123456"}, {kTextField, 2, 1, "Dee"}, {kBooleanField, 1, 2, "True"},
               {kRealField, 5, 3, "-3.25"}});
  TempFolder folder;
  const std::string path = folder / "found.query";
  ASSERT_EQ(WriteQueryFile(path, kTable, state.lines, state.paths), 0);
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 2 + 4 * (96 + 12u));
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 4) << "the count, big-endian";
  EXPECT_EQ(bytes[2 + 96 + 1], kTextField) << "the second line's field, big-endian";
  EXPECT_EQ(bytes[2 + 4], 4) << "the operator word as memory holds it";
  EXPECT_EQ(bytes[2 + 5], 0);
  EXPECT_EQ(bytes[2 + 8 + 3], uint8_t(123456 & 0xFF)) << "a long integer value, big-endian";
  std::vector<QueryLine> lines;
  std::vector<QueryLinePath> paths;
  ASSERT_EQ(ReadQueryFile(path, kTable, &lines, &paths), 0);
  ASSERT_EQ(lines.size(), state.lines.size());
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(std::memcmp(&lines[i], &state.lines[i], sizeof(QueryLine)), 0) << "line " << i + 1;
  EXPECT_FALSE(std::filesystem::exists(path + ".q9new")) << "no temporary file is left";
}

TEST_F(QueryEditorClient, DamagedQueryFilesAreRefusedWhole) {
  QueryEditorState state;
  state.table = kTable;
  Type(state, {{kLongField, 4, 0, "5"}, {kTextField, 1, 1, "Ada"}});
  const std::vector<uint8_t> good = EncodeQueryFile(state.lines, state.paths, kTable);
  struct Case { const char* what; std::function<void(std::vector<uint8_t>&)> damage; };
  const Case kCases[] = {
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"cut in the paths", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
      {"a count beyond the file", [](std::vector<uint8_t>& b) { b[1] = 3; }},
      {"a negative count", [](std::vector<uint8_t>& b) { b[0] = 0xFF; }},
      {"a huge count", [](std::vector<uint8_t>& b) { b[0] = 0x7F; b[1] = 0xFF; }},
      {"a text longer than 80", [](std::vector<uint8_t>& b) { b[2 + 96 + 8] = 81; }},
      {"an unknown type", [](std::vector<uint8_t>& b) { b[2 + 6] = 77; }},
      {"an unknown conjunction", [](std::vector<uint8_t>& b) { b[2 + 96 + 92] = 9; }},
      {"a path of six steps", [](std::vector<uint8_t>& b) { b[2 + 2 * 96 + 1] = 6; }},
      {"a path on a plain field", [](std::vector<uint8_t>& b) { b[2 + 2 * 96 + 1] = 1; }},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    std::vector<QueryLine> lines(1);
    std::vector<QueryLinePath> paths(1);
    EXPECT_FALSE(DecodeQueryFile(bytes.data(), bytes.size(), kTable, &lines, &paths)) << c.what;
    EXPECT_TRUE(lines.empty() && paths.empty()) << c.what << " leaves no line";
  }
  std::vector<QueryLine> lines;
  std::vector<QueryLinePath> paths;
  EXPECT_TRUE(DecodeQueryFile(good.data(), good.size(), kTable, &lines, &paths));
  EXPECT_EQ(lines.size(), 2u);

  TempFolder folder;
  const std::string path = folder / "cut.query";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), 100);
  EXPECT_EQ(ReadQueryFile(path, kTable, &lines, &paths), -39);
  EXPECT_TRUE(lines.empty());
  EXPECT_NE(ReadQueryFile(folder / "missing.query", kTable, &lines, &paths), 0);
}

// A formula typed as text: the records it holds true for become the selection; a text that is no
// formula is refused with the syntax error and changes nothing.
TEST_F(QueryEditorClient, AQueryByFormulaTextKeepsTheRecordsItHoldsTrueFor) {
  struct Case { const char* formula; std::vector<TypedLine> same; };
  const Case kCases[] = {
      {"number>5", {{kLongField, 3, 0, "5"}}},
      {"(number<=4)&(name#\"Bob\")", {{kLongField, 6, 0, "4"}, {kTextField, 2, 1, "Bob"}}},
      {"flag", {{kBooleanField, 1, 0, "True"}}},
      {"amount<2.5", {{kRealField, 5, 0, "2.5"}}},
  };
  NameFields();
  for (const Case& c : kCases) {
    unsigned char text[256];
    EXPECT_EQ(QueryByFormulaText(kTable, P(c.formula, text), false), 0) << c.formula;
    EXPECT_EQ(Selection(), BruteForce(c.same)) << c.formula;
  }
  const std::vector<int32_t> before = Selection();
  for (const char* broken : {"(number=3", "number=)", "number=3)"}) {
    unsigned char text[256];
    EXPECT_EQ(QueryByFormulaText(kTable, P(broken, text), false), kErrorSyntax) << broken;
    EXPECT_EQ(Selection(), before) << broken;
  }
  // Formulas that read but fail on the first record stop the walk with their error.
  for (const char* failing : {"nowhere>1", "number>\"a\""}) {
    unsigned char text[256];
    const int16_t error = QueryByFormulaText(kTable, P(failing, text), false);
    EXPECT_NE(error, 0) << failing;
    EXPECT_NE(error, kErrorSyntax) << failing;
    EXPECT_EQ(Selection(), before) << failing << " leaves the selection as it was";
  }
}

// The search by indexed fields, answered with keys: the long integer and the real are indexed on
// the client's side; Tab goes from one box to the next and Enter searches.
class IndexSearchClient : public QueryEditorClient {
 protected:
  void SetUp() override {
    QueryEditorClient::SetUp();
    if (HasFatalFailure()) return;
    ClearModalDialogScreen();
    SetAlertsAllowed(true);  // someone at the screen answers
  }
  void TearDown() override {
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    QueryEditorClient::TearDown();
  }
  static void Index(std::initializer_list<int16_t> fields) {
    for (int16_t f : fields) SetFieldWord(GetTableDescriptor(kTable), f, kFieldEntryFlags, int16_t(kFieldFlagIndexed));
  }
  static void Keys(const std::string& keys) {
    for (char k : keys) DisplayInjectKeyDown(uint8_t(k), 0);
  }
};

TEST_F(IndexSearchClient, TheValuesTypedSelectTheRecordsEqualToEachOfThem) {
  Index({kLongField, kRealField});
  struct Case { const char* keys; std::vector<TypedLine> same; };
  const Case kCases[] = {
      {"5\x03", {{kLongField, 1, 0, "5"}}},
      {"\t2.5\x03", {{kRealField, 1, 0, "2.5"}}},
      {"4\t2.5\r\b5\x03", {{kLongField, 1, 0, "5"}, {kRealField, 1, 1, "2.5"}}},  // Return wraps to the first box
      {"5\t3\x03", {{kLongField, 1, 0, "5"}, {kRealField, 1, 1, "3"}}},
  };
  for (const Case& c : kCases) {
    Keys(c.keys);
    EXPECT_EQ(SearchByIndexedFields(kTable), 1) << c.keys;
    EXPECT_EQ(Selection(), BruteForce(c.same)) << c.keys;
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the window closed";
  }
  const std::vector<int32_t> before = Selection();
  Keys("7\x1b");
  EXPECT_EQ(SearchByIndexedFields(kTable), 0) << "cancelled";
  EXPECT_EQ(Selection(), before);
}

TEST_F(IndexSearchClient, ATableWithoutIndexedFieldsSaysSoAndSelectsNothing) {
  const std::vector<int32_t> before = Selection();
  Keys("\r");
  EXPECT_EQ(SearchByIndexedFields(kTable), 0);
  EXPECT_EQ(Selection(), before);
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the alert closed";
}

// The editor's dialog in a process of the client, worked by clicks and keys posted once its lists
// are laid out, as the user gives them.
class QueryEditorDialog : public QueryEditorClient {
 protected:
  void SetUp() override {
    QueryEditorClient::SetUp();
    if (HasFatalFailure()) return;
    InitSchedulerSettings();
    ClearModalDialogScreen();
    fDialogForms = Installed<DialogFormServices>();
    InstallFormsRuntimeHooks();
    fSavedSystem = gVSystem;
    gVSystem = &fSystem;
  }
  void TearDown() override {
    ClearModalDialogScreen();
    gVSystem = fSavedSystem;  // the program's own, which maps extensions to file types
    InstallHook<DialogFormServices>(fDialogForms);  // the program's own
    DisposeSchedulerTables();
    QueryEditorClient::TearDown();
  }

  static std::function<void()>& Body() {
    static std::function<void()> body;
    return body;
  }
  static void RunBody() {
    LanguageTaskScope scope;
    Body()();
  }

  static void ClickObject(DialogContext* c, const char* name) {
    unsigned char pascal[64];
    CopyCStringToPascal(name, pascal);
    const TbRect r = GetDialogObjectRect(c, pascal);
    PostDialogClick(c, int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2));
  }
  static HierList* List(DialogContext* c, const char* name) {
    return HierListFromReference(uint32_t(GetDialogVariableLong(c, name)));
  }
  static void ClickRow(DialogContext* c, const char* list, int row) {
    HierList* l = List(c, list);
    PostDialogClick(c, int16_t(l->contentRect.top + l->lineHeight * row + l->lineHeight / 2),
                    int16_t(l->contentRect.left + 20));
  }
  static void TypeKeys(const std::string& keys) {
    for (char k : keys) TbPostEvent(kTbKeyDown, uint8_t(k));
  }

  // Runs the body in a process; once the dialog shows its laid-out lists, `drive` posts the user's
  // input. Whether the process ended.
  bool RunWithDialog(std::function<void()> body, DialogContext* const& dialog,
                     const std::function<void(DialogContext*)>& drive) {
    Body() = std::move(body);
    const int16_t process =
        NewLanguageProcess(RunBody, 4, 512 * 1024, reinterpret_cast<const unsigned char*>("\x05" "Query"));
    EXPECT_GT(process, 0);
    bool driven = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ProcessIsAlive(process) && std::chrono::steady_clock::now() < end) {
      RunSchedulerPass(true);
      if (driven) continue;
      DialogContext* c = dialog && GetDialogWindow(dialog) ? dialog : nullptr;
      HierList* fields = c ? List(c, "lfields") : nullptr;
      HierList* operators = c ? List(c, "lcomp") : nullptr;
      if (fields && operators && fields->laidOut && operators->laidOut && fields->lineHeight > 0) {
        drive(c);
        driven = true;
      }
    }
    EXPECT_TRUE(driven || !dialog) << "the dialog showed its lists";
    return !ProcessIsAlive(process);
  }

  // The editor opened on the table with one empty line and driven by the input; what was accepted
  // is performed.
  struct Session {
    QueryEditorState state;
    std::optional<bool> accepted;
    int32_t found = -2;
    bool ended = false;
  };
  Session Edit(const std::function<void(DialogContext*)>& drive) {
    Session session;
    session.state.table = kTable;
    AddQueryLine(session.state);
    session.ended = RunWithDialog(
        [&session] {
          session.accepted = OpenQueryEditor(session.state);
          int16_t error = 0;
          if (session.accepted && *session.accepted) session.found = PerformQuery(session.state, &error);
        },
        session.state.dialog, drive);
    return session;
  }

  VSystem fSystem;
  VSystem* fSavedSystem = nullptr;
  DialogFormServices fDialogForms{};
};

TEST_F(QueryEditorDialog, LinesChosenAndTypedInTheDialogQueryTheServer) {
  const Session s = Edit([](DialogContext* c) {
    ClickRow(c, "lfields", 0);  // the long integer
    ClickRow(c, "lcomp", 2);    // is greater than
    ClickObject(c, "rechval");
    TypeKeys("5");
    ClickObject(c, "badd");
    ClickRow(c, "lfields", 1);  // the text
    ClickRow(c, "lcomp", 1);    // is not equal to
    ClickObject(c, "rechval");
    TypeKeys("Ada");
    ClickObject(c, "Bok");
  });
  ASSERT_TRUE(s.ended);
  ASSERT_TRUE(s.accepted.has_value()) << "the dialog ran";
  EXPECT_TRUE(*s.accepted);
  ASSERT_EQ(s.state.lines.size(), 2u);
  const std::vector<int32_t> expected = BruteForce({{kLongField, 3, 0, "5"}, {kTextField, 2, 1, "Ada"}});
  EXPECT_EQ(s.found, int32_t(expected.size()));
  EXPECT_EQ(Selection(), expected);
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog closed";
}

// Choosing a field moves the focus to the operators, choosing an operator to the value: what is
// typed next is the line's value.
TEST_F(QueryEditorDialog, TheFocusFollowsTheFieldAndTheOperatorToTheValue) {
  const Session s = Edit([](DialogContext* c) {
    ClickRow(c, "lfields", 0);  // the long integer
    ClickRow(c, "lcomp", 4);    // is less than
    TypeKeys("3");
    ClickObject(c, "Bok");
  });
  ASSERT_TRUE(s.ended && s.accepted && *s.accepted);
  const std::vector<int32_t> expected = BruteForce({{kLongField, 5, 0, "3"}});
  EXPECT_EQ(s.found, int32_t(expected.size()));
  EXPECT_EQ(Selection(), expected);
}

// A Boolean field shows the true and false buttons in place of the value's text.
TEST_F(QueryEditorDialog, ABooleanFieldIsGivenByItsButtons) {
  for (const char* button : {"xboolrechval1", "xboolrechval2"}) {
    const Session s = Edit([button](DialogContext* c) {
      ClickRow(c, "lfields", 2);  // the Boolean
      ClickRow(c, "lcomp", 0);    // is equal to
      ClickObject(c, button);     // where the value's text stood
      ClickObject(c, "Bok");
    });
    ASSERT_TRUE(s.ended && s.accepted && *s.accepted) << button;
    EXPECT_TRUE(s.state.booleanButtons) << button;
    const bool wanted = std::string(button) == "xboolrechval1";
    EXPECT_EQ(Selection(), BruteForce({{kBooleanField, 1, 0, wanted ? "True" : "False"}})) << button;
  }
}

// The query entry opened on remembered criteria: Escape performs nothing and keeps them.
TEST_F(QueryEditorDialog, ACancelledEditorPerformsNothingAndKeepsTheRememberedLines) {
  QueryEditorState typed;
  typed.table = kTable;
  ::Type(typed, {{kLongField, 1, 0, "3"}});
  RememberedCriteria remembered{typed.lines, typed.paths, -1};
  const std::vector<int32_t> before = Selection();
  int16_t answer = -2;
  DialogContext* none = nullptr;
  TypeKeys("\x1B");
  ASSERT_TRUE(RunWithDialog([&] { answer = RunQuery(kTable, &remembered, false, false); }, none,
                            [](DialogContext*) {}));
  EXPECT_EQ(answer, 0) << "cancelled";
  EXPECT_EQ(remembered.count, -1);
  EXPECT_EQ(Selection(), before);
}

}  // namespace
