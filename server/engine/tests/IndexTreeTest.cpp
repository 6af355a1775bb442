// The B-trees over the data file's index pages against a std::multiset of the same entries: random
// additions and removals of long and text keys through several levels of pages, walks between
// random bounds, the build of a tree from sorted entries, what the file holds once opened again,
// and a transaction's changes merged into the shared tree until it ends.
#include <random>
#include <set>

#include "server/engine/IndexPageStores.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/Transactions.h"
#include "server/index/IndexKeys.h"
#include "server/index/IndexTree.h"
#include "server/engine/tests/TypedTableFixture.h"

namespace {

using Entry = std::pair<int32_t, int32_t>;  // long key, record

// Gathers a walk's entries in the order they come. It reads four key bytes, so it serves indexes
// with long keys only. The key is copied out with memcpy, which needs no alignment, and true asks
// the walk to go on.
class Collect : public IndexEntryVisitor {
 public:
  bool Visit(const uint8_t* key, int32_t record) override {
    int32_t k;
    std::memcpy(&k, key, 4);
    entries.push_back({k, record});
    return true;
  }
  std::vector<Entry> entries;
};

// Keeps the record numbers alone, for walks over a key range where the key is already known.
class Records : public IndexRecordVisitor {
 public:
  bool Visit(int32_t record) override {
    found.push_back(record);
    return true;
  }
  std::vector<int32_t> found;
};

class IndexTreeTest : public TypedTableFixture {
 protected:
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failure is
  // reported, but the caller still gets the shape.
  IndexShape Shape(int16_t index) {
    IndexShape shape;
    EXPECT_TRUE(IndexShapeOf(index, &shape));
    return shape;
  }
  // A null low or high leaves that side open. The page store is made anew at each call, so the
  // same walk can be used before and after the file is opened again.
  std::vector<Entry> Walk(int16_t index, const int32_t* low, bool lowEx, const int32_t* high, bool highEx) {
    const IndexShape shape = Shape(index);
    DataFileIndexPages pages(index, shape);
    Collect collect;
    EXPECT_EQ(IndexTreeWalk(pages, shape, IndexBound{reinterpret_cast<const uint8_t*>(low), lowEx},
                            IndexBound{reinterpret_cast<const uint8_t*>(high), highEx}, collect),
              0);
    return collect.entries;
  }
  // The model's answer to the same bounds as Walk. With low 5, an exclusive bound drops key 5 and
  // starts at 6, an inclusive one keeps 5. A null bound drops nothing.
  static std::vector<Entry> Between(const std::multiset<Entry>& all, const int32_t* low, bool lowEx,
                                    const int32_t* high, bool highEx) {
    std::vector<Entry> out;
    for (const Entry& e : all) {
      if (low && (lowEx ? e.first <= *low : e.first < *low)) continue;
      if (high && (highEx ? e.first >= *high : e.first > *high)) continue;
      out.push_back(e);
    }
    return out;
  }
};

TEST_F(IndexTreeTest, RandomChangesKeepTheEntriesInOrderThroughEveryLevel) {
  const int16_t index = indexes[kNumber];
  const IndexShape shape = Shape(index);
  DataFileIndexPages pages(index, shape);
  // The tree is changed directly, with no records saved, so this multiset is what its content is
  // measured by. Its pairs sort by key, then record, the order the tree must keep among equal
  // keys.
  std::multiset<Entry> model;
  std::mt19937 random(3);
  for (int32_t step = 0; step < 60000; ++step) {
    const int32_t key = int32_t(random() % 5000) - 2500;
    // About three steps in four add, so some 45000 additions and 15000 removals leave about 30000
    // entries. With 5000 possible keys, that is around six records to a key.
    if (model.empty() || random() % 4 != 0) {
      const int32_t record = int32_t(random() % 100000);
      ASSERT_EQ(IndexTreeInsert(pages, shape, reinterpret_cast<const uint8_t*>(&key), record), 0);
      model.insert({key, record});
    } else {
      // Finds the key's first entry or, if the key is absent, the next greater one, going round to
      // the start past the end. The entry removed is thus one the tree holds, and the removal must
      // answer true.
      auto it = model.lower_bound({key, INT32_MIN});
      if (it == model.end()) it = model.begin();
      EXPECT_TRUE(IndexTreeRemove(pages, shape, reinterpret_cast<const uint8_t*>(&it->first), it->second));
      // Erased last, because the removal above still reads the key and record through the
      // iterator.
      model.erase(it);
    }
  }
  EXPECT_EQ(Walk(index, nullptr, false, nullptr, false), std::vector<Entry>(model.begin(), model.end()));
  for (int32_t trial = 0; trial < 200; ++trial) {
    // Low bounds run from -2600 to 2599, a little beyond the keys' -2500 to 2499, so walks may
    // start before the first entry or after the last. The high bound can equal the low one, which
    // gives nothing if either side is exclusive.
    const int32_t a = int32_t(random() % 5200) - 2600, b = a + int32_t(random() % 800);
    const bool ea = random() % 2, eb = random() % 2;
    EXPECT_EQ(Walk(index, &a, ea, &b, eb), Between(model, &a, ea, &b, eb)) << a << (ea ? " excl " : " incl ") << b;
  }
  const int32_t missing = 99999;
  EXPECT_EQ(IndexTreeFindFirst(pages, shape, reinterpret_cast<const uint8_t*>(&missing)), -1);
  // The smallest pair in the model: among several records with the smallest key, the search must
  // answer the lowest record.
  const Entry first = *model.begin();
  EXPECT_EQ(IndexTreeFindFirst(pages, shape, reinterpret_cast<const uint8_t*>(&first.first)), first.second);
  Reopen();
  EXPECT_EQ(Walk(index, nullptr, false, nullptr, false), std::vector<Entry>(model.begin(), model.end()))
      << "the pages as the file holds them";
  ExpectAgrees();
}

TEST_F(IndexTreeTest, ATreeBuiltFromSortedEntriesTakesChangesAfterwards) {
  const int16_t index = indexes[kNumber];
  const IndexShape shape = Shape(index);
  std::vector<int32_t> keys, records;
  std::multiset<Entry> model;
  // Three records share each key: entry 7 has key 2 and record 7. Both lists rise together, so the
  // entries are sorted by key and then record, as the build takes them.
  for (int32_t i = 0; i < 30000; ++i) {
    keys.push_back(i / 3);
    records.push_back(i);
    model.insert({i / 3, i});
  }
  DataFileIndexPages pages(index, shape);
  ASSERT_EQ(IndexTreeBuild(pages, shape, reinterpret_cast<const uint8_t*>(keys.data()), records.data(), 30000), 0);
  // One key below those built (0 to 9999), one among them and one above. Key 5000 already has
  // records 15000 to 15002, so record 777 must go in before them.
  for (int32_t key : {-5, 5000, 20000}) {
    ASSERT_EQ(IndexTreeInsert(pages, shape, reinterpret_cast<const uint8_t*>(&key), 777), 0);
    model.insert({key, 777});
  }
  // Entry 100 has key 33, shared by records 99, 100 and 101. The removal must pick the middle one
  // by its record number.
  EXPECT_TRUE(IndexTreeRemove(pages, shape, reinterpret_cast<const uint8_t*>(&keys[100]), records[100]));
  model.erase(model.find({keys[100], records[100]}));
  EXPECT_EQ(Walk(index, nullptr, false, nullptr, false), std::vector<Entry>(model.begin(), model.end()));
  ExpectAgrees();
}

TEST_F(IndexTreeTest, TextKeysFollowTheLanguagesOrder) {
  const int16_t index = indexes[kName];
  const IndexShape shape = Shape(index);
  DataFileIndexPages pages(index, shape);
  std::mt19937 random(8);
  std::vector<std::vector<uint8_t>> keys;
  for (int32_t i = 0; i < 5000; ++i) {
    std::string text;
    // Up to seven letters from a to f in either case. So small a choice gives many equal texts,
    // texts that differ in case alone, and empty ones.
    for (uint32_t n = random() % 8; n > 0; --n) text += char((random() % 2 ? 'a' : 'A') + random() % 6);
    std::vector<uint8_t> key(size_t(shape.keySize), 0);
    key[0] = uint8_t(text.size());
    std::memcpy(key.data() + 1, text.data(), text.size());
    ASSERT_EQ(IndexTreeInsert(pages, shape, key.data(), i), 0);
    keys.push_back(key);
  }
  class Texts : public IndexEntryVisitor {
   public:
    bool Visit(const uint8_t* key, int32_t record) override {
      if (!last.empty()) {
        const int order = CompareKeyTexts(last.data(), key, 0);
        // Neighbours may compare equal, but then their record numbers must not fall.
        if (order > 0 || (order == 0 && record < lastRecord)) ++outOfOrder;
      }
      // The key is copied for comparison with the next one. 21 bytes are more than the length byte
      // and the seven letters at most used here.
      last.assign(key, key + 21);
      lastRecord = record;
      ++count;
      return true;
    }
    std::vector<uint8_t> last;
    int32_t lastRecord = -1, count = 0, outOfOrder = 0;
  } texts;
  ASSERT_EQ(IndexTreeWalk(pages, shape, IndexBound{}, IndexBound{}, texts), 0);
  EXPECT_EQ(texts.count, 5000);
  EXPECT_EQ(texts.outOfOrder, 0);
  // A key found by its letters in any case.
  std::vector<uint8_t> upper = keys[10];
  // Starts at 1 because byte 0 is the length. Another text with the same letters may be found
  // first, so the test asks for some record and not for record 10.
  for (int32_t i = 1; i <= upper[0]; ++i) upper[size_t(i)] = uint8_t(std::toupper(upper[size_t(i)]));
  EXPECT_GE(IndexTreeFindFirst(pages, shape, upper.data()), 0);
}

TEST_F(IndexTreeTest, ATransactionsKeyChangesAreSeenByItsProcessOnly) {
  for (int32_t i = 0; i < 50; ++i) {
    TypedRow row;
    row.number = i % 5;
    Add(row);
  }
  auto withKey = [](int32_t key) {
    const LangValue value = test_records::Long(key);
    IndexKeyRange range;
    // Both bounds point at the same value, which makes a range of one key. The value must outlive
    // the walk, as the range holds its address.
    range.low = range.high = &value;
    Records records;
    IndexWalkRange(1, range, records);
    return records.found;
  };
  const size_t before = withKey(2).size();
  SetCurrentProcessForContext(3);
  EngineStartTransaction(false);
  TypedRow row;
  row.number = 2;
  const int32_t created = SaveNew(1, RowBytes(row));
  ASSERT_TRUE(DeleteRecord(1, 2, false, false));  // record 2 holds the key 2
  std::vector<int32_t> seen = withKey(2);
  // The size alone would also be unchanged if neither change were seen, so the two counts below
  // look for the created and the deleted record by number.
  EXPECT_EQ(seen.size(), before) << "one more and one less";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), created), 1);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 2), 0);
  SetCurrentProcessForContext(4);
  seen = withKey(2);
  EXPECT_EQ(seen.size(), before) << "another process sees the shared tree";
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 2), 1);
  // The transaction belongs to process 3, so that process must be current again when it is
  // validated.
  SetCurrentProcessForContext(3);
  EXPECT_EQ(EngineValidateTransaction(false), 0);
  SetCurrentProcessForContext(4);
  seen = withKey(2);
  EXPECT_EQ(seen.size(), before) << "validated: the shared tree has the new key and not the deleted one";
  // The created record's number was provisional and may differ now, and the freed number 2 may
  // have been taken again. So each record found is read and its field compared with the key.
  for (int32_t record : seen) {
    LangValue number;
    ASSERT_TRUE(RecordFieldValue(1, record, kNumber, &number));
    // The unary plus hands the macro a copy of the field, as it takes its arguments by reference.
    EXPECT_EQ(+number.longValue, 2) << "record " << record;
  }
  // Set back so that the check below and the fixture's closing do not run as process 4.
  SetCurrentProcessForContext(0);
  ExpectAgrees();
}

}  // namespace
