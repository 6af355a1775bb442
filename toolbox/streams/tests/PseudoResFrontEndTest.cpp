#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "toolbox/streams/CPseudoCustResFile.h"
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/tests/PseudoResFixture.h"
#include "toolbox/streams/ResourceListenerServices.h"
#include "toolbox/streams/ResourceWatchers.h"

namespace {

const TbTypeCode kForm = kTypeForm;

TEST_F(PseudoResFrontEnd, TheFileOpenedLastAnswersFirst) {
  const int16_t older = Create("older.q9b");
  ASSERT_NE(older, 0);
  ASSERT_TRUE(AddPseudoResource(Data("older"), kForm, 1));
  const int16_t newer = Create("newer.q9b");
  ASSERT_NE(newer, 0);
  ASSERT_TRUE(AddPseudoResource(Data("newer"), kForm, 1));
  ASSERT_TRUE(AddPseudoResource(Data("only newer"), kForm, 2));
  EXPECT_EQ(CurPseudoResFile(), newer);
  EXPECT_EQ(Text(GetPseudoResource(kForm, 1, false)), "newer");
  UsePseudoResFile(older);
  EXPECT_EQ(CurPseudoResFile(), older);
  EXPECT_EQ(Text(GetPseudoResource(kForm, 1, false)), "newer") << "the chain, not the current file";
  EXPECT_EQ(Text(Get1PseudoResource(kForm, 1)), "older");
  EXPECT_EQ(Get1PseudoResource(kForm, 2), nullptr);
  ASSERT_TRUE(ClosePseudoResFile(newer, true));
  EXPECT_EQ(Text(GetPseudoResource(kForm, 1, false)), "older");
  EXPECT_FALSE(ClosePseudoResFile(newer, true));
  EXPECT_EQ(PseudoResError, kPseudoResNoFile);
}

// A cache of what a resource holds trusts the change stamp only for handles nobody else was given.
TEST_F(PseudoResFrontEnd, HandlesGivenOutBeyondACacheAreMarked) {
  const int16_t file = Create("marks.q9b");
  ASSERT_NE(file, 0);
  TbHandle added = Data("added");
  ASSERT_TRUE(AddPseudoResource(added, kForm, 1));
  EXPECT_TRUE(WasPseudoResourceHandedOut(added)) << "its adder holds it";
  ASSERT_TRUE(AddPseudoResource(Data("two"), kForm, 2));
  ASSERT_TRUE(ClosePseudoResFile(file, true));
  const TbFileSpec spec = Spec("marks.q9b");
  ASSERT_NE(OpenPseudoResFile(&spec, false), 0);
  TbHandle one = GetPseudoResourceForCache(kForm, 1, false);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(Text(one), "added");
  const uint64_t count = PseudoResourceHandOuts();
  EXPECT_FALSE(WasPseudoResourceHandedOut(one)) << "loaded again for a cache alone";
  EXPECT_EQ(GetPseudoResourceForCache(kForm, 1, false), one);
  EXPECT_FALSE(WasPseudoResourceHandedOut(one));
  EXPECT_EQ(PseudoResourceHandOuts(), count);
  EXPECT_EQ(GetPseudoResource(kForm, 1, false), one);
  EXPECT_TRUE(WasPseudoResourceHandedOut(one)) << "any other look-up gives it out";
  EXPECT_GT(PseudoResourceHandOuts(), count);
  TbHandle two = Get1PseudoResource(kForm, 2);
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(WasPseudoResourceHandedOut(two));
  EXPECT_EQ(GetPseudoResourceForCache(kForm, 2, false), two);
  EXPECT_TRUE(WasPseudoResourceHandedOut(two)) << "a cache's look-up takes no mark away";
}

TEST_F(PseudoResFrontEnd, TheCurrentFileMovesOnWhenItLeavesTheChain) {
  const int16_t a = Create("a.q9b");
  const int16_t b = Create("b.q9b");
  const int16_t c = Create("c.q9b");
  UsePseudoResFile(b);
  ASSERT_TRUE(ClosePseudoResFile(b, false));
  EXPECT_EQ(CurPseudoResFile(), a) << "the next one of the chain";
  ASSERT_TRUE(ClosePseudoResFile(a, false));
  EXPECT_EQ(CurPseudoResFile(), c) << "the previous one when it was the last";
  ASSERT_TRUE(ClosePseudoResFile(c, false));
  EXPECT_EQ(CurPseudoResFile(), 0);
  EXPECT_EQ(PseudoResError, kPseudoResNoFile);
}

TEST_F(PseudoResFrontEnd, ProtectedResourcesNeedTheFlag) {
  ASSERT_NE(Create("p.q9b"), 0);
  TbHandle h = Data("hidden");
  ASSERT_TRUE(AddPseudoResource(h, kForm, 4));
  ASSERT_TRUE(PseudoResFileOfHandle(h, nullptr, nullptr)->ProtectResource(h));
  EXPECT_EQ(GetPseudoResource(kForm, 4, false), nullptr);
  EXPECT_EQ(PseudoResError, kPseudoResNotFound);
  EXPECT_EQ(GetPseudoResource(kForm, 4, true), h);
  int16_t id = 0;
  EXPECT_TRUE(IsIndexedPseudoResourceProtected(kForm, 1, &id));
  EXPECT_EQ(id, 4);
  EXPECT_EQ(CountPseudoResources(kForm, false), 0);
  EXPECT_EQ(CountPseudoResources(kForm, true), 1);
}

TEST_F(PseudoResFrontEnd, AnswersWithoutAFileOrAResource) {
  EXPECT_EQ(CurPseudoResFile(), 0);
  EXPECT_EQ(PseudoResError, kPseudoResNoFile);
  EXPECT_EQ(CountPseudoResources(kForm, true), 0);
  EXPECT_EQ(PseudoResError, kPseudoResNoFileOfHandle);
  EXPECT_EQ(UniquePseudoResourceID(kForm), 0);
  EXPECT_EQ(PseudoResError, kPseudoResNoFileOfHandle);
  EXPECT_EQ(GetIndexedPseudoResourceType(1), kPseudoResUnknownType);
  int32_t count = 7;
  EXPECT_EQ(GetPseudoResourceIDs(kForm, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GetPseudoResourceTypes(), nullptr);

  ASSERT_NE(Create("q.q9b"), 0);
  EXPECT_EQ(GetPseudoResourceSize(kForm, 1), 0);
  EXPECT_EQ(PseudoResError, kPseudoResNotFound);
  TbHandle stranger = Data("x");
  int16_t id = 0;
  TbTypeCode type = 0;
  EXPECT_FALSE(GetPseudoResourceInfo(stranger, &id, &type));
  EXPECT_EQ(type, kPseudoResNoType);
  EXPECT_EQ(id, kPseudoResNoID);
  EXPECT_FALSE(ChangedPseudoResource(stranger));
  EXPECT_EQ(PseudoResError, kPseudoResNoFileOfHandle);
  EXPECT_FALSE(LockPseudoResource(stranger));
  EXPECT_EQ(PseudoResError, kPseudoResNoFileOfHandle);
  TbDisposeHandle(stranger);
  TbHandle ids = GetPseudoResourceIDs(kForm, &count);
  ASSERT_NE(ids, nullptr) << "an empty list for a type the file does not know";
  EXPECT_EQ(TbGetHandleSize(ids), 0);
  TbDisposeHandle(ids);
}

TEST_F(PseudoResFrontEnd, ListsComeAsHandlesOfTheirItems) {
  ASSERT_NE(Create("lists.q9b"), 0);
  for (int16_t id : {30, 10, 20}) ASSERT_TRUE(AddPseudoResource(Data("l"), kForm, id));
  ASSERT_TRUE(AddPseudoResource(Data("c"), kTypeMethodCode, 1));
  int32_t count = 0;
  TbHandle ids = GetPseudoResourceIDs(kForm, &count);
  ASSERT_EQ(count, 3);
  ASSERT_EQ(TbGetHandleSize(ids), 6);
  const int16_t* values = reinterpret_cast<const int16_t*>(*ids);
  EXPECT_EQ(values[0], 30) << "map order";
  EXPECT_EQ(values[2], 20);
  TbDisposeHandle(ids);
  TbHandle types = GetPseudoResourceTypes();
  ASSERT_EQ(TbGetHandleSize(types), 8);
  EXPECT_EQ(reinterpret_cast<const TbTypeCode*>(*types)[1], kTypeMethodCode);
  TbDisposeHandle(types);
  EXPECT_EQ(CountPseudoResourceTypes(), 2);
  EXPECT_EQ(GetIndexedPseudoResourceType(2), kTypeMethodCode);
  EXPECT_EQ(Text(GetIndexedPseudoResource(kForm, 3)), "l");
  EXPECT_EQ(GetIndexedPseudoResource(kForm, 4), nullptr);
}

TEST_F(PseudoResFrontEnd, AnAlternateFileIsNeverCurrent) {
  const int16_t base = Create("base.q9b");
  ASSERT_NE(base, 0);
  CPseudoCustResFile* alternate = gPseudoResManager->GetAlternateFile(gPseudoResManager->Current(), 0);
  ASSERT_NE(alternate, nullptr);
  UsePseudoResFile(alternate->GetRefNum());
  EXPECT_EQ(PseudoResError, 0);
  EXPECT_EQ(CurPseudoResFile(), base);
}

TEST_F(PseudoResFrontEnd, CreatingOverAFileThatCannotBeOpenedFails) {
  WriteBytes("taken.q9b", std::vector<uint8_t>(100, 0x55));
  EXPECT_EQ(Create("taken.q9b"), 0) << "no number for a file that is not open";
  EXPECT_EQ(PseudoResError, kPseudoResFileExists);
  EXPECT_EQ(gAllPseudoResFiles->GetCount(), 0);
  const int16_t fresh = Create("fresh.q9b");
  ASSERT_NE(fresh, 0);
  ASSERT_TRUE(ClosePseudoResFile(fresh, true));
  EXPECT_NE(Create("fresh.q9b"), 0) << "an existing pseudo-resource file is opened instead";
}

TEST_F(PseudoResFrontEnd, OpensByPathAndReportsAMissingFile) {
  ASSERT_TRUE(ClosePseudoResFile(Create("path.q9b"), true));
  EXPECT_EQ(OpenPseudoResFileByPath((folder / "missing.q9b").c_str()), -1);
  const int16_t opened = OpenPseudoResFileByPath((folder / "path.q9b").c_str());
  EXPECT_GT(opened, 0);
  EXPECT_TRUE(IsLocalPseudoResFile(opened));
  EXPECT_TRUE(PseudoResFileIsNative(opened));
  EXPECT_FALSE(PseudoResFileIsNative(12345));
  EXPECT_EQ(PseudoResError, kPseudoResNoFile);
}

struct Seen {
  std::vector<std::pair<int16_t, int16_t>> kindsAndIds;
};

void Watch(int16_t kind, int16_t, void* data, TbTypeCode, int16_t id) {
  static_cast<Seen*>(data)->kindsAndIds.emplace_back(kind, id);
}

TEST_F(PseudoResFrontEnd, ChangesReachTheRegisterAndTheWatchers) {
  Seen seen;
  ASSERT_TRUE(AddResourceWatcher(kForm, Watch, &seen, 0));
  ASSERT_NE(Create("watch.q9b"), 0);
  TbHandle h = Data("w");
  ASSERT_TRUE(AddPseudoResource(h, kForm, 6));
  ASSERT_TRUE(ChangedPseudoResource(h));
  ASSERT_TRUE(ChangedPseudoResource(h));
  ASSERT_TRUE(RemovePseudoResource(h));
  TbDisposeHandle(h);
  RemoveResourceWatcher(kForm, Watch, &seen);
  const std::vector<std::pair<int16_t, int16_t>> expected = {{2, 6}, {1, 6}, {1, 6}, {3, 6}};
  EXPECT_EQ(seen.kindsAndIds, expected);
  EXPECT_EQ(ResourceChangeCount(kForm, 6), 2);
}

std::vector<std::pair<int16_t, int16_t>> gListened;  // (change, id), as the window framework hears them
void Listen(TbTypeCode type, int16_t id, int16_t change) {
  if (type == kForm) gListened.emplace_back(change, id);
}

TEST_F(PseudoResFrontEnd, AddsChangesAndRemovalsReachTheWindowFrameworksListeners) {
  gListened.clear();
  InstallHook<ResourceListenerServices>({.notify = Listen});
  ASSERT_NE(Create("listen.q9b"), 0);
  TbHandle h = Data("l");
  ASSERT_TRUE(AddPseudoResource(h, kForm, 9));
  ASSERT_TRUE(ChangedPseudoResource(h));
  ASSERT_TRUE(RemovePseudoResource(h));
  TbDisposeHandle(h);
  InstallHook<ResourceListenerServices>({});
  const std::vector<std::pair<int16_t, int16_t>> expected = {
      {kResourceWatchAdded, 9}, {kResourceWatchChanged, 9}, {kResourceWatchRemoved, 9}};
  EXPECT_EQ(gListened, expected);
}

TEST_F(PseudoResFrontEnd, UpdateAllWritesEveryLocalFile) {
  const int16_t a = Create("ua.q9b");
  ASSERT_TRUE(AddPseudoResource(Data("a"), kForm, 1));
  const int16_t b = Create("ub.q9b");
  ASSERT_TRUE(AddPseudoResource(Data("b"), kForm, 1));
  UpdateAllPseudoResFiles();
  for (const std::string name : {"ua.q9b", "ub.q9b"}) {
    const std::vector<uint8_t> bytes = Bytes(name);
    ASSERT_GT(bytes.size(), 5696u + 8u) << name;
    EXPECT_EQ(bytes[5696 + 8], uint8_t(name[1])) << name << ": the head and the one byte";
    uint32_t mapAt = 0;
    std::memcpy(&mapAt, bytes.data() + 8, 4);
    ASSERT_LT(mapAt + 2, bytes.size()) << name;
    int16_t lists = 0;
    std::memcpy(&lists, bytes.data() + mapAt, 2);
    EXPECT_EQ(lists, 1) << name << ": the map the header names";
  }
  ASSERT_TRUE(ClosePseudoResFile(a, false));
  ASSERT_TRUE(ClosePseudoResFile(b, false));
  const TbFileSpec spec = Spec("ua.q9b");
  ASSERT_NE(OpenPseudoResFile(&spec, true), 0);
  EXPECT_EQ(Text(GetPseudoResource(kForm, 1, false)), "a");
}

TEST_F(PseudoResFrontEnd, NamesGoThroughTheChain) {
  ASSERT_NE(Create("n1.q9b"), 0);
  ASSERT_TRUE(AddPseudoResource(Data("x"), kForm, 3));
  ASSERT_TRUE(SetPseudoResourceName(kForm, 3, P("Three").data()));
  EXPECT_FALSE(SetPseudoResourceName(kForm, 4, P("Four").data()));
  EXPECT_EQ(PseudoResError, kPseudoResNotFound);
  ASSERT_NE(Create("n2.q9b"), 0);
  unsigned char name[32] = {5, 'x', 'x', 'x', 'x', 'x'};
  EXPECT_TRUE(GetPseudoResourceName(kForm, 3, name));
  EXPECT_EQ(FromP(name), "Three");
  EXPECT_FALSE(GetPseudoResourceName(kForm, 9, name));
  EXPECT_EQ(name[0], 0);
  EXPECT_EQ(GetNamedPseudoResourceID(kForm, P("Nobody").data(), true), 0);
}

TEST_F(PseudoResFrontEnd, PurgeBeforeTheModuleIsSetUpFreesNothing) {
  CPseudoResManager* manager = gPseudoResManager;
  gPseudoResManager = nullptr;
  EXPECT_EQ(PurgePseudoResources(1000), 0);
  gPseudoResManager = manager;
}

TEST_F(PseudoResFrontEnd, RemovingByIDAndLockOwners) {
  ASSERT_NE(Create("r.q9b"), 0);
  ASSERT_TRUE(AddPseudoResource(Data("r"), kForm, 1));
  EXPECT_EQ(GetPseudoResourceLockOwner(kForm, 1), 0);
  EXPECT_TRUE(ReleasePseudoResourceLock(kForm, 1));
  EXPECT_FALSE(RemovePseudoResourceByID(kForm, 2, true));
  EXPECT_EQ(PseudoResError, kPseudoResNotFound);
  EXPECT_TRUE(RemovePseudoResourceByID(kForm, 1, true));
  EXPECT_EQ(CountPseudoResourceTypes(), 0);
  bool busy = true;
  EXPECT_EQ(FetchPseudoResource(kForm, 1, &busy, true), nullptr);
  EXPECT_FALSE(busy);
}

TEST_F(PseudoResFrontEnd, LoadingForEditingALocalResourceNeverWaits) {
  ASSERT_NE(Create("edit.q9b"), 0);
  ASSERT_TRUE(AddPseudoResource(Data("edit me"), kForm, 1));
  ASSERT_TRUE(UpdatePseudoResFile(CurPseudoResFile()));
  TbHandle h = GetPseudoResource(kForm, 1, true);
  PseudoResFileOfHandle(h, nullptr, nullptr)->GetMap().EntryAt(1, 1)->attributes |= kPseudoResPurgeable;
  LoadPseudoResource(h);
  EXPECT_EQ(Text(h), "edit me");
  EXPECT_FALSE(PseudoResFileOfHandle(h, nullptr, nullptr)->GetMap().EntryAt(1, 1)->attributes & kPseudoResPurgeable)
      << "fetched: in use again";
}

}  // namespace

namespace {

// Callers keep the handle a look-up answered for as long as the change stamp stands: every step
// that could make the same look-up answer differently moves it on, and reading moves it not.
TEST_F(PseudoResFrontEnd, TheChangeStampMovesOnWithEveryChangeAndNotWithReads) {
  const int16_t first = Create("stamp1.q9b");
  ASSERT_NE(first, 0);
  TbHandle kept = Data("kept");
  ASSERT_TRUE(AddPseudoResource(kept, kForm, 1));
  ASSERT_NE(GetPseudoResource(kForm, 1, false), nullptr);
  ASSERT_TRUE(UpdatePseudoResFile(first));  // written, so that a detach or a purge can load it again
  const int16_t second = Create("stamp2.q9b");
  ASSERT_NE(second, 0);
  struct Case {
    const char* step;
    std::function<void()> run;
    bool moves;
  };
  TbHandle added = nullptr;
  const std::vector<Case> cases = {
      {"a get of loaded data", [] { GetPseudoResource(kForm, 1, false); }, false},
      {"a size and a name read", [] { GetPseudoResourceSize(kForm, 1); unsigned char n[32]; GetPseudoResourceName(kForm, 1, n); }, false},
      {"a local refresh", [&] { RefreshPseudoResource(kept); }, false},
      {"an add", [&] { added = Data("added"); AddPseudoResource(added, kForm, 2); }, true},
      {"a change", [&] { ChangedPseudoResource(added); }, true},
      {"a write of new data", [] { WriteNewPseudoResource("new", 3, kForm, 3, 0); }, true},
      {"switching the current file", [&] { UsePseudoResFile(first); }, true},
      {"a detach", [&] { DetachPseudoResource(kept); }, true},
      {"a load after the detach", [] { GetPseudoResource(kForm, 1, false); }, true},
      {"a purge", [] { MarkPseudoResourcePurgeable(GetPseudoResource(kForm, 1, false)); PurgePseudoResources(1 << 20); }, true},
      {"a removal", [&] { RemovePseudoResource(added); }, true},
      {"closing a file", [&] { ClosePseudoResFile(second, false); }, true},
  };
  for (const Case& c : cases) {
    const uint64_t before = PseudoResourceChangeStamp();
    c.run();
    EXPECT_EQ(PseudoResourceChangeStamp() != before, c.moves) << c.step;
  }
  TbDisposeHandle(kept);
  TbDisposeHandle(added);
}

// A failed opening frees the loaded resources of a type in every file: written data is loaded
// again at the next look-up, data changed and not yet written stays, other types stay loaded.
TEST_F(PseudoResFrontEnd, FreeingATypesLoadedResourcesKeepsWhatIsNotWrittenYet) {
  const TbTypeCode kBar = TbFourCC("BAQ9");
  const int16_t file = Create("bars.q9b");
  ASSERT_NE(file, 0);
  for (int16_t id : {1, 2}) ASSERT_TRUE(AddPseudoResource(Data("bar " + std::to_string(id)), kBar, id));
  ASSERT_TRUE(AddPseudoResource(Data("form"), kForm, 1));
  ASSERT_TRUE(UpdatePseudoResFile(file));
  ASSERT_NE(GetPseudoResource(kBar, 1, false), nullptr);
  TbHandle changed = GetPseudoResource(kBar, 2, false);
  ASSERT_NE(changed, nullptr);
  std::memcpy(*changed, "BAR", 3);
  ASSERT_TRUE(ChangedPseudoResource(changed));
  TbHandle form = GetPseudoResource(kForm, 1, false);
  ASSERT_NE(form, nullptr);

  FreeLoadedPseudoResources(kBar);

  EXPECT_EQ(FindPseudoResourceHandle(kBar, 1), nullptr) << "freed";
  EXPECT_EQ(FindPseudoResourceHandle(kBar, 2), changed) << "not written yet: kept";
  EXPECT_EQ(FindPseudoResourceHandle(kForm, 1), form) << "another type";
  EXPECT_EQ(Text(GetPseudoResource(kBar, 1, false)), "bar 1") << "read again from the file";
  ASSERT_TRUE(UpdatePseudoResFile(file));
  EXPECT_EQ(Text(GetPseudoResource(kBar, 2, false)), "BAR 2");
}

}  // namespace
