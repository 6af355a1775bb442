// The information rows of the watch tree on the program's real counters: the request counts and
// their editing, the detailed counters' rows, the sizes, the next query's destination with its child
// row, and the stream form of every kind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "app/connection/RequestCounters.h"
#include "app/network/NetComponentCall.h"
#include "app/network/NetworkCounters.h"
#include "platform/porting/TbTime.h"
#include "language/commands/CommandProcessState.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/system/DebuggerServices.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VHandleStreamVIT.h"

namespace {

// Reads the rows without a stopped process: they take their figures from counters of the whole
// program, so a test that switches the detailed counters on has to switch them off again for the
// next one.
class InformationCounters : public DebuggerFixture {
 protected:
  // Passes no stack and no frame, as these rows need neither. The text starts as "?", so a row
  // that fails without writing anything is told from one whose value is really empty.
  static std::string Value(AWatch& item) {
    std::string text = "?";
    EXPECT_TRUE(item.GetValueText(nullptr, nullptr, &text));
    return text;
  }
  // Lists the kinds of a category's fixed rows in their order, repeats included, so a comparison
  // also catches a row that moved or came twice.
  static std::vector<int32_t> Kinds(int16_t category) {
    WatchChildren rows;
    AWatchInfoCategory(category).AddFixedChildren(&rows);
    std::vector<int32_t> kinds;
    for (const auto& row : rows) kinds.push_back(row->GetKind());
    return kinds;
  }
};

TEST_F(InformationCounters, TheDetailedCountersAddTheirRowsAndCategories) {
  // Asks for the category list anew at each call, because the switch of the detailed counters
  // changes what it holds.
  auto categories = [] {
    std::vector<int32_t> kinds;
    for (const auto& c : WatchCategories(false)) kinds.push_back(c->GetKind());
    return kinds;
  };
  const std::vector<int32_t> general = {kWatchDefaultTable,  kWatchExecutionCycle, kWatchInTransaction,
                                        kWatchStackSpace,    kWatchMinStackSpace,  kWatchDebug,
                                        kWatchAutoAller,     kWatchAutoRetour,     kWatchSearchDestination,
                                        kWatchSearchLimit};
  const std::vector<int32_t> web = {kWatchWebFileToSend, kWatchWebCache, kWatchWebElapsed, kWatchWebNumHits,
                                    kWatchWebRunningTasks};
  ASSERT_FALSE(DetailedCountersOn()) << "off at start";
  EXPECT_EQ(Kinds(12), general);
  // Both rows have one kind; only their index tells them apart, and a list of kinds does not show
  // it.
  EXPECT_EQ(Kinds(25), (std::vector<int32_t>{kWatchRequestNumberCS, kWatchRequestNumberCS}));
  EXPECT_TRUE(Kinds(26).empty());
  EXPECT_TRUE(Kinds(27).empty());
  EXPECT_EQ(Kinds(28), web);
  std::vector<int32_t> shown = categories();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kWatchNetworkTimeInfo), 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kWatchSchedulerInfo), 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), kWatchWebServerInfo), 1);

  SetDetailedCounters(true);
  EXPECT_EQ(Kinds(25), (std::vector<int32_t>{kWatchRequestNumberCS, kWatchRequestNumberCS, kWatchRequestCS,
                                             kWatchBytesICS, kWatchBytesOCS}));
  EXPECT_EQ(Kinds(26).size(), 35u);
  EXPECT_EQ(Kinds(27).size(), 6u);
  shown = categories();
  // The two additional categories have to come at the end, the scheduler's before the network's.
  // The absence checks above use a count, which does not depend on position.
  EXPECT_EQ(std::vector<int32_t>(shown.end() - 2, shown.end()),
            (std::vector<int32_t>{kWatchSchedulerInfo, kWatchNetworkTimeInfo}));
  // Fixed rows stay when their category collapses; the rows of the others go.
  EXPECT_FALSE(AWatchInfoCategory(12).Collapsed());
  EXPECT_TRUE(AWatchFields().Collapsed());
  // The switch outlives this test, and the assertion near its start relies on finding it off.
  SetDetailedCounters(false);
}

TEST_F(InformationCounters, TheRequestCountsShowDashForZeroAndTakeWhatIsTyped) {
  // The index picks the counter: 0 is the total of the program, -1 the count of the current
  // process. Any typing into index 3 is refused below.
  AWatchRequestNumberCS total(0), own(-1), other(3);
  EXPECT_EQ(total.GetName(), "Sent Requests");
  EXPECT_EQ(own.GetName(), "Sent Requests by Process");
  EXPECT_TRUE(own.IsValueEditable());
  EXPECT_FALSE(AWatchFreeMem().IsValueEditable());
  struct Case {
    AWatchRequestNumberCS* item;
    const char* typed;
    bool taken;
    uint64_t total, own;
    const char* totalText;
    const char* ownText;
  };
  // The cases run in order on the same two counters, so each expectation includes what the earlier
  // ones left: typing "12" for the process keeps the total at 1234567. Words before the number and
  // spaces between its digits are skipped. "--5" is taken as 5, while "-5" is refused and the 5
  // stays. The twenty nines exceed the largest uint64_t, 18446744073709551615, and are refused
  // without changing anything.
  const Case kCases[] = {
      {&total, "1234567", true, 1234567, 0, "1 234 567", "-"},
      {&own, "12", true, 1234567, 12, "1 234 567", "12"},
      {&own, "0", true, 1234567, 0, "1 234 567", "-"},
      {&total, "count: 9 876 543 210", true, 9876543210ull, 0, "9 876 543 210", "-"},
      {&total, "--5", true, 5, 0, "5", "-"},
      {&total, "-5", false, 5, 0, "5", "-"},
      {&total, "99999999999999999999", false, 5, 0, "5", "-"},
      {&other, "7", false, 5, 0, "5", "-"},
  };
  // Both counters and both texts are compared after each case, so a value that went to the wrong
  // counter, or a refusal that still wrote something, shows at once.
  for (const Case& c : kCases) {
    EXPECT_EQ(c.item->SetValueFromText(c.typed), c.taken) << c.typed;
    EXPECT_EQ(TotalRequestCount(), c.total) << c.typed;
    EXPECT_EQ(ProcessRequestCount(CurrentProcessNumber()), c.own) << c.typed;
    EXPECT_EQ(Value(total), c.totalText) << c.typed;
    EXPECT_EQ(Value(own), c.ownText) << c.typed;
  }
}

TEST_F(InformationCounters, SizesAndFixedTexts) {
  // The text can be 5 000 only if no lower figure is held at this point, since a later, higher one
  // would not replace it.
  RecordStackSpace(5000);
  EXPECT_EQ(Value(*std::make_unique<AWatchMinStackSpace>()), "5 000 bytes");
  RecordStackSpace(4000);
  EXPECT_EQ(Value(*std::make_unique<AWatchMinStackSpace>()), "4 000 bytes") << "the lowest is kept";
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  // The cast comes before the multiplication, so the product is made in 64 bits even where long
  // has 32. The limit of 2097152000 bytes divided by 1024 gives the 2 048 000 KB expected below;
  // on a machine with less memory that text is not compared.
  const int64_t physical = std::min<int64_t>(int64_t(pages) * page, 2097152000);
  AWatchDebug memory(0), other(1);
  EXPECT_EQ(memory.GetName(), "Physical memory");
  if (physical == 2097152000) {
    EXPECT_EQ(Value(memory), "2 048 000 KB") << "at most 2097152000 bytes";
  }
  EXPECT_EQ(Value(other), "N/A");
  EXPECT_EQ(Value(*std::make_unique<AWatchInTransaction>()), "False");
  EXPECT_EQ(Value(*std::make_unique<AWatchDefaultTable>()), "Nil");
  EXPECT_EQ(Value(*std::make_unique<AWatchExecutionCycle>()), "");
  EXPECT_EQ(AWatchTimeInComm(10).GetName(), "Time in: c_Read");
  EXPECT_EQ(AWatchSchedulerTime(5).GetName(), "Time in: sch_ToolBar");
  EXPECT_EQ(AWatchRequestCS().GetName(), "Sent Requests Per Second");
  EXPECT_EQ(Value(*std::make_unique<AWatchRequestCS>()), "-") << "no window published yet";
  // Without the web server every row of it shows "-" and there is no file to send.
  for (AWatch* item : std::initializer_list<AWatch*>{new AWatchWebCache, new AWatchWebElapsed, new AWatchWebNumHits,
                                                      new AWatchWebRunningTasks}) {
    // Takes over the object made with new in the list. EXPECT does not leave the loop, so each of
    // the four gets its owner even when a comparison fails.
    std::unique_ptr<AWatch> held(item);
    EXPECT_EQ(Value(*held), "-") << held->GetName();
  }
  EXPECT_EQ(Value(*std::make_unique<AWatchWebFileToSend>()), "");
}

TEST_F(InformationCounters, TheNetworkTimeRowsShowTheLastWindowOfTheDispatcher) {
  AWatchTimeInComm row(kNetLocalAddresses);
  EXPECT_EQ(row.GetName(), "Time in: c_InetInterfaceInfo");
  // Sends one operation through the dispatcher, which is where the calls are counted and timed.
  // The addresses it fetches are dropped; only the result code goes back to the caller.
  auto call = [] {
    uint32_t addresses[16] = {};
    NetParamBlock block;
    block.operation = kNetLocalAddresses;
    block.data = addresses;
    block.length = 16;
    return NetComponentCall(&block, 1);
  };
  call();
  EXPECT_EQ(Value(row), "-") << "not timed while the detailed counters are off";
  SetDetailedCounters(true);
  // Calls over more than one window: the first window's figures are published by a call after it.
  const uint32_t start = TbTickCount();
  int32_t calls = 0;
  // The subtraction is unsigned, so it stays right if the tick count wraps round during the loop.
  // Two ticks beyond the window leave room for a call after its end, without which nothing would
  // be published. The short sleep spreads the calls over the window.
  while (TbTickCount() - start < kCounterWindowTicks + 2) {
    ASSERT_GE(call(), 0);
    ++calls;
    usleep(2000);
  }
  const NetOperationTimes& published = PublishedNetOperationTimes();
  ASSERT_GT(published.calls[kNetLocalAddresses], 0u);
  // Only an upper limit can be given: calls made after the window closed are in the loop's count
  // but not in the published one. The call made before the switch was not timed and does not count
  // either.
  EXPECT_LE(published.calls[kNetLocalAddresses], uint32_t(calls));
  // The row shows averages per second over a window of three seconds, in whole numbers: 6000
  // microseconds in 30 calls would read "2 ms/s (10 calls)". No call is made between reading the
  // figures and asking the row, so both see the same window.
  EXPECT_EQ(Value(row), std::to_string(published.micros[kNetLocalAddresses] / 3000) + " ms/s (" +
                            std::to_string(published.calls[kNetLocalAddresses] / 3) + " calls)");
  EXPECT_EQ(Value(*std::make_unique<AWatchTimeInComm>(kNetSend)), "-") << "an operation not called";
  SetDetailedCounters(false);
}

TEST_F(InformationCounters, TheNextQuerysDestinationShowsItsNameAndItsObjectAsChild) {
  struct Case {
    int16_t destination;
    const char* name;
    uint8_t scope;
    const char* text;
    int32_t childKind;  // 0 none
  };
  // The scope chooses both the prefix of the name and the kind of the child: 0 gives "$", 1 gives
  // none and 2 gives "<>", with the scope added to kWatchVariable.
  const Case kCases[] = {
      {0, "", 0, "Current selection", 0},
      {1, "found", 0, "Set: found", kWatchSet},
      {2, "kept", 0, "Named selection: kept", kWatchNamedSelection},
      {3, "count", 0, "Variable: $count", kWatchVariable + 0},
      {3, "count", 1, "Variable: count", kWatchVariable + 1},
      {3, "count", 2, "Variable: <>count", kWatchVariable + 2},
  };
  for (const Case& c : kCases) {
    CommandProcessState& state = CommandState();
    state.query.destination = c.destination;
    // A length byte of zero empties the Pascal string. The state is shared by all the cases, and
    // without this the variable cases would still carry "kept" from the case before them.
    state.query.name[0] = 0;
    state.hasDestinationVariable = c.destination == 3;
    ::CStringToPString(c.name, c.destination == 3 ? state.destinationVariable.name : state.query.name, 31);
    state.destinationVariable.scope = c.scope;
    AWatchSearchDestination row;
    EXPECT_EQ(Value(row), c.text);
    EXPECT_EQ(row.IsContainer(), c.childKind != 0) << c.text;
    WatchChildren children;
    row.Expanding(&children);
    // This has to be an assertion that ends the test, because children[0] is read next.
    ASSERT_EQ(children.size(), c.childKind ? 1u : 0u) << c.text;
    if (c.childKind) {
      EXPECT_EQ(children[0]->GetKind(), c.childKind) << c.text;
      // "Variable: " has ten characters, so cutting them from "Variable: $count" leaves "$count",
      // the name with its prefix. A set or a named selection has the bare name.
      EXPECT_EQ(children[0]->GetName(), c.destination == 3 ? std::string(c.text).substr(10) : c.name);
    }
  }
  CommandState().query.limit = 25;
  EXPECT_EQ(Value(*std::make_unique<AWatchSearchLimit>()), "25");
}

TEST_F(InformationCounters, EveryKindIsReadBackAsWritten) {
  // Needed while the rows are collected, as categories 26 and 27 are empty without it. The rows
  // made stay valid after it is switched off again.
  SetDetailedCounters(true);
  WatchChildren rows;
  for (int16_t category : {12, 25, 26, 27, 28}) AWatchInfoCategory(category).AddFixedChildren(&rows);
  rows.emplace_back(new AWatchFreeMem);
  rows.emplace_back(new AWatchMemoryLoad);
  SetDetailedCounters(false);
  // The sum follows the order of collection: categories 12, 25, 26, 27 and 28, then the two memory
  // rows. A category that lost rows would otherwise just shorten the loop and pass.
  ASSERT_EQ(rows.size(), 10u + 5u + 35u + 6u + 5u + 2u);
  for (const auto& row : rows) {
    TbHandle written = nullptr;
    ASSERT_EQ(WriteObjectToHandle(*row, &written), 0) << row->GetName();
    // A clone has the right class but also carries the index. Left so, it would equal the row even
    // if the stream had lost the index; that is why the indexed kinds are replaced by blanks of
    // index 0 below.
    std::unique_ptr<AWatch> blank(row->Clone());
    if (auto* indexed = dynamic_cast<AWatchInformation*>(blank.get()); indexed && indexed->GetIndex() != 0) {
      // A blank of the kind, as the factory makes it: index 0.
      if (row->GetKind() == kWatchTimeInComm) blank.reset(new AWatchTimeInComm(0));
      if (row->GetKind() == kWatchSchedulerTime) blank.reset(new AWatchSchedulerTime(0));
      if (row->GetKind() == kWatchRequestNumberCS) blank.reset(new AWatchRequestNumberCS(0));
    }
    EXPECT_EQ(ReadObjectFromHandle(*blank, written), 0) << row->GetName();
    EXPECT_TRUE(blank->IsSame(*row)) << row->GetName();
    EXPECT_EQ(blank->GetName(), row->GetName());
    // The written handle belongs to the test; reading from it does not use it up.
    TbDisposeHandle(written);
  }
  // Equality includes the index, which gives the comparisons in the loop their meaning.
  EXPECT_FALSE(AWatchTimeInComm(3).IsSame(AWatchTimeInComm(4)));
  EXPECT_TRUE(AWatchWebCache().IsSame(AWatchWebCache()));
}

}  // namespace
