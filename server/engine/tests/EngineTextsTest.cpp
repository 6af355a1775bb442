// The texts the data engine shows and names things with are resources of the server program.
#include <gtest/gtest.h>

#include <string>

#include "platform/porting/TbResources.h"

namespace {

std::string Item(int16_t list, int16_t item) {
  unsigned char text[256] = {0};
  TbGetIndString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

TEST(EngineTexts, EveryTextTheEngineNamesIsThere) {
  struct Case {
    int16_t list, item;
    const char* expected;  // null: any text that is not empty
  };
  const Case cases[] = {
      {104, 2, "["}, {104, 3, "]"}, {104, 12, "$"}, {104, 39, "\xD7"},  // the interprocess mark in Mac Roman
      {22, 15, "Table"}, {91, 22, nullptr}, {91, 23, nullptr}, {91, 55, nullptr}, {91, 59, nullptr},
      {91, 62, nullptr}, {91, 65, nullptr}, {91, 66, nullptr}, {91, 67, nullptr}, {91, 83, nullptr},
      {91, 84, nullptr}, {91, 123, nullptr}, {160, 3, nullptr}, {160, 4, nullptr}, {171, 10, nullptr},
      {204, 4, "Index Builder"},
  };
  for (const Case& c : cases) {
    const std::string text = Item(c.list, c.item);
    if (c.expected) EXPECT_EQ(text, c.expected) << "list " << c.list << " item " << c.item;
    else EXPECT_FALSE(text.empty()) << "list " << c.list << " item " << c.item;
  }
}

}  // namespace
