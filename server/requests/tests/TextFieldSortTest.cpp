// Sorting a selection on a text field of records packed by the record form: the server's sort
// orders the records by their texts in the language's order in both directions (equal texts by
// record number), texts longer than a sort key included, and a text field after another criterion
// decides among the records the first leaves equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/connection/RecordForm.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/Selections.h"
#include "server/engine/SortKeys.h"
#include "server/engine/Sorting.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/tests/TestRecordForm.h"
#include "server/index/IndexKeys.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kGroup = 1;  // long integer
constexpr int16_t kNotes = 2;  // text

LangValue TextValue(const std::string& s) {
  LangValue v;
  v.tag = kLangText;
  TbHandle h = NewMemHandle(int32_t(s.size()));
  if (!s.empty()) std::memcpy(*h, s.data(), s.size());
  v.text = LangTextPayload{int16_t(s.size()), h};
  return v;
}

// The order the sort gives: the texts as far as a key holds them, in the language's order.
int CompareTexts(const std::string& a, const std::string& b) {
  auto key = [](const std::string& s) {
    std::vector<unsigned char> k(size_t(SortKeySize(kFieldText, 0)), 0);
    const size_t n = std::min(s.size(), k.size() - 1);
    k[0] = uint8_t(n);
    std::memcpy(k.data() + 1, s.data(), n);
    return k;
  };
  return CompareKeyTexts(key(a).data(), key(b).data(), 0);
}

class TextFieldSortTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TbDisposeHandle(GetTableDescriptor(1));
    TbHandle d = NewTableDescriptor(1, 2);
    SetFieldType(d, kGroup, kFieldLong);
    SetFieldType(d, kNotes, kFieldText);
    ComputeRecordLayout(d);
    SetTableDescriptor(1, d);
    SetTableFieldList(1, d);
  }

  void Save(int32_t group, const std::string& notes) {
    EngineLoadCurrentRecord(kNewRecord, 1, false, false);
    TbHandle d = GetTableDescriptor(1);
    ASSERT_TRUE(SetBufferField(d, TableState(1)->recordData, kGroup, test_records::Long(group)));
    LangValue text = TextValue(notes);
    ASSERT_TRUE(SetBufferField(d, TableState(1)->recordData, kNotes, text));
    DisposeValue(text);
    TableState(1)->changed = 1;
    ASSERT_EQ(SaveCurrentRecord(1, false), 0);
    const int32_t record = TableState(1)->currentRecord;
    if (size_t(record) >= groups.size()) {
      groups.resize(size_t(record) + 1);
      texts.resize(size_t(record) + 1);
    }
    groups[size_t(record)] = group;
    texts[size_t(record)] = notes;
  }

  // Words of a few letters in both cases, some of them long enough to pass a key's length.
  void SaveRecords(int32_t count, uint32_t seed) {
    std::mt19937 random(seed);
    const char* words[] = {"pear", "Apple", "apple", "zebra", "mango", "Kiwi", "", "banana split"};
    for (int32_t i = 0; i < count; ++i) {
      std::string s = words[random() % 8];
      if (random() % 4 == 0) s += " " + std::string(size_t(random() % 120), char('a' + random() % 26));
      Save(int32_t(random() % 3), s);
    }
  }

  static std::vector<int32_t> Selection() {
    std::vector<int32_t> out;
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) out.push_back(SelectionGetRecord(p, 1));
    return out;
  }

  void SortOn(const std::vector<SortCriterion>& criteria) {
    SetSortCriteria(1, criteria);
    ASSERT_TRUE(EngineSortSelection(1, false, false));
  }

  std::vector<int32_t> groups;
  std::vector<std::string> texts;
};

TEST_F(TextFieldSortTest, ATextFieldSortsInTheLanguagesOrderBothWays) {
  SaveRecords(300, 5);
  for (const bool ascending : {true, false}) {
    SelectAllRecords(1);
    std::vector<int32_t> records = Selection();
    std::shuffle(records.begin(), records.end(), std::mt19937(9));
    ArrayToSelection(1, P(""), 0, int32_t(records.size()), records.data());
    SortOn({SortCriterion{uint8_t(ascending), 1, kNotes, 1, nullptr}});
    std::sort(records.begin(), records.end());
    std::stable_sort(records.begin(), records.end(), [&](int32_t a, int32_t b) {
      return CompareTexts(texts[size_t(a)], texts[size_t(b)]) < 0;
    });
    if (!ascending) std::reverse(records.begin(), records.end());
    EXPECT_EQ(Selection(), records) << (ascending ? "ascending" : "descending");
  }
}

TEST_F(TextFieldSortTest, ATextFieldAfterAnotherCriterionOrdersItsTies) {
  SaveRecords(200, 6);
  SelectAllRecords(1);
  std::vector<int32_t> records = Selection();
  SortOn({SortCriterion{1, 1, kGroup, 1, nullptr}, SortCriterion{0, 1, kNotes, 1, nullptr}});
  std::stable_sort(records.begin(), records.end(), [&](int32_t a, int32_t b) {
    if (groups[size_t(a)] != groups[size_t(b)]) return groups[size_t(a)] < groups[size_t(b)];
    return CompareTexts(texts[size_t(a)], texts[size_t(b)]) > 0;
  });
  EXPECT_EQ(Selection(), records);
}

}  // namespace
