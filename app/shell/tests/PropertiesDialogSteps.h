// PropertiesDialogSteps: the database properties dialog driven as a user drives it: File > Database
// Properties chosen in a language process, then steps, each taken once the input before it was taken
// and it finds what it waits for (clicks on objects and on the page list, keys typed, checks, an
// alert answered).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/DatabaseProperties.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserModeWindow.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogClicks.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace properties_steps {

using Step = std::function<bool()>;

// Whether the last choice of the menu item ran the dialog.
inline bool& Chosen() {
  static bool chosen = false;
  return chosen;
}
inline bool ChooseDatabaseProperties() {
  return DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationPropertiesItem);
}

// Passes the scheduler while the process that chose the dialog lives, taking the steps.
inline void RunPropertiesSteps(int16_t process, std::vector<Step> steps) {
  Chosen() = false;
  EXPECT_GT(process, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  size_t next = 0;
  while (ProcessIsAlive(process) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    if (next < steps.size() && DisplayPendingInputCount() == 0 && !TbEventAvail(kTbEveryEvent, nullptr) &&
        steps[next]())
      ++next;
  }
  EXPECT_TRUE(Chosen());
  EXPECT_FALSE(ProcessIsAlive(process)) << "the dialog did not close; steps done: " << next;
  EXPECT_EQ(next, steps.size()) << "the dialog closed before every step was done";
}

inline DialogContext* Dialog() { return OpenDatabasePropertiesDialog(); }
inline HierList* Pages() { return HierListFromReference(uint32_t(GetDialogVariableLong(Dialog(), "ftab"))); }
// A click on the line of the page list whose title is given, once the list is laid out; the step
// after it waits for the page.
inline Step ClickPage(const std::string& title) {
  return [title] {
    if (!Dialog() || TbFrontWindow() != DialogWindow(Dialog())) return false;
    HierList* list = Pages();
    if (!list || list->lineHeight <= 0) return false;
    for (int32_t line = 1; line <= list->lineCount; ++line) {
      unsigned char text[256] = {0};
      HierItem item = GetHierListLineItem(list, line);
      if (item) GetHierListItemText(item, text);
      TbRect row{};
      if (std::string(reinterpret_cast<const char*>(text + 1), text[0]) == title &&
          GetHierListLineGeometry(list, line, &row, nullptr)) {
        // Apart from the click before, as a user's next choice comes: no double click.
        HostClockAdvance(2000000000ull);
        InjectClickInFrontWindow(row);
        return true;
      }
    }
    return false;
  };
}
inline Step OnPage(int16_t page) {
  return [page] { return Dialog() && GetDialogPage(Dialog()) == page; };
}
// The dialog the steps act on, null until it is in front.
using DialogInFront = DialogContext* (*)();
inline DialogContext* PropertiesInFront() {
  return Dialog() && TbFrontWindow() == DialogWindow(Dialog()) ? Dialog() : nullptr;
}
inline Step ClickIn(DialogInFront dialog, const char* variable) {
  return [dialog, variable] {
    DialogContext* c = dialog();
    if (!c) return false;
    VFormObject* object = static_cast<VFormContext*>(c->form)->FindFormObjectByVariable(variable);
    if (!object) return false;
    InjectClickInFrontWindow(object->GetRecord()->rect);
    return true;
  };
}
inline Step Click(const char* variable) { return ClickIn(PropertiesInFront, variable); }
// A pop-up's element chosen as a user does: a click opens its list, the arrow keys go to the
// element and Return chooses it.
inline Step ChoosePopUpIn(DialogInFront dialog, const char* variable, int32_t element) {
  auto opened = std::make_shared<bool>(false);
  auto from = std::make_shared<int32_t>(1);
  return [dialog, variable, element, opened, from] {
    if (!*opened) {
      DialogContext* c = dialog();
      if (!c) return false;
      VFormObject* object = static_cast<VFormContext*>(c->form)->FindFormObjectByVariable(variable);
      if (!object) return false;
      *from = std::max<int32_t>(GetDialogArraySelection(c, variable), 1);
      InjectClickInFrontWindow(object->GetRecord()->rect);
      *opened = true;
      return false;
    }
    constexpr uint8_t kDown = 0x1F, kDownCode = 0x7D, kUp = 0x1E, kUpCode = 0x7E;
    for (int32_t n = *from; n < element; ++n) DisplayInjectKeyDown(kDown, kDownCode);
    for (int32_t n = *from; n > element; --n) DisplayInjectKeyDown(kUp, kUpCode);
    DisplayInjectKeyDown('\r', 0x24);
    return true;
  };
}
inline Step ChoosePopUp(const char* variable, int32_t element) {
  return ChoosePopUpIn(PropertiesInFront, variable, element);
}

inline Step Type(const std::string& keys) {
  return [keys] {
    for (int n = 0; n < 10; ++n) DisplayInjectKeyDown(0x7F, 0x75);
    for (int n = 0; n < 10; ++n) DisplayInjectKeyDown(8, 0x33);
    for (char k : keys) DisplayInjectKeyDown(uint8_t(k), 0);
    return true;
  };
}
inline Step Check(std::function<void(DialogContext*)> check) {
  return [check] {
    if (!Dialog()) return false;
    check(Dialog());
    return true;
  };
}
// Once an alert shows in front: its message kept, Return closes it.
inline Step AnswerAlert(std::string* message) {
  return [message] {
    DialogContext* alert = GetWindowDialogContext(TbFrontWindow());
    if (!alert || alert == Dialog()) return false;
    unsigned char text[256] = {0};
    GetDialogVariableText(alert, "mess0", text);
    *message = std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    DisplayInjectKeyDown('\r', 0x24);
    return true;
  };
}


}  // namespace properties_steps
