// SubformTestParts: what the subform tests on a client share: forms and form lists put in the
// structure, values made and read, clicks and keys given as a user gives them to an entry window
// at (60, 60), and a fixture that has data entry serve the subforms and counts double clicks.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/dataentry/DataEntryHooks.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/SubformServices.h"
#include "forms/runtime/VFormListContext.h"
#include "forms/runtime/VFormObject_Subform.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "server/shell/tests/InputOnceShown.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/MemoryHandles.h"

inline void Button(FormBytes& f, int16_t left, const char* variable, const char* title, uint8_t action) {
  f.Active(kActiveButton, 150, left, 170, int16_t(left + 80), variable, title, 0, 0, 0x30, action);
}

inline void Add(TbTypeCode type, int16_t id, const void* bytes, size_t size) {
  TbHandle h = NewMemHandle(int32_t(size));
  std::memcpy(*h, bytes, size);
  ASSERT_TRUE(AddPseudoResource(h, type, id)) << PseudoResError;
}

// The form list `number` of a table's or a subtable's descriptor: each form's name and 'FOQ9' number.
inline void AddFormList(TbHandle descriptor, int16_t number, const std::vector<std::pair<const char*, int16_t>>& forms) {
  std::string list(kFormListHeadSize, '\0');
  const int16_t count = int16_t(forms.size());
  std::memcpy(list.data(), &count, 2);
  for (const auto& [name, form] : forms) {
    std::string entry(kFormListEntrySize, '\0');
    entry[0] = char(std::strlen(name));
    std::memcpy(entry.data() + 1, name, std::strlen(name));
    std::memcpy(entry.data() + kFormEntryNumber, &form, 2);
    list += entry;
  }
  Add(kTableFormListType, number, list.data(), list.size());
  std::memcpy(*descriptor + kDescriptorFieldListNumber, &number, 2);
  SetDescriptorFieldList(descriptor, nullptr);
}

inline LangValue Long(int32_t number) {
  LangValue value;
  value.tag = kLangLong;
  value.longValue = number;
  return value;
}

inline std::string Text(const LangValue& value) {
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  return LangValueText(value, &chars, &length) ? std::string(reinterpret_cast<const char*>(chars), size_t(length))
                                               : std::string("<not a text>");
}

// Window content at (60, 60), the form after the palette.
inline DisplayPoint At(int16_t left, int16_t v, int16_t h) {
  return DisplayPoint{.v = int16_t(60 + v), .h = int16_t(60 + left + h)};
}
// A second press a pixel aside: injected presses share their tick, and one at the same place and
// tick is the same press to the click counter.
inline void Click(DisplayPoint at, int times = 1) {
  for (int i = 0; i < times; ++i) {
    const DisplayPoint here{.v = at.v, .h = int16_t(at.h + i)};
    DisplayInjectMouseDown(here);
    DisplayInjectMouseUp(here);
  }
}
// The right arrow and the backspace come with their key codes, as the screen gives them: the arrow
// leaves a field's selected text for the caret after it, the backspace deletes it.
inline void Type(const std::string& keys) {
  constexpr uint32_t kRightArrowCode = 0x7C, kBackspaceCode = 0x33;
  for (char c : keys) {
    const uint32_t code = c == '\x1D' ? kRightArrowCode : c == '\b' ? kBackspaceCode : 0;
    TbPostEvent(kTbKeyDown, (code << 8) | uint8_t(c));
  }
}

// Where the form starts in the window of the record's entry: after the navigation palette, when
// the form has one.
inline int16_t EntryContentLeft(int16_t table, int32_t record) {
  RecordEntryContext probe(table, record, true);
  probe.ShowNavigator();
  return probe.GetContentLeft();
}

// The record entered in the table's form of that name, given the keys that refuse a row of its
// subform, then Escape in that row and a click on the form's OK button (at 160, 20 of the form):
// whether the record was accepted, every step was given, and the alerts shown on the way.
struct RefusedRowEntry {
  bool accepted = false;
  bool allGiven = false;
  int alerts = 0;
};
inline RefusedRowEntry EnterRefusingARow(int16_t table, int32_t record, const char* formName, const std::string& keys) {
  const DisplayPoint ok = At(EntryContentLeft(table, record), 160, 20);
  RefusedRowEntry run;
  InputSteps steps({[&] { Type(keys); }, [] { Type("\x1B"); }, [&] { Click(ok); }});
  std::unique_ptr<FormRecord> form;
  if (LoadTableForm(table, formName, &form) != 0) return run;
  run.accepted = EnterRecordWithForm(std::move(form), table, record, true);
  run.allGiven = steps.AllGiven();
  run.alerts = steps.Alerts();
  return run;
}

class SubformClientFixture : public ClientMethodFixture {
 protected:
  explicit SubformClientFixture(const TestServerSettings& settings) : ClientMethodFixture(settings) {}
  void SetUp() override {
    ClientMethodFixture::SetUp();
    TbFlushEvents(kTbEveryEvent, 0);
    fServices = Installed<SubformServices>();
    InstallDataEntryHooks();
    fSavedSystem = gVSystem;
    gVSystem = &fSystem;  // clicks are counted, for the double clicks
  }
  void TearDown() override {
    gVSystem = fSavedSystem;  // the program's own, which maps extensions to file types
    InstallHook<SubformServices>(fServices);
    TbFlushEvents(kTbEveryEvent, 0);
    ClientMethodFixture::TearDown();
  }
  static VFormObject_Subform* SubformOf(VFormContext& context) {
    for (VFormObject* o : context.AllObjects())
      if (auto* subform = dynamic_cast<VFormObject_Subform*>(o)) return subform;
    return nullptr;
  }
  // The first detail object's value in the row, as the rows draw it; missing says what is shown
  // for a row with nothing to draw.
  static std::string RowText(VFormListContext& rows, int32_t row, const char* missing) {
    if (!rows.LoadRow(row)) return missing;
    LangValue value;
    const RuntimeObjectRecord& field = *rows.DetailObjects().front()->GetRecord();
    std::string text = rows.GetEntryContext()->ReadFieldValue(field, value) ? Text(value) : "<no value>";
    DisposeValue(value);
    rows.EndRows();
    return text;
  }

  TempFolder fFolder;
  SubformServices fServices{};
  VSystem fSystem;
  VSystem* fSavedSystem = nullptr;
};
