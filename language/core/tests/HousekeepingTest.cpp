// Memory shortage, the shared section and the message queue, sort criteria, the record helpers, the
// tables leading to a set, and the structure cache's use counts, checks and notifications.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/ClientRecords.h"
#include "language/core/DesignServices.h"
#include "language/core/MemoryShortage.h"
#include "language/core/RecordAccessServices.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/SharedLocks.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/porting/TbTime.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/Scheduler.h"

namespace {

// ---- memory shortage ----

int32_t gPictureWanted = 0;
// What the plugin step answers; a value other than 0 ends the steps.
int32_t gPlugins = 0;
// The steps in the order they ran: 1 pictures, 2 icons, 3 plugins, 4 debugger.
std::vector<int> gOrder;
// Calls back into the routine that is running it. The nested call must answer 0 without starting
// the steps again; otherwise this step would call itself without end and gOrder would hold more
// than one 1.
int32_t Pictures(int32_t wanted) {
  gPictureWanted = wanted;
  gOrder.push_back(1);
  return FreeMemoryForShortage(100);  // a nested call answers 0
}
int32_t Icons() {
  gOrder.push_back(2);
  return 0;
}
int32_t Plugins() {
  gOrder.push_back(3);
  return gPlugins;
}
int32_t Debugger() {
  gOrder.push_back(4);
  return 0;
}

class MemoryShortage : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    MemoryShortageServices steps{};
    steps.pictureCache = Pictures;
    steps.iconCache = Icons;
    steps.plugins = Plugins;
    steps.debuggerCaches = Debugger;
    InstallHook<MemoryShortageServices>(steps);
    gOrder.clear();
    // The reserve is set aside so that the results come from the steps alone; TearDown puts it
    // back.
    fReserve = MemoryReserveBlock;
    MemoryReserveBlock = nullptr;  // nothing to spend
  }
  // Installs steps that free nothing instead of null pointers, so that a shortage met after this
  // test still finds functions to call.
  void TearDown() override {
    MemoryShortageServices none{};
    none.pictureCache = [](int32_t) { return int32_t(0); };
    none.iconCache = none.plugins = none.debuggerCaches = [] { return int32_t(0); };
    InstallHook<MemoryShortageServices>(none);
    MemoryReserveBlock = fReserve;
    LanguageFixture::TearDown();
  }
  TbHandle fReserve = nullptr;
};

TEST_F(MemoryShortage, ARequestBelowTheMinimumFreesForTheMinimum) {
  // 100 lies below the minimum, so the picture step is asked for the minimum instead. No step
  // reports success, so all four run and the answer is 0.
  EXPECT_EQ(FreeMemoryForShortage(100), 0);
  EXPECT_EQ(gPictureWanted, kDefaultMinimumToFree);
  EXPECT_EQ(gOrder, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MemoryShortage, APluginThatFreedEnoughEndsTheSteps) {
  // The plugins now report success: the answer is the wanted size plus 10, here 50010, and the
  // debugger step is not reached.
  gPlugins = 1;
  EXPECT_EQ(FreeMemoryForShortage(50000), 50000 + 10);
  EXPECT_EQ(gOrder, (std::vector<int>{1, 2, 3}));
  // The variable outlives the test, so it is set back for the others.
  gPlugins = 0;
}

// ---- the shared section and the message queue ----

class Locks : public LanguageFixture {};

// The first process takes the section twice and gives way five times after the first release. If
// one release were enough, the second process would get in there and its line would come before
// "first released".
TEST_F(Locks, TheSharedSectionIsReentrantAndMakesOthersWait) {
  std::vector<std::string> log;
  int16_t first = Spawn([&](LanguageTask*) {
    ASSERT_TRUE(AcquireSharedSection());
    ASSERT_TRUE(AcquireSharedSection()) << "again, without waiting";
    log.push_back("first holds");
    for (int i = 0; i < 5; ++i) YieldToScheduler();
    ReleaseSharedSection();
    log.push_back("first released once");
    for (int i = 0; i < 5; ++i) YieldToScheduler();
    // There is no yield between this release and the log line after it, so the waiting process
    // cannot log first.
    ReleaseSharedSection();
    log.push_back("first released");
  });
  int16_t second = Spawn([&](LanguageTask*) {
    while (log.empty()) YieldToScheduler();
    EXPECT_TRUE(AcquireSharedSection());
    log.push_back("second holds");
    ReleaseSharedSection();
  });
  ASSERT_TRUE(Pass([&] { return !ProcessIsAlive(first) && !ProcessIsAlive(second); }));
  EXPECT_EQ(log, (std::vector<std::string>{"first holds", "first released once", "first released", "second holds"}));
  EXPECT_EQ(SharedSectionOwner(), 0);
}

TEST_F(Locks, MessagesComeOutInTheOrderPushed) {
  InitMessageQueue();
  PendingMessage m{};
  EXPECT_FALSE(PopMessage(&m));
  for (int16_t i = 1; i <= 3; ++i) {
    m.word = i;
    ASSERT_TRUE(PushMessage(m));
  }
  // One struct was overwritten for each push, so the words 1, 2 and 3 coming out show that the
  // queue keeps copies.
  for (int16_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(PopMessage(&m));
    EXPECT_EQ(m.word, i);
  }
  EXPECT_FALSE(PopMessage(&m));
  ClearMessageQueue();
}

// ---- the client's record helpers over a scripted server ----

struct FakeClient {
  // Holds what the scripted server answers and counts what it was asked. A request without an
  // entry in answers succeeds, and one without an entry in replies gives no handle.
  std::vector<int16_t> requests;
  std::map<int16_t, int16_t> answers;  // request -> error
  std::map<int16_t, std::vector<uint8_t>> replies;
  SortCriteriaList list;
  std::map<int16_t, int16_t> counters;
  int refreshes = 0;
  int visits = 0;
};
// The hooks are plain functions without a data argument, so they reach the fixture's client
// through this pointer.
FakeClient* gClient = nullptr;

// Error and reply are looked up separately, so a request can fail and still hand back a reply.
int16_t Request(int16_t number, const void*, int32_t, TbHandle* reply) {
  gClient->requests.push_back(number);
  if (number == kRequestPoll) YieldToScheduler();  // another process may come in meanwhile
  *reply = nullptr;
  auto r = gClient->replies.find(number);
  if (r != gClient->replies.end()) {
    *reply = NewMemHandle(int32_t(r->second.size()));
    std::memcpy(**reply, r->second.data(), r->second.size());
  }
  auto a = gClient->answers.find(number);
  return a == gClient->answers.end() ? 0 : a->second;
}
SortCriteriaList* List(int16_t) { return &gClient->list; }
// Table 1: field 2 Text, 5 a picture, 6 a subtable, 7 a BLOB, 9 none, the others long integers.
uint8_t FieldType(int16_t table, int16_t field) {
  if (table != 1 || field == 9) return 255;
  switch (field) {
    case 2: return kFieldText;
    case 5: return kFieldPicture;
    case 6: return kFieldSubtable;
    case 7: return kFieldBlob;
    default: return kFieldLong;
  }
}
// A table asked for the first time starts at 0. The address stays good afterwards, since a map
// does not move its elements when others are added.
int16_t* Counter(int16_t table) { return &gClient->counters[table]; }
void ForceRefresh() { ++gClient->refreshes; }
// Makes one visit with the caller's data, as if a single process had table states.
void EachProcess(void (*visit)(void*), void* data) {
  ++gClient->visits;
  visit(data);
}

class ClientRecords : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    gClient = &fClient;
    ClientRecordServices services{};
    services.request = Request;
    services.sortCriteria = List;
    services.fieldType = FieldType;
    services.descriptorUseCounter = Counter;
    services.forceStructureRefresh = ForceRefresh;
    services.forEachProcessWithTableStates = EachProcess;
    InstallHook<ClientRecordServices>(services);
  }
  // The criteria are cleared first, because the list is reached through the installed hook and
  // gClient. Only then may the hooks and the pointer go.
  void TearDown() override {
    ClearSortCriteria(1);
    InstallHook<ClientRecordServices>(ClientRecordServices{});
    InstallHook<DesignServices>(DesignServices{});
    gClient = nullptr;
    LanguageFixture::TearDown();
  }
  FakeClient fClient;
};

// A field sorts when it holds values to compare, Text among them; a field table of 0 is the table's.
TEST_F(ClientRecords, AFieldOfValuesToCompareIsASortCriterion) {
  // Three of the cases are added. Field 2 counts twice, once under table 1 and once under 0, so a
  // repeated field is not refused. Field 3 of table 4 fails because the scripted server knows no
  // fields there.
  const struct {
    int16_t field, fieldTable;
    bool added;
  } kCases[] = {{2, 1, true}, {2, 0, true}, {3, 1, true}, {0, 1, false}, {5, 1, false},
                {6, 1, false}, {7, 1, false}, {9, 1, false}, {3, 4, false}};
  int16_t added = 0;
  for (const auto& c : kCases) {
    EXPECT_EQ(AddSortCriterion(1, true, 1, c.field, c.fieldTable, nullptr), c.added)
        << c.field << " of " << c.fieldTable;
    if (c.added) ++added;
  }
  EXPECT_EQ(fClient.list.count, added);
  EXPECT_FALSE(AddSortCriterion(1, false, 0, 0, 0, nullptr)) << "a formula entry needs a formula";
  EXPECT_TRUE(AddSortCriterion(1, false, 0, 0, 0, NewMemHandle(4)));
  EXPECT_EQ(fClient.list.count, added + 1);
  // The list holds four entries by now, three fields and one formula. With the mark set, the next
  // one replaces them instead of becoming the fifth.
  fClient.list.pending = true;
  EXPECT_TRUE(AddSortCriterion(1, true, 0, 4, 1, nullptr));
  EXPECT_EQ(fClient.list.count, 1) << "a pending mark starts a new list";
}

TEST_F(ClientRecords, TheLockHolderAndARefusedDeletion) {
  // The two bytes are one word with the low byte first, so the holder is process 7. The reply
  // stays in place for the second call, where the error alone turns the answer into 0.
  fClient.replies[kRequestLockHolder] = {7, 0};
  EXPECT_EQ(AskLockHolder(1, 5), 7);
  fClient.answers[kRequestLockHolder] = -1;
  EXPECT_EQ(AskLockHolder(1, 5), 0) << "the request failed";
  fClient.answers[kRequestDeleteRecord] = -9;
  // The deletion runs inside a process, and the error the server gave is read back there as the
  // pending runtime error.
  RunInProcess([](LanguageTask*) {
    EXPECT_FALSE(DeleteServerRecord(1, 5, false));
    EXPECT_EQ(PendingRuntimeError(), -9);
  });
}

TEST_F(ClientRecords, TheUsersTextOfTheDialog) {
  unsigned char text[256];
  RecordHolderUserText(-1, text);
  EXPECT_EQ(text[0], 0);
  RecordHolderUserText(-5, text);
  EXPECT_EQ(text[0], 0) << "no list holds -5";
}

// Table descriptors made by hand: the head and 66-byte field entries.
TbHandle Descriptor(int16_t table, const std::vector<std::pair<uint8_t, int16_t>>& fields) {
  int32_t size = kTableDescriptorHeadSize + kFieldEntrySize * int32_t(fields.size());
  TbHandle d = NewMemHandle(size);
  // Everything not set below reads as 0, so a field has no subtable until SetDescriptorSubtable
  // links one.
  std::memset(*d, 0, size_t(size));
  int16_t count = int16_t(fields.size());
  std::memcpy(*d, &count, 2);
  std::memcpy(*d + kDescriptorTableNumber, &table, 2);
  // Each pair is a field's type and the number of the table it relates to, 0 for none. Entry j
  // describes field j + 1.
  for (size_t j = 0; j < fields.size(); ++j) {
    char* entry = *d + kTableDescriptorHeadSize + kFieldEntrySize * int32_t(j);
    entry[kFieldEntryType] = char(fields[j].first);
    std::memcpy(entry + kFieldEntryRelatedTable, &fields[j].second, 2);
  }
  return d;
}

TEST_F(ClientRecords, TablesRelatedBothWaysEndTheWalk) {
  ClearDescriptorArray();
  TbHandle first = Descriptor(1, {{kFieldLong, 2}});
  TbHandle second = Descriptor(2, {{kFieldLong, 1}});
  SetTableDescriptor(1, first);
  SetTableDescriptor(2, second);
  TableSet marked;
  // The set works in reverse: a cleared bit means marked. All bits on is thus the empty set, and
  // clearing bit 2 marks table 2 as the goal.
  std::memset(marked.bits, 0xFF, sizeof marked.bits);
  marked.Set(2, false);
  // Starts empty and must be empty again after the call, so the walk takes back each table it
  // entered here.
  TableSet path{};
  EXPECT_TRUE(MarkTablesLeadingToSet(marked, path, first));
  EXPECT_FALSE(marked.Has(1)) << "the first table is marked";
  for (uint8_t b : path.bits) EXPECT_EQ(b, 0);
  // The array lets go of the descriptors before they are disposed.
  ClearDescriptorArray();
  DisposeMemHandle(first);
  DisposeMemHandle(second);
}

TEST_F(ClientRecords, ATableWhoseSubtableRelatesToAMarkedTableIsMarked) {
  ClearDescriptorArray();
  TbHandle target = Descriptor(3, {{kFieldLong, 0}});
  // The relation to table 3 sits in the subtable, which has no table number of its own. The walk
  // must go down through field 1 of the owner and mark the owner, table 1.
  TbHandle subtable = Descriptor(0, {{kFieldLong, 3}});
  TbHandle owner = Descriptor(1, {{kSubtableFieldType, 0}});
  SetDescriptorSubtable(owner, 1, subtable);
  SetTableDescriptor(1, owner);
  SetTableDescriptor(3, target);
  TableSet marked;
  std::memset(marked.bits, 0xFF, sizeof marked.bits);
  marked.Set(3, false);
  TableSet path{};
  EXPECT_TRUE(MarkTablesLeadingToSet(marked, path, owner));
  EXPECT_FALSE(marked.Has(1));
  ClearDescriptorArray();
  DisposeMemHandle(target);
  DisposeMemHandle(subtable);
  DisposeMemHandle(owner);
}

TEST_F(ClientRecords, ADescriptorUsedTwiceStaysAfterOneRelease) {
  // The counter belongs to the table number stored in the descriptor, here 4, and not to the
  // handle.
  TbHandle descriptor = Descriptor(4, {{kFieldLong, 0}});
  RunInProcess([&](LanguageTask*) {
    EXPECT_FALSE(UseTableDescriptor(descriptor));
    EXPECT_EQ(fClient.counters[4], 1);
    EXPECT_FALSE(UseTableDescriptor(descriptor));
    EXPECT_EQ(fClient.counters[4], 2);
    ReleaseTableDescriptor(descriptor);
    EXPECT_EQ(fClient.counters[4], 1) << "still in use";
    ReleaseTableDescriptor(descriptor);
    EXPECT_EQ(fClient.counters[4], 0);
    ReleaseTableDescriptor(descriptor);
    EXPECT_EQ(fClient.counters[4], 0) << "never below 0";
  });
  DisposeMemHandle(descriptor);
}

// Each comparison adds 1 when it holds and 0 when it does not.
int CountOf(const std::vector<int16_t>& requests, int16_t number) {
  int n = 0;
  for (int16_t r : requests) n += r == number;
  return n;
}

TEST_F(ClientRecords, TwoProcessesCheckTheStructureOnce) {
  // Puts the last check one tick beyond the interval, so the next call has to ask the server.
  SetLastStructureCheck(TbTickCount() - kStructureCheckInterval - 1);
  // The first process gives way in the middle of its poll, which lets the second come in while the
  // check is still open. A single poll in the end shows that the second waited or found the work
  // done.
  int16_t a = Spawn([](LanguageTask*) { SyncStructureIfChanged(); });
  int16_t b = Spawn([](LanguageTask*) { SyncStructureIfChanged(); });
  ASSERT_TRUE(Pass([&] { return !ProcessIsAlive(a) && !ProcessIsAlive(b); }));
  EXPECT_EQ(CountOf(fClient.requests, kRequestPoll), 1) << "the second found the structure current";
  SyncStructureIfChanged();
  EXPECT_EQ(CountOf(fClient.requests, kRequestPoll), 1) << "within 600 ticks nothing is asked";
}

// Counted in a global because the hook is a lambda without captures.
int gResourceRefreshes = 0;
TEST_F(ClientRecords, ANotificationForAnUnknownObjectForcesOneCheckAndIsDropped) {
  DesignServices design{};
  // The object stays unknown even after the refresh, so the notification can never be applied.
  design.objectKnown = [](int32_t) { return false; };
  design.refreshObjectResource = [](int32_t, TbTypeCode, int16_t) { ++gResourceRefreshes; };
  InstallHook<DesignServices>(design);
  InitMessageQueue();
  StructureNotification n{};
  n.kind = 3;
  n.object = 42;
  n.resourceType = TbFourCC("TEXT");
  ASSERT_TRUE(PushMessage(MessageOf(n)));
  // Makes a check due, so that the forced refresh leads to a real poll. The object is then looked
  // for again, still not found, and the message is dropped instead of going back into the queue.
  SetLastStructureCheck(TbTickCount() - kStructureCheckInterval - 1);
  gResourceRefreshes = 0;
  RunInProcess([](LanguageTask*) { ProcessStructureNotifications(); });
  EXPECT_EQ(fClient.refreshes, 1);
  EXPECT_EQ(CountOf(fClient.requests, kRequestPoll), 1);
  EXPECT_EQ(gResourceRefreshes, 0) << "dropped";
  EXPECT_EQ(MessageCount(), 0);
}

}  // namespace
