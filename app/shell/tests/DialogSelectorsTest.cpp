// The dialog selectors of the call-back on a real dialog: a form of a resource file run by the forms
// runtime, its variables and objects reached by name through the block, and a block whose dialog is no
// live context left alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/callback/SelectorTable.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int16_t kForm = 1210;

FormBytes ParcelForm() {
  FormBytes f(true);
  f.Head(1)
      .Active(0, 10, 90, 30, 230, "vWeight", "")
      .Active(2, 80, 90, 100, 150, "bOK", "OK", 0, 0, 0x30, 1)
      .End();
  return f;
}

class DialogSelectorsTest : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    DisplayClearInput();
    gVSystem = &fSystem;
    TbFlushEvents(kTbEveryEvent, 0);
    fFile = CreateOpenResFile(fFolder / "dialogs.rsrc");
    ASSERT_NE(fFile, -1);
    const FormBytes form = ParcelForm();
    TbHandle data = TbNewHandle(int32_t(form.bytes.size()));
    std::memcpy(*data, form.bytes.data(), form.bytes.size());
    TbUseResFile(fFile);
    TbAddResource(data, TbFourCC("FOQ9"), kForm, reinterpret_cast<const unsigned char*>("\x06" "Parcel"));
  }
  void TearDown() override {
    TbCloseResFile(fFile);
    TbFlushEvents(kTbEveryEvent, 0);
    gVSystem = nullptr;
    DisplayClearInput();
    LanguageProcessFixture::TearDown();
  }

  static void Call(int16_t selector, EngineBlock& block) {
    SelectorService service = FindSelectorService(selector, false);
    ASSERT_NE(service, nullptr) << selector;
    service(selector, block);
  }
  static EngineBlock Block(DialogContext* context, const char* name) {
    EngineBlock block;
    block.first = reinterpret_cast<intptr_t>(context);
    std::strncpy(reinterpret_cast<char*>(block.secondText), name, 81);
    return block;
  }

  VSystem fSystem;
  TempFolder fFolder;
  int16_t fFile = -1;
};

TEST_F(DialogSelectorsTest, VariablesAndObjectsByNameThroughTheBlock) {
  RunWithEvents([&] {
    EngineBlock made;
    Call(200, made);
    auto* context = reinterpret_cast<DialogContext*>(made.first);
    ASSERT_TRUE(IsDialogContext(static_cast<const DialogContext*>(context)));
    DialogContext* opened = OpenDialog("Parcel", nullptr, kDialogModal, 5, false, context, false);
    ASSERT_EQ(opened, context);

    EngineBlock set = Block(context, "vCount");
    set.fifth = 42;
    Call(208, set);
    EngineBlock get = Block(context, "vCount");
    Call(207, get);
    EXPECT_EQ(get.fifth, 42);

    EngineBlock text = Block(context, "vWeight");
    std::memcpy(text.text, "\x04" "12kg", 5);
    Call(212, text);
    EngineBlock read = Block(context, "vWeight");
    Call(211, read);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read.text + 1), read.text[0]), "12kg");

    // A long text: the caller keeps its handle; a new one comes back.
    TbHandle mine = TbNewHandle(5);
    std::memcpy(*mine, "heavy", 5);
    EngineBlock longText = Block(context, "vNote");
    longText.handle = reinterpret_cast<intptr_t>(mine);
    Call(308, longText);
    TbDisposeHandle(mine);
    EngineBlock longRead = Block(context, "vNote");
    Call(309, longRead);
    auto back = reinterpret_cast<TbHandle>(longRead.handle);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(*back, size_t(TbGetHandleSize(back))), "heavy");
    TbDisposeHandle(back);

    EngineBlock disable = Block(context, "bOK");
    disable.flag = 0;
    Call(204, disable);
    EngineBlock enabled = Block(context, "bOK");
    Call(447, enabled);
    EXPECT_EQ(enabled.flag, 0);

    auto* form = static_cast<VFormContext*>(context->form);
    const RuntimeObjectRecord* weight = form->GetForm()->pages[1][0].get();
    ASSERT_EQ(weight->variable, "vWeight");
    EngineBlock hide = Block(context, "vWeight");
    hide.second = 0;
    Call(232, hide);
    EXPECT_TRUE(weight->IsHidden());
    EngineBlock format = Block(context, "vWeight");
    std::memcpy(format.text, "\x05" "##.##", 6);
    Call(330, format);
    EXPECT_EQ(weight->format, "##.##");
    EngineBlock limit = Block(context, "vWeight");
    limit.second = 1;
    limit.real = 30;
    Call(253, limit);
    ASSERT_TRUE(weight->entry.has_value());
    EXPECT_EQ(weight->entry->maximum.real, 30);
    EngineBlock badKind = Block(context, "vWeight");
    badKind.second = 7;
    badKind.real = 99;
    Call(252, badKind);
    EXPECT_NE(weight->entry->minimum.real, 99) << "an unknown limit kind does nothing";

    TbRect rect{};
    EngineBlock where = Block(context, "vWeight");
    where.second = reinterpret_cast<intptr_t>(&rect);
    Call(222, where);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 230);

    EngineBlock equal = Block(nullptr, "ABC");
    std::memcpy(equal.text, "\x03" "abc", 4);
    Call(214, equal);
    EXPECT_EQ(equal.flag, 1) << "names compare as dialog names do";

    EngineBlock close = Block(context, "");
    Call(336, close);
    EXPECT_FALSE(IsDialogContext(static_cast<const DialogContext*>(context)));
    // A freed or forged dialog is left alone.
    EngineBlock stale = Block(context, "vCount");
    stale.fifth = 7;
    Call(208, stale);
    EngineBlock forged = Block(reinterpret_cast<DialogContext*>(&stale), "vCount");
    Call(207, forged);
    EXPECT_EQ(forged.fifth, 0);
  });
}

}  // namespace
