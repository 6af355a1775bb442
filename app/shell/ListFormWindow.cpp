// ListFormWindow: the list is loaded in the process that shows it, over a connection of its own, so
// that the records it locks for entry are its own. Its window lies in the frame's document area
// below the input form's.
#include "app/shell/ListFormWindow.h"

#include <vector>

#include "app/dataentry/ListEntryContext.h"
#include "design/formeditor/TableForms.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/LanguageTask.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ToolbarMargins.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr uint32_t kSlice = 4;
constexpr uint32_t kStack = 512 * 1024;
constexpr int32_t kDefaultLeft = 40, kDefaultTop = 60;
// Below the input form, which opens at the top left of the document area.
constexpr int32_t kBelowInputForm = 190;

struct ListFormState {
  int16_t process = 0;
  int16_t table = 0;
  int32_t x = 0, y = 0;
};
ListFormState gList;

void WindowPlace(int32_t* x, int32_t* y) {
  *x = kDefaultLeft;
  *y = kDefaultTop + kBelowInputForm;
  VSystem system;
  TbRect client{}, area{};
  system.GetMainClientBounds(&client);
  if (client.right <= client.left) return;
  system.GetDocumentArea(ToolbarMargins{}, &area);
  *x = client.left + area.left;
  *y = client.top + area.top + kBelowInputForm;
}

void RunListForm() {
  LanguageProcessStarted();
  if (RecordsOnClient() && Installed<ClientRecordServices>().connectProcess() != 0) return;
  LanguageTaskScope scope;
  SelectEveryRecord(gList.table);
  ListEntryContext list(gList.table, true);
  int16_t error = 0;
  if (!list.LoadForms(&error)) return;
  // Behind the input form, which the client shows first.
  RunListWindow(list, list.ListFormName(), int16_t(gList.x), int16_t(gList.y), false);
}

}  // namespace

bool OpenListFormWindow(int16_t table, ListFormShown* shown, std::string* failure) {
  const std::vector<TableFormEntry> forms = TableForms(table);
  if (forms.empty()) {
    *failure = "table " + std::to_string(table) + " has no form";
    return false;
  }
  int32_t input = -1, output = -1;
  TableDefaultForms(table, &input, &output);
  gList = ListFormState{};
  gList.table = table;
  WindowPlace(&gList.x, &gList.y);
  static const unsigned char kName[] = "\x09" "List form";
  gList.process = NewLanguageProcess(RunListForm, kSlice, kStack, kName);
  if (gList.process <= 0) {
    *failure = "the process of the list cannot be made";
    return false;
  }
  *shown = ListFormShown{forms[size_t(output >= 0 ? output : 0)].name, gList.x, gList.y};
  return true;
}

bool ListFormWindowOpen() { return gList.process > 0 && ProcessIsAlive(gList.process); }
