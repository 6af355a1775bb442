/*
 * Shows the properties of a form or of its selected objects as two columns, names and values, and
 * passes keys, clicks and focus to the row being edited. Recompute is the centre: it asks the
 * editing context what applies, takes the rows out of their cells, counts and numbers them again
 * and then restores a selection. Row numbers start at 1 and 0 means not in the list; drawing,
 * clicks and keys turn a number back into a row through RowAt. SelectRow is where a row becomes
 * current. The themes in fAllThemes own their rows, while fShownThemes, fAllRows and fCurrent
 * merely point at them.
 */
#include "design/formobjects/PropertyList.h"

#include <algorithm>
#include <cctype>

#include "design/formobjects/LayoutObjects.h"
#include "design/formobjects/ObjectProperties.h"
#include "design/formobjects/PropertyEditingContext.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/formobjects/PropertyTables.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbTime.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int16_t kListFont = 5;
constexpr int16_t kRowHeight = 18;  // the list font's line height and 4
constexpr int16_t kKeyTab = 9, kKeySpace = 32, kKeyHome = 138, kKeyEnd = 139, kKeyPageUp = 140, kKeyPageDown = 141,
                  kKeyUp = 144, kKeyDown = 145;
constexpr uint32_t kTypeAheadTicks = 14;
constexpr int32_t kExpanderWidth = 23, kSwitchArea = 44, kThemeNameAt = 42, kThemeIconAt = 20;
constexpr int32_t kMsgDeselectRow = -972;
constexpr size_t kStateBlockHead = 12;

VStr<255> MacText(const std::string& s) {
  VStr<255> text;
  text.FromCString(s.c_str(), kCharSetMac);
  return text;
}

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
  // have.
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

bool StartsWith(const std::string& name, const std::string& prefix) {
  // A name shorter than the prefix compares unequal, so it needs no length test. Case is ignored.
  return Lower(name).compare(0, prefix.size(), Lower(prefix)) == 0;
}

}  // namespace

PropertyList::PropertyList(VFrame* parent, const VShape* shape)
    : VCellView(parent, shape, 2, 0, false, false, false) {
  SetRowHeight(kRowHeight, 0, kRedrawNone);
  SetRowsResizable(false);
  // The themes come before the column widths, which depend on the widest name found while loading.
  fWidestName = LoadThemes();
  SetColumnWidths();
  fLastKeyTick = TbTickCount();
}

PropertyList::~PropertyList() {
  // The controls leave their cells so that their rows delete them, and only once.
  for (TruePropertyDisplayer* row : fAllRows) row->SetRow(this, 0);
  // The plain pointers go before fAllThemes, which deletes the rows they point at.
  fAllRows.clear();
  fShownThemes.clear();
  fAllThemes.clear();
}

// Builds the themes with their rows and answers a width for the name column. That width is an
// estimate, 7 pixels a character and 8 more: a longest name of 11 characters gives 85.
int32_t PropertyList::LoadThemes() {
  VResourceFile* file = ProgramResourceFile();
  std::vector<std::pair<std::string, TruePropertyDisplayer*>> named;
  for (const ThemeResource& resource : LoadThemeResources()) {
    auto theme = std::make_unique<ThemePropertyDisplayer>(*this, resource.name, resource.icon, resource.menu,
                                                          resource.number);
    for (const ThemeEntry& entry : resource.entries) {
      // An entry whose property number is outside 1 to PropertySetSize() gets no row, nor does one
      // whose kind is unknown; the rest of the theme still loads.
      if (entry.property <= 0 || entry.property > PropertySetSize()) continue;
      std::unique_ptr<TruePropertyDisplayer> row =
          MakePropertyDisplayer(entry.kind, *this, nullptr, file, entry.resource, entry.property);
      if (!row) continue;
      fLargestProperty = std::max(fLargestProperty, entry.property);
      // The plain pointer is taken before the row moves into its theme. It stays good afterwards,
      // since the move hands over ownership and leaves the object where it is.
      named.emplace_back(row->GetName(), row.get());
      theme->AddRow(std::move(row));
    }
    fAllThemes.push_back(std::move(theme));
  }
  // fAllRows ends up sorted by name without regard to case, and the last search in TypeAhead
  // relies on that order. Equal names keep the order of the theme resources.
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return Lower(a.first) < Lower(b.first); });
  int32_t widest = 0;
  for (const auto& [name, row] : named) {
    fAllRows.push_back(row);
    widest = std::max<int32_t>(widest, int32_t(name.size()) * 7 + 8);
  }
  return widest;
}

void PropertyList::SetColumnWidths() {
  const VCellScrolledView* pane = GetCellsPane();
  const int32_t width = pane ? pane->GetWidth() : GetWidth();
  // The names get the width they want but at most half the pane: with 200 pixels and a widest name
  // of 130, both columns get 100. Neither column falls below 1.
  const int32_t first = std::max<int32_t>(std::min(fWidestName, width / 2), 1);
  SetColumnWidth(int16_t(first), 1, kRedrawLater);
  SetColumnWidth(int16_t(std::max<int32_t>(width - first, 1)), 2, kRedrawLater);
}

void PropertyList::SetSize(int32_t width, int32_t height, int16_t mode) {
  VCellView::SetSize(width, height, mode);
  SetColumnWidths();
}

// The shown themes follow the order of the numbers passed in, and a number without a loaded theme
// is skipped. The rows are not numbered again here; that waits for the next Recompute.
void PropertyList::SetThemeList(const std::vector<int16_t>& themes, int16_t displayMode) {
  fShownThemes.clear();
  for (int16_t number : themes)
    for (auto& theme : fAllThemes)
      if (theme->ThemeNumber() == number) fShownThemes.push_back(theme.get());
  fDisplayMode = displayMode;
}

void PropertyList::ShowAllThemes(int16_t displayMode) {
  std::vector<int16_t> numbers;
  for (auto& theme : fAllThemes) numbers.push_back(theme->ThemeNumber());
  SetThemeList(numbers, displayMode);
}

// A null context keeps the one set before. Deferred calls add up: once one of them asks for a
// recompute, later ones that do not cannot cancel it, and Idle carries out the lot in a single
// pass.
void PropertyList::Update(PropertyEditingContext* context, bool recompute, bool deferred) {
  if (context) fContext = context;
  if (deferred) {
    fUpdatePending = true;
    fPendingRecompute = fPendingRecompute || recompute;
    return;
  }
  fUpdatePending = false;
  fPendingRecompute = false;
  if (recompute) Recompute();
}

void PropertyList::Recompute() {
  // The table is indexed by property number, hence the extra entry. It reaches at least to the
  // last theme switch, even when no row has so high a number.
  std::vector<int8_t> table(size_t(std::max(fLargestProperty, int32_t(kLastThemeSwitch))) + 1, 0);
  const int32_t selected = fContext ? fContext->CountSelectedObjects() : 0;
  // With a selection the entries start at 1 and are narrowed down object by object. Without one
  // they start at 0, and without a context they stay there, so nothing applies.
  std::fill(table.begin(), table.end(), int8_t(selected > 0 ? 1 : 0));
  int8_t switches[kThemeSwitchCount];
  std::fill(std::begin(switches), std::end(switches), int8_t(1));
  const int32_t last = int32_t(table.size()) - 1;
  if (selected > 0) {
    for (int32_t p = kFirstFormProperty; p <= std::min(last, int32_t(kLastFormProperty)); ++p) table[size_t(p)] = 0;
    fContext->ForEachSelectedObject([&](const LayoutObject& object) {
      // A property is asked for while its entry is still 1, so the first other answer sticks:
      // three objects answering 1, 0 and 1 leave 0. The theme switches narrow in the same way and
      // stay on when all selected objects take part.
      for (int32_t p = kFirstObjectProperty; p <= last; ++p)
        if (table[size_t(p)] == 1) table[size_t(p)] = int8_t(fContext->GetObjectPropertyState(object, p));
      for (int32_t s = 0; s < kThemeSwitchCount; ++s)
        if (switches[s] == 1 && !TakesPartInTheme(object, kFirstThemeSwitch + s)) switches[s] = 0;
    });
  } else if (fContext) {
    // With nothing selected, the context answers for the form's own properties and its events; the
    // object properties keep their 0.
    for (int32_t p = kFirstFormProperty; p <= std::min(last, int32_t(kLastFormProperty)); ++p)
      table[size_t(p)] = int8_t(fContext->GetFormPropertyState(p));
    for (int32_t p = kFirstEventProperty; p <= std::min(last, int32_t(kLastFormEventProperty)); ++p)
      table[size_t(p)] = int8_t(fContext->GetFormPropertyState(p));
  }
  // Every row leaves its cell before the rows are counted again: a cell that goes deletes what it holds.
  // A control that held the keyboard hands it back to the list first.
  if (fCurrent && !fCurrent->IsTheme())
    if (VControl* control = fCurrent->GetControl(); control && control->IsFocused()) RequestFocus();
  for (TruePropertyDisplayer* row : fAllRows) row->SetRow(this, 0);
  const bool userMode = fContext && fContext->IsUserModeEditor();
  int32_t count = 0;
  for (ThemePropertyDisplayer* theme : fShownThemes) {
    const int32_t switchProperty = theme->GetPropertyNumber();
    const bool switchOn = switchProperty >= kFirstThemeSwitch && switchProperty <= kLastThemeSwitch &&
                          switches[switchProperty - kFirstThemeSwitch] == 1;
    // In user mode a theme needs a switch that is on to be listed; a theme without a switch is
    // hidden.
    const bool hide = userMode && (!switchProperty || !switchOn);
    count += theme->UpdateRows(table.data(), hide, fDisplayMode);
    const bool showsSwitch = !userMode && fContext && fContext->HasCurrentForm() && switchProperty;
    // State 1 is a filled box and 0 an empty one; 2 means the theme has no box to draw or click.
    theme->SetSwitchState(showsSwitch ? (switchOn ? 1 : 0) : 2);
  }
  // The cells are recounted between the two passes: the rows have left the old ones, and the new
  // ones must be there before rows take their numbers.
  SetRowCount(count, false);
  const bool readOnly = fContext && fContext->HasCurrentForm() && !fContext->CanEditForm();
  int16_t number = 0;
  // Numbers run through themes and rows together. An open theme whose three rows are shown, hidden
  // and shown takes 1, and its rows get 2, 0 and 3; a folded theme takes one number and its rows
  // get 0.
  for (ThemePropertyDisplayer* theme : fShownThemes) {
    theme->SetRow(this, theme->Shown() ? ++number : 0);
    theme->SetEnabled(theme->Shown());
    for (auto& row : theme->Rows()) {
      const bool numbered = theme->Shown() && row->Shown() && theme->Expanded();
      row->SetRow(this, numbered ? ++number : 0);
      // On a form that cannot be edited the rows stay listed but disabled. The theme headings stay
      // enabled, so they can still be selected and folded.
      if (numbered && readOnly) row->SetEnabled(false);
    }
  }
  for (auto& theme : fAllThemes) {
    if (std::find(fShownThemes.begin(), fShownThemes.end(), theme.get()) != fShownThemes.end()) continue;
    // A theme taken out of the list must drop its old number here. If it was current, the test
    // below would otherwise still take it for a listed row.
    theme->SetRow(this, 0);
    for (auto& row : theme->Rows()) row->SetRow(this, 0);
  }
  // A current row that is no longer shown gives its control up.
  if (fCurrent && fCurrent->Row() == 0) {
    if (!fCurrent->IsTheme()) static_cast<TruePropertyDisplayer*>(fCurrent)->SetRow(this, 0);
    fPreviousCurrent = fCurrent;
    fCurrent = nullptr;
  }
  // The selection follows the row and not its number: the current row wherever it now stands, else
  // the one before it, else row 1. SelectRow then moves on if that row is disabled.
  int16_t select = 1;
  if (fCurrent && fCurrent->Row() > 0) select = fCurrent->Row();
  else if (fPreviousCurrent && fPreviousCurrent->Row() > 0) select = fPreviousCurrent->Row();
  SelectRow(select, true, 1);
  Invalidate(kRedrawLater);
}

// Answers null for 0, for negative numbers and past the last row; StepToEnabled depends on this to
// end its walk.
PropertyDisplayer* PropertyList::RowAt(int16_t row) const {
  if (row <= 0) return nullptr;
  for (ThemePropertyDisplayer* theme : fShownThemes)
    if (theme->Row() == row) return theme;
  for (TruePropertyDisplayer* r : fAllRows)
    if (r->Row() == row && r->Shown()) return r;
  return nullptr;
}

TruePropertyDisplayer* PropertyList::RowOfProperty(int32_t property) const {
  if (property == 0) return nullptr;
  for (TruePropertyDisplayer* r : fAllRows)
    if (r->GetPropertyNumber() == property) return r;
  return nullptr;
}

// Finds the first enabled row from the given one onward in the given direction. A walk that runs
// off the end turns back from the last row: with five rows, 4 and 5 disabled, starting downward at
// 4 gives 3. Row 0 answers 0, which SelectRow takes as a wish to deselect, and so does a walk up
// past row 1.
int16_t PropertyList::StepToEnabled(int16_t row, int16_t direction) const {
  int16_t r = row;
  while (PropertyDisplayer* d = RowAt(r)) {
    if (d->Enabled()) return r;
    r = int16_t(r + direction);
  }
  if (row != 0 && r > RowCount()) {
    for (r = RowCount(); r > 0; r = int16_t(r - direction)) {
      PropertyDisplayer* d = RowAt(r);
      if (!d) return 0;
      if (d->Enabled()) return r;
    }
    return 0;
  }
  return RowAt(r) ? r : 0;
}

void PropertyList::SelectRow(int16_t row, bool scroll, int16_t direction) {
  // Activating or deactivating a row can move the focus and set off messages that lead back here
  // through SendMessage. The guard makes such nested calls return at once, so they cannot change
  // fCurrent halfway through.
  if (fSelectionGuard) return;
  ++fSelectionGuard;
  const int16_t found = StepToEnabled(row, direction);
  PropertyDisplayer* target = RowAt(found);
  if (target != fCurrent && fCurrent) {
    Invalidate(kRedrawLater);
    if (fCurrent->IsTheme()) {
      fPreviousCurrent = fCurrent;
      fCurrent = nullptr;
    } else {
      auto* current = static_cast<TruePropertyDisplayer*>(fCurrent);
      VControl* control = current->GetControl();
      // A control that refuses to lose the focus keeps its row current. fCurrent then stays set,
      // and the block below leaves the new row alone.
      if (!control || control->CanLoseFocus()) {
        current->SetActive(*this, false);
        fPreviousCurrent = fCurrent;
        fCurrent = nullptr;
      }
    }
  }
  if (target && target != fCurrent && !fCurrent) {
    if (scroll) {
      if (VCellScrolledView* pane = GetCellsPane()) {
        int32_t ox = 0, oy = 0;
        pane->GetScrollOrigin(&ox, &oy);
        const int32_t top = GetRowTop(found, true), bottom = GetRowBottom(found, true);
        int32_t delta = 0;
        // Scrolls just far enough to show the whole row. With a pane 90 high at origin 36, a row
        // from 126 to 144 ends 18 below the visible part, so the origin becomes 54.
        if (top < oy) delta = top - oy;
        else if (bottom > oy + pane->GetHeight()) delta = bottom - (oy + pane->GetHeight());
        if (delta) pane->SetOriginY(oy + delta, true, 0);
      }
    }
    fCurrent = target;
    if (!target->IsTheme()) static_cast<TruePropertyDisplayer*>(target)->SetActive(*this, true);
    Invalidate(kRedrawLater);
  }
  --fSelectionGuard;
}

int16_t PropertyList::TypeAhead(char16_t character, uint32_t tick) {
  // A pause of more than 14 ticks starts a new text. The unsigned subtraction stays right when the
  // tick counter wraps round to 0.
  if (tick - fLastKeyTick > kTypeAheadTicks) fTyped.clear();
  fTyped += char(character);
  fLastKeyTick = tick;
  const int16_t count = RowCount();
  // A new search starts after the current row; a longer text may still match the current one.
  const int16_t from = int16_t((fCurrent ? fCurrent->Row() : 0) - (fTyped.size() > 1 ? 1 : 0));
  int16_t found = 0;
  for (int16_t r = int16_t(std::max<int32_t>(from + 1, 1)); r <= count && !found; ++r)
    if (PropertyDisplayer* d = RowAt(r); d && !d->IsTheme() && StartsWith(d->GetName(), fTyped)) found = r;
  for (int16_t r = 1; r <= count && !found; ++r)
    if (PropertyDisplayer* d = RowAt(r); d && !d->IsTheme() && StartsWith(d->GetName(), fTyped)) found = r;
  // Else the first name that sorts at or after what was typed.
  for (TruePropertyDisplayer* d : fAllRows) {
    if (found) break;
    if (d->Row() > 0 && d->Shown() && Lower(d->GetName()) >= Lower(fTyped)) found = d->Row();
  }
  if (found && RowAt(found) != fCurrent) SelectRow(found, true, 1);
  return kKeyHandled;
}

// The list's own keys come first, then the current row gets its chance, and what is left becomes
// type-ahead. Moving keys also clear the typed text, so the next letter starts a new search.
int16_t PropertyList::HandleKey(VKeySwitch& key) {
  const int16_t type = key.GetKeyType();
  const int16_t count = RowCount();
  const int16_t current = fCurrent ? fCurrent->Row() : 0;
  auto focusControl = [&]() {
    if (fCurrent && !fCurrent->IsTheme())
      if (VControl* control = fCurrent->GetControl(); control && control->IsVisible()) control->RequestFocus();
  };
  switch (type) {
    case kKeyTab: {
      fTyped.clear();
      const int16_t next = int16_t(current + (key.IsShift() ? -1 : 1));
      // At either end Tab is handed back unhandled and the selection stays, so the focus is not
      // trapped in the list.
      if (next < 1 || next > count) return kKeyNotHandled;
      SelectRow(next, true, key.IsShift() ? -1 : 1);
      // The control is asked for after SelectRow, when the new row is current and its control may
      // have become visible.
      focusControl();
      return kKeyHandled;
    }
    case kKeyHome: fTyped.clear(); SelectRow(1, true, 1); return kKeyHandled;
    case kKeyEnd: fTyped.clear(); SelectRow(count, true, -1); return kKeyHandled;
    case kKeyPageUp:
    case kKeyPageDown: {
      fTyped.clear();
      VCellScrolledView* pane = GetCellsPane();
      int32_t ox = 0, oy = 0;
      if (pane) pane->GetScrollOrigin(&ox, &oy);
      int32_t column = 0, row = 0;
      if (type == kKeyPageUp) {
        // Takes the row at the top of the visible part and selects the one above it, which
        // SelectRow scrolls into view. With rows of 18 and an origin of 90, row 6 is at the top
        // and row 5 gets selected.
        CellAtPoint(0, oy, &column, &row, true);
        if (row > 1) SelectRow(int16_t(row - 1), true, -1);
      } else {
        CellAtPoint(0, oy + (pane ? pane->GetHeight() : 0) - 1, &column, &row, true);
        if (row < 1 || row > count) row = count;
        if (row < count) SelectRow(int16_t(row), true, 1);
      }
      return kKeyHandled;
    }
    case kKeyUp:
      fTyped.clear();
      if (current > 1) SelectRow(int16_t(current - 1), true, -1);
      else if (current == 0) SelectRow(1, true, -1);
      return kKeyHandled;
    case kKeyDown:
      fTyped.clear();
      SelectRow(int16_t(std::min<int32_t>(current + 1, count)), true, 1);
      return kKeyHandled;
    default: break;
  }
  if (fCurrent && fCurrent->HandleKey(*this, key) == 0) return kKeyHandled;
  const char16_t c = key.GetCharacter();
  // Command keys, control characters and the space end the search and go back to the caller
  // unhandled.
  if (key.IsCommand() || c < 31 || type == kKeySpace || c == ' ') {
    fTyped.clear();
    return kKeyNotHandled;
  }
  return TypeAhead(c, TbTickCount());
}

void PropertyList::LoseFocus(VFrame* newFocus) {
  VCellView::LoseFocus(newFocus);
  bool inside = false;
  // The focus may go to the current row's own control, which lies inside the list; the row must
  // then stay active. When it leaves the list, or goes nowhere, the row is deactivated but remains
  // fCurrent, so that TakeFocus can activate it again.
  for (VFrame* f = newFocus; f; f = f->GetParent()) inside = inside || f == this;
  if (!inside && fCurrent && !fCurrent->IsTheme()) static_cast<TruePropertyDisplayer*>(fCurrent)->SetActive(*this, false);
}

void PropertyList::TakeFocus() {
  VCellView::TakeFocus();
  if (fCurrent && !fCurrent->IsTheme() && fCurrent->Row() > 0)
    static_cast<TruePropertyDisplayer*>(fCurrent)->SetActive(*this, true);
}

intptr_t PropertyList::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (!GetParent()) return 0;
  // A code in this range is read as a property number, and its row becomes current without
  // scrolling unless it is disabled, unlisted or current already. The message goes on to the base
  // class in any case.
  if (code >= kFirstFormProperty && code <= kLeastPropertySetSize) {
    if (TruePropertyDisplayer* row = RowOfProperty(code); row && row->Row() > 0 && row->Enabled() && row != fCurrent)
      SelectRow(row->Row(), false, 1);
  } else if (code == kMsgDeselectRow && fCurrent && fCurrent->Row() > 0) {
    // Row 0 matches no row, so this leaves the list without a current one, provided its control
    // lets go of the focus.
    SelectRow(0, true, 1);
  }
  return VCellView::SendMessage(sender, code, parameter);
}

void PropertyList::Idle(bool mouseDown) {
  VCellView::Idle(mouseDown);
  if (fUpdatePending) Update(nullptr, fPendingRecompute, false);
}

void PropertyList::PrepareToClose() {
  // The rows take their controls back before the base class closes the cells, since a cell that
  // goes deletes what it holds.
  for (TruePropertyDisplayer* row : fAllRows) row->SetRow(this, 0);
  VCellView::PrepareToClose();
}

void PropertyList::BeginCellLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int16_t layer) {
  VCellView::BeginCellLayer(painter, region, pane, layer);
  painter.SetLineColor(19);
  painter.SetLineSize(1);
  painter.SetFontByNumber(kListFont);
  painter.SetTextColor(10);
}

void PropertyList::EndCellLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int16_t layer) {
  // The painter is put back to plain colours before the base class ends the layer.
  painter.SetFillColor(0);
  painter.SetTextColor(10);
  painter.SetLineColor(10);
  VCellView::EndCellLayer(painter, region, pane, layer);
}

void PropertyList::DrawName(VPainter& painter, TruePropertyDisplayer& row, int32_t x, int32_t y, int32_t width,
                            int32_t height) {
  const bool current = &row == fCurrent;
  painter.SetFillColor(current ? 30 : 27);
  painter.FillRectCoords(x, y, width, height);
  painter.SetFontByNumber(kListFont);
  painter.SetBold(false);
  painter.SetTextColor(current ? 28 : row.Enabled() ? 25 : 29);
  // The text box stops one pixel short of the bottom, which leaves room for the separating line
  // drawn last.
  painter.DrawTextInRect(MacText(row.GetName()), 0, 1, VRect(x + 2, y, width - 2, height - 1), true);
  painter.SetLineColor(19);
  painter.DrawLineCoords(x, y + height - 1, x + width - 1, y + height - 1);
}

void PropertyList::DrawTheme(VPainter& painter, ThemePropertyDisplayer& theme, int32_t column, int32_t x, int32_t y,
                             int32_t width, int32_t height) {
  painter.SetFillColor(18);
  painter.FillRectCoords(x, y, width, height);
  const int32_t listLeft = column == 1 ? x : x - GetColumnWidth(1, true);
  if (column == 1) {
    // The expander: a triangle pointing down when the theme is open, right when it is folded.
    painter.SetFillColor(10);
    const int32_t ex = x + 4, ey = y + 4;
    // Five strips of 9, 7, 5, 3 and 1 pixels make the triangle, stacked downward when open and
    // side by side when folded.
    for (int32_t i = 0; i < 5; ++i) {
      if (theme.Expanded()) painter.FillRectCoords(ex + i, ey + i, 9 - 2 * i, 1);
      else painter.FillRectCoords(ex + i, ey + i, 1, 9 - 2 * i);
    }
    // The theme's icon after the expander, centred in the row.
    if (VIcon* icon = theme.Icon()) {
      icon->SetPosition(x + kThemeIconAt, y + (height - icon->GetHeight()) / 2);
      painter.DrawIcon(*icon, 0);
    }
    painter.SetFontByNumber(kListFont);
    painter.SetBold(true);
    painter.SetTextColor(10);
    painter.DrawTextInRect(MacText(theme.GetName()), 0, 1,
                           VRect(listLeft + kThemeNameAt, y, std::max<int32_t>(width - kThemeNameAt, 1), height - 1),
                           true);
    painter.SetBold(false);
  }
  if (column == 2 && (theme.SwitchState() == 0 || theme.SwitchState() == 1)) {
    // The box is 10 pixels square, 4 from the right edge and centred in height: 4 down in a row of
    // 18. CellClicked accepts a wider area around it.
    const int32_t sx = x + width - 4 - 10, sy = y + (height - 10) / 2;
    painter.SetLineColor(10);
    painter.FrameRectCoords(sx, sy, 10, 10);
    if (theme.SwitchState() == 1) {
      painter.SetFillColor(10);
      painter.FillRectCoords(sx + 2, sy + 2, 6, 6);
    }
  }
  painter.SetLineColor(theme.Expanded() ? 19 : 0);
  painter.DrawLineCoords(x, y + height - 1, x + width - 1, y + height - 1);
}

void PropertyList::DrawCell(VPainter& painter, const VRegion*, VCellScrolledView*, int32_t column, int32_t row,
                            int32_t x, int32_t y, int32_t width, int32_t height, int16_t) {
  PropertyDisplayer* d = RowAt(int16_t(row));
  if (!d) return;
  if (d->IsTheme()) return DrawTheme(painter, *static_cast<ThemePropertyDisplayer*>(d), column, x, y, width, height);
  auto* property = static_cast<TruePropertyDisplayer*>(d);
  if (column == 1) DrawName(painter, *property, x, y, width, height);
  else property->DrawValue(painter, *this, x, y, width, height, d == fCurrent);
}

void PropertyList::CellClicked(VCellScrolledView*, int32_t column, int32_t row, VClic& clic) {
  // The press does all the work; the release is ignored.
  if (clic.IsUp()) return;
  if (!IsFocused()) RequestFocus();
  PropertyDisplayer* d = RowAt(int16_t(row));
  if (!d) return;
  if (d->IsTheme()) {
    auto* theme = static_cast<ThemePropertyDisplayer*>(d);
    SelectRow(int16_t(row), false, 1);
    const int32_t x = clic.GetX();
    const int32_t listWidth = GetColumnRight(2, true);
    // Ctrl gives all shown themes the state opposite to that of the clicked one, so mixed themes
    // end up alike.
    if (clic.IsCtrl()) {
      const bool expand = !theme->Expanded();
      for (ThemePropertyDisplayer* t : fShownThemes) t->SetExpanded(expand);
    } else if (!clic.IsMultiClick() && x > kExpanderWidth) {
      if (x < listWidth - kSwitchArea || !theme->GetPropertyNumber() || theme->SwitchState() == 2) return;
      if (fContext && fContext->CanEditForm()) {
        VCommand command(theme->GetPropertyNumber());
        // The command carries the new state, the opposite of the one shown. The context applies it
        // first; then the theme and the shared command, if there is one, are brought in line.
        command.SetLong(nullptr, theme->SwitchState() == 0 ? 1 : 0, kRedrawNone);
        fContext->HandlePropertyCommand(command);
        theme->SetSwitchState(theme->SwitchState() == 0 ? 1 : 0);
        if (VCommand* shared = GetCommand(theme->GetPropertyNumber()))
          shared->SetLong(this, theme->SwitchState(), kRedrawLater);
        Invalidate(kRedrawLater);
      } else {
        TbSysBeep(5);
      }
      return;
    } else {
      theme->SetExpanded(!theme->Expanded());
    }
    // Folding changes which rows have numbers, so the list is recomputed at once and not deferred.
    Update(fContext, true, false);
    return;
  }
  // fPassingClick stops a click that comes back here from the control it was just passed to, which
  // would otherwise go round without end.
  if (!d->Enabled() || fPassingClick) return;
  if (d != fCurrent) SelectRow(int16_t(row), false, 1);
  // The click goes on to the control now in the cell (the cells' pane gives its clicks to the list).
  if (VControl* control = d->GetControl(); control && control->IsVisible() && control->GetParent() && column == 2) {
    fPassingClick = true;
    VClic inControl(clic);
    // A copy is moved into the control's own coordinates: for a control at 100, 36 a click at 105,
    // 40 becomes 5, 4.
    inControl.Offset(-control->GetX(), -control->GetY());
    control->HandleClick(inControl);
    fPassingClick = false;
  }
  Invalidate(kRedrawLater);
}

std::vector<uint8_t> PropertyList::StateBlock(const std::vector<uint8_t>& previous) const {
  // The first 12 bytes are carried over from the previous block, filled up with zeros if it was
  // shorter, and one fold byte per shown theme follows. Two themes, open and folded, give 14 bytes
  // ending in 1 and 0. Older fold bytes are dropped.
  std::vector<uint8_t> block(previous.begin(), previous.begin() + std::min(previous.size(), kStateBlockHead));
  block.resize(kStateBlockHead, 0);
  for (ThemePropertyDisplayer* theme : fShownThemes) block.push_back(theme->Expanded() ? 1 : 0);
  return block;
}

void PropertyList::ApplyStateBlock(const std::vector<uint8_t>& block) {
  // The bytes are matched to themes by position, so the theme list must be set first and in the
  // order used when saving. Themes beyond the end of a short block keep their state. The rows
  // change at the next recompute.
  for (size_t i = 0; i < fShownThemes.size() && kStateBlockHead + i < block.size(); ++i)
    fShownThemes[i]->SetExpanded(block[kStateBlockHead + i] != 0);
}
