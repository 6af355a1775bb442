// The kinds table and windows registered under its kinds: the index and design mark a registration
// stores, the walk from the front, and events sent only to the running process's windows.
#include <gtest/gtest.h>

#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/tests/SchedulerFixture.h"

namespace {

// Holds the arguments of the last hook call and the number of calls since the last reset, so a
// test can show that a hook was not called at all.
struct Sent {
  TbWindowPtr window = nullptr;
  int32_t reference = 0;
  int16_t event = 0;
  intptr_t data = 0;
  int count = 0;
};
Sent gSent;

// The low byte of the answer is deliberately not 1: SendWindowEvent must keep the high byte and
// put 1 in the low one, turning 0x1230 into 0x1201.
int16_t RecordingHook(TbWindowPtr window, int32_t reference, int16_t event, const unsigned char*, intptr_t data) {
  gSent.window = window;
  gSent.reference = reference;
  gSent.event = event;
  gSent.data = data;
  ++gSent.count;
  return 0x1230;
}

class WindowKinds : public SchedulerFixture {
 protected:
  void SetUp() override {
    SchedulerFixture::SetUp();
    gSent = Sent{};
    ClearWindowKindTable();
    // The order of these calls fixes the indexes 0, 1 and 2 that the registration test expects.
    // Only PROC is added with the flag true, and it is the one kind that receives idle events;
    // FORM has no hook.
    AddWindowKind(TbFourCC("PROC"), RecordingHook, true, nullptr);
    AddWindowKind(TbFourCC("FORM"), nullptr, false, nullptr);
    AddWindowKind(TbFourCC("DLQ9"), RecordingHook, false, nullptr);
  }
  void TearDown() override {
    ClearWindowKindTable();
    SchedulerFixture::TearDown();
  }
  // The reference number identifies the window in the hook's record. The title is a Pascal string,
  // a length byte of 1 and then the letter. Each window is made in front of the others, so the
  // last one made is the first in a walk.
  TbWindowPtr Make(int32_t refCon) {
    TbRect r{100, 100, 300, 400};
    return TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01w"), true, 0, kTbInFrontOfAll, true,
                        refCon);
  }
};

TEST_F(WindowKinds, RegistrationStoresTheKindsIndexCodeAndDesignMark) {
  struct Case {
    TbTypeCode code;
    int16_t index;
    uint8_t design;
  };
  // TASK and ZZZZ are not in the table, yet both register with index 0, the same index as PROC.
  // The index alone therefore does not identify a kind; the stored code does. TASK still gets the
  // design mark, and ZZZZ does not.
  const Case kCases[] = {{TbFourCC("PROC"), 0, 1}, {TbFourCC("FORM"), 1, 1}, {TbFourCC("DLQ9"), 2, 0},
                          {TbFourCC("TASK"), 0, 1}, {TbFourCC("ZZZZ"), 0, 0}};
  for (const Case& c : kCases) {
    TbWindowPtr w = Make(0);
    const TbTypeCode code = c.code;
    WindowEntry* e = RegisterWindowKind(w, code, 7);
    ASSERT_NE(e, nullptr) << c.code;
    EXPECT_EQ(e->kindIndex, c.index) << c.code;
    EXPECT_EQ(e->designWindow, c.design) << c.code;
    EXPECT_EQ(e->kindValue, 7) << c.code;
    EXPECT_EQ(WindowKindCode(w), code) << c.code;
    TbDisposeWindow(w);
  }
  // A null window is refused with a null entry.
  EXPECT_EQ(RegisterWindowKind(nullptr, TbFourCC("PROC")), nullptr);
}

TEST_F(WindowKinds, FindWindowOfKindWalksFromTheFrontAndSkipsWindowsWithoutKind) {
  // From front to back the windows end up as entry, plain, dialog, so the search for DLQ9 has to
  // pass both a window of another kind and one without any.
  TbWindowPtr dialog = Make(1);
  RegisterWindowKind(dialog, TbFourCC("DLQ9"));
  TbWindowPtr plain = Make(2);
  TbWindowPtr entry = Make(3);
  RegisterWindowKind(entry, TbFourCC("PROC"));
  EXPECT_EQ(FindWindowOfKind(TbFourCC("DLQ9")), dialog);
  EXPECT_EQ(FindWindowOfKind(TbFourCC("PROC")), entry);
  EXPECT_EQ(FindWindowOfKind(TbFourCC("FORM")), nullptr);
  EXPECT_EQ(WindowKindCode(plain), 0u);
  int visited = 0;
  // The callback returns false to keep the walk going; the comma expression counts the visit
  // first.
  ForEachKindWindow([](WindowEntry*, TbWindowPtr, void* data) { return ++*static_cast<int*>(data), false; }, &visited);
  EXPECT_EQ(visited, 2) << "only the windows with a kind are visited";
  TbDisposeWindow(entry);
  TbDisposeWindow(plain);
  TbDisposeWindow(dialog);
}

TEST_F(WindowKinds, EventsReachTheKindsHookOnlyInTheOwningProcess) {
  TbWindowPtr own = Make(41);
  RegisterWindowKind(own, TbFourCC("PROC"));
  EXPECT_EQ(SendWindowEvent(kWindowKindEventMenu, own, nullptr, 99), 0x1201) << "the hook's answer, low byte 1";
  EXPECT_EQ(gSent.window, own);
  EXPECT_EQ(gSent.reference, 41);
  EXPECT_EQ(gSent.event, kWindowKindEventMenu);
  EXPECT_EQ(gSent.data, 99);

  TbWindowPtr noHook = Make(42);
  RegisterWindowKind(noHook, TbFourCC("FORM"));
  EXPECT_EQ(SendWindowEvent(kWindowKindEventMenu, noHook, nullptr, 0), 0) << "a kind without hook answers nothing";

  TbWindowPtr foreign = Make(43);
  RegisterWindowKind(foreign, TbFourCC("PROC"));
  // Any number other than the current process's will do; the process need not exist.
  SetWindowProcess(foreign, int16_t(CurrentProcessNumber() + 1));
  // Clears the record of the earlier call, so a count of 0 proves that the hook was left alone.
  gSent = Sent{};
  EXPECT_EQ(SendWindowEvent(kWindowKindEventMenu, foreign, nullptr, 0), 0);
  EXPECT_EQ(gSent.count, 0) << "another process's window is never sent events";

  // Three windows are open: the foreign one is of the idle kind but has another owner, and the
  // FORM one has the right owner but no idle flag. Only one call may result.
  SendIdleToKindWindows();
  EXPECT_EQ(gSent.count, 1) << "idle goes to the own window of the idle kind only";
  EXPECT_EQ(gSent.window, own);
  EXPECT_EQ(gSent.event, kWindowKindEventIdle);
  TbDisposeWindow(foreign);
  TbDisposeWindow(noHook);
  TbDisposeWindow(own);
}

}  // namespace

namespace {

TEST_F(WindowKinds, PalettesFollowTheKindOfTheFrontWindowAfterTheDelay) {
  TbWindowPtr forEntries = Make(1);
  // The value given with the kind says which front window a palette belongs to: the PROC code ties
  // it to entry windows, and -1 marks the palette for no editor. The window called entry gets no
  // value and is the front window being followed.
  RegisterWindowKind(forEntries, TbFourCC("PROC"), int32_t(TbFourCC("PROC")));
  // Hidden at the start, so that its appearance later is the work of SwitchPalettes.
  TbHideWindow(forEntries);
  TbWindowPtr forNone = Make(2);
  RegisterWindowKind(forNone, TbFourCC("PROC"), -1);
  TbWindowPtr entry = Make(3);
  RegisterWindowKind(entry, TbFourCC("PROC"));
  SwitchPalettes(true);
  EXPECT_FALSE(TbIsWindowVisible(forEntries)) << "nothing changes before the delay has passed";
  // Turns ticks of a sixtieth of a second into nanoseconds, with one tick more than the delay.
  // Multiplying before dividing, in 64 bits, avoids losing the fraction of each tick.
  HostClockAdvance(uint64_t(kPaletteDelayTicks + 1) * 1000000000ull / 60);
  SwitchPalettes(false);
  EXPECT_TRUE(TbIsWindowVisible(forEntries)) << "the entry window's palette is shown";
  EXPECT_FALSE(TbIsWindowVisible(forNone)) << "the palette for no editor is hidden";
  // The entry remembers that the palettes' rule hid the window, which the visible state alone
  // could not tell.
  EXPECT_EQ(FindEntry(forNone)->hiddenByPalettes, 1);
}

}  // namespace

namespace {

TEST_F(WindowKinds, LentWindowsGoBackOnlyToTheProcessThatLentThem) {
  constexpr int16_t kOwner = 2, kBorrower = 3, kOther = 4;
  TbWindowPtr a = Make(1), b = Make(2), c = Make(3);
  SetWindowProcess(a, kOwner);
  SetWindowProcess(b, kOwner);
  SetWindowProcess(c, kOther);
  // False lends the owner's windows to the borrower; the same call with true gives them back.
  LendWindowsToProcess(kOwner, kBorrower, false);
  EXPECT_EQ(FindEntry(a)->owner, kBorrower);
  EXPECT_EQ(FindEntry(b)->owner, kBorrower);
  EXPECT_EQ(FindEntry(c)->owner, kOther) << "another process's window stays";
  SetWindowProcess(b, kOther);  // passed on meanwhile: no longer the borrower's to give back
  // Only a window that the borrower still holds returns. Window a goes back to process 2, while b
  // stays with process 4.
  LendWindowsToProcess(kOwner, kBorrower, true);
  EXPECT_EQ(FindEntry(a)->owner, kOwner);
  EXPECT_EQ(FindEntry(b)->owner, kOther);
  // The lender's mark is cleared on return, so the window no longer counts as lent.
  EXPECT_EQ(FindEntry(a)->lentBy, 0);
}

}  // namespace
