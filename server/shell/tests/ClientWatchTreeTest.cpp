// The debugger window's tree of runtime objects on a client of a real server: clicked open, the
// tables show the size of their selection and the fields of the current record, the sets and named
// selections show what the process and the server hold, the semaphores the process holding each,
// and the processes follow the scheduler's table; a double click watches a row in the expression list.
#include <algorithm>
#include <cstring>

#include "app/connection/RequestCounters.h"
#include "app/network/NetworkCounters.h"
#include "language/core/LanguageSemaphores.h"
#include "server/shell/tests/ClientDebuggerFixture.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/AWatchView.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

class ClientWatchTree : public ClientDebuggerFixture {
 protected:
  // Opens the row by a click on its expand box, as the user does, and waits for at least that many
  // rows with their texts (the process asks the server for them in between).
  std::vector<int32_t> Open(int16_t process, const AWatch& item, size_t least) {
    ADebugWindow* w = ShownDebugWindow(process);
    if (!w) return {};
    AWatchView* tree = w->GetCategoryView();
    const int32_t row = tree->FindRow(item);
    if (row != -1) tree->GetTreeView()->EnsureVisible(row, false);  // scrolled to, as the user would
    TbPoint box{}, text{};
    if (row == -1 || !tree->PointsOfRow(row, &box, &text)) return {};
    ClickAt(w, box);
    Drive([&] {
      const std::vector<int32_t> rows = tree->ChildRows(row);
      return ShownDebugWindow(process) && rows.size() >= least &&
             std::none_of(rows.begin(), rows.end(), [&](int32_t r) { return tree->NameOfRow(r).empty(); }) &&
             GetProcessState(process) == kProcessStateWaitingEvent;
    }, 5);
    return tree->ChildRows(row);
  }
  static std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& t : texts) all += t + "; ";
    return all;
  }
  // The rows' names and values, "name=value".
  static std::vector<std::string> Texts(AWatchView* tree, const std::vector<int32_t>& rows) {
    std::vector<std::string> texts;
    for (int32_t r : rows) texts.push_back(tree->NameOfRow(r) + "=" + tree->ValueOfRow(r));
    return texts;
  }
};

TEST_F(ClientWatchTree, ATablesSelectionOpensIntoTheFieldsOfItsCurrentRecord) {
  SetDetailedCounters(true);
  const int16_t n = StartConnected({"For(i;1;3)", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"S\"+%TO TEXT%(i)",
                                    "[1:2]:=i*7", "%STORE CURRENT RECORD%([1])", "End for",
                                    "%SELECT WHOLE TABLE%([1])", "%CREATE SET FROM SELECTION%([1];\"$mine\")",
                                    "%CREATE SET FROM SELECTION%([1];\"shared\")",
                                    "%COPY NAMED SELECTION%([1];\"kept\")", "%SELECTION TO FIRST%([1])", "<>vDone:=1"},
                                   12);
  ASSERT_GT(n, 0);
  ADebugWindow* w = StoppedAt(n, 12);
  ASSERT_NE(w, nullptr) << "connected " << connected << " error " << methodError;
  AWatchView* tree = w->GetCategoryView();
  ASSERT_NE(tree, nullptr);

  const std::vector<int32_t> tables = Open(n, AWatchFields(), 3);
  ASSERT_EQ(tables.size(), 3u) << "one row per table of the structure";
  EXPECT_EQ(tree->NameOfRow(tables[0]), "[1]");
  EXPECT_EQ(tree->ValueOfRow(tables[0]), "3 records in selection");
  EXPECT_EQ(tree->ValueOfRow(tables[1]), "0 records in selection");

  const std::vector<int32_t> fields = Open(n, AWatchFile(1), 3);
  ASSERT_EQ(fields.size(), 3u) << "one row per field of the table";
  const std::vector<std::string> texts = Texts(tree, fields);
  EXPECT_NE(texts[0].find("S1"), std::string::npos) << texts[0] << ": the first record is current";
  EXPECT_EQ(texts[1], "[1:2]=7");
  EXPECT_EQ(texts[2], "[1:3]=") << "a subtable field shows no value";

  // A double click on the field's row watches it in the expression list.
  TbPoint box{}, text{};
  tree->GetTreeView()->EnsureVisible(fields[1], false);
  ASSERT_TRUE(tree->PointsOfRow(fields[1], &box, &text));
  ClickAt(w, text);
  ClickAt(w, text);
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n) && int32_t(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).size()) == 1; }, 5));
  EXPECT_EQ(ShownDebugWindow(n)->GetWatchView()->ValueOfRow(ShownDebugWindow(n)->GetWatchView()->ChildRows(-1).at(0)), "7");

  const std::vector<std::string> sets = Texts(tree, Open(n, AWatchSets(), 2));
  EXPECT_NE(std::find(sets.begin(), sets.end(), "$mine=3 records of [1]"), sets.end()) << "the process's own set: " << Joined(sets);
  EXPECT_NE(std::find(sets.begin(), sets.end(), "shared=3 records of [1]"), sets.end()) << "the server's set";
  const std::vector<std::string> named = Texts(tree, Open(n, AWatchNamedSelections(), 1));
  EXPECT_NE(std::find(named.begin(), named.end(), "kept=3 records of [1]"), named.end()) << Joined(named);

  // The request sender's counters as it keeps them, the process being stopped: the total, the
  // process's own, and with the detailed counters the last window's figures per second.
  const std::vector<int32_t> rows = Open(n, AWatchInfoCategory(25), 5);
  tree->UpdateRows();
  const std::vector<std::string> counters = Texts(tree, rows);
  ASSERT_GT(ProcessRequestCount(n), 0u);
  ASSERT_GE(TotalRequestCount(), ProcessRequestCount(n));
  auto digits = [](std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
  };
  ASSERT_EQ(counters.size(), 5u) << Joined(counters);
  EXPECT_EQ(digits(counters[0]), "SentRequests=" + std::to_string(TotalRequestCount()));
  EXPECT_EQ(digits(counters[1]), "SentRequestsbyProcess=" + std::to_string(ProcessRequestCount(n)));
  const RequestWindow& last = LastRequestWindow();
  auto perSecond = [](uint64_t count) { return count == 0 ? std::string("-") : std::to_string(count / 3) + "/s"; };
  EXPECT_EQ(digits(counters[2]), "SentRequestsPerSecond=" + perSecond(last.requests));
  EXPECT_EQ(digits(counters[3]), "ReceivedBytes=" + perSecond(last.received));
  EXPECT_EQ(digits(counters[4]), "SentBytes=" + perSecond(last.sent));
  // What is typed into the process's count replaces it.
  ASSERT_TRUE(tree->ItemOfRow(rows[1])->SetValueFromText("0"));
  tree->UpdateRows();
  EXPECT_EQ(tree->ValueOfRow(rows[1]), "-");
  EXPECT_EQ(ProcessRequestCount(n), 0u);

  DisplayInjectKeyDown('r', 0, kTbCmdKey);
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(methodError, 0);
  SetDetailedCounters(false);
}

TEST_F(ClientWatchTree, ASemaphoreShowsTheProcessHoldingItAndTheProcessesFollowTheTable) {
  bool holding = false, release = false;
  const std::string holderName = "holder";
  const int16_t holder = Spawn([&](LanguageTask*) {
    // Numbered and named as the program's language processes are.
    taskuser* record = gCurrentTaskUser;
    record->fLanguageNumber = 40;
    record->fName[0] = uint8_t(holderName.size());
    std::memcpy(record->fName + 1, holderName.data(), holderName.size());
    holding = !TestAndSetSemaphore(reinterpret_cast<const unsigned char*>("\x05$lock"), 0);
    while (!release) YieldToScheduler();
    ClearSemaphore(reinterpret_cast<const unsigned char*>("\x05$lock"));
  });
  ASSERT_TRUE(Drive([&] { return holding; }, 5));
  const int16_t n = StartConnected({"a:=1", "<>vDone:=1"}, 2);
  ASSERT_GT(n, 0);
  ADebugWindow* w = nullptr;
  w = StoppedAt(n, 2);
  ASSERT_NE(w, nullptr);
  AWatchView* tree = w->GetCategoryView();

  const std::vector<std::string> semaphores = Texts(tree, Open(n, AWatchSemaphores(), 1));
  ASSERT_EQ(semaphores.size(), 1u);
  EXPECT_EQ(semaphores[0], "$lock=Held by " + holderName);

  const std::vector<int32_t> processes = Open(n, AWatchProcesses(), size_t(ProcessCount()));
  EXPECT_EQ(int16_t(processes.size()), ProcessCount());
  const std::string holderRow = tree->NameOfRow(processes[size_t(holder - 1)]);
  EXPECT_EQ(holderRow, std::to_string(holder) + ": " + holderName);
  EXPECT_NE(tree->ValueOfRow(processes[size_t(holder - 1)]).find("s "), std::string::npos) << "its time and state";

  // A new process, then the refresh key: the open category is made again with one more row.
  bool stop = false;
  const int16_t extra = Spawn([&](LanguageTask*) {
    while (!stop) YieldToScheduler();
  });
  ASSERT_GT(extra, 0);
  DisplayInjectKeyDown(16, 0x65);  // F9
  const int32_t category = tree->FindRow(AWatchProcesses());
  EXPECT_TRUE(Drive([&] { return tree->ChildRows(category).size() == size_t(ProcessCount()); }, 5));
  EXPECT_NE(tree->NameOfRow(tree->ChildRows(category)[size_t(extra - 1)]).find(std::to_string(extra) + ": "),
            std::string::npos);

  release = true;
  DisplayInjectKeyDown(16, 0x65);
  EXPECT_TRUE(Drive([&] {
    const std::vector<std::string> now = Texts(tree, tree->ChildRows(tree->FindRow(AWatchSemaphores())));
    return now.empty() || now[0] == "$lock=";
  }, 5)) << "a semaphore that nobody holds shows no holder";
  stop = true;
  DisplayInjectKeyDown('r', 0, kTbCmdKey);
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n) && !ProcessIsAlive(holder) && !ProcessIsAlive(extra); }));
}

}  // namespace
