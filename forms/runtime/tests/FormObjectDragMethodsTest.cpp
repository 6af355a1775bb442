// A variable dragged onto another in a form window of a language process, over a real structure file:
// the target's object method runs for the drag-over event and its result decides, and the form method
// runs for the drop; a result other than 0 leaves the form without a drop.
#include <gtest/gtest.h>

#include <string>

#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormStructure.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/core/NamedVariables.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/views/VClic.h"

namespace {

constexpr int16_t kTargetMethod = 301, kFormMethod = 302;

class FormObjectDragMethodsTest : public FormStructureFixture {
 protected:
  void SetUp() override {
    FormStructureFixture::SetUp();
    DisplayClearInput();
    gVSystem = &fSystem;
    TbFlushEvents(kTbEveryEvent, 0);
    AddResource(TbFourCC("CCQ9"), kTargetMethod, AssembleMethod({"vTrail:=vTrail+\"over;\"", "$0:=vRefuse"}));
    AddResource(TbFourCC("CCQ9"), kFormMethod, AssembleMethod({"vTrail:=vTrail+\"drop;\""}));
  }
  void TearDown() override {
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    TbFlushEvents(kTbEveryEvent, 0);
    gVSystem = nullptr;
    DisplayClearInput();
    FormStructureFixture::TearDown();
  }
  static std::string Trail() { return ProcessText("vTrail"); }
  // The form's trail after a drag from the source to the target, with the drag-over's answer.
  std::string DragWith(int32_t refuse) {
    std::string trail;
    RunInProcess([&](LanguageTask*) {
      RunLinesInProcess({"vTrail:=\"\"", "vRefuse:=" + std::to_string(refuse)});
      auto form = EmptyForm(1, 300, 120);
      form->methodNumber = kFormMethod;
      form->events = FormEventMask();
      form->events.Set(kEventDrop);
      auto source = ActiveRecord(kActiveDisplay, ObjectRect{20, 20, 40, 120}, "vFrom", "source");
      source->dragDrop.emplace();
      source->draggable = true;
      auto target = ActiveRecord(kActiveDisplay, ObjectRect{70, 150, 90, 260}, "vTo", "target");
      target->dragDrop.emplace();
      target->dragDrop->dropArea = 1;
      target->methodNumber = kTargetMethod;
      target->eventWords[0] = 1u << kEventDragOver;
      target->eventWords[1] = 0;
      form->pages[1].push_back(std::move(source));
      form->pages[1].push_back(std::move(target));
      form->LinkChains();
      VFormContext context;
      context.SetForm(std::move(form), 0);
      auto* window = new VFormWindow(&fTask, &context, 40, 40, "Drag");
      context.OpenForm();
      int32_t vx = 0, vy = 0;
      window->GetView()->GetScreenPosition(&vx, &vy);
      const auto at = [&](int16_t v, int16_t h) { return DisplayPoint{.v = int16_t(vy + v), .h = int16_t(vx + h)}; };
      // The press goes to the form's view as the window routes it; the screen holds the button down
      // and moves the mouse while the drag waits.
      DisplayInjectMouseDown(at(30, 40));
      {
        InputScript script({at(36, 40), at(60, 100), at(80, 200)});
        VClic press(40, 30, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
        window->GetView()->MouseDown(press);
      }
      TbFlushEvents(kTbEveryEvent, 0);
      trail = Trail();
      context.CloseForm();
      delete window;
    });
    return trail;
  }

  VSystem fSystem;
  PlainTask fTask;
};

TEST_F(FormObjectDragMethodsTest, TheObjectMethodAnswersTheDragOverAndTheFormMethodRunsForTheDrop) {
  const std::string accepted = DragWith(0);
  EXPECT_EQ(accepted.rfind("over;", 0), 0u) << accepted;
  EXPECT_EQ(accepted.substr(accepted.size() - 5), "drop;") << "the drop after the drag-overs: " << accepted;
  EXPECT_EQ(accepted.find("drop;"), accepted.size() - 5) << "one drop: " << accepted;
  const std::string refused = DragWith(1);
  EXPECT_EQ(refused.rfind("over;", 0), 0u) << refused;
  EXPECT_EQ(refused.find("drop;"), std::string::npos) << "a drag-over that answers 1 refuses: " << refused;
}

}  // namespace
