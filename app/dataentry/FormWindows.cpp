/*
 * Loads a table's form by name, to measure it or run it as a dialog, and resizes the running
 * form's window. Both uses of a named form go through LoadNamed, which gives null on any error, so
 * callers test only the pointer. The window calls look up the running form each time and keep
 * nothing between calls. A size change is held to the limits first, then applied to the window,
 * its content and the screen, in that order.
 */
#include "app/dataentry/FormWindows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/dataentry/EntryWindowGeometry.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/RunningForms.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/views/TaskWindowEvents.h"

namespace {

constexpr uint8_t kLongestTitle = 80;

// The name is a Pascal string, its length in byte 0. An error gives null even if the loader filled
// the form; refused tells a denied access from the rest.
std::unique_ptr<FormRecord> LoadNamed(int16_t table, const unsigned char* name, bool* refused = nullptr) {
  std::unique_ptr<FormRecord> form;
  const std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
  const int16_t err = LoadTableForm(table, wanted, &form);
  if (refused) *refused = err == kErrorRefusedAccess;
  if (err != 0) form.reset();
  return form;
}

}  // namespace

bool DescribeTableForm(int16_t table, const unsigned char* name, FormWindowFacts* facts) {
  std::unique_ptr<FormRecord> form = LoadNamed(table, name, &facts->accessRefused);
  if (!form) return false;
  facts->formNumber = form->formNumber;
  facts->resizable = !(form->sizing.fixedH && form->sizing.fixedV);
  // Byte 0 holds the length, so a title of 100 bytes is cut to 80. This must precede the move into
  // the context, which empties form.
  facts->title[0] = uint8_t(std::min<size_t>(form->title.size(), kLongestTitle));
  std::memcpy(facts->title + 1, form->title.data(), facts->title[0]);
  VFormContext context;
  context.SetForm(std::move(form), table);
  context.GetFormSize(&facts->width, &facts->height);
  return true;
}

bool KeptFormWindowPlace(int16_t formNumber, TbRect* place) {
  if (ReadEntryWindowPosition(formNumber, EntryPositionUser(), place)) return true;
  // The place is not read again once the positions are made, so this call still answers false.
  MakeEntryWindowPositions(formNumber);
  return false;
}

int16_t ShowRecordWithNamedForm(int16_t table, const unsigned char* name) {
  std::unique_ptr<FormRecord> form = LoadNamed(table, name);
  if (!form) return -1;
  const int32_t record = CurrentRecordOf(table);
  // A dialog shows the current record and saves nothing of it.
  return EnterRecordAsDialog(std::move(form), table, record >= 0 ? record : kNewRecord) ? 1 : 0;
}

namespace {

VFormWindow* RunningFormWindow() {
  VFormContext* context = RunningForm();
  return context ? context->FindWindow() : nullptr;
}

// The part of the change that keeps the size within the limits, never more than asked: none when the
// size already lies at or past the limit it moves towards.
int32_t HeldChange(int32_t size, int32_t change, int32_t least, int32_t most) {
  // With most 350, a size of 300 asked for +100 gets 50; a size of 400 gets 0, not a pull back to
  // 350.
  return change > 0 ? std::min(change, std::max(0, most - size)) : std::max(change, std::min(0, least - size));
}

}  // namespace

TbWindowPtr CurrentFormWindow() {
  VFormWindow* window = RunningFormWindow();
  return window ? window->GetMacWindow() : nullptr;
}

bool ResizeCurrentFormWindow(int16_t widthChange, int16_t heightChange) {
  VFormContext* context = RunningForm();
  VFormWindow* window = RunningFormWindow();
  if (!window) return false;
  WindowEntry entry{};
  const bool kinded = GetWindowEntry(window->GetMacWindow(), &entry) && entry.hasKind;
  const EntryWindowLimits limits = GetEntryWindowLimits(*context, kinded ? TbTypeCode(entry.kindCode) : 0);
  const int32_t width = window->GetWidth(), height = window->GetHeight();
  const int32_t dw = HeldChange(width, widthChange, limits.minWidth, limits.maxWidth);
  const int32_t dh = HeldChange(height, heightChange, limits.minHeight, limits.maxHeight);
  if (dw == 0 && dh == 0) return false;
  SizeEntryWindow(*window, int16_t(width + dw), int16_t(height + dh));
  // Other contexts than a record entry get only the window's new size and the repaint.
  if (auto* record = dynamic_cast<RecordEntryContext*>(context))
    ResizeEntryContent(*record, *window, record->ContentSize(), false, false, &record->ResizePending());
  PaintWindowUpdate(window);
  return true;
}
