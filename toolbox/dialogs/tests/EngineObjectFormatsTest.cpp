// What a format chosen in the engine object dialog sets, on the field page by the field's type and on
// the formula page by the position in all the lists.
#include <gtest/gtest.h>

#include <string>

#include "toolbox/dialogs/VEngineObjectDialog.h"

namespace {

TEST(EngineObjectFormats, EachFieldTypeOffersItsList) {
  struct Case { int16_t type; int16_t list; };
  const Case kCases[] = {{0, 156}, {2, 156}, {1, 74}, {8, 74}, {9, 74}, {4, 73}, {6, 450}, {11, 148},
                         {3, 0}, {24, 0}, {30, 0}, {-1, 0}};
  for (const Case& c : kCases) EXPECT_EQ(VEngineObjectDialog::FormatListOfFieldType(c.type), c.list) << c.type;
}

TEST(EngineObjectFormats, OnTheFieldPageDatesAndTimesKeepAnItemNumberAndTextsTheText) {
  struct Case { int16_t type; int32_t element; const char* text; const char* keptText; int32_t date, time; };
  const Case kCases[] = {
      {0, 2, "###-###-####", "###-###-####", 0, 0},
      {24, -1, "@@", "@@", 0, 0},
      {8, 1, "###,##0", "###,##0", 0, 0},
      {4, 3, "Long", "", 3, 0},
      {4, -1, "no such style", "", 0, 0},
      {11, 2, "HH:MM", "", 0, 2},
      {3, 1, "anything", "", 0, 0},
  };
  for (const Case& c : kCases) {
    EngineFormatChoice choice{"old", 7, 5};
    VEngineObjectDialog::ChooseForField(c.type, c.element, c.text, &choice);
    EXPECT_EQ(choice.text, c.keptText) << c.type;
    EXPECT_EQ(choice.dateStyle, c.date) << c.type;
    EXPECT_EQ(choice.timeStyle, c.time) << c.type;
  }
}

TEST(EngineObjectFormats, OnTheFormulaPageThePositionPicksTheList) {
  const int32_t sizes[5] = {3, 4, 8, 6, 3};  // alpha, number, date, time, Boolean
  struct Case { int32_t position; bool textKept; int32_t date, time; };
  const Case kCases[] = {
      {-1, true, 0, 0},  // typed, in no list
      {1, true, 0, 0},   {7, true, 0, 0},
      {8, false, 1, 5},  // first date style; the time style stays
      {15, false, 8, 5},
      {16, false, 7, 1},  // first time style; the date style stays
      {21, false, 7, 6},
      {22, true, 0, 0},  // a Boolean format is a text
  };
  for (const Case& c : kCases) {
    EngineFormatChoice choice{"fmt", 7, 5};
    VEngineObjectDialog::ChooseForFormula(sizes, c.position, &choice);
    EXPECT_EQ(choice.text, c.textKept ? "fmt" : "") << c.position;
    EXPECT_EQ(choice.dateStyle, c.date) << c.position;
    EXPECT_EQ(choice.timeStyle, c.time) << c.position;
  }
}

}  // namespace
