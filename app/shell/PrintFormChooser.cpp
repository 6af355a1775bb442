// PrintFormChooser: the marks are the first characters of string list 19 (1 the default output
// form, 2 the default input form, 17 both), kept in the items' annotation and drawn before the name.
#include "app/shell/PrintFormChooser.h"

#include <cstring>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/PreferencesDialog.h"
#include "design/formeditor/TableForms.h"
#include "forms/printing/FormPictures.h"
#include "forms/runtime/PictureTrailers.h"
#include "language/commands/CommandProcessState.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VString.h"

namespace {

constexpr char kForm[] = "ChooseFormatPrint";
constexpr char kListObject[] = "lfield";
constexpr char kPreviewObject[] = "preview";
constexpr char kOkObject[] = "bOk";
constexpr int16_t kMarkList = 19;
enum : int16_t { kMarkOutput = 1, kMarkInput = 2, kMarkBoth = 17 };
constexpr int16_t kNameLimit = 31;
constexpr int16_t kMarkWidth = 18;

// index counts from 0, and -1 for input or output matches no form. The test for both comes first,
// because a form that is both defaults would otherwise get only the output mark: with output 2 and
// input 2, index 2 gives item 17, not 1.
int16_t MarkOf(int32_t index, int32_t input, int32_t output) {
  int16_t item = 0;
  if (index == output && index == input) item = kMarkBoth;
  else if (index == output) item = kMarkOutput;
  else if (index == input) item = kMarkInput;
  if (item == 0) return 0;
  unsigned char text[256];
  GetIndexedString(text, kMarkList, item);
  // An empty string gives 0, which DrawMarkedForm takes as no mark.
  return text[0] > 0 ? text[1] : 0;
}

// Draws a row in two columns. With the text at 10, the mark takes 10 to 28 and the name starts at
// 30, with or without a mark, so the names line up.
void DrawMarkedForm(const HierListDrawParams& params, VPainter& painter) {
  const TbRect& line = params.lineRect;
  const int16_t left = params.textPosition.h;
  const int16_t annotation = reinterpret_cast<const HierListItem*>(*params.item)->annotation;
  if (annotation != 0) {
    VStr<255> mark;
    // The annotation is a single character code, made into a Pascal string of length 1 for
    // drawing.
    const unsigned char one[2] = {1, uint8_t(annotation)};
    mark.FromPString(one, kCharSetMac);
    DrawHierListText(painter, mark, TbRect{line.top, left, line.bottom, int16_t(left + kMarkWidth)},
                     params.list, 1);
  }
  unsigned char text[256];
  GetHierListItemText(params.item, text);
  VStr<255> shown;
  shown.FromPString(text, kCharSetMac);
  DrawHierListText(painter, shown, TbRect{line.top, int16_t(left + kMarkWidth + 2), line.bottom, line.right}, params.list,
                   1);
}

// The chosen form's preview, or none while Option is down or nothing is chosen.
void ShowPreview(DialogContext* c, HierList* list, int16_t table, bool option) {
  HierItem item = GetHierListSelectedItem(list);
  TbHandle picture = nullptr;
  if (item && !option) {
    const std::vector<TableFormEntry> forms = TableForms(table);
    const int32_t position = GetHierListItemReference(item);
    // The reference is a place counted from 1 in TableForms, so 1 reads forms[0]. The forms are
    // read afresh here, and the range test covers a reference that no longer fits them.
    if (position >= 1 && size_t(position) <= forms.size()) {
      const std::vector<uint8_t> bytes = MakeFormPicture(table, forms[size_t(position - 1)].formNumber);
      // A picture value carries the trailer that the picture objects read their offset and mode from.
      if (!bytes.empty() && (picture = TbNewHandle(int32_t(bytes.size()))) != nullptr) {
        std::memcpy(*picture, bytes.data(), bytes.size());
        AppendPictureTrailer(picture, PictureTrailer{});
      }
    }
  }
  // Set even when picture is null, so that the preview of an earlier choice is replaced when there
  // is nothing to show.
  SetDialogVariablePicture(c, kPreviewObject, picture);
  // The button follows the selection, not the picture: a form without a preview can still be
  // accepted.
  EnableDialogObject(c, kOkObject, item != nullptr);
}

}  // namespace

DialogContext* OpenPrintFormChooser() { return CurrentAppShellState().openPrintFormChooser; }

void FillFormList(HierList* list, int16_t table) {
  // Places count from 0, so -1 stands for a table without that default.
  int32_t input = -1, output = -1;
  const std::vector<TableFormEntry> forms = TableForms(table, &input, &output);
  HierItem last = nullptr;
  for (size_t i = 0; i < forms.size(); ++i) {
    const TableFormEntry& form = forms[i];
    // Skipped forms still use up their place: if the second of three is in the trash, the items
    // get references 1 and 3.
    if (form.InTrash() || !GetPseudoResource(kTypeForm, form.formNumber, false)) continue;
    unsigned char name[256];
    ToPString(form.name, name, kNameLimit);
    HierItem item = AppendHierListItem(list, name, 0, MarkOf(int32_t(i), input, output), nullptr, DrawMarkedForm, false,
                                       false, 0, &list->firstItem, &last);
    // When an item cannot be made the filling stops, and the list keeps the items it already has.
    if (!item) break;
    SetHierListItemReference(item, int32_t(i + 1));
  }
  // Sorting parts the row order from the order of TableForms, so callers must find a form by its
  // item's reference and not by its row.
  SortHierList(list, true);
}

bool ChooseFormatPrint(int16_t table) {
  HierList list{};
  InitHierList(&list, false, kNameLimit);
  FillFormList(&list, table);
  // The process's output form of the table: its own choice, else the table's default one.
  FormReference& output = CommandState().Table(table).outputForm;
  // current begins as the table's default output form and is replaced when the process's own form
  // is found. With the default at 0 and the process's form at 2, it ends as 2, which is reference
  // 3 in the list. A process's form that the table no longer has leaves the default selected.
  int32_t current = -1;
  const std::vector<TableFormEntry> forms = TableForms(table, nullptr, &current);
  for (size_t i = 0; output.formNumber != 0 && i < forms.size(); ++i)
    if (forms[i].formNumber == output.formNumber) current = int32_t(i);
  // The form may have been left out of the list; then nothing is selected and the OK button starts
  // disabled.
  if (current >= 0)
    if (HierItem item = GetHierListItemByRef(&list, current + 1, false)) SelectHierListItem(&list, item, false, nullptr);
  bool chosen = false;
  TbPort* savedPort = nullptr;
  DialogContext* c = OpenPreferencesPageForm(kForm, &savedPort);
  if (c) {
    if (!c->closed) {
      // The dialog is given a reference to the local list, so the list is disposed of only after
      // the form has closed.
      SetDialogVariableLong(c, kListObject, int32_t(HierListReference(&list)));
      // The loop below refreshes the preview only on an event of the list object, so the first one
      // is shown here.
      ShowPreview(c, &list, table, false);
      unsigned char object[32];
      bool cancelled = false;
      CurrentAppShellState().openPrintFormChooser = c;
      while (!RunDialogStep(c, object, &cancelled) && !gCurrentTaskUser->fAbortRequested)
        if (EqualPascalToCString(object, kListObject))
          ShowPreview(c, &list, table, (LastDialogEvent().modifiers & kTbOptionKey) != 0);
      // Cleared before the form closes, so that OpenPrintFormChooser does not hand out a context
      // that is gone.
      CurrentAppShellState().openPrintFormChooser = nullptr;
      HierItem item = GetHierListSelectedItem(&list);
      if (!cancelled && item) {
        // The reference was set from FillFormList's own reading of the table, so it fits this
        // vector only while both readings give the same order.
        const TableFormEntry& form = forms[size_t(GetHierListItemReference(item) - 1)];
        // output refers to the process's own record, so these writes take effect at once; a
        // cancelled dialog leaves it as it was.
        output.table = table;
        unsigned char name[256];
        ToPString(form.name, name, kNameLimit);
        SetFormNumberAndName(&output, form.formNumber, name);
        chosen = true;
      }
    }
    ClosePreferencesPageForm(c, savedPort);
  }
  DisposeHierList(&list);
  return chosen;
}
