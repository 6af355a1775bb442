/*
 * Checks an array that owns objects and lists that pack items of varying length. Counted objects
 * report their destruction through a shared counter, which shows when the array deletes an element
 * and when it leaves that to the caller. The list tests add byte strings and read them back by
 * position through Item, covering sorted order, edits in the middle, tagged items and slots that
 * keep their numbers. Out-of-range requests matter throughout, because the object array clips a
 * range that the string list refuses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/values/VIndList.h"
#include "toolbox/values/VObjectArray.h"

namespace {

// Each destruction adds one to an outside counter, which has to outlive the object.
class Counted : public VObject {
 public:
  explicit Counted(int* deaths) : fDeaths(deaths) {}
  ~Counted() override { ++*fDeaths; }

 private:
  int* fDeaths;
};

TEST(VObjectArray, RemovingElementsDeletesTheirObjects) {
  int deaths = 0;
  {
    VObjectArray array(4);
    for (int i = 0; i < 3; ++i) array.AppendObject(new Counted(&deaths));
    // A null element takes a place in the array but adds nothing to the counter.
    VObject* null = nullptr;
    array.Append(&null);
    // Ten are asked for from element 1 on, and the three that exist are removed. Element 0 stays.
    array.DeleteRange(1, 10);
    EXPECT_EQ(deaths, 2) << "elements 1 and 2 and the null element 3";
    EXPECT_EQ(array.GetCount(), 1);
    array.DeleteAt(-1);
    array.DeleteAt(1);
    EXPECT_EQ(array.GetCount(), 1);
    Counted* extra = new Counted(&deaths);
    // Add refuses the object and does not take it over, so the test deletes it itself.
    EXPECT_EQ(array.Add(&extra), -1);
    EXPECT_EQ(array.GetCount(), 1);
    delete extra;
    // Deleting extra raised the counter, so it starts again from zero for the destructor's share.
    deaths = 0;
    array.AppendObject(new Counted(&deaths));
  }
  EXPECT_EQ(deaths, 2) << "the destructor deletes what is left";
}

// The length starts at -1 and a negative one gives an empty string, so an item that is not
// delivered does not read the buffer.
std::string Item(const VIndList& list, int32_t n) {
  char buffer[300];
  int32_t length = -1;
  list.GetItem(n, buffer, sizeof buffer, &length);
  return std::string(buffer, size_t(length < 0 ? 0 : length));
}

void Add(VIndList& list, const std::string& s) { list.Add(s.data(), int32_t(s.size())); }

TEST(VIndList, SortedTextsInTheSystemOrder) {
  VIndString list(256, kIndListSorted);
  for (const char* s : {"pear", "apple", "fig", "Apple", "fig"}) Add(list, s);
  std::vector<std::string> items;
  for (int32_t i = 0; i < list.GetCount(); ++i) items.push_back(Item(list, i));
  // Equal texts are both kept, and capitals decide between "Apple" and "apple" without separating
  // them from each other.
  EXPECT_EQ(items, (std::vector<std::string>{"Apple", "apple", "fig", "fig", "pear"}));
  int32_t position = -1;
  EXPECT_TRUE(list.FindSorted("pear", 4, &position));
  EXPECT_EQ(position, 4);
  EXPECT_FALSE(list.FindSorted("grape", 5, &position));
  // A failed search gives the place for insertion: "grape" belongs after the two "fig" at 2 and 3,
  // so at 4.
  EXPECT_EQ(position, 4);
}

TEST(VIndList, ItemsKeepTheirBytesAcrossEdits) {
  VIndString list(16, 0);
  for (const char* s : {"one", "two", "three", "four"}) Add(list, s);
  char small[2];
  int32_t length = 0;
  // The buffer limits the copy, and the length reported is what was copied, 2, not the 5 of
  // "three".
  list.GetItem(2, small, 2, &length);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(std::string(small, 2), "th");
  list.DeleteAt(1);
  EXPECT_EQ(Item(list, 1), "three");
  EXPECT_EQ(Item(list, 2), "four");
  EXPECT_TRUE(list.SetItem(0, "first", 5));
  EXPECT_EQ(Item(list, 0), "first");
  EXPECT_EQ(Item(list, 1), "three");
  EXPECT_TRUE(list.InsertAt("x", 1, 1));
  EXPECT_EQ(Item(list, 1), "x");
  EXPECT_EQ(Item(list, 2), "three");
  EXPECT_FALSE(list.InsertAt("y", 9, 1));
  list.DeleteRange(2, 2);
  EXPECT_EQ(list.GetCount(), 2);
  // "first" and "x" remain, 5 + 1 bytes.
  EXPECT_EQ(list.GetDataSize(), 6) << "the data size is the offset of the first deleted item";
  list.DeleteRange(1, 5);
  EXPECT_EQ(list.GetCount(), 2) << "a range reaching outside deletes nothing";
  list.DeleteLast();
  EXPECT_EQ(list.GetDataSize(), 5);
  unsigned char p[8];
  list.GetPString(0, p, 3);
  // The limit of 3 counts characters, with the length byte in front of them.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "fir");
}

TEST(VIndList, TaggedItemsArePaddedAndCompareByTheString) {
  VTaggedIndString list(256, kIndListSorted);
  list.AddTagged(reinterpret_cast<const unsigned char*>("\x03" "abc"), 7);
  list.AddTagged(reinterpret_cast<const unsigned char*>("\x04" "abcd"), 9);
  list.AddTagged(reinterpret_cast<const unsigned char*>("\x02" "ab"), 5);
  int32_t length = 0;
  list.GetItemPtr(1, &length);
  EXPECT_EQ(length, 8) << "1 + 3 bytes, then the tag";
  list.GetItemPtr(2, &length);
  // Length byte and four characters make 5, padded to 8, and the four bytes of the tag bring it to
  // 12.
  EXPECT_EQ(length, 12);
  unsigned char text[64];
  int32_t tag = 0;
  list.GetTagged(0, text, 31, &tag);
  EXPECT_EQ(tag, 5);
  EXPECT_EQ(text[0], 2);
  std::string long40(40, 'q');
  unsigned char source[41];
  source[0] = 40;
  std::memcpy(source + 1, long40.data(), 40);
  // The item is stored with 40 characters while reading is limited to 31. The tag must still be
  // found behind the full string.
  int32_t n = list.AddTagged(source, 42);
  list.GetTagged(n, text, 31, &tag);
  EXPECT_EQ(text[0], 31);
  EXPECT_EQ(tag, 42);
}

TEST(VIndList, FixedNumbersReuseTheLastFreedSlot) {
  VFIIndString list;
  EXPECT_EQ(list.Add("A", 1), 0);
  EXPECT_EQ(list.Add("B", 1), 1);
  EXPECT_EQ(list.Add("C", 1), 2);
  list.DeleteAt(1);
  // Slot 1 is already free, so the second call changes nothing. Counting it twice would hand out
  // the slot twice later.
  list.DeleteAt(1);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Add("D", 1), 1);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(Item(list, 1), "D");
  EXPECT_EQ(Item(list, 2), "C");
  EXPECT_EQ(list.Add("E", 1), 3) << "freed once, reused once";
}

}  // namespace
