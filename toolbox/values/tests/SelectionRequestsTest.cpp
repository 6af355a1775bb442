// The toolbox's requests for whole selections and arrays: the blocks and areas each builds for the
// engine, read by an entry that answers as the engine's selectors do, and what each makes of the
// answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VArraySort.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VEngineReport.h"
#include "toolbox/values/VSelectionSort.h"
#include "toolbox/values/VSelectionToArrayRequest.h"
#include "toolbox/values/VStrInMem.h"

namespace {

// What the engine's entry saw of each call, and what it answers.
struct Seen {
  int16_t selector;
  // Copied before the entry writes its answer, so it shows what the caller sent.
  EngineBlock block;
  std::vector<uint8_t> area;  // the area after the block (sort selectors)
  std::vector<uint8_t> request;  // the selection request the block points to (504)
};

std::vector<Seen> gSeen;
// Zero means that the entry leaves the block's handle as the caller set it. The first field and
// the error are overwritten on each call, even with zero.
intptr_t gAnswerHandle = 0;
intptr_t gAnswerFirst = 0;
int16_t gAnswerError = 0;
std::vector<int32_t> gPermutation;  // the numbers the linked-array sort answers, element 0 first

// Stands in for the engine. It records copies of the block and of the data reached through it,
// because the tests look at them after the call has returned, and only then writes the prepared
// answer into the block.
void Entry(int16_t selector, EngineBlock* block) {
  Seen seen{selector, *block, {}, {}};
  if (selector == kSelOrderBy || selector == kSelSortLinkedArrays) {
    const uint8_t* area = EngineBlockArea(block);
    int16_t count;
    std::memcpy(&count, area, sizeof count);
    const int32_t entriesAt = selector == kSelOrderBy ? kSelectionSortEntriesAt : kArraySortEntriesAt;
    // Entries are 50 bytes each after a header whose length depends on the selector, so the count
    // has to be read before the size to copy is known.
    seen.area.assign(area, area + entriesAt + 50 * count);  // the block holds no more
  }
  if (selector == kSelSelectionToArray) {
    // For this selector the handle field carries a plain pointer to the request, not a handle to
    // be dereferenced twice.
    const auto* header = reinterpret_cast<const SelectionRequestHeader*>(block->handle);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(block->handle);
    // Each column adds 4 bytes, two 16-bit numbers for table and field.
    seen.request.assign(bytes, bytes + sizeof(SelectionRequestHeader) + 4 * header->columns);
  }
  if (selector == kSelSortLinkedArrays && !gPermutation.empty()) {
    const uint8_t* area = EngineBlockArea(block);
    int16_t count;
    std::memcpy(&count, area, sizeof count);
    // The entry for the permutation is the last one. From its byte 6 it holds a pointer to the
    // caller's array value, through which the answer is delivered.
    const uint8_t* last = area + kArraySortEntriesAt + 50 * (count - 1);
    LangValue* positions;
    std::memcpy(&positions, last + 6, sizeof positions);
    // The handle includes element 0 but the count does not: {0, 3, 1, 2} takes 16 bytes and has a
    // count of 3.
    positions->array.handle = TbNewHandle(int32_t(gPermutation.size() * 4));
    std::memcpy(*positions->array.handle, gPermutation.data(), gPermutation.size() * 4);
    positions->array.count = int32_t(gPermutation.size()) - 1;
  }
  gSeen.push_back(seen);
  block->handle = gAnswerHandle ? gAnswerHandle : block->handle;
  block->first = gAnswerFirst;
  block->error = gAnswerError;
}

class SelectionRequests : public ::testing::Test {
 protected:
  // The recorded calls and prepared answers are globals that outlive a test, so each test starts
  // by emptying them.
  void SetUp() override {
    gSeen.clear();
    gAnswerHandle = gAnswerFirst = 0;
    gAnswerError = 0;
    gPermutation.clear();
    VEngine::SetCallBack(Entry);
  }
  void TearDown() override { VEngine::SetCallBack(nullptr); }
};

// Copies the bytes out because an offset in a packed area need not be aligned for T. The caller
// must keep the offset plus the size of T within the vector, as nothing is checked here.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST_F(SelectionRequests, TheSelectionRequestGrowsByColumnAndRunsForSeveralRanges) {
  VSelectionToArrayRequest request(3);
  EXPECT_EQ(request.Execute(1, 10), nullptr);
  EXPECT_TRUE(gSeen.empty()) << "no column, no call";
  EXPECT_EQ(request.CountColumns(), 0);
  ASSERT_TRUE(request.AddColumn(3, 2));
  ASSERT_TRUE(request.AddColumn(4, 7));
  EXPECT_EQ(request.CountColumns(), 2);

  TbHandle answer = NewSelectionResult(2);
  gAnswerHandle = reinterpret_cast<intptr_t>(answer);
  EXPECT_EQ(request.Execute(5, 20), answer);
  // Running a request does not use it up: the columns stay and only the range changes, here to 0
  // and 0.
  EXPECT_EQ(request.Execute(0, 0), answer) << "the request stays for another range";
  ASSERT_EQ(gSeen.size(), 2u);
  struct Expected {
    int32_t first, count;
  } ranges[] = {{5, 20}, {0, 0}};
  for (size_t n = 0; n < 2; ++n) {
    const std::vector<uint8_t>& r = gSeen[n].request;
    EXPECT_EQ(gSeen[n].selector, kSelSelectionToArray);
    // A 12-byte header and two columns of 4 bytes make 20. The header holds first, count, table
    // and the number of columns.
    ASSERT_EQ(r.size(), 20u);
    EXPECT_EQ(At<int32_t>(r, 0), ranges[n].first);
    EXPECT_EQ(At<int32_t>(r, 4), ranges[n].count);
    EXPECT_EQ(At<int16_t>(r, 8), 3) << "the object's table";
    EXPECT_EQ(At<int16_t>(r, 10), 2);
    EXPECT_EQ(At<int16_t>(r, 12), 3);
    EXPECT_EQ(At<int16_t>(r, 14), 2);
    EXPECT_EQ(At<int16_t>(r, 16), 4);
    EXPECT_EQ(At<int16_t>(r, 18), 7);
  }
  // The block still carries the old handle in this call, so the null answer has to come from
  // checking the error.
  gAnswerError = kEngineBadField;
  EXPECT_EQ(request.Execute(1, 1), nullptr) << "an engine error answers null";
  // The answer belongs to the caller, and this test used one handle for both successful runs, so
  // it is disposed once.
  VSelectionToArrayRequest::DisposeResult(answer);
  request.Reset(9);
  EXPECT_EQ(request.CountColumns(), 0);
}

TEST_F(SelectionRequests, AnAnswerIsReadByColumnAndFreedWithEveryElementHandle) {
  // The baseline has to be taken before anything is allocated, because the final check compares
  // the total memory in use with it.
  const int64_t before = TbMemoryInUse();
  TbHandle answer = NewSelectionResult(3);
  const int32_t count = 4;
  SelectionResultColumn* texts = ResultColumn(answer, 1);
  texts->tag = kLangTextArray;
  texts->count = count;
  // Arrays have an element 0 besides their counted ones, so 4 texts need 5 slots. The loop below
  // gives each slot a handle of its own, element 0 included, and disposing must reach them all.
  texts->elements = TbNewHandleClear((count + 1) * int32_t(sizeof(LangTextElement)));
  for (int32_t e = 0; e <= count; ++e) {
    LangTextElement element{3, TbNewHandle(3)};
    std::memcpy(*texts->elements + e * sizeof element, &element, sizeof element);
  }
  SelectionResultColumn* pictures = ResultColumn(answer, 2);
  pictures->tag = kLangPictureArray;
  pictures->count = 1;
  // Only element 1 gets a picture; element 0 stays a null handle, which disposing has to tolerate.
  pictures->elements = TbNewHandleClear(2 * int32_t(sizeof(TbHandle)));
  TbHandle picture = TbNewHandle(100);
  std::memcpy(*pictures->elements + sizeof(TbHandle), &picture, sizeof picture);
  SelectionResultColumn* numbers = ResultColumn(answer, 3);
  numbers->tag = kLangLongArray;
  numbers->count = 2;
  // Room for three 32-bit numbers, elements 0 to 2. These are plain values, so only the array's
  // own handle is freed for this column.
  numbers->elements = TbNewHandleClear(12);

  int16_t tag = 0;
  // Filled with odd values, so that each field checked below proves it was written.
  LangArrayPayload array{99, nullptr, 7};
  ASSERT_TRUE(VSelectionToArrayRequest::GetColumn(answer, 3, &tag, &array));
  EXPECT_EQ(tag, kLangLongArray);
  // The unary plus yields a temporary, so the macro does not bind a reference to the struct's
  // member.
  EXPECT_EQ(+array.count, 2);
  EXPECT_EQ(+array.handle, +ResultColumn(answer, 3)->elements);
  EXPECT_EQ(+array.current, 0);
  // Columns count from 1, which puts 0, 4 and -1 outside an answer of three.
  for (int16_t outside : {0, 4, -1}) {
    EXPECT_FALSE(VSelectionToArrayRequest::GetColumn(answer, outside, &tag, &array)) << "column " << outside;
  }
  EXPECT_EQ(tag, kLangLongArray) << "a column outside the answer leaves the outputs alone";

  VSelectionToArrayRequest::DisposeResult(answer);
  EXPECT_EQ(TbMemoryInUse(), before) << "every element handle, element 0 included, is freed";
  VSelectionToArrayRequest::DisposeResult(nullptr);
}

TEST_F(SelectionRequests, TheSelectionSortSendsOneEntryPerCriterionInOrder) {
  VSelectionSort sort(2);
  sort.Sort();
  EXPECT_TRUE(gSeen.empty()) << "no criteria, no call";
  sort.AddCriterion(2, 5, true);
  sort.AddCriterion(1, 3, false);
  sort.AddCriterion(2, 1, true);
  sort.Sort();
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].selector, kSelOrderBy);
  // The block names the table given to the constructor, while each entry carries the table of its
  // own criterion, which may differ, as in the second one.
  EXPECT_EQ(gSeen[0].block.table, 2);
  const std::vector<uint8_t>& area = gSeen[0].area;
  EXPECT_EQ(At<int16_t>(area, 0), 3);
  struct {
    int16_t field, table;
    // The criterion's last argument becomes the key byte: true gives 3 and false gives 5.
    uint8_t key;
  } expected[] = {{5, 2, 3}, {3, 1, 5}, {1, 2, 3}};
  for (size_t n = 0; n < 3; ++n) {
    const size_t e = kSelectionSortEntriesAt + 50 * n;
    EXPECT_EQ(area[e], 0) << n;
    EXPECT_EQ(At<int16_t>(area, e + 2), expected[n].field) << n;
    EXPECT_EQ(At<int16_t>(area, e + 4), expected[n].table) << n;
    EXPECT_EQ(area[e + 6], expected[n].key) << n;
  }
  sort.Clear();
  sort.Sort();
  // Still the one earlier call, since a cleared sort is back to having no criteria.
  EXPECT_EQ(gSeen.size(), 1u);
}

// The sign of an order picks the key byte and its size is ignored: -7 gives 3, 2 gives 5 and 0
// gives 0. With kDecideByName the prefix sets the kind and is dropped from the stored name, so
// <>rows is sent as rows with kind 2 and $other as other with kind 0.
TEST_F(SelectionRequests, TheArraySortTurnsOrdersIntoKeyBytesAndReadsThePermutation) {
  VArraySort sort;
  sort.Sort(nullptr);
  EXPECT_TRUE(gSeen.empty());
  struct {
    const char* name;
    int32_t kind, order;
    uint8_t key;
  } cases[] = {{"\x04keys", 1, -7, 3}, {"\x04rows", 2, 2, 5}, {"\x05other", 0, 0, 0}};
  const char* given[] = {"\x04keys", "\x06<>rows", "\x06$other"};
  const int32_t kinds[] = {1, VEngine::kDecideByName, VEngine::kDecideByName};
  for (size_t n = 0; n < 3; ++n)
    ASSERT_TRUE(sort.AddArray(reinterpret_cast<const unsigned char*>(given[n]), kinds[n], cases[n].order));
  // The length byte counts the prefix: 33 is 2 for <> and 31 for the name, the longest accepted
  // here.
  std::string fits = std::string(1, char(33)) + "<>" + std::string(31, 'n');
  EXPECT_TRUE(sort.AddArray(reinterpret_cast<const unsigned char*>(fits.data()), VEngine::kDecideByName, 0))
      << "31 characters once the prefix is read";
  sort.Clear();
  for (size_t n = 0; n < 3; ++n)
    ASSERT_TRUE(sort.AddArray(reinterpret_cast<const unsigned char*>(given[n]), kinds[n], cases[n].order));
  const std::string tooLong(32, 'n');
  // The same limit without a prefix: 32 characters are refused, and the refused array is not
  // counted.
  std::string prefixed = char(32) + tooLong;
  EXPECT_FALSE(sort.AddArray(reinterpret_cast<const unsigned char*>(prefixed.data()), 1, 1));
  EXPECT_EQ(sort.CountArrays(), 3);

  // Element 0 comes first and is not part of the order, so the elements read from 1 on are 3, 1
  // and 2.
  gPermutation = {0, 3, 1, 2};
  VArrayLong permutation;
  sort.Sort(&permutation);
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].selector, kSelSortLinkedArrays);
  const std::vector<uint8_t>& area = gSeen[0].area;
  EXPECT_EQ(At<int16_t>(area, 0), 4) << "three arrays and the permutation";
  for (size_t n = 0; n < 3; ++n) {
    const size_t e = kArraySortEntriesAt + 50 * n;
    EXPECT_EQ(At<int16_t>(area, e), cases[n].kind) << n;
    EXPECT_EQ(At<int16_t>(area, e + 2), -1) << n;
    EXPECT_EQ(area[e + 4], cases[n].key) << n;
    // One more than the length, so the length byte is compared as well as the characters.
    EXPECT_EQ(std::memcmp(&area[e + 6], cases[n].name, size_t(cases[n].name[0]) + 1), 0) << n;
  }
  const size_t last = kArraySortEntriesAt + 150;
  EXPECT_EQ(At<int16_t>(area, last), kPermutationKind);
  EXPECT_EQ(area[last + 4], 0);
  ASSERT_EQ(permutation.GetCount(), 3);
  const int32_t expected[] = {3, 1, 2};
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(permutation.GetLong(n), expected[n - 1]) << n;
}

TEST_F(SelectionRequests, TheReportDrivesTheReportSelectors) {
  TbHandle report = TbNewHandle(8);
  {
    VEngineReport r;
    r.SetTable(4);
    r.ShowRow(2, true);
    r.SetStatistics(1, 1, 2);
    EXPECT_TRUE(gSeen.empty()) << "no report, no setting";
    gAnswerHandle = reinterpret_cast<intptr_t>(report);
    // The first column creates the report on demand: one call makes it, with the table set
    // earlier, and a second adds the column with its own table and field.
    r.AddColumn(5, 6, true);
    EXPECT_EQ(r.GetReport(), report);
    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0].selector, kSelReportNew);
    EXPECT_EQ(gSeen[0].block.table, 4);
    EXPECT_EQ(gSeen[1].selector, kSelReportAddColumn);
    EXPECT_EQ(gSeen[1].block.table, 5);
    EXPECT_EQ(gSeen[1].block.field, 6);
    EXPECT_EQ(gSeen[1].block.flag, 1);
    EXPECT_EQ(gSeen[1].block.handle, reinterpret_cast<intptr_t>(report));
    // From here to the loop over the calls only settings are sent, so that loop can demand the
    // same selector and handle of each one.
    gSeen.clear();

    struct {
      int32_t statistic;
      intptr_t bit;
    } statistics[] = {{0, 1}, {4, 16}, {5, 0}, {-1, 0}};
    for (const auto& s : statistics) {
      r.SetStatistics(2, 3, s.statistic);
      EXPECT_EQ(gSeen.back().block.first, kReportStatistics);
      EXPECT_EQ(gSeen.back().block.second, 2);
      EXPECT_EQ(gSeen.back().block.third, 3);
      EXPECT_EQ(gSeen.back().block.fourth, s.bit) << "statistic " << s.statistic;
    }
    r.ShowRow(7, false);
    EXPECT_EQ(gSeen.back().block.first, kReportHide);
    EXPECT_EQ(gSeen.back().block.second, 7);
    r.SetColumnRepeated(3, true);
    EXPECT_EQ(gSeen.back().block.first, kReportRepeated);
    EXPECT_EQ(gSeen.back().block.third, 1);
    VStr<255> title;
    title.FromCString("Total", kCharSetMac);
    r.SetCellText(1, 2, title);
    EXPECT_EQ(gSeen.back().block.first, kReportCellText);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gSeen.back().block.text + 1), gSeen.back().block.text[0]),
              "Total");
    for (const Seen& s : gSeen) {
      EXPECT_EQ(s.selector, kSelReportSetting);
      EXPECT_EQ(s.block.handle, reinterpret_cast<intptr_t>(report));
    }

    // The engine answers the text as a handle in the block's first field. Tabs and returns must
    // come through unchanged, and a zero there means there is no text.
    TbHandle text = TbNewHandle(5);
    std::memcpy(*text, "a\tb\rc", 5);
    gAnswerFirst = reinterpret_cast<intptr_t>(text);
    VStr<255> out;
    EXPECT_TRUE(r.RunToText(out));
    char chars[16];
    out.ToCString(chars, sizeof chars, kCharSetMac);
    EXPECT_STREQ(chars, "a\tb\rc");
    gAnswerFirst = 0;
    EXPECT_FALSE(r.RunToText(out)) << "no text answered";
    // Leaves the list empty, so that the only call found after the block is the destructor's.
    gSeen.clear();
  }
  ASSERT_EQ(gSeen.size(), 1u) << "the destructor disposes the report";
  EXPECT_EQ(gSeen[0].selector, kSelReportDispose);
  EXPECT_EQ(gSeen[0].block.handle, reinterpret_cast<intptr_t>(report));
  // The entry merely records the dispose call, so the handle itself is still the test's to free.
  TbDisposeHandle(report);
}

TEST_F(SelectionRequests, LoadingDisposesTheOldReportAndEditingKeepsItWhenCancelled) {
  TbHandle first = TbNewHandle(8);
  TbHandle second = TbNewHandle(8);
  VEngineReport r;
  r.SetTable(2);
  gAnswerHandle = reinterpret_cast<intptr_t>(first);
  EXPECT_TRUE(r.Load("doc", 3));
  EXPECT_EQ(r.GetReport(), first);
  EXPECT_EQ(gSeen.back().selector, kSelReportLoad);
  EXPECT_EQ(gSeen.back().block.table, 2);
  EXPECT_EQ(gSeen.back().block.first, 3);
  gSeen.clear();
  gAnswerHandle = reinterpret_cast<intptr_t>(second);
  // The old report is given up before the new one is asked for, so both calls are seen even though
  // the load fails. The handle answered along with the error is kept, as the check after the
  // cancelled edit shows.
  gAnswerError = -108;
  EXPECT_FALSE(r.Load("document", 8));
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0].selector, kSelReportDispose);
  EXPECT_EQ(gSeen[0].block.handle, reinterpret_cast<intptr_t>(first));
  gAnswerError = 0;
  gAnswerHandle = 0;
  // Entry treats a prepared handle of 0 as no answer, so a cancelled edit needs an entry of its
  // own that clears the field.
  VEngine::SetCallBack([](int16_t, EngineBlock* block) { block->handle = 0; });
  EXPECT_FALSE(r.Edit()) << "the editor cancelled";
  EXPECT_EQ(r.GetReport(), second);
  VEngine::SetCallBack(Entry);
  gAnswerHandle = reinterpret_cast<intptr_t>(first);
  EXPECT_TRUE(r.Edit());
  EXPECT_EQ(r.GetReport(), first);
  // After a completed edit the object holds the handle answered, and the test releases the earlier
  // one itself.
  TbDisposeHandle(second);
  gAnswerHandle = 0;
  r.SetTable(0);
  // The object is destroyed at the end of this body, after its handle has been freed here, so
  // whatever its destructor sends goes to an entry that does nothing.
  VEngine::SetCallBack([](int16_t, EngineBlock*) {});
  TbDisposeHandle(first);
}

}  // namespace
