/*
 * Carries out the form-object, page and list-box commands on a form that arrives as an untyped
 * pointer. FormObjectCommandTable hands out the local functions as a table of services; they cast
 * the pointer back to a VFormContext, find what is designated and act on it or pass the request
 * on. Changes run through Change, which treats list boxes, other objects and single columns apart.
 * Focus and a new text selection are offered first to the form's entry context, if it has one, and
 * a page change is only left pending in the form context. Measuring a form by name loads a
 * separate copy into a temporary context.
 */
#include "forms/runtime/FormObjectOperations.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormEntry.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/ListBoxCommands.h"
#include "forms/runtime/ObjectCommandSteps.h"
#include "forms/runtime/ObjectBestSize.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObjectRef.h"
#include "forms/runtime/VFormObject_Array.h"
#include "forms/runtime/VFormObject_BevelButton.h"
#include "forms/runtime/VFormListContext.h"
#include "forms/runtime/VFormGrid.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_PictureButton.h"
#include "forms/runtime/VFormObject_Subform.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbPortDrawing.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr char kWildcard = '@';

// The casts matter: std::tolower is undefined for a negative value, which a plain char above 127
// can be.
bool SameLetter(char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); }

// Compares by recursion, both end pointers being exclusive. For "a@c" against "abbc", the a's
// match, then the wildcard tries the rest at "bbc", "bc" and "c" and succeeds at the last. An
// empty pattern matches only an empty name.
bool Matches(const char* p, const char* pEnd, const char* n, const char* nEnd) {
  while (p < pEnd) {
    if (*p == kWildcard) {
      // The end itself is tried too, so a wildcard can stand for no characters: "ab@" matches
      // "ab".
      for (const char* at = n; at <= nEnd; ++at)
        if (Matches(p + 1, pEnd, at, nEnd)) return true;
      // Each possible tail has been tried by now, so there is nothing to go on with after the
      // loop.
      return false;
    }
    if (n == nEnd || !SameLetter(*p, *n)) return false;
    ++p, ++n;
  }
  return n == nEnd;
}

// Turns a length-prefixed string into a std::string: the first byte is the count, so the result
// holds at most 255 characters and may include zero bytes.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::vector<VFormObject*> Matching(void* form, const FormObjectDesignation& objects) {
  return ObjectsDesignatedBy(static_cast<VFormContext*>(form), objects);
}

// Applies one change to one object that is not a list box. A case that breaks reaches the
// invalidation at the end; a case that returns skips it. A kind not listed does nothing.
void ChangeOne(VFormObject& object, const FormObjectChange& change) {
  RuntimeObjectRecord& r = *object.GetRecord();
  switch (change.kind) {
    case kChangeFont: object.SetFont(int16_t(change.values[0])); break;
    case kChangeFontSize: object.SetFontSize(int16_t(change.values[0])); break;
    case kChangeFontStyle: object.SetFontStyle(uint8_t(change.values[0])); break;
    case kChangeColors: {
      r.foreColor = int16_t(change.values[0]);
      r.backColor = int16_t(change.values[1]);
      // The palette's colours replace any a method gave as RGB.
      int32_t fore = -1, back = -1;
      // Both results start at -1, so a colour the palette call leaves alone is stored as none, and
      // a negative one is stored as exactly -1.
      PaletteIndexToRGB(change.values[0], change.values[1], &fore, &back);
      r.foreRGB = fore < 0 ? -1 : fore;
      r.backRGB = back < 0 ? -1 : back;
      break;
    }
    case kChangeFormat:
      r.format = Text(change.text);
      // The record has the new text before FormatChanged is called, since that call is passed
      // nothing. Objects of neither button class just keep the text.
      if (auto* bevel = dynamic_cast<VFormObject_BevelButton*>(&object)) bevel->FormatChanged();
      if (auto* cells = dynamic_cast<VFormObject_PictureMenuButtonBase*>(&object)) cells->FormatChanged();
      break;
    case kChangeTitle: {
      // Where a title is kept depends on the type: objects other than active ones have it in text,
      // active ones in format.
      if (r.type != kRecordActive) {
        r.text = Text(change.text);
        break;
      }
      auto* bevel = dynamic_cast<VFormObject_BevelButton*>(&object);
      if (bevel) {
        unsigned char format[256];
        ToPString(r.format, format);
        // A bevel button's format holds more than its title, so only that field is replaced, with
        // the same buffer as source and result. Storing the title alone, as for other active
        // objects, would lose the rest.
        VI_BevelInfoBlock::ReplaceTitleField(format, change.text, format);
        r.format.assign(reinterpret_cast<const char*>(format + 1), format[0]);
        bevel->FormatChanged();
      } else {
        r.format = Text(change.text);
      }
      break;
    }
    case kChangeEnterable:
      if (auto* subform = dynamic_cast<VFormObject_Subform*>(&object)) subform->SetEnterable(change.flag);
      if (auto* control = dynamic_cast<VFormObject_Control*>(&object)) {
        // A control without an entry area can only be disabled here: a false flag disables it, a
        // true one leaves its state as it is.
        if (control->HasEntryArea()) control->SetEnterable(change.flag);
        else if (!change.flag) object.SetDisabledByCode(true);
      }
      break;
    case kChangeEnabled: object.SetDisabledByCode(!change.flag); break;
    case kChangeRect: {
      // The step takes its data through a pointer that is not const, while the change is shared by
      // all the designated objects. A copy for each object makes every move start from the same
      // values.
      FormObjectChange moved = change;
      MoveObjectStep(object, &moved, change.flag, nullptr);
      return;
    }
    case kChangeRedraw: RedrawObjectStep(object, nullptr, false, nullptr); return;
    case kChangeRGBColors:
      // A negative colour is none: nor does the colour number show.
      r.foreRGB = change.values[0] < 0 ? -1 : change.values[0] & 0xFFFFFF;
      // The mask keeps the low three bytes: 0x01FF8000 is stored as 0xFF8000.
      r.backRGB = change.values[1] < 0 ? -1 : change.values[1] & 0xFFFFFF;
      r.altBackRGB = change.values[2] < 0 ? -1 : change.values[2] & 0xFFFFFF;
      if (change.values[0] < 0) r.foreColor = kNoForeColor;
      if (change.values[1] < 0) r.backColor = kNoBackColor;
      break;
    case kChangeScrollBars:
      if (auto* area = dynamic_cast<VFormObject_Array*>(&object)) area->ShowScrollBars(change.values[0], change.values[1]);
      if (auto* subform = dynamic_cast<VFormObject_Subform*>(&object)) subform->SetScrollBars(change.values[0], change.values[1]);
      return;
    case kChangeToggleState:
      // Only enterable and display active objects toggle; others return at once, neither changed
      // nor redrawn.
      if (r.type != kRecordActive || (r.kind != kActiveEnterable && r.kind != kActiveDisplay)) return;
      object.SetDisabledByCode(!object.IsDisabledByCode());
      break;
    case kChangeScrollTo:
      if (auto* area = dynamic_cast<VFormObject_Array*>(&object)) area->ScrollToLine(change.values[0], change.flag);
      if (auto* subform = dynamic_cast<VFormObject_Subform*>(&object)) subform->ScrollToLine(change.values[0], change.flag);
      return;
    default: return;
  }
  InvalidateObjectStep(object, nullptr, true, nullptr);
}

// A list box takes what it can for its columns; its place, state and redraw are an object's.
void ChangeListBox(VFormGrid& box, const FormObjectChange& change) {
  switch (change.kind) {
    case kChangeRect:
      ChangeOne(box, change);
      // Done after the move, so that the frame is set from the box's new place and not its old
      // one.
      box.SetFrameRect(box.GetGrid());
      return;
    case kChangeEnabled:
    case kChangeFormat: ChangeOne(box, change); return;
    // Column 0 with no header stands for the box as a whole; ChangeColumns passes the nonzero
    // numbers of single columns.
    default: box.ApplyChange(0, false, change); box.Invalidate(); return;
  }
}

// The columns and headers of the form's list boxes that the designation names: each is changed
// as its list box would be, for that column alone.
int32_t ChangeColumns(void* form, const FormObjectDesignation& objects, const FormObjectChange& change) {
  // These three kinds concern a whole object, so no column is looked for and none is counted.
  if (change.kind == kChangeRect || change.kind == kChangeEnabled || change.kind == kChangeFormat) return 0;
  int32_t changed = 0;
  for (VFormObject* o : static_cast<VFormContext*>(form)->CurrentObjects()) {
    auto* box = dynamic_cast<VFormGrid*>(o);
    if (!box) continue;
    bool header = false;
    // Each search resumes after column n: 0 starts it and 0 ends it. The header flag is passed
    // anew each time and goes with the column just found.
    for (int32_t n = box->FindDesignatedColumn(objects, 0, &header); n != 0;
         n = box->FindDesignatedColumn(objects, n, &header)) {
      box->ApplyChange(n, header, change);
      ++changed;
    }
    if (changed) box->Invalidate();
  }
  return changed;
}

// The result counts objects and columns together, so 0 means that nothing was designated. An
// object counts even when the change had no effect on it.
int32_t Change(void* form, const FormObjectDesignation& objects, const FormObjectChange& change) {
  const std::vector<VFormObject*> found = Matching(form, objects);
  for (VFormObject* o : found) {
    if (auto* box = dynamic_cast<VFormGrid*>(o)) ChangeListBox(*box, change);
    else ChangeOne(*o, change);
  }
  return int32_t(found.size()) + ChangeColumns(form, objects, change);
}

bool Rect(void* form, const FormObjectDesignation& objects, int32_t rect[4]) {
  // The rectangle starts inside out, so that the union with the first object's bounds gives just
  // those bounds. When nothing matches, the result is false and these starting values remain.
  rect[0] = rect[1] = 32767;
  rect[2] = rect[3] = -32767;
  return ForEachMatchingFormObject(static_cast<VFormContext*>(form), objects, UnionObjectBounds, rect, false, nullptr) != 0;
}

bool Title(void* form, const FormObjectDesignation& objects, unsigned char* title) {
  int32_t found = 0;
  ForEachMatchingFormObject(static_cast<VFormContext*>(form), objects, GetObjectFormatStep, title, false, &found);
  // The answer rests on what the step wrote to found, not on the count of matching objects that
  // Rect relies on.
  return found != 0;
}

bool Focus(void* form, const FormObjectDesignation& objects, int32_t item) {
  auto* context = static_cast<VFormContext*>(form);
  // During entry the request goes to the entry context first; only if it does not keep the request
  // is the focus set directly below.
  if (FormEntry* entry = context->GetEntryContext()) {
    VFormObjectRef* reference = VFormObjectRef::Make(objects);
    const bool kept = entry->RequestFocusAt(reference, item);
    // The reference is released whether or not the request was kept.
    reference->Release();
    if (kept) return true;
  }
  for (VFormObject* o : Matching(form, objects)) {
    if (!o->CanTakeFocus(kFocusByCode)) continue;
    // The first object able to take the focus decides: if setting it fails, later matches are not
    // tried.
    if (!context->SetFocusObject(o, kFocusByCode)) return false;
    // The item is set only once the focus has moved, since it is read together with the focus
    // object.
    context->SetFocusItem(item);
    return true;
  }
  return false;
}

int16_t Table(void* form) { return static_cast<VFormContext*>(form)->GetTable(); }

// Without a focus object the item is -1 and nothing else is written. For a field the scope is left
// as the caller had it; for a variable the name and scope are filled in.
bool Focused(void* form, FormObjectDesignation& object, uint8_t* scope, int32_t* item) {
  auto* context = static_cast<VFormContext*>(form);
  const VFormObject* focus = context->GetFocusObject();
  *item = focus ? context->GetFocusItem() : -1;
  if (!focus) return false;
  const RuntimeObjectRecord& r = *focus->GetRecord();
  if (r.type == kRecordField) {
    object.field = true;
    // A table index of 0 stands for the form's own table.
    object.table = r.tableIndex ? r.tableIndex : context->GetTable();
    object.fieldNumber = r.fieldNumber;
  } else {
    ToPString(r.variable, object.name, 31);
    *scope = (r.flags & kRecordFlagInterprocess) ? kScopeInterprocess : kScopeProcess;
  }
  return true;
}

int16_t Page(void* form, int16_t request, int32_t page) {
  auto* context = static_cast<VFormContext*>(form);
  const FormRecord* record = context->GetForm();
  if (!record) return 0;
  const int16_t count = record->pageCount;
  // Counting starts from a page already asked for, so requests add up within one event: on page 1
  // of 3, a first "next" leaves 2 pending and a second one leaves 3.
  const int16_t from = context->GetPendingPage() ? context->GetPendingPage() : context->GetCurrentPage();
  int16_t target = from;
  switch (request) {
    // With 3 pages, a request for 9 gives 3 and one for 0 gives 1. The inner maximum keeps the
    // upper bound at 1 or more when the form has no pages, as std::clamp needs ordered bounds.
    case kPageGoTo: target = int16_t(std::clamp<int32_t>(page, 1, std::max<int16_t>(count, 1))); break;
    case kPageNext: target = from < count ? int16_t(from + 1) : from; break;
    case kPagePrevious: target = from > 1 ? int16_t(from - 1) : from; break;
    // Any other request only reads, and answers with the page now shown even while another is
    // pending.
    default: return context->GetCurrentPage();
  }
  // A pending page of 0 means none, so asking for the current page again cancels an earlier
  // request.
  context->SetPendingPage(target != context->GetCurrentPage() ? target : 0);
  return target;
}

void Accept(void* form) {
  // Without an entry context there is nothing to accept and the call does nothing.
  if (FormEntry* entry = static_cast<VFormContext*>(form)->GetEntryContext()) entry->RequestEnd(kActionAccept);
}

void ListObjects(void* form, bool currentOnly, void (*visit)(void*, const unsigned char*, int16_t), void* data) {
  auto* context = static_cast<VFormContext*>(form);
  for (VFormObject* o : currentOnly ? context->CurrentObjects() : context->AllObjects()) {
    // The buffer holds the length byte and up to 31 characters. It lasts only for the visit, so a
    // visitor that needs the name later must copy it.
    unsigned char name[32];
    ToPString(o->GetRecord()->name, name, 31);
    visit(data, name, int16_t(o->GetPage()));
  }
}

bool EnteredText(void* form, unsigned char* text) {
  auto* focus = dynamic_cast<VFormObject_Control*>(static_cast<VFormContext*>(form)->GetFocusObject());
  // False, with the text untouched, unless the focus is on a control whose entry area is being
  // edited; a form with no focus object ends here too.
  if (!focus || !focus->HasEntryArea() || !focus->IsEditing()) return false;
  ToPString(focus->EnteredText(), text);
  return true;
}

int16_t Alignment(void* form, const FormObjectDesignation& objects) {
  // Stays 0 when no object matches.
  int32_t answer = 0;
  ForEachMatchingFormObject(static_cast<VFormContext*>(form), objects, GetObjectAlignmentStep, nullptr, false, &answer);
  return int16_t(answer);
}

uint8_t Character(void* form, int16_t character) {
  auto* context = static_cast<VFormContext*>(form);
  // A value outside 0 to 255 changes nothing, which makes the call a plain read.
  if (character >= 0 && character <= 255) context->SetFormCharacter(uint8_t(character));
  return context->GetFormCharacter();
}

bool EntrySelection(void* form, const FormObjectDesignation* objects, bool set, int32_t* start, int32_t* end) {
  // The designation counts only when reading. Setting, or reading when no designated object gives
  // a selection, works on the focus object below.
  if (objects && !set) {
    int32_t selection[2] = {0, 0}, found = 0;
    ForEachMatchingFormObject(static_cast<VFormContext*>(form), *objects, GetObjectSelectionStep, selection, false, &found);
    // The step's positions are one higher than those returned: 3 and 6 become 2 and 5.
    if (found) {
      *start = selection[0] - 1;
      *end = selection[1] - 1;
      return true;
    }
  }
  auto* context = static_cast<VFormContext*>(form);
  // The object a method just sent the focus to takes the selection once it has the focus.
  if (FormEntry* entry = context->GetEntryContext(); set && entry && entry->DeferEntrySelection(*start, *end))
    return true;
  auto* focus = dynamic_cast<VFormObject_Control*>(context->GetFocusObject());
  if (!focus || !focus->HasEntryArea()) return false;
  return set ? focus->SetEntrySelection(*start, *end) : focus->GetEntrySelection(start, end);
}

}  // namespace

bool ObjectNameMatches(const std::string& pattern, const std::string& name) {
  // The pattern is cut to 31 characters, the length at which ListObjects cuts the names it
  // reports. The name is not cut, and a wildcard after the 31st character of the pattern has no
  // effect.
  const std::string p = pattern.substr(0, 31);
  return Matches(p.data(), p.data() + p.size(), name.data(), name.data() + name.size());
}

namespace {

int32_t SortList(void* form, const FormObjectDesignation& objects, const int32_t* columns, const int32_t* orders,
                 int32_t count) {
  // Both arrays must hold at least count values, as they are copied into vectors of that length.
  return ListBoxCommand916(static_cast<VFormContext*>(form), objects, std::vector<int32_t>(columns, columns + count),
                           std::vector<int32_t>(orders, orders + count));
}

int32_t ListBox(void* form, const FormObjectDesignation& objects, ListBoxRequest& request) {
  return RunListBoxRequest(static_cast<VFormContext*>(form), objects, request);
}

bool BestObjectSize(void* form, const FormObjectDesignation& objects, int32_t maxWidth, int32_t* width, int32_t* height) {
  const std::vector<VFormObject*> found = Matching(form, objects);
  for (VFormObject* o : found) ObjectBestSize(*o, maxWidth, width, height);
  // When nothing is designated the result is false and the width and height are left untouched.
  return !found.empty();
}

bool ListForm(void* form, ListFormRequest& request) {
  // Only a list context has these settings, so on any other form each operation answers false, as
  // an unknown operation does.
  auto* list = dynamic_cast<VFormListContext*>(static_cast<VFormContext*>(form));
  if (!list) return false;
  VFormListContext::DisplaySettings& s = list->Settings();
  switch (request.operation) {
    case kListFormValues:
      // The whole fixed-size field is copied, whatever the length of the name in it.
      std::memcpy(s.name, request.name, sizeof s.name);
      s.first = request.values[0];
      s.second = request.values[1];
      // The counter rises with each change to the name, values or groups; the two print operations
      // leave it alone.
      ++s.updates;
      return true;
    case kListFormGroupOne: case kListFormGroupTwo: {
      VFormListContext::DisplaySettings::Group& g = s.groups[request.operation == kListFormGroupOne ? 0 : 1];
      g.hidden = !request.flag;
      // The count tells how many values were given, and one left out keeps its earlier setting: a
      // count of 1 sets first and leaves second alone.
      if (request.count >= 1) g.first = request.values[0];
      if (request.count >= 2) g.second = request.values[1];
      ++s.updates;
      return true;
    }
    case kListFormPrintBreak:
      // With the flag the two break values are stored; without it a break is requested and the
      // stored values stay.
      if (request.flag) s.breakValues[0] = request.values[0], s.breakValues[1] = request.values[1];
      else s.breakRequested = true;
      return true;
    // After two printed pages the answer is 3.
    case kListFormPrintedPage: request.answer = s.printedPages + 1; return true;
    default: return false;
  }
}

void Timer(void* form, int32_t ticks) { static_cast<VFormContext*>(form)->SetFormTimer(ticks); }

bool Properties(int16_t table, const unsigned char* name, FormProperties* properties) {
  return FindTableFormByName(table, name, properties) != 0;
}

}  // namespace

// Whenever 0 is returned, the properties have not been written.
int16_t FindTableFormByName(int16_t table, const unsigned char* name, FormProperties* properties) {
  if (table <= 0) return 0;
  const std::string wanted = Text(name);
  const std::vector<TableFormEntry> forms = TableForms(table);
  const int16_t index = FindFormIndex(wanted, 0, forms);
  if (index == 0) return 0;
  std::unique_ptr<FormRecord> record;
  // The load can fail for a listed form, for instance when its access group does not include the
  // user; the caller then gets 0, as for an unknown name.
  if (LoadTableForm(table, wanted, &record) != 0 || !record) return 0;
  properties->pages = record->pageCount;
  properties->fixedWidth = record->sizing.fixedH;
  properties->fixedHeight = record->sizing.fixedV;
  ToPString(record->title, properties->title);
  VFormContext context;
  // The record moves into the context here, so what is wanted from it must be read before. The
  // context is needed only to work out the form's size.
  context.SetForm(std::move(record), table);
  context.GetFormSize(&properties->width, &properties->height);
  // The index counts from 1, with 0 for not found, hence the subtraction.
  return forms[size_t(index - 1)].formNumber;
}

FormCommandServices FormObjectCommandTable() {
  // The initialisers must follow the order in which FormCommandServices declares its members, or
  // this does not compile.
  return FormCommandServices{
      .change = Change,
      .rect = Rect,
      .title = Title,
      .focus = Focus,
      .page = Page,
      .accept = Accept,
      .listObjects = ListObjects,
      .enteredText = EnteredText,
      .alignment = Alignment,
      .character = Character,
      .table = Table,
      .focused = Focused,
      .entrySelection = EntrySelection,
      .sortList = SortList,
      .listBox = ListBox,
      .timer = Timer,
      .bestSize = BestObjectSize,
      .formProperties = Properties,
      .listForm = ListForm,
  };
}

// Unlike Change, this reaches whole objects only, not the single columns of a list box, and
// reports no count. A kind not listed is ignored.
void ApplyObjectProperty(void* form, const FormObjectDesignation& objects, int16_t kind,
                         const ObjectPropertyValue& value) {
  for (VFormObject* o : ObjectsDesignatedBy(static_cast<VFormContext*>(form), objects)) {
    switch (kind) {
      // The property says shown while the object keeps hidden, so the flag is turned round.
      case kPropertyShown: o->SetHidden(!value.flag); break;
      case kPropertyAlignment: o->SetAlignment(value.number); break;
      case kPropertyEntryFilter:
        o->SetEntryFilter(std::string(reinterpret_cast<const char*>(value.text + 1), value.text[0]));
        break;
      case kPropertyChoiceList: o->SetChoiceList(value.number); break;
      default: break;
    }
  }
}
