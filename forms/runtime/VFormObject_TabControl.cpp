#include "forms/runtime/VFormObject_TabControl.h"

#include <algorithm>
#include <cstring>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/values/ArrayLayouts.h"

namespace {

// The look draws at most this many tabs; more elements are not shown.
constexpr int32_t kMostTabs = 255;

struct TabHit {
  VFormObject_TabControl* control;
  TbPoint point;
  int16_t found;
};

}  // namespace

bool VFormObject_TabControl::ReadTabArray(LangValue& array) const { return GetValue(array) && IsChoiceArray(array.tag); }

bool VFormObject_TabControl::ReadTabEnabledArray(LangValue& flags) const {
  const std::string& variable = GetRecord()->variable;
  if (variable.empty() || variable.size() >= 31) return false;
  unsigned char name[32];
  name[0] = uint8_t(variable.size() + 1);
  std::memcpy(name + 1, variable.data(), variable.size());
  name[name[0]] = '_';
  const uint8_t scope = (GetRecord()->flags & kRecordFlagInterprocess) ? kScopeInterprocess : kScopeProcess;
  bool found = false;
  if (VQ9Variables* table = GetContext()->GetObjectVariables(scope)) found = table->GetVariable(name, flags);
  else if (CurrentLanguageTask()) found = ReadVariable(nullptr, scope, name, flags);
  return found && flags.tag == kLangBooleanArray;
}

bool VFormObject_TabControl::IsTabEnabled(int32_t tab) const {
  LangValue flags;
  if (!ReadTabEnabledArray(flags) || tab > flags.array.count) return true;
  return GetBooleanElement(flags, tab);
}

bool VFormObject_TabControl::ReadTabs(FormObjectTabs* tabs) const {
  LangValue array;
  if (!ReadTabArray(array)) return false;
  const int32_t count = std::min(HeldElementCount(array), kMostTabs);
  tabs->fromItems = false;
  tabs->count = int16_t(count);
  tabs->current = int16_t(std::clamp<int32_t>(array.array.current, 1, std::max(count, 1)));
  tabs->firstVisible = fFirstVisible;
  tabs->tabs.resize(size_t(count));
  for (int32_t n = 1; n <= count; ++n) {
    FormObjectTab& tab = tabs->tabs[size_t(n - 1)];
    const std::string text = ArrayElementText(array, n);
    tab.label[0] = uint8_t(text.size());
    std::memcpy(tab.label + 1, text.data(), text.size());
    tab.enabled = IsTabEnabled(n);
  }
  return true;
}

void VFormObject_TabControl::Draw(VPainter& painter) {
  if (GetRecord()->IsHidden()) return;
  if (DrawInFormLook(painter, 2)) return;
  DrawLookElementIn(painter, kElementEtchedFrame, kElementNormal, std::string(), GetWindowRect());
}

int32_t VFormObject_TabControl::TabAt(int16_t v, int16_t h) {
  VI_Handler* handler = FormLookHandler(*GetContext(), GetRecord()->look);
  if (!handler) return 0;
  TabHit hit{this, TbPoint{v, h}, -1};
  // The look measures the labels with the window's port current.
  WithFormPort(*GetContext(), [](void* data) {
    auto* hit = static_cast<TabHit*>(data);
    VIObj object(hit->control);
    TbRect rect{};
    hit->found = object.FindTabAt(hit->point, &rect, nullptr);
  }, &hit);
  return hit.found >= 0 ? hit.found + 1 : 0;
}

bool VFormObject_TabControl::TrackTabControl(int16_t v, int16_t h, int32_t clickCount) {
  return !IsDisabled() && ChooseTab(TabAt(v, h), clickCount);
}

void VFormObject_TabControl::HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) { TrackTabControl(v, h, clickCount); }

std::vector<std::string> VFormObject_TabControl::TabLabels() const {
  std::vector<std::string> labels;
  LangValue array;
  if (!ReadTabArray(array)) return labels;
  const int32_t count = std::min(HeldElementCount(array), kMostTabs);
  for (int32_t n = 1; n <= count; ++n) labels.push_back(ArrayElementText(array, n));
  return labels;
}

bool VFormObject_TabControl::ChooseTab(int32_t tab, int32_t clickCount) {
  if (IsDisabled() || tab < 1 || !IsTabEnabled(tab)) return false;
  LangValue array;
  if (!ReadTabArray(array) || tab > HeldElementCount(array)) return false;
  if (array.array.current != tab) StoreArrayCurrentElement(tab);
  PostFormEvent(clickCount > 1 ? kEventDoubleClicked : kEventClicked, 0);
  if (GetRecord()->action == kActionGoToPage) GetContext()->ShowPage(int16_t(tab));
  return true;
}
