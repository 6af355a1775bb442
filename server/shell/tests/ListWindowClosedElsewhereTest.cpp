// A list window of a client closed by another process while its list waits for events: the window
// closed through the call-back's selector, or its owner killed. The list's loop and what it holds up
// its stack must never be left on a freed window: the list ends as a cancel and the window goes after.
#include <chrono>
#include <memory>

#include "app/dataentry/ListEntryContext.h"
#include "language/commands/DatabaseAccess.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "server/shell/tests/NumberedRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int16_t kNumber = 1, kName = 2;
constexpr int32_t kRecords = 20;
constexpr int16_t kListForm = 7;
const ListMarkers kMarkers{20, 40, 40, 40};

const TestServerSettings kSettings{.prepare = [] { SaveNumberedRecords(kTable, kRecords); },
                                   .fieldTypes = {kFieldLong, kFieldText}};

std::unique_ptr<FormRecord> ListForm() {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  for (const int16_t field : {kNumber, kName}) {
    auto object = std::make_unique<RuntimeObjectRecord>();
    object->type = kRecordField;
    object->fieldNumber = field;
    object->name = "f" + std::to_string(field);
    object->rect = field == kNumber ? ObjectRect{21, 4, 39, 80} : ObjectRect{21, 90, 39, 260};
    form->pages[1].push_back(std::move(object));
  }
  form->LinkChains();
  return form;
}

enum class Closer { kCloseWindowSelector, kKillOwner };

class ListWindowClosedElsewhere : public ClientMethodFixture {
 protected:
  ListWindowClosedElsewhere() : ClientMethodFixture(kSettings) {}
  void SetUp() override {
    ClientMethodFixture::SetUp();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    TbFlushEvents(kTbEveryEvent, 0);
    ClientMethodFixture::TearDown();
  }

  struct Seen {
    TbWindowPtr window = nullptr;
    bool listReturned = false, cancelled = false, closedByOther = false, hiddenAtOnce = false;
  };

  // Opens the list in a connected process; a second process closes its window the way given while
  // the list waits, then the test reads what each saw.
  Seen Run(Closer closer) {
    Seen seen;
    const int16_t other = Spawn([&](LanguageTask*) {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!seen.window && std::chrono::steady_clock::now() < limit) YieldToScheduler();
      // A few turns more: the owner is then inside its loop, waiting for an event.
      for (int turn = 0; turn < 10; ++turn) YieldToScheduler();
      if (!seen.window || seen.listReturned) return;
      if (closer == Closer::kCloseWindowSelector) {
        EngineBlock block{};
        block.handle = reinterpret_cast<intptr_t>(seen.window);
        VEngine::GetCallBack()(kSelCloseWindow, &block);
      } else {
        KillProcess(GetWindowOwner(seen.window));
      }
      seen.closedByOther = true;
      seen.hiddenAtOnce = !TbIsWindow(seen.window) || !TbIsWindowVisible(seen.window);
    });
    EXPECT_GT(other, 0);
    RunConnected(
        [&] {
          EXPECT_EQ(SelectEveryRecord(kTable), kRecords);
          auto list = std::make_unique<saisierec_list>(kTable, false);
          list->SetListForm(ListForm(), kListForm, kMarkers);
          RunListWindow(*list, "Numbers", 40, 40, [&] { seen.window = TbGetWindowList(); });
          seen.listReturned = true;
          seen.cancelled = list->Cancelled();
        },
        20);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIsAlive(other) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    EXPECT_FALSE(ProcessIsAlive(other)) << "the closing process ended";
    return seen;
  }
};

TEST_F(ListWindowClosedElsewhere, ClosedByTheCallBackTheListEndsAsACancelAndItsWindowGoes) {
  const Seen seen = Run(Closer::kCloseWindowSelector);
  ASSERT_NE(seen.window, nullptr) << "the list window showed";
  EXPECT_TRUE(seen.closedByOther);
  EXPECT_TRUE(seen.hiddenAtOnce) << "the window went out of sight at the other process's close";
  EXPECT_TRUE(seen.listReturned) << "the list's loop ended";
  EXPECT_TRUE(seen.cancelled);
  EXPECT_FALSE(TbIsWindow(seen.window)) << "the window was disposed once the list had left it";
}

TEST_F(ListWindowClosedElsewhere, ItsOwnerKilledTheStackUnwindsBeforeTheWindowGoes) {
  const Seen seen = Run(Closer::kKillOwner);
  ASSERT_NE(seen.window, nullptr) << "the list window showed";
  EXPECT_TRUE(seen.closedByOther);
  EXPECT_TRUE(seen.hiddenAtOnce);
  EXPECT_FALSE(seen.listReturned) << "the owner never came back from its list";
  EXPECT_FALSE(TbIsWindow(seen.window)) << "the window went with the owner's stack";
}

}  // namespace
