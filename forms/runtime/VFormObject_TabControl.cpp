/*
 * Shows the elements of a choice array as a row of tabs and turns clicks on them into a new
 * current element of that array. Labels, the chosen tab and the optional enabled flags are read
 * from language variables whenever they are needed, so the object itself keeps only layout state.
 * The layout pass measures the labels and settles the first visible tab; it runs on opening,
 * loading, a changed value and a new choice. A press goes through the look, which either scrolls
 * its row or leaves the hit test to name a tab to choose.
 */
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
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/TabLayout.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/values/ArrayLayouts.h"

namespace {

// The look draws at most this many tabs; more elements are not shown.
constexpr int32_t kMostTabs = 255;

// The row leaves this much beside the chosen tab when it scrolls to it.
constexpr int32_t kChosenTabRoom = 40;

// Carries the question into the callback run by WithFormPort and the answer out, since a lambda
// without captures sees only its void pointer. The found index counts from 0, with -1 for no tab.
struct TabHit {
  VFormObject_TabControl* control;
  TbPoint point;
  int16_t found;
};

// A press tracked by the look: its result, and where the look's row starts after it.
struct TabTrack {
  VFormObject_TabControl* control;
  TbPoint point;
  int16_t result = -1;
  bool onArrow = false;
  int16_t firstVisible = 0;
};

// The labels measured in the object's font, with its line height.
struct TabMeasure {
  VFormObject_TabControl* control;
  std::vector<std::string> labels;
  std::vector<int32_t> widths;
  int16_t lineHeight = 0;
};

}  // namespace

// The text is plain bytes without a length byte. A label measuring 42 with extra 0 takes 52.
int16_t TabWidth(const unsigned char* text, int16_t length, int16_t extra) {
  return int16_t(TbTextWidth(text, 0, length) + extra + 10);
}

bool VFormObject_TabControl::ReadTabArray(LangValue& array) const { return GetValue(array) && IsChoiceArray(array.tag); }

// The flags are a boolean array named after the object's variable with an underscore added: "Tabs"
// reads "Tabs_", length byte 5. The limit of 30 characters leaves room for the length byte and the
// underscore in the 32 bytes.
bool VFormObject_TabControl::ReadTabEnabledArray(LangValue& flags) const {
  const std::string& variable = GetRecord()->variable;
  if (variable.empty() || variable.size() >= 31) return false;
  unsigned char name[32];
  name[0] = uint8_t(variable.size() + 1);
  std::memcpy(name + 1, variable.data(), variable.size());
  name[name[0]] = '_';
  const uint8_t scope = (GetRecord()->flags & kRecordFlagInterprocess) ? kScopeInterprocess : kScopeProcess;
  bool found = false;
  // The context's own table, when there is one, decides alone: a name not found there is not
  // looked up through the language task.
  if (VQ9Variables* table = GetContext()->GetObjectVariables(scope)) found = table->GetVariable(name, flags);
  else if (CurrentLanguageTask()) found = ReadVariable(nullptr, scope, name, flags);
  return found && flags.tag == kLangBooleanArray;
}

bool VFormObject_TabControl::IsTabEnabled(int32_t tab) const {
  LangValue flags;
  // Without flags, or past their end, a tab counts as enabled, so a short array restricts just the
  // tabs it covers.
  if (!ReadTabEnabledArray(flags) || tab > flags.array.count) return true;
  return GetBooleanElement(flags, tab);
}

bool VFormObject_TabControl::ReadTabs(FormObjectTabs* tabs) const {
  LangValue array;
  if (!ReadTabArray(array)) return false;
  const int32_t count = std::min(HeldElementCount(array), kMostTabs);
  tabs->fromItems = false;
  tabs->count = int16_t(count);
  // The look gets a current tab of at least 1, even when the array's current element is 0 or the
  // array is empty.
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

void VFormObject_TabControl::DrawTabControlObject(VPainter& painter) {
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
  // Tabs count from 1 for callers, so 0 is free to mean no tab, which ChooseTab refuses.
  return hit.found >= 0 ? hit.found + 1 : 0;
}

// The look tracks the press; a press on a scroll arrow moves its row, which the record keeps as its
// first visible tab. A tab is chosen by the hit test, so that a click on the chosen tab is a click too.
bool VFormObject_TabControl::TrackTabControl(int16_t v, int16_t h, int32_t clickCount) {
  if (IsDisabled()) return false;
  if (!FormLookHandler(*GetContext(), GetRecord()->look)) return false;
  TabTrack track{this, TbPoint{v, h}, -1, false, 0};
  WithFormPort(*GetContext(), [](void* data) {
    auto* track = static_cast<TabTrack*>(data);
    VIObj object(track->control);
    VI_TabInfoBlock* block = tabs::BlockOf(object);
    if (!block) return;
    TbPoint start = track->point;
    object.TrackMouse(&start, nullptr);
    track->result = object.data.result;
    track->onArrow = block->hasArrows &&
                     (TbPtInRect(track->point, &block->leftArrowRect) || TbPtInRect(track->point, &block->rightArrowRect));
    track->firstVisible = block->firstVisible;
  }, &track);
  if (track.onArrow) {
    // The look's block counts from 0 and fFirstVisible from 1: a row starting at index 2 is kept
    // as 3.
    const int16_t first = int16_t(std::max<int32_t>(track.firstVisible + 1, 1));
    if (first != fFirstVisible) {
      fFirstVisible = first;
      Invalidate();
    }
    return false;
  }
  return ChooseTab(TabAt(v, h), clickCount);
}

void VFormObject_TabControl::HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) { TrackTabControl(v, h, clickCount); }

void VFormObject_TabControl::ComputeTabLayout() {
  LangValue array;
  if (!ReadTabArray(array)) return;
  // A scroll position survives later layouts; just the first layout, or one following an
  // icons-only state, starts again at tab 1. The test must precede the next line, which overwrites
  // the old flags.
  if (!(fLayoutFlags & kTabLayoutComputed) || (fLayoutFlags & kTabLayoutIconsOnly)) fFirstVisible = 1;
  fLayoutFlags = kTabLayoutComputed;
  TabMeasure measure{this, TabLabels(), {}, 0};
  WithFormPort(*GetContext(), [](void* data) {
    auto* measure = static_cast<TabMeasure*>(data);
    VIObj object(measure->control);
    object.BeginDrawing(nullptr, 0);
    // The font has to be applied before the metrics and widths are taken, or they would describe
    // whatever font the port held.
    object.ApplyFont();
    TbFontInfo font;
    TbGetFontInfo(&font);
    measure->lineHeight = int16_t(font.ascent + font.descent + font.leading);
    for (const std::string& label : measure->labels) {
      const int16_t length = int16_t(std::min<size_t>(label.size(), 255));
      measure->widths.push_back(TabWidth(reinterpret_cast<const unsigned char*>(label.data()), length, 0));
    }
    object.EndDrawing(true);
  }, &measure);
  fRowHeight = int16_t(measure.lineHeight + 5);
  const int32_t count = int32_t(measure.widths.size());
  const int32_t room = GetRecord()->rect.right - GetRecord()->rect.left - 2;
  int32_t total = 0;
  for (int32_t width : measure.widths) total += width;
  // When the whole row fits, scrolling is dropped and the row starts at tab 1.
  if (count == 0 || total <= room) {
    fFirstVisible = 1;
    return;
  }
  fLayoutFlags |= kTabLayoutScrolls;
  const int32_t chosen = std::clamp<int32_t>(array.array.current, 1, count);
  // The array may have shrunk since the last layout, so the kept position is brought back into
  // range before it indexes the widths.
  fFirstVisible = int16_t(std::clamp<int32_t>(fFirstVisible, 1, count));
  if (chosen < fFirstVisible) {
    fFirstVisible = int16_t(chosen);
    return;
  }
  // Past the chosen tab's left edge the row must still hold it and the room beside it.
  const int32_t chosenWidth = measure.widths[size_t(chosen - 1)];
  // Sums the widths from the first visible tab up to the chosen one, which is the chosen tab's
  // left offset. With room 200 and tabs 60 wide, tab 4 chosen, the limit is 200 + 2 - 60 - 40 =
  // 102: offsets 180 and 120 are too far, 60 fits, so the row starts at tab 3. A chosen tab too
  // wide for the row ends the loop as the first visible one.
  auto span = [&](int32_t first) {
    int32_t width = 0;
    for (int32_t n = first; n < chosen; ++n) width += measure.widths[size_t(n - 1)];
    return width;
  };
  while (fFirstVisible < chosen && span(fFirstVisible) >= room + 2 - chosenWidth - kChosenTabRoom) ++fFirstVisible;
}

void VFormObject_TabControl::Open() { ComputeTabLayout(); }

void VFormObject_TabControl::LoadValue(bool) { ComputeTabLayout(); }

// The base class tells whether the value changed; labels are measured again only then.
bool VFormObject_TabControl::RefreshValue(bool force) {
  if (!VFormObject::RefreshValue(force)) return false;
  ComputeTabLayout();
  return true;
}

// Capped like ReadTabs, so that widths and drawn tabs share their numbering; empty when the value
// is no choice array.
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
  // Choosing the current tab again skips the store and the layout but still posts its event and
  // shows its page. For a new tab the array is updated first, so the event follows the stored
  // choice.
  if (array.array.current != tab) {
    StoreArrayCurrentElement(tab);
    ComputeTabLayout();
  }
  PostFormEvent(clickCount > 1 ? kEventDoubleClicked : kEventClicked, 0);
  // The tab number serves as the page number: tab 3 shows page 3.
  if (GetRecord()->action == kActionGoToPage) GetContext()->ShowPage(int16_t(tab));
  return true;
}
