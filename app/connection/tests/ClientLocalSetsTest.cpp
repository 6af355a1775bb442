// The sets a client keeps: which names are local, the set record's bits and head, the head in the
// other byte order, and each process's own list beside the shared one.
#include <gtest/gtest.h>

#include <cstring>

#include "app/connection/ClientLocalSets.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/ProcessTable.h"

namespace {

TEST(ClientLocalSets, UserSetAndTheLocalPrefixNameLocalSets) {
  struct Case {
    const char* name;
    bool local;
  };
  // The prefix counts only at the start: "$" alone is local, "x$" is not.
  for (const Case& c : {Case{"UserSet", true}, {"$mine", true}, {"$", true}, {"shared", false}, {"x$", false}})
    EXPECT_EQ(ClientIsLocalSetName(c.name), c.local) << c.name;
}

TEST(ClientLocalSets, ARecordHoldsItsBitsAndHead) {
  SetRecord set = NewSetRecord("$s", 3, 10, 7);
  // Ten bits take two bytes after the head, the second only partly used.
  EXPECT_EQ(set.size(), size_t(kSetRecordHeadBytes + 2));
  EXPECT_EQ(SetRecordTable(set), 3);
  EXPECT_EQ(SetRecordBitCount(set), 10);
  EXPECT_EQ(SetRecordSaved(set), 7);
  // Bits 0, 9 and 4 go in, 4 is cleared again and 10 is ignored, so 0 and 9 remain and the count
  // is 2.
  for (int32_t r : {0, 9, 4}) SetRecordPut(set, r, true);
  SetRecordPut(set, 4, false);
  SetRecordPut(set, 10, true);  // past its bits: nothing
  EXPECT_EQ(SetRecordCount(set), 2);
  EXPECT_TRUE(SetRecordHas(set, 9));
  EXPECT_FALSE(SetRecordHas(set, 10));
  EXPECT_FALSE(SetRecordHas(set, -1));
  GrowSetRecord(set, 100);
  EXPECT_EQ(SetRecordBitCount(set), 100);
  EXPECT_EQ(SetRecordCount(set), 2) << "grown bits are clear";
  GrowSetRecord(set, 5);
  EXPECT_EQ(SetRecordBitCount(set), 100) << "never shrinks";
  EXPECT_TRUE(IsWholeSetRecord(set));

  SetRecord wire = set;
  SwapSetRecordHead(wire);
  // Table 3 is 0x0003 in 16 bits and reads 0x0300 when swapped; the 32-bit count 100 moves from
  // the lowest byte to the highest, hence 100 << 24.
  EXPECT_EQ(SetRecordTable(wire), 0x0300);
  EXPECT_EQ(SetRecordBitCount(wire), 100 << 24);
  SwapSetRecordHead(wire);
  EXPECT_EQ(wire, set) << "swapped twice, as it was";

  struct Damaged {
    const char* what;
    size_t size;
    int32_t bits;
    uint8_t nameLength;
  };
  // Each case breaks the record in its own way; 64 bits, for instance, need 8 bytes after the
  // head, more than a 100-byte record has left.
  for (const Damaged& d : {Damaged{"shorter than its head", 90, 0, 1}, {"fewer bytes than bits", 100, 64, 1},
                           {"a negative count", 100, -1, 1}, {"a name past its field", 100, 8, 90}}) {
    SetRecord r(d.size, 0);
    // A record shorter than the head stays all zero, because writing its fields could run past the
    // end of the vector.
    if (d.size >= size_t(kSetRecordHeadBytes)) {
      std::memcpy(r.data() + kSetRecordBitCount, &d.bits, 4);
      r[kSetRecordName] = d.nameLength;
    }
    EXPECT_FALSE(IsWholeSetRecord(r)) << d.what;
  }
}

TEST(ClientLocalSets, EachProcessKeepsItsOwnSets) {
  const int16_t process = CurrentProcessNumber();
  AddLocalSet(NewSetRecord("$a", 1, 8, -1));
  AddLocalSet(NewSetRecord("$A", 2, 8, -1));  // names compare without regard to case: replaces
  ASSERT_NE(FindLocalSet("$a"), nullptr);
  EXPECT_EQ(SetRecordTable(*FindLocalSet("$a")), 2);
  // The stored record is named "$A", so deleting "$a" also shows that deletion ignores case, and
  // that the replacement left no second record behind.
  DeleteLocalSet("$a");
  EXPECT_EQ(FindLocalSet("$A"), nullptr);
  AddLocalSet(NewSetRecord("$kept", 1, 8, -1));
  // Sets were added for the calling process, so its own number must be passed here for "$kept" to
  // go.
  ForgetLocalSets(process);
  EXPECT_EQ(FindLocalSet("$kept"), nullptr) << "forgotten with the process";
}

}  // namespace
