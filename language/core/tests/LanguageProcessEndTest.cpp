#include "toolbox/system/tests/SchedulerFixture.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "language/core/LanguageProcessEnd.h"
#include "language/core/ProcessEndServices.h"
#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/ProcessControl.h"
#include "tests/DialogTestForm.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/system/WindowTable.h"
#include "platform/porting/TbWindows.h"

namespace {

class LanguageProcessEnd : public SchedulerFixture {
 protected:
  void TearDown() override {
    SchedulerFixture::TearDown();
    DisposeSemaphoreList();
  }
};

std::string Name(const TaskUserBasic* r) { return std::string(reinterpret_cast<const char*>(r->fName + 1), r->fName[0]); }

const unsigned char kLock[] = "\x05$lock";

void WaitForever() {
  for (;;) YieldToScheduler();
}

// A program that runs for months: processes come and go, ending by themselves or killed, and the
// records, the table and the numbers stay as small as what lives at once.
TEST_F(LanguageProcessEnd, FortyThousandProcessesComeAndGoWithoutLeavingRecords) {
  constexpr int kProcesses = 40000;
  const auto start = std::chrono::steady_clock::now();
  int16_t last = 0;
  for (int i = 1; i <= kProcesses; ++i) {
    const bool killed = i % 2 == 0;
    last = SpawnLanguage(killed ? std::function<void()>(WaitForever) : [] {}, i == kProcesses ? "\x04Last" : "\x04Some");
    ASSERT_GT(last, 0) << "process " << i << " was not made";
    if (killed) KillProcess(last);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::printf("%d processes made and ended in %lld ms\n", kProcesses,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));

  EXPECT_EQ(TaskUserListCount(), 1) << "every ended record's entry is reused";
  EXPECT_EQ(ProcessCount(), 1);
  EXPECT_FALSE(ProcessIsAlive(last));
  TaskUserBasic* r = GetProcessRecord(last);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Name(r), "Last");
  EXPECT_FALSE(r->IsFullRecord()) << "an ended process keeps a small record";
  EXPECT_EQ(r->fInactive, 1);
}

// Whether the holder ends by itself or is killed, the waiter is woken as the new owner; the clock
// stands still, so only the release can end its wait.
TEST_F(LanguageProcessEnd, AProcessThatEndsOrIsKilledHandsItsSemaphoresToTheWaiter) {
  for (const bool killed : {false, true}) {
    static bool sHolderMayEnd;
    static int sWaiterAnswer;
    sHolderMayEnd = false;
    sWaiterAnswer = -1;
    const int16_t holder = SpawnLanguage([] {
      TakeSemaphore(kLock, 0);
      while (!sHolderMayEnd) YieldToScheduler();
    }, "\x06Holder");
    ASSERT_GT(holder, 0);
    const int16_t holderSlot = GetProcessRecord(holder)->fLanguageNumber;
    ASSERT_EQ(SemaphoreOwner(kLock), holderSlot);
    int16_t waiterSlot = 0;
    ASSERT_GT(SpawnLanguage([&waiterSlot] {
      waiterSlot = gCurrentTaskUser->fLanguageNumber;
      sWaiterAnswer = TakeSemaphore(kLock, 600) ? 1 : 0;
      WaitForever();
    }, "\x06Waiter"), 0);
    Passes(2);
    ASSERT_EQ(sWaiterAnswer, -1) << "the waiter should wait";

    if (killed) KillProcess(holder);
    else sHolderMayEnd = true;
    EXPECT_TRUE(PassUntil([] { return sWaiterAnswer != -1; }, 50))
        << (killed ? "killed" : "ended") << ": the waiter was never woken";
    EXPECT_EQ(sWaiterAnswer, 1) << (killed ? "killed" : "ended");
    EXPECT_EQ(SemaphoreOwner(kLock), waiterSlot) << (killed ? "killed" : "ended");
    for (int16_t n = 1; n <= ProcessCount(); ++n) KillProcess(n);
    EXPECT_EQ(SemaphoreOwner(kLock), 0) << "the waiter's end released it too";
  }
}

TEST_F(LanguageProcessEnd, ANumberNamesTheRecordOfTheLastProcessThatHadIt) {
  const int16_t first = SpawnLanguage([] {}, "\x05" "First");
  ASSERT_GT(first, 0);
  GetProcessRecord(first)->fKept = 1;  // its entry is not reused: the next record goes elsewhere
  const int16_t second = SpawnLanguage([] {}, "\x06Second");
  ASSERT_EQ(second, first) << "the free table entry is used again";
  ASSERT_EQ(TaskUserListCount(), 2);
  TaskUserBasic* r = GetProcessRecord(second);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Name(r), "Second");
  EXPECT_EQ(Name(TaskUserListAt(1)), "First") << "the first one is still listed";
}

TEST_F(LanguageProcessEnd, EndingTwiceOrAnEmptySlotChangesNothing) {
  const int16_t n = SpawnLanguage(WaitForever, "\x04Once");
  const int16_t slot = GetProcessRecord(n)->fLanguageNumber;
  EndLanguageProcess(slot);
  TaskUserBasic* ended = TaskUserListAt(slot);
  ASSERT_NE(ended, nullptr);
  EXPECT_FALSE(ended->IsFullRecord());
  EXPECT_EQ(ended->fKept, 0) << "the slot is free again";
  EndLanguageProcess(slot);
  EXPECT_EQ(TaskUserListAt(slot), ended);
  EndLanguageProcess(0);
  EndLanguageProcess(int16_t(slot + 1));
  KillProcess(n);
  EXPECT_EQ(TaskUserListAt(slot), ended) << "a killed process whose record has ended leaves it alone";
}

// What a process holds of the database is released once for each end, whether it ends by itself
// (on its own fiber) or is killed, with its number and while its record still reads as running.
TEST_F(LanguageProcessEnd, TheDatabaseStateOfAnEndingProcessIsReleasedWhileItsRecordRuns) {
  struct Release {
    int16_t process;
    bool running;
    bool ownFiber;
  };
  static std::vector<Release> sReleases;
  sReleases.clear();
  InstallHook<ProcessEndServices>(ProcessEndServices{.releaseClientProcess = [](int16_t process) {
    sReleases.push_back({process, FindRecordOfProcess(process) != 0, process == CurrentProcessNumber()});
  }});
  const int16_t ending = SpawnLanguage([] {}, "\x06" "Ending");
  PassUntil([ending] { return !ProcessIsAlive(ending); }, 50);
  const int16_t killed = SpawnLanguage(WaitForever, "\x06" "Killed");
  Passes(1);
  KillProcess(killed);
  ASSERT_EQ(sReleases.size(), 2u);
  EXPECT_EQ(sReleases[0].process, ending);
  EXPECT_TRUE(sReleases[0].running);
  EXPECT_TRUE(sReleases[0].ownFiber) << "a process that ends by itself releases on its own fiber";
  EXPECT_EQ(sReleases[1].process, killed);
  EXPECT_TRUE(sReleases[1].running);
  EXPECT_FALSE(sReleases[1].ownFiber) << "a killed process is released from outside";
}

void HearNothing(TbTypeCode, int16_t, int16_t) {}

bool AnyEvent(TbEventRecord*, DialogContext*) { return false; }

// The end closes the windows of the process, takes its dialogs out of the chain of registered
// dialogs and drops its listeners and their messages at once, while its fiber is still there; the
// windows of other processes stay.
TEST_F(LanguageProcessEnd, TheEndClosesTheProcesssWindowsAndDropsItsListeners) {
  DialogTestForm forms;
  const int16_t ending = SpawnLanguage(WaitForever, "\x06" "Ending");
  const int16_t other = SpawnLanguage(WaitForever, "\x05" "Other");
  Passes(1);
  auto make = [](int16_t n) {
    SetCurrentProcessForContext(n);
    const TbRect r{100, 100, 200, 300};
    TbWindowPtr w = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01w"), true, 0,
                                 kTbInFrontOfAll, true, 0);
    RegisterResourceListener(TbFourCC("PICT"), HearNothing);
    SetCurrentProcessForContext(0);
    return w;
  };
  TbWindowPtr kept = make(other);
  TbWindowPtr closed = make(ending);
  ASSERT_EQ(GetWindowOwner(closed), ending);
  SetCurrentProcessForContext(ending);
  const unsigned char kForm[] = "\x04" "Test";
  DialogContext* dialog =
      BuildDialog(kForm, kForm, 1, 0, nullptr, kDialogModal, 5, false, NewDialogContext(true), false);
  SetCurrentProcessForContext(0);
  ASSERT_NE(GetDialogWindow(dialog), nullptr);
  TbWindowPtr dialogWindow = GetDialogWindow(dialog);
  RegisterDialog(dialog, AnyEvent);
  ASSERT_EQ(FindDialogByWindow(dialogWindow), dialog);
  NotifyResourceListeners(TbFourCC("PICT"), 1, 1);
  ASSERT_EQ(CountResourceMessages(ending), 1);
  EndLanguageProcess(GetProcessRecord(ending)->fLanguageNumber);
  EXPECT_TRUE(ProcessIsAlive(ending)) << "the end came from outside: the fiber is still there";
  EXPECT_FALSE(TbIsWindow(closed));
  EXPECT_FALSE(TbIsWindow(dialogWindow));
  EXPECT_EQ(FindDialogByWindow(dialogWindow), nullptr) << "the dialog left the chain before its window closed";
  IdleOpenDialogs();  // reads no window that is gone
  DiscardDialogContext(dialog);
  EXPECT_TRUE(TbIsWindow(kept));
  EXPECT_EQ(CountResourceMessages(ending), 0);
  EXPECT_EQ(CountResourceListeners(), 0) << "the listener moved to the ending process when it registered";
  UnregisterResourceListener(TbFourCC("PICT"), HearNothing);
  KillProcess(ending);
}

}  // namespace
