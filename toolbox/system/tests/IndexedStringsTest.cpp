/*
 * Reads strings by list and item, or by one number, from resource files that each test makes for
 * itself. Item is the usual way in and turns the length-prefixed answer into an ordinary string.
 * The order of the reads matters: going forwards, backwards, to the same item again or to another
 * current file has to give the right text whatever was read before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/SystemState.h"

namespace {

std::string Item(int16_t list, int16_t item) {
  unsigned char text[256];
  // The buffer starts out full of 0xEE, so an answer that was never written shows up as a string
  // of 238 odd characters and not as an empty one.
  std::memset(text, 0xEE, sizeof text);
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

class IndexedStrings : public ResourceFilesFixture {};

TEST_F(IndexedStrings, ItemsOfAListInAnyOrder) {
  CreateAndOpen("strings.rsr");
  TbAddResource(MakeStringList({"one", "two", "three", "", "five"}), kTbTypeStringList, 300, nullptr);
  EXPECT_EQ(Item(300, 3), "three");
  EXPECT_EQ(Item(300, 4), "");
  EXPECT_EQ(Item(300, 5), "five");
  EXPECT_EQ(Item(300, 2), "two") << "backwards: scanned again from the start";
  EXPECT_EQ(Item(300, 2), "two") << "the same item twice";
  // Items count from 1; zero and negative numbers are raised to 1, while numbers past the end give
  // an empty string.
  EXPECT_EQ(Item(300, 0), "one") << "item 0 reads item 1";
  EXPECT_EQ(Item(300, -4), "one");
  EXPECT_EQ(Item(300, 6), "") << "past the count";
  EXPECT_EQ(Item(31701, 1), "") << "no such list";
  EXPECT_EQ(Item(300, 1), "one");
}

TEST_F(IndexedStrings, AChangeOfTheCurrentFileFetchesTheListAgain) {
  int16_t first = CreateAndOpen("first.rsr");
  TbAddResource(MakeStringList({"first file"}), kTbTypeStringList, 310, nullptr);
  int16_t second = CreateAndOpen("second.rsr");
  TbAddResource(MakeStringList({"second file"}), kTbTypeStringList, 310, nullptr);
  EXPECT_EQ(Item(310, 1), "second file");
  // Both files hold a list 310, so the number alone does not identify the list; the current file
  // has to count too.
  TbUseResFile(first);
  EXPECT_EQ(Item(310, 1), "first file");
  TbUseResFile(second);
  EXPECT_EQ(Item(310, 1), "second file");
  TbCloseResFile(second);
  // The test has closed this file itself, so it is taken off the fixture's list of open files.
  fOpened.pop_back();
  EXPECT_EQ(Item(310, 1), "first file") << "the closed file's list is not used";
}

TEST_F(IndexedStrings, AListShorterThanItsCountGivesEmptyItems) {
  CreateAndOpen("short.rsr");
  TbHandle h = MakeStringList({"alpha", "beta"});
  int16_t count = 5;
  // The list starts with its two-byte count. It now claims five items while the data holds two, so
  // items 3 to 5 must be stopped by the size of the handle and not by the count.
  std::memcpy(*h, &count, 2);
  TbAddResource(h, kTbTypeStringList, 320, nullptr);
  EXPECT_EQ(Item(320, 2), "beta");
  EXPECT_EQ(Item(320, 4), "");
  // The count takes 2 bytes and "alpha" with its length 6, so a size of 9 leaves the length byte
  // of the second string and none of its characters.
  TbSetHandleSize(h, 9);  // "beta" cut to two characters
  EXPECT_EQ(Item(320, 2), "") << "a string running past the list is not copied";
}

}  // namespace

namespace {

// Switches the double-byte setting on for a scope; the destructor resets the system state even
// when an assertion leaves the test early.
class DoubleByteSystemOn {
 public:
  DoubleByteSystemOn() { DoubleByteSystem = 1; }
  ~DoubleByteSystemOn() { ResetSystemState(); }
};

TEST_F(IndexedStrings, OnADoubleByteSystemTheDateListComesFromTheDateOrder) {
  CreateAndOpen("dates.rsr");
  TbAddResource(MakeStringList({"a", "b", "c", "d", "fifth"}), kTbTypeStringList, kDateFormatList, nullptr);
  TbAddResource(MakeStringList({"x", "y", "z"}), kTbTypeStringList, kDoubleByteDateFormatList, nullptr);
  TbHandle itl0 = TbNewHandleClear(32);
  (*itl0)[7] = 1;  // day, month, year
  (*itl0)[9] = '/';
  TbAddResource(itl0, TbFourCC("itl0"), 0, nullptr);
  EXPECT_EQ(Item(kDateFormatList, 2), "b") << "a Roman system reads the list as it is";
  // Three sources now answer for one list: item 4 is built from the date order and separator in
  // itl0, item 2 comes from the double-byte list, and item 5 still comes from the ordinary one.
  DoubleByteSystemOn on;
  EXPECT_EQ(Item(kDateFormatList, 4), "DD/MM/YY");
  EXPECT_EQ(Item(kDateFormatList, 2), "y");
  EXPECT_EQ(Item(kDateFormatList, 5), "fifth");
  (*itl0)[7] = 9;
  // The change made in the resource's own memory shows at once, so the date order is read again
  // for this call.
  EXPECT_EQ(Item(kDateFormatList, 4), "") << "an order that does not exist";
}

TEST_F(IndexedStrings, StringsByNumber) {
  CreateAndOpen("numbers.rsr");
  TbAddResource(MakeStringList({"first", "second"}), kTbTypeStringList, 9, nullptr);
  TbHandle single = TbNewHandle(6);
  std::memcpy(*single, "\x05hello", 6);
  TbAddResource(single, kTbTypeString, 2048, nullptr);
  unsigned char text[256];
  GetStringByNumber(text, 2048);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "hello");
  // A number can also stand for a list and an item: 9 * 256 + 2 is 2306, with list 9 in the high
  // byte and item 2 in the low one. The 2048 above is found as a single string with that resource
  // number.
  GetStringByNumber(text, 9 * 256 + 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "second");
  GetStringByNumber(text, 5);
  EXPECT_EQ(text[0], 0) << "a missing resource gives an empty string";
}

}  // namespace
