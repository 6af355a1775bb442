#include "forms/runtime/FormsRuntimeHooks.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "design/formeditor/FormPreview.h"

#include "forms/runtime/ActivationNotices.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/GridEntryFilters.h"
#include "forms/runtime/ListBoxVariables.h"
#include "forms/runtime/RunningForms.h"
#include "forms/runtime/StringListReferences.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_List.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/DispatcherServices.h"
#include "language/core/FormServices.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/grids/GridTextServices.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/FormsServices.h"

namespace {

// The layout editor's form shown by the runtime in the editor's window, drawn but never run.
struct ShownForm {
  VFormContext context;
  std::unique_ptr<VFormWindow> window;
};

FormPreviewServices FormPreviewTable() {
  return {.showForm = [](TbWindowPtr window, const uint8_t* data, int32_t size, int16_t table) -> void* {
            std::unique_ptr<FormRecord> form;
            if (!window || ReadFormResource(data, size, table, &form) != 0 || !form) return nullptr;
            // The editor asks for the inherited form only while it shows it.
            MergeInheritedFormOf(*form);
            auto shown = std::make_unique<ShownForm>();
            shown->context.SetForm(std::move(form), table);
            shown->window = std::make_unique<VFormWindow>(window, &shown->context);
            return shown.release();
          },
          .drawForm = [](void* shown) {
            if (VFormView* view = static_cast<ShownForm*>(shown)->window->GetView()) view->Invalidate(kRedrawNow);
          },
          .placeForm =
              [](void* shown, int16_t left, int16_t top) {
                if (VFormView* view = static_cast<ShownForm*>(shown)->window->GetView())
                  view->SetPosition(left, top, kRedrawNone);
              },
          .closeForm = [](void* shown) { delete static_cast<ShownForm*>(shown); }};
}

// The debugger names a call of a form's code after the form and, for an object's method, the object.
bool DescribeFormCode(void* formContext, int16_t methodNumber, FormCodeIdentity* identity) {
  const auto* context = static_cast<VFormContext*>(formContext);
  const FormRecord* form = context ? context->GetForm() : nullptr;
  if (!form || methodNumber == 0) return false;
  *identity = FormCodeIdentity{};
  identity->table = context->GetTable();
  identity->form = form;
  if (methodNumber == form->methodNumber) return true;
  for (const VFormObject* object : context->AllObjects()) {
    if (object->GetMethodId() != methodNumber) continue;
    // A field's object is known by its field's name; an object of a form of the old layout has no
    // name of its own and is known by its variable.
    const RuntimeObjectRecord* record = object->GetRecord();
    if (record->type == kRecordField && record->fieldNumber > 0) {
      const int16_t table = record->tableIndex > 0 ? record->tableIndex : context->GetTable();
      DescriptorFieldName(TableDescriptor(table), record->fieldNumber, identity->objectName);
    } else {
      const std::string& name =
          record->name.empty() && record->type == kRecordActive ? record->variable : record->name;
      const size_t length = std::min<size_t>(name.size(), sizeof identity->objectName - 1);
      identity->objectName[0] = uint8_t(length);
      std::memcpy(identity->objectName + 1, name.data(), length);
    }
    identity->object = true;
    return true;
  }
  return false;
}

}  // namespace

void InstallFormsRuntimeHooks() {
  InstallHook<FormPreviewServices>(FormPreviewTable());
  // The methods of a form run with its table as their default table and with its entry context.
  InstallHook<FormServices>(
      {.entryContext = [](void* form) -> void* { return static_cast<VFormContext*>(form)->GetEntryContext(); },
       .formTable = [](void* form) { return static_cast<VFormContext*>(form)->GetTable(); },
       .describeFormCode = DescribeFormCode});
  // The object-property commands change the objects of the method's form. The lists the forms show
  // are the grids' hierarchical lists: a reference names one while it lives.
  InstallHook<DispatcherServices>({.applyObjectProperty = ApplyObjectProperty,
                                   .isValidHierList = [](int32_t reference) {
                                     HierList* list = reference > 0 ? HierListFromReference(uint32_t(reference)) : nullptr;
                                     return list != nullptr && IsValidHierList(list);
                                   }});
  InstallHook<FormsServices>(ActivationNoticeServices());
  InstallHook<DialogFormServices>(DialogFormTable());
  InstallHook<RunningFormServices>(FormLookServices());
  InstallHook<FormCommandServices>(FormObjectCommandTable());
  CallBackServices callBack = Installed<CallBackServices>();
  InstallRunningFormServices(callBack);
  InstallHook<CallBackServices>(callBack);
  InstallHook<GridVariableServices>(ListBoxVariableServices());
  InstallHook<GridFilterServices>(GridEntryFilterServices());
  InstallHook<HierListEditorServices>(ListAreaEditorServices());
  InstallHook<GridTextServices>(
      {.resolveStringReference = [](std::string* text) { return ResolveStringListReference(*text); }});
}
