// ListFormBench: a table of 10^5 records (a long and a text field) on a real server of its own
// process, listed on a client connected over loopback in a list of 20 rows: the time from the
// selection to the first display (its fields not yet learned: each row loaded on its own), to the
// second display (one request), then for each of 200 pages scrolled down from the middle and the end,
// the time of a page and the requests it sent. Medians and the 90th percentile are printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/dataentry/ListEntryContext.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "server/shell/tests/NumberedRecords.h"
#include "toolbox/views/TaskWindowEvents.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int16_t kTable = 1;
constexpr int32_t kRecords = 100000;
constexpr int32_t kRows = 20;
// With kRows this spans 4,000 rows for each starting point; the product has to stay below
// kRecords, or the start computed for the run to the end turns negative.
constexpr int32_t kPages = 200;
const ListMarkers kMarkers{20, 40, 40, 40};

// The order of the types gives the field numbers that ListForm uses: 1 is the long, 2 the text.
const TestServerSettings kSettings{.prepare = [] { SaveNumberedRecords(kTable, kRecords); },
                                   .fieldTypes = {kFieldLong, kFieldText}};

// The rectangle is given as top, left, bottom, right; 21 to 39 keeps each field inside the 20 to
// 40 span of the first two markers.
std::unique_ptr<RuntimeObjectRecord> Field(int16_t field, int16_t left, int16_t right) {
  auto object = std::make_unique<RuntimeObjectRecord>();
  object->type = kRecordField;
  object->fieldNumber = field;
  object->rect = ObjectRect{21, left, 39, right};
  return object;
}

// The fields go on pages[1] and pages[0] stays empty, so one page needs two entries. LinkChains
// comes last, once both objects are in place.
std::unique_ptr<FormRecord> ListForm() {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  form->pages[1].push_back(Field(1, 4, 80));
  form->pages[1].push_back(Field(2, 90, 300));
  form->LinkChains();
  return form;
}

// A running total for the connection, so callers subtract an earlier reading; 0 when there is no
// connection.
uint64_t Requests() {
  const ServerConnection* c = CurrentServerConnection();
  return c ? c->requestCount : 0;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Print sorts the two lists in place and separately, so afterwards a time no longer pairs with its
// request count. It needs at least one entry in each. With 200 pages the median is index 100 and
// the 90th percentile index 180.
struct Figures {
  std::vector<double> times;
  std::vector<uint64_t> requests;
  void Print(const char* what) {
    std::sort(times.begin(), times.end());
    std::sort(requests.begin(), requests.end());
    std::printf("%-34s median %8.3f ms  p90 %8.3f ms  requests per page: median %llu, most %llu\n", what,
                times[times.size() / 2], times[times.size() * 9 / 10], (unsigned long long)requests[requests.size() / 2],
                (unsigned long long)requests.back());
  }
};

class ListFormBench : public ClientMethodFixture {
 protected:
  ListFormBench() : ClientMethodFixture(kSettings) {}
};

TEST_F(ListFormBench, FirstDisplayAndPagesOfAHundredThousandRecords) {
  const int16_t process = Spawn([&](LanguageTask* task) {
    task->interfaceFlag = 1;
    if (OpenProcessConnection(server.Address().c_str(), "Designer", "") != 0) return;
    // Both readings start after the connection is open and before the selection, so the first
    // figures include selecting the records but not connecting.
    const Clock::time_point start = Clock::now();
    const uint64_t before = Requests();
    if (SelectEveryRecord(kTable) != kRecords) return;
    saisierec_list list(kTable, true);
    list.SetVisibleRows(kRows);
    list.SetListForm(ListForm(), 9, kMarkers);
    int16_t width = 0, height = 0;
    list.GetFormSize(&width, &height);
    const TbRect bounds{40, 40, int16_t(40 + height), int16_t(40 + width)};
    TbWindowPtr window = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
    {
      // The inner block destroys formWindow while the window and the list it refers to still
      // exist; TbDisposeWindow follows it.
      VFormWindow formWindow(window, &list);
      PaintWindowUpdate(&formWindow);
      const Clock::time_point first = Clock::now();
      // The count and the loaded rows are read before the second paint, which may change both.
      const uint64_t firstRequests = Requests() - before;
      const int32_t loadedRows = list.LastLoadedRows();
      PaintWindowUpdate(&formWindow);
      const Clock::time_point second = Clock::now();
      std::printf("list of %d records, %d rows shown\n", kRecords, kRows);
      std::printf("%-34s %8.3f ms, %llu requests (rows loaded one by one: %d)\n", "selection to first display",
                  Milliseconds(first - start), (unsigned long long)firstRequests, loadedRows);
      std::printf("%-34s %8.3f ms, fields learned, rows from one request\n", "second display", Milliseconds(second - first));
      // The starts are 50,000 and 100,000 - 200 * 20 - 1 = 95,999, so 200 pages of 20 rows from
      // the second come to 99,999, just short of the record count.
      for (const int32_t from : {kRecords / 2, kRecords - kPages * kRows - 1}) {
        Figures pages;
        list.ScrollTo(from);
        // Painted outside the timing, so the first measured page does not carry the cost of the
        // jump.
        PaintWindowUpdate(&formWindow);
        for (int32_t p = 0; p < kPages; ++p) {
          const uint64_t asked = Requests();
          const Clock::time_point t = Clock::now();
          // The time and the request count cover both the key and the repaint, whichever of them
          // fetches the rows.
          list.ListKey(0x0C);
          PaintWindowUpdate(&formWindow);
          pages.times.push_back(Milliseconds(Clock::now() - t));
          pages.requests.push_back(Requests() - asked);
        }
        pages.Print(from == kRecords / 2 ? "page down from the middle" : "page down to the end");
      }
    }
    TbDisposeWindow(window);
    ForgetClientTables(CurrentProcessNumber());
  });
  ASSERT_GT(process, 0);
  // The process body captures by reference, so the test stays here running scheduler passes while
  // it lives, for five minutes at most.
  const auto limit = Clock::now() + std::chrono::minutes(5);
  while (ProcessIsAlive(process) && Clock::now() < limit) RunSchedulerPass(true);
}

}  // namespace
