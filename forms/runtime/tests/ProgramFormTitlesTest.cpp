// Every form of both programs' resource files, opened as a dialog on the headless screen, shows
// every title whole on each of its pages at the look's font: a title cut there is cut on every
// screen, the desktop's included, since both lay text out alike.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/DialogProcess.h"
#include "tests/DialogTitleFit.h"
#include "toolbox/dialogs/DialogContexts.h"

namespace {

class ProgramFormTitlesTest : public DialogProcessFixture {
 protected:
  // The cut titles of every form of the resource file at the path, each named by its form and page.
  static std::vector<std::string> CutTitlesOf(const char* path, int* forms) {
    std::vector<std::string> cut;
    TbFileSpec spec{};
    TbPathToFileSpec(path, &spec);
    const int16_t file = TbOpenResFileSpec(&spec, kTbFsRdPerm);
    if (file <= 0) return {std::string("cannot open ") + path};
    TbUseResFile(file);
    struct Form {
      int16_t id;
      std::string name;
    };
    std::vector<Form> found;
    for (int16_t i = 1; i <= TbCount1Resources(kFormResourceType); ++i) {
      TbHandle h = TbGet1IndResource(kFormResourceType, i);
      if (!h) continue;
      int16_t id = 0;
      TbTypeCode type = 0;
      unsigned char name[256] = {0};
      TbGetResInfo(h, &id, &type, name);
      found.push_back({id, std::string(reinterpret_cast<const char*>(name + 1), name[0])});
    }
    for (const Form& f : found) {
      unsigned char name[256];
      name[0] = uint8_t(f.name.size());
      f.name.copy(reinterpret_cast<char*>(name + 1), f.name.size());
      TbUseResFile(file);
      DialogContext* context =
          BuildDialog(name, name, f.id, 0, nullptr, kDialogModal, 5, false, NewDialogContext(true), true);
      const std::string label = "'" + f.name + "' (" + std::to_string(f.id) + ")";
      if (!context || context->closed || !context->form) {
        cut.push_back(label + " does not open");
        if (context) CloseDialog(context, false);
        continue;
      }
      ++*forms;
      auto* form = static_cast<VFormContext*>(context->form);
      // A title widened to fit must not have left its window.
      int16_t width = 0, height = 0;
      GetDialogFormSize(context, &width, &height);
      for (VFormObject* object : form->AllObjects()) {
        const RuntimeObjectRecord& r = *object->GetRecord();
        if (r.rect.right > width)
          cut.push_back(label + ": '" + r.name + "' ends at " + std::to_string(r.rect.right) + ", beyond the window's " +
                        std::to_string(width));
      }
      std::set<std::string> reported;
      const int16_t pages = form->GetForm() ? form->GetForm()->pageCount : 0;
      for (int16_t page = pages > 0 ? 1 : 0; page <= pages; ++page) {
        form->SetCurrentPage(page);
        for (const std::string& title : TitlesThatDoNotFit(context))
          if (reported.insert(title).second) cut.push_back(label + " page " + std::to_string(page) + ": " + title);
      }
      CloseDialog(context, false);
    }
    TbCloseResFile(file);
    return cut;
  }
};

TEST_F(ProgramFormTitlesTest, EveryTitleOfEveryFormOfBothProgramsFits) {
  RunWithEvents([] {
    for (const char* path : {Q9_CLIENT_RESOURCES, Q9_SERVER_RESOURCES}) {
      int forms = 0;
      for (const std::string& cut : CutTitlesOf(path, &forms)) ADD_FAILURE() << path << ": " << cut;
      EXPECT_GT(forms, 20) << path << ": its forms were opened";
    }
  });
}

}  // namespace
