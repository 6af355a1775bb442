#include "app/dataentry/FormWindows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/dataentry/EntryWindowGeometry.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/RuntimeErrors.h"

namespace {

constexpr uint8_t kLongestTitle = 80;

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
  facts->title[0] = uint8_t(std::min<size_t>(form->title.size(), kLongestTitle));
  std::memcpy(facts->title + 1, form->title.data(), facts->title[0]);
  VFormContext context;
  context.SetForm(std::move(form), table);
  context.GetFormSize(&facts->width, &facts->height);
  return true;
}

bool KeptFormWindowPlace(int16_t formNumber, TbRect* place) {
  if (ReadEntryWindowPosition(formNumber, EntryPositionUser(), place)) return true;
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
