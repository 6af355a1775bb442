// The demo database's forms as the programs' resources hold them: the resource loader converts
// them to host order, the runtime reads each whole, and the Customers input form shows its entry
// areas beside their labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// Returns null when the resource is missing. The checks are EXPECTs because googletest's fatal
// ASSERTs need a function returning void; callers must therefore assert the result before using
// it.
std::unique_ptr<FormRecord> DemoForm(int16_t id, int16_t table) {
  std::unique_ptr<FormRecord> form;
  TbHandle resource = TbGetResource(TbFourCC("FOQ9"), id);
  EXPECT_NE(resource, nullptr) << id;
  if (!resource) return form;
  // A handle points to a pointer, so one dereference gives the bytes, and the length comes from
  // the handle itself. The reader answers 0 on success and puts the record it built into form.
  EXPECT_EQ(ReadFormResource(reinterpret_cast<const uint8_t*>(*resource), TbGetHandleSize(resource), table, &form), 0)
      << id;
  return form;
}

TEST(DemoForms, EachFormReadsWithItsObjects) {
  struct Case {
    int16_t id, table;
    std::vector<uint8_t> types;
    std::vector<std::string> variables;  // of the active objects
    std::vector<uint8_t> actions;        // of the active objects
  } const cases[] = {
      {1101, 1, {5, 1, 5, 1, 5, 1, 5, 1, 5, 1, 5, 11, 9, 9, 9, 9}, {"bPrevious", "bNext", "bCancel", "bOK"},
       {4, 3, kActionCancel, kActionAccept}},
      {1102, 2, {5, 1, 5, 1, 5, 1, 5, 1, 5, 1, 9, 9, 9, 9}, {"bPrevious", "bNext", "bCancel", "bOK"},
       {4, 3, kActionCancel, kActionAccept}},
      {1103, 1, {5, 9, 9, 9, 9}, {"vFindName", "vFindActive", "bCancel", "bFind"}, {0, 0, kActionCancel, kActionAccept}},
  };
  for (const Case& c : cases) {
    auto form = DemoForm(c.id, c.table);
    ASSERT_NE(form, nullptr) << c.id;
    // With a page count of 1 the objects are read from pages[1], not pages[0].
    ASSERT_EQ(form->pageCount, 1) << c.id;
    std::vector<uint8_t> types;
    std::vector<std::string> variables;
    std::vector<uint8_t> actions;
    int16_t field = 0;
    for (const auto& record : form->pages[1]) {
      types.push_back(record->type);
      if (record->type == kRecordActive) variables.push_back(record->variable);
      // Pushed for the same records as the variables, so the two lists run in parallel: in form
      // 1101 "bPrevious" pairs with 4 and "bOK" with kActionAccept. An active object without an
      // action, such as "vFindName", gives 0.
      if (record->type == kRecordActive) actions.push_back(record->action);
      if (record->type == kRecordText) EXPECT_EQ(record->size, 12) << c.id << " " << record->text;
      if (record->type == kRecordField) {
        EXPECT_EQ(record->tableIndex, c.table) << c.id;
        // The counter rises before the comparison, so the first field object must be field 1, the
        // next field 2, in the order of the page's objects.
        EXPECT_EQ(record->fieldNumber, ++field) << c.id;
      }
    }
    EXPECT_EQ(types, c.types) << c.id;
    EXPECT_EQ(variables, c.variables) << c.id;
    EXPECT_EQ(actions, c.actions) << c.id << ": previous, next, cancel, accept";
  }
}

// The subform's settings read the same from the converted resource: the words the converter swaps
// and the bytes and names it leaves.
TEST(DemoForms, TheCustomersOrdersSubformKeepsItsSettings) {
  auto customers = DemoForm(1101, 1);
  ASSERT_NE(customers, nullptr);
  const auto& objects = customers->pages[1];
  const auto at = std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o->type == kRecordSubform; });
  ASSERT_NE(at, objects.end());
  // This reference points into the customers form, which has to stay alive until the last check on
  // it.
  const RuntimeObjectRecord& subform = **at;
  ASSERT_EQ(subform.type, kRecordSubform);
  EXPECT_EQ(subform.rect, (ObjectRect{184, 12, 264, 360}));
  // The whole word is compared, so an extra flag fails as surely as a missing one.
  EXPECT_EQ(subform.subform.flags, kSubformRowsDeletable | kSubformVerticalBar | kSubformFocusable | kSubformEnterable);
  // The value is the negative of 2, the table that the rows form is read with below.
  EXPECT_EQ(subform.subform.table, -2) << "the orders, a related table";
  EXPECT_EQ(subform.subform.selectionMode, 1);
  EXPECT_EQ(subform.subform.frame, 1);
  EXPECT_EQ(subform.borderStyle, 1);
  EXPECT_EQ(subform.subform.listForm, "Orders Rows");
  EXPECT_EQ(subform.subform.detailForm, "");
  auto rows = DemoForm(1322, 2);
  ASSERT_NE(rows, nullptr);
  std::vector<int16_t> fields;
  // An object that is not a field is noted as -1, so a stray label or button would show up as a
  // mismatch instead of being skipped. The order compared is that of the objects, not of the field
  // numbers.
  for (const auto& record : rows->pages[1]) fields.push_back(record->type == kRecordField ? record->fieldNumber : -1);
  EXPECT_EQ(fields, (std::vector<int16_t>{5, 3, 4})) << "item, amount, date";
}

// Adds nothing to the screen fixture; it gives the drawing test a suite name of its own.
class DemoFormWindow : public WindowScreen {};

TEST_F(DemoFormWindow, TheCustomersInputFormShowsItsEntryAreasBesideTheirLabels) {
  VFormContext context;
  context.SetForm(DemoForm(1101, 1), 1);
  auto* window = new VFormWindow(&task, &context, 60, 60, "Customers");
  // The pixels are read straight afterwards, so the redraw is requested at once rather than left
  // for a later update.
  window->GetView()->Invalidate(kRedrawNow);
  // The device context is that of the window's own port, so the points below count from the
  // window's drawing and not from its place at 60, 60 on the screen.
  HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
  int dark = 0;
  // The scan covers 28 by 12, or 336, pixels. Asking for just over 10 that are not white proves
  // that something was drawn without depending on the exact shapes of the letters.
  for (int x = 12; x < 40; ++x)
    for (int y = 46; y < 58; ++y) dark += GetPixel(dc, x, y) != RGB(255, 255, 255);
  EXPECT_GT(dark, 10) << "the label \"Name\" is drawn";
  EXPECT_NE(GetPixel(dc, 100, 50), RGB(255, 255, 255)) << "the Name area's left edge";
  // A white point is needed as the counterpart: a window filled with some other colour would pass
  // both checks above.
  EXPECT_EQ(GetPixel(dc, 200, 38), RGB(255, 255, 255)) << "between two areas";
  // The window was built on the local context, so it must go before that context leaves scope.
  delete window;
}

}  // namespace
