// A form window shown by a process with the scheduler's window traps in place: it takes the activation,
// so that a key goes to its process as the activated window's owner, not to the routing's default.
#include <gtest/gtest.h>

#include <memory>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/system/tests/WindowTrapsScope.h"
#include "toolbox/views/VWindow.h"

namespace {

std::unique_ptr<FormRecord> EmptyForm(int16_t width, int16_t height) {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  form->width = width;
  form->height = height;
  return form;
}

TEST(FormWindowActivation, AShownFormWindowIsTheActivatedWindowThatTakesTheKeys) {
  WindowTrapsScope traps;
  PlainTask task;
  VFormContext context;
  context.SetForm(EmptyForm(200, 120), 1);
  auto window = std::make_unique<VFormWindow>(&task, &context, 60, 60, "Form");
  TbWindowPtr mac = window->GetMacWindow();
  ASSERT_NE(mac, nullptr);
  EXPECT_EQ(FindWindowEntry(mac), kLayerDocument);
  EXPECT_TRUE(IsWindowActivatable(mac));
  EXPECT_EQ(GetActivatedWindow(), mac) << "the window shown in front holds the activation";
  TbEventRecord key{};
  key.what = kTbKeyDown;
  key.message = 'a';
  EXPECT_EQ(GetKeyWindow(&key), mac) << "a key goes to the form's window";
  // A second form in front takes the activation from the first.
  VFormContext second;
  second.SetForm(EmptyForm(100, 80), 1);
  auto front = std::make_unique<VFormWindow>(&task, &second, 90, 90, "Second");
  EXPECT_EQ(GetKeyWindow(&key), front->GetMacWindow());
  front.reset();
  EXPECT_EQ(GetKeyWindow(&key), mac) << "the first form takes it back when the second closes";
  window.reset();
  EXPECT_EQ(GetActivatedWindow(), nullptr);
}

}  // namespace
