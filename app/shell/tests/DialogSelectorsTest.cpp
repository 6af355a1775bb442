// The dialog selectors of the call-back on a real dialog: a form of a resource file run by the forms
// runtime, its variables and objects reached by name through the block, and a block whose dialog is no
// live context left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/callback/SelectorTable.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/DialogProcess.h"
#include "tests/LanguageProcess.h"
#include "tests/NamedFields.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/ToolboxBridge.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/dialogs/VEngineObjectDialog.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/VMacResFile.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/streams/EngineObjectEditServices.h"
#include "toolbox/streams/VEngineObject.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VKeySwitch.h"
#include "platform/porting/TbWindows.h"

namespace {

// The number under which the form's resource is added. The tests open the form by its name
// "Parcel", so this number matters just to the setup.
constexpr int16_t kForm = 1210;

// The bytes of a form with one page and two objects, each rectangle given as top, left, bottom,
// right. The tests depend on these numbers and on the order: "vWeight" is the first object, so it
// is found at pages[1][0], and the click injected by HookedParcel is aimed into the rectangle of
// "bOK".
FormBytes ParcelForm() {
  FormBytes f(true);
  f.Head(1)
      .Active(0, 10, 90, 30, 230, "vWeight", "")
      .Active(2, 80, 90, 100, 150, "bOK", "OK", 0, 0, 0x30, kActionAccept)
      .End();
  return f;
}

// Gives each test a resource file of its own holding the "Parcel" form, and two helpers that stand
// in for a caller of the call-back: one fills a parameter block, the other looks a selector up and
// runs its service on that block.
class DialogSelectorsTest : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    fFile = CreateOpenResFile(fFolder / "dialogs.rsrc");
    ASSERT_NE(fFile, -1);
    const FormBytes form = ParcelForm();
    // The handle is sized to the form's bytes exactly, so the resource has no spare bytes at its
    // end. It is not disposed here: as with the Resource Manager's AddResource, it belongs to the
    // resource file once it is added.
    TbHandle data = TbNewHandle(int32_t(form.bytes.size()));
    std::memcpy(*data, form.bytes.data(), form.bytes.size());
    // TbAddResource is not told a file and adds to the current one, so the new file has to be made
    // current first.
    TbUseResFile(fFile);
    // The name is a Pascal string: the byte 6 for its length, then the six letters of "Parcel". It
    // is the name that OpenDialog, selector 201 and the dialog classes below look for.
    TbAddResource(data, TbFourCC("FOQ9"), kForm, reinterpret_cast<const unsigned char*>("\x06" "Parcel"));
  }
  void TearDown() override {
    // Closed while its folder still exists: fFolder is a member of the fixture and is destroyed
    // after TearDown.
    TbCloseResFile(fFile);
    DialogProcessFixture::TearDown();
  }

  // Runs one selector as the call-back would. The block carries the arguments in and the answers
  // out, which is why it is passed by reference and read by the caller afterwards.
  static void Call(int16_t selector, EngineBlock& block) {
    SelectorService service = FindSelectorService(selector, false);
    // A selector without a service fails the test here, but a fatal assertion returns from Call
    // alone: the lines after the call in the test still run.
    ASSERT_NE(service, nullptr) << selector;
    service(selector, block);
  }
  // A block for a service that takes a dialog and a name. The context travels as an integer in
  // `first`, the name as a C string in `secondText`; a name of up to 80 characters keeps its
  // terminating zero. A null context serves the selectors that need no dialog, such as 214 and
  // 261.
  static EngineBlock Block(DialogContext* context, const char* name) {
    EngineBlock block;
    block.first = reinterpret_cast<intptr_t>(context);
    std::strncpy(reinterpret_cast<char*>(block.secondText), name, 81);
    return block;
  }

  TempFolder fFolder;
  // Stays -1 until SetUp has opened the file; -1 is also what SetUp checks for as a failed
  // opening.
  int16_t fFile = -1;
};

// Goes through the selectors that reach a dialog by name, mostly as pairs: one call sets a value
// and another reads it back through a fresh block, so that an answer cannot be a leftover of the
// setting call. The object selectors are checked on the form's own record instead.
TEST_F(DialogSelectorsTest, VariablesAndObjectsByNameThroughTheBlock) {
  RunWithEvents([&] {
    EngineBlock made;
    // Selector 200 makes a context that has no form yet and answers its address in `first`.
    Call(200, made);
    auto* context = reinterpret_cast<DialogContext*>(made.first);
    ASSERT_TRUE(IsDialogContext(static_cast<const DialogContext*>(context)));
    // Given an existing context, OpenDialog opens the form into it and answers the same pointer.
    // Variables set later through `context` are therefore the ones of the open form.
    DialogContext* opened = OpenDialog("Parcel", nullptr, kDialogModal, 5, false, context, false);
    ASSERT_EQ(opened, context);

    // "vCount" is not an object of the form: a variable can be set and read by its name alone.
    // Selector 208 takes the number from `fifth` and 207 puts it back there.
    EngineBlock set = Block(context, "vCount");
    set.fifth = 42;
    Call(208, set);
    EngineBlock get = Block(context, "vCount");
    Call(207, get);
    EXPECT_EQ(get.fifth, 42);

    EngineBlock text = Block(context, "vWeight");
    // Five bytes: the length 4 and four characters. The literal is split because a hexadecimal
    // escape takes every hex digit after it, so "\x0412kg" would not start with a byte of 4.
    std::memcpy(text.text, "\x04" "12kg", 5);
    Call(212, text);
    EngineBlock read = Block(context, "vWeight");
    Call(211, read);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read.text + 1), read.text[0]), "12kg");

    // A long text: the caller keeps its handle; a new one comes back.
    TbHandle mine = TbNewHandle(5);
    // A long text has neither a length byte nor a terminating zero: the handle's size, 5 here, is
    // its length. The read further down rebuilds the string from TbGetHandleSize for the same
    // reason.
    std::memcpy(*mine, "heavy", 5);
    EngineBlock longText = Block(context, "vNote");
    longText.handle = reinterpret_cast<intptr_t>(mine);
    Call(308, longText);
    // Disposed before the variable is read, so the "heavy" that selector 309 answers can come just
    // from a copy held by the variable.
    TbDisposeHandle(mine);
    EngineBlock longRead = Block(context, "vNote");
    Call(309, longRead);
    auto back = reinterpret_cast<TbHandle>(longRead.handle);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(*back, size_t(TbGetHandleSize(back))), "heavy");
    // The handle answered by 309 belongs to the caller, who has to dispose it.
    TbDisposeHandle(back);

    EngineBlock disable = Block(context, "bOK");
    // A flag of 0 disables the button; selector 447 then answers the button's state in the same
    // field.
    disable.flag = 0;
    Call(204, disable);
    EngineBlock enabled = Block(context, "bOK");
    Call(447, enabled);
    EXPECT_EQ(enabled.flag, 0);

    // Hiding, formats and limits are checked on the form's record itself. The pages are indexed by
    // page number, so pages[1][0] is the first object of page 1; the assertion after it makes sure
    // that this is "vWeight" before anything is concluded from it.
    auto* form = static_cast<VFormContext*>(context->form);
    const RuntimeObjectRecord* weight = form->GetForm()->pages[1][0].get();
    ASSERT_EQ(weight->variable, "vWeight");
    EngineBlock hide = Block(context, "vWeight");
    // A 0 in `second` hides the object.
    hide.second = 0;
    Call(232, hide);
    EXPECT_TRUE(weight->IsHidden());
    EngineBlock format = Block(context, "vWeight");
    std::memcpy(format.text, "\x05" "##.##", 6);
    Call(330, format);
    EXPECT_EQ(weight->format, "##.##");
    EngineBlock limit = Block(context, "vWeight");
    // `second` says which kind of limit is given and `real` holds its value. Selector 253 sets the
    // maximum and 252, used further down, the minimum.
    limit.second = 1;
    limit.real = 30;
    Call(253, limit);
    // The entry part of the record is optional, so its presence is asserted before the limits are
    // read through it.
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
    // The service writes through the address given in `second`, so `rect` has to live until the
    // call is over. The answer is the rectangle from ParcelForm: top 10 and right 230.
    Call(222, where);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 230);

    // Selector 214 works without a dialog: it compares the C string in `secondText` with the
    // Pascal string in `text`. "ABC" and "abc" count as equal, so case does not matter.
    EngineBlock equal = Block(nullptr, "ABC");
    std::memcpy(equal.text, "\x03" "abc", 4);
    Call(214, equal);
    EXPECT_EQ(equal.flag, 1) << "names compare as dialog names do";

    EngineBlock close = Block(context, "");
    Call(336, close);
    EXPECT_FALSE(IsDialogContext(static_cast<const DialogContext*>(context)));
    // A freed or forged dialog is left alone.
    EngineBlock stale = Block(context, "vCount");
    // The block still carries the address of the closed context. The service has to find out that
    // it is no live dialog and leave it alone, since nothing at that address can be relied on any
    // more.
    stale.fifth = 7;
    Call(208, stale);
    // This address points at readable memory that is a block and not a context, so a mere test for
    // null would let it through. Since the dialog is refused, `fifth` is still 0 afterwards.
    EngineBlock forged = Block(reinterpret_cast<DialogContext*>(&stale), "vCount");
    Call(207, forged);
    EXPECT_EQ(forged.fifth, 0);
  });
}

// The remaining selectors of an open dialog: values with parts of their own, save areas, the
// window and its size, and the end. Several of them are also given an address of the wrong kind,
// which they have to turn down without changing anything.
TEST_F(DialogSelectorsTest, ScopesDatesPagesSizesAndWindowsThroughTheBlock) {
  RunWithEvents([&] {
    EngineBlock made;
    Call(200, made);
    auto* context = reinterpret_cast<DialogContext*>(made.first);
    // 201 opens the form named at 10 into the context given.
    EngineBlock open = Block(context, "");
    std::memcpy(open.text, "\x06" "Parcel", 7);
    // The kind of dialog goes in `third`, beside the form's name in `text`.
    open.third = kDialogModal;
    Call(201, open);
    ASSERT_EQ(reinterpret_cast<DialogContext*>(open.first), context);

    EngineBlock date = Block(context, "vWhen");
    // The date is spread over three small integers: the day at 1, the month at 2 and the year at
    // 3, here 24 December 2026. Selector 231 answers it in the same places.
    date.small[1] = 24, date.small[2] = 12, date.small[3] = 2026;
    Call(230, date);
    EngineBlock dateBack = Block(context, "vWhen");
    Call(231, dateBack);
    EXPECT_EQ(dateBack.small[1], 24);
    EXPECT_EQ(dateBack.small[2], 12);
    EXPECT_EQ(dateBack.small[3], 2026);
    EngineBlock time = Block(context, "vAt");
    // A time is passed as one whole number in `fifth`, the field that also carries the numbers of
    // 207 and 208.
    time.fifth = 3723;
    Call(338, time);
    EngineBlock timeBack = Block(context, "vAt");
    Call(339, timeBack);
    EXPECT_EQ(timeBack.fifth, 3723);

    // A whole value: the text is copied in, the caller keeps its handle.
    LangValue text;
    // A text value is made of its tag, its length and a handle to the characters, three bytes here
    // without a terminating zero.
    text.tag = kLangText;
    text.text.length = 3;
    text.text.handle = TbNewHandle(3);
    std::memcpy(*text.text.handle, "box", 3);
    EngineBlock store = Block(context, "vNote");
    // The `handle` field holds the address of the LangValue itself here, not a handle to
    // characters as it does for selector 308.
    store.handle = reinterpret_cast<intptr_t>(&text);
    Call(206, store);
    // Gone before the variable is read, so "box" has to come from the variable's own copy.
    TbDisposeHandle(text.text.handle);
    EngineBlock read = Block(context, "vNote");
    Call(211, read);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read.text + 1), read.text[0]), "box");
    LangValue forged;
    forged.tag = kLangText;
    forged.text.length = 3;
    // The tag and the length are those of a proper text; just the handle is wrong, being the
    // address of a block. The refusal therefore has to come from a check of the handle.
    forged.text.handle = reinterpret_cast<TbHandle>(&time);
    EngineBlock refused = Block(context, "vNote");
    refused.handle = reinterpret_cast<intptr_t>(&forged);
    Call(206, refused);
    Call(211, read);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read.text + 1), read.text[0]), "box") << "a forged handle is refused";

    // Save areas: the one handed out is taken back once; a forged one is refused.
    EngineBlock enter = Block(context, "");
    Call(215, enter);
    // Selector 215 hands out the save area in `second`, and 216 expects it back in the same field.
    ASSERT_NE(enter.second, 0);
    EngineBlock leaveForged = Block(context, "");
    // The address of a local block, which no call of 215 handed out.
    leaveForged.second = reinterpret_cast<intptr_t>(&enter);
    Call(216, leaveForged);
    EngineBlock leave = Block(context, "");
    leave.second = enter.second;
    Call(216, leave);
    Call(216, leave);  // taken back already: nothing happens

    EngineBlock page = Block(context, "");
    Call(234, page);
    // The form has one page, and pages count from 1.
    EXPECT_EQ(page.second, 1);

    EngineBlock window = Block(context, "");
    Call(262, window);
    // The window answered here is used again below: to find its dialog, and to measure it after
    // the resizing.
    ASSERT_NE(window.handle, 0);
    EngineBlock owner = Block(nullptr, "");
    // Selector 261 goes the other way round from 262: it takes a window in `handle` and answers
    // its dialog in `first`.
    owner.handle = window.handle;
    Call(261, owner);
    EXPECT_EQ(reinterpret_cast<DialogContext*>(owner.first), context);
    EngineBlock noOwner = Block(nullptr, "");
    noOwner.handle = reinterpret_cast<intptr_t>(&window);
    Call(261, noOwner);
    EXPECT_EQ(noOwner.first, 0) << "an address that is no dialog's window finds none";

    EngineBlock none = Block(nullptr, "");
    none.first = 0;
    Call(396, none);
    EXPECT_EQ(none.second, 0) << "no dialog: every limit 0";
    EngineBlock limits = Block(context, "");
    Call(396, limits);
    // The answer is written over the input: `first` held the context before the call and is 0
    // after it. The block no longer names the dialog, so the next call needs a new one.
    EXPECT_EQ(limits.first, 0);
    EXPECT_GT(limits.second, 0);

    EngineBlock resize = Block(context, "");
    // The width goes in `second` and the height in `third`. The check reads the window's own port
    // rectangle, so it shows the window really changed.
    resize.second = 300;
    resize.third = 200;
    Call(397, resize);
    auto* dialogWindow = reinterpret_cast<TbWindowPtr>(window.handle);
    EXPECT_EQ(dialogWindow->port.portRect.right - dialogWindow->port.portRect.left, 300);
    EXPECT_EQ(dialogWindow->port.portRect.bottom - dialogWindow->port.portRect.top, 200);

    EngineBlock drag = Block(context, "");
    // Set to something other than 0 beforehand, so that the 0 expected below shows the service
    // wrote its answer.
    drag.second = 5;
    Call(237, drag);
    EXPECT_EQ(drag.second, 0) << "no drag noted";
    EXPECT_EQ(drag.text[0], 0);

    EngineBlock close = Block(context, "");
    // Selector 359 ends the dialog too, as 336 does in the test before: the context is no longer
    // live afterwards.
    Call(359, close);
    EXPECT_FALSE(IsDialogContext(static_cast<const DialogContext*>(context)));
  });
}

// Runs the request dialog twice, once ended with Return and once with Escape. Nothing is typed, so
// the answer has to stay the "Al" it began with in both runs; just the flag tells them apart.
TEST_F(DialogSelectorsTest, TheRequestDialogAnswersWhatWasTypedAndWhetherItWasAccepted) {
  struct Case { const char* keys; uint8_t accepted; };
  const Case kCases[] = {{"\r", 1}, {"\x1B", 0}};
  RunWithEvents([&] {
    for (const Case& c : kCases) {
      // Posted before the call because selector 407 returns when the dialog has ended: the keys
      // have to be waiting in the queue by then.
      for (const char* k = c.keys; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
      unsigned char prompt[] = "\x05" "Name?";
      // Both the proposed answer and the one given back: a Pascal string with room for its length
      // byte and 80 characters.
      unsigned char answer[81] = "\x02" "Al";
      EngineBlock block;
      block.first = reinterpret_cast<intptr_t>(prompt);
      block.second = reinterpret_cast<intptr_t>(answer);
      // Neither 0 nor 1, so a service that left the flag untouched would fail both cases.
      block.flag = 7;
      Call(407, block);
      EXPECT_EQ(block.flag, c.accepted) << int(c.keys[0]);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(answer + 1), answer[0]), "Al");
    }
  });
}

// A dialog of the toolbox's own class, answered with keys: its hooks see the button, a refused accept
// keeps it open, and what was typed is read back by name after the loop.
class ParcelDialog : public VDialQ9 {
 public:
  ParcelDialog() : VDialQ9(nullptr, "Parcel", true) {}
  bool BeforeOpen() override {
    // The field starts as "4"; the test types a "2" behind it, which gives the "42" read at the
    // end.
    SetVariableText("vWeight", "4");
    return true;
  }
  void ObjectClicked(const std::string& name, int16_t page) override { clicks.push_back(name + "@" + std::to_string(page)); }
  // Refuses the first accept and allows the second, so a single run shows both outcomes.
  bool CanAccept(const std::string&, int16_t) override { return ++acceptAsked > 1; }
  // Notes the field's text when the accept has gone through; the string would stay empty if this
  // hook were not reached.
  bool Accepted() override {
    weightAtEnd = GetVariableText("vWeight");
    return true;
  }
  std::vector<std::string> clicks;
  int acceptAsked = 0;
  std::string weightAtEnd;
};

// One run of the class from start to end. The keys are queued first; Open then runs the dialog
// until its second accept, and what the hooks noted is compared afterwards.
TEST_F(DialogSelectorsTest, TheToolboxDialogClassRunsAFormThroughTheCallBack) {
  RunWithEvents([&] {
    // The field comes with its text selected: the right arrow (with its key code) puts the caret after it.
    constexpr uint32_t kRightArrowCode = 0x7C;
    // The right arrow, "2", a tab and two spaces. The tab leaves the field for the button, and
    // each space presses it: the first press is refused, the second accepted. In the event's
    // message the character is the low byte and the key code the byte above it, hence the shift by
    // 8.
    for (const char* k = "\x1D" "2\t  "; *k; ++k) TbPostEvent(kTbKeyDown, (*k == '\x1D' ? kRightArrowCode << 8 : 0) | uint8_t(*k));
    ParcelDialog dialog;
    ASSERT_NE(dialog.GetContext(), nullptr);
    // The type read back is not the one passed in: 5 together with these three flags becomes 8.
    dialog.SetWindowType(5, true, false, true);
    EXPECT_EQ(dialog.GetWindowType(), 8);
    EXPECT_TRUE(dialog.Open(0, 1));
    EXPECT_EQ(dialog.acceptAsked, 2) << "the first accept was refused, the dialog ran on";
    // The field's data change (form event 20) counts as a click on it, then the button's two presses.
    EXPECT_EQ(dialog.clicks, (std::vector<std::string>{"vWeight@1", "bOK@1", "bOK@1"}));
    EXPECT_EQ(dialog.weightAtEnd, "42");
    EXPECT_FALSE(dialog.IsOpen());
    // The window goes when Open returns, but the context stays with the dialog object: the next
    // check still finds the object bound to it.
    EXPECT_EQ(dialog.GetNativeWindow(), nullptr);
    EXPECT_EQ(VDialQ9::GetBoundObject(dialog.GetContext()), &dialog);
  });
}

// The class reads its arrays by element: texts (cut to 80 characters, whole as a long text), numbers,
// reals and Booleans, and the size; other kinds and elements out of range answer empty, 0 or false.
TEST_F(DialogSelectorsTest, TheToolboxDialogClassReadsItsArraysByElement) {
  RunWithEvents([&] {
    ParcelDialog dialog;
    DialogContext* context = dialog.GetContext();
    ASSERT_NE(context, nullptr);
    // Longer than the 80 characters that a short text can hold, so that the cut shows.
    const std::string longName(100, 'w');
    dialog.SetTextArray("aNames", {"first", "second", longName});
    EngineBlock longs = Block(context, "aCounts");
    // Selectors 239 and 589 leave an empty array behind, of numbers and of Booleans, for the loop
    // below to fill.
    Call(239, longs);
    EngineBlock booleans = Block(context, "aMarks");
    Call(589, booleans);
    // Each element set lies one past the array's end, so setting it makes the array longer: both
    // have three elements afterwards. "aCounts" becomes 10, 20, 30, and in "aMarks" just the
    // second is true.
    for (int16_t element = 1; element <= 3; ++element) {
      EngineBlock number = Block(context, "aCounts");
      number.second = element;
      number.third = element * 10;
      Call(240, number);
      EngineBlock mark = Block(context, "aMarks");
      mark.second = element;
      mark.lastFlag = element == 2 ? 1 : 0;
      Call(590, mark);
    }
    EXPECT_EQ(dialog.GetArraySize("aNames"), 3);
    EXPECT_EQ(dialog.GetArraySize("aCounts"), 3);
    // A variable that is no array answers -1, which keeps it apart from an array that is empty and
    // answers 0.
    EXPECT_EQ(dialog.GetArraySize("vWeight"), -1) << "no array";
    // One row holds what all four getters have to answer for the same element. `number` serves the
    // whole number and the real alike.
    struct Case { const char* name; int16_t element; std::string text; int32_t number; bool mark; };
    const Case kCases[] = {
        {"aNames", 2, "second", 0, false},
        {"aNames", 3, longName.substr(0, 80), 0, false},
        {"aNames", 9, "", 0, false},
        {"aCounts", 3, "", 30, false},
        {"aCounts", 4, "", 0, false},
        {"aMarks", 2, "", 0, true},
        {"aMarks", 1, "", 0, false},
        {"aMarks", 7, "", 0, false},
        {"vWeight", 1, "", 0, false},
    };
    // Each element is read with every getter, also those of other kinds. Element 3 of "aCounts",
    // for example, is 30 as a number and 30.0 as a real, but an empty text and a false Boolean.
    for (const Case& c : kCases) {
      EXPECT_EQ(dialog.GetArrayElementText(c.name, c.element), c.text) << c.name << " " << c.element;
      EXPECT_EQ(dialog.GetArrayElementNumber(c.name, c.element), c.number) << c.name << " " << c.element;
      EXPECT_EQ(dialog.GetArrayElementReal(c.name, c.element), double(c.number)) << c.name << " " << c.element;
      EXPECT_EQ(dialog.GetArrayElementBoolean(c.name, c.element), c.mark) << c.name << " " << c.element;
    }
    EXPECT_EQ(dialog.GetArrayElementLongText("aNames", 3), longName) << "the long text is not cut";
    EXPECT_EQ(dialog.GetArrayElementLongText("aCounts", 1), "");
  });
}

// The dialog class's own setters of arrays and objects, each through its selector.
TEST_F(DialogSelectorsTest, TheToolboxDialogClassSetsItsArraysAndObjects) {
  RunWithEvents([&] {
    ParcelDialog dialog;
    ASSERT_NE(dialog.GetContext(), nullptr);
    dialog.SetLongArray("aCounts", {5, 7, 9});
    // Replaces the 7 in the middle, so the searches below find 9 at place 3 and no 7.
    dialog.SetArrayElementNumber("aCounts", 2, 8);
    dialog.SetRealArray("aRates", {0.5, 2.5});
    dialog.ClearBooleanArray("aMarks");
    // An element number of -1 adds at the end: the array was just emptied, so this is element 1
    // and the next call makes element 2.
    dialog.SetArrayElementBoolean("aMarks", -1, false);
    dialog.SetArrayElementBoolean("aMarks", -1, true);
    dialog.ClearTextArray("aNotes");
    // Longer than a Pascal string can hold (255), so the text has to be stored and read back as a
    // long text.
    dialog.SetArrayElementLongText("aNotes", -1, std::string(300, 'n'));
    dialog.SetArrayElementCString("aNotes", -1, "short");
    // The returns divide the text into three elements. The deletion after it starts at element 2
    // and takes one, which leaves "one" and "three".
    dialog.FillFromText("aLines", "one\rtwo\rthree", 0);
    dialog.DeleteArrayElements("aLines", 2, 1);
    EXPECT_EQ(dialog.GetArraySize("aCounts"), 3);
    EXPECT_EQ(dialog.GetArrayElementNumber("aCounts", 2), 8);
    EXPECT_EQ(dialog.FindLong("aCounts", 9, 1), 3);
    EXPECT_EQ(dialog.FindLong("aCounts", 7, 1), -1) << "7 was replaced";
    EXPECT_EQ(dialog.GetArrayElementReal("aRates", 2), 2.5);
    // Places found count from 1, as elements do, although this search is started at 0.
    EXPECT_EQ(dialog.FindReal("aRates", 0.5, 0), 1);
    EXPECT_TRUE(dialog.GetArrayElementBoolean("aMarks", 2));
    EXPECT_FALSE(dialog.GetArrayElementBoolean("aMarks", 1));
    EXPECT_EQ(dialog.GetArrayElementLongText("aNotes", 1), std::string(300, 'n'));
    EXPECT_EQ(dialog.FindText("aNotes", "short", 1), 2);
    EXPECT_EQ(dialog.GetArraySize("aLines"), 2);
    EXPECT_EQ(dialog.GetArrayElementPString("aLines", 2), "three");
    dialog.ClearLongArray("aCounts");
    // Emptied, it is still an array: the size is 0 and not the -1 of a variable that is none.
    EXPECT_EQ(dialog.GetArraySize("aCounts"), 0);
    // The first number is the left edge, the third the width and the fourth the height. Nothing is
    // open yet, so these are kept by the object and read back from there.
    dialog.SetWindowBounds(20, 30, 240, 120);
    int16_t width = 0, height = 0;
    dialog.GetWindowSize(&width, &height);
    EXPECT_EQ(width, 240) << "the kept size before the dialog opens";
    EXPECT_EQ(height, 120);
    EXPECT_EQ(dialog.GetWindowBounds().left, 20);
  });
}

// A dialog that, once open, reads and moves its field by name; its button ends it.
class PlacingParcel : public VDialQ9 {
 public:
  PlacingParcel() : VDialQ9(nullptr, "Parcel", true) {}
  bool AfterOpen() override {
    // Read before and after the move within one hook, so that both rectangles come from the same
    // open form.
    before = GetObjectRect("vWeight");
    MoveObject("vWeight", TbRect{12, 20, 32, 120});
    after = GetObjectRect("vWeight");
    // This call and the three after it are made to run on an open form; the test does not read
    // their results back.
    SetObjectFormat("vWeight", "###0");
    SetObjectFilter("vWeight", "&9");
    ClearFirstLimit("vWeight");
    InvalidateObject("vWeight");
    return true;
  }
  TbRect before{}, after{};
};

// A picture variable of the dialog class takes a picture shape (a recorded drawing or a PICT), a 'PICT'
// resource, the clipboard's PICT or what a painter drew: each reads back at the picture's size; a source
// that holds no picture leaves the variable without one.
TEST_F(DialogSelectorsTest, TheToolboxDialogClassPictureSettersStoreTheirPictures) {
  RunWithEvents([&] {
    ParcelDialog dialog;
    ASSERT_NE(dialog.GetContext(), nullptr);
    // Fills the whole area with one colour and returns the recorder with its recording still open.
    // The caller ends it, or hands the recorder to the setter that takes a drawing.
    auto drawing = [](int32_t width, int32_t height) {
      auto recorder = std::make_unique<VPictureRecorder>(nullptr, 0, 0, width, height, true);
      recorder->SetFillRGB(0);
      recorder->FillRectCoords(0, 0, width, height);
      return recorder;
    };
    const std::unique_ptr<VPicture> recorded(drawing(60, 40)->EndRecordingAsPicture());
    ASSERT_NE(recorded, nullptr);
    // The same drawing in its other form, a handle with PICT data. It feeds the shape, the
    // resource and the clipboard cases, so it is disposed after the last of them.
    TbHandle pict = PictureDataToEngineHandle(*recorded->GetPicture(), true, true);
    ASSERT_NE(pict, nullptr);
    // The handle holds more than the PICT: a tail of kPictureTailBytes follows it. The shape, the
    // resource and the clipboard are given the PICT without that tail.
    const int32_t pictSize = TbGetHandleSize(pict) - kPictureTailBytes;
    const VPicture pictShape(*pict, pictSize, kImageKindPict);
    // A handle of its own, because it goes to the resource file with TbAddResource, while `pict`
    // is still disposed by this test.
    TbHandle resource = TbNewHandle(pictSize);
    std::memcpy(*resource, *pict, size_t(pictSize));
    TbUseResFile(fFile);
    // Resource 300 is the one the file holds; the case of the missing resource asks for 301.
    TbAddResource(resource, TbFourCC("PICT"), 300, reinterpret_cast<const unsigned char*>("\x00"));
    VMacResFile file(fFile);
    const VPicture empty;

    struct Case {
      const char* what;
      std::function<void()> set;
      int32_t width, height;  // 0: no picture
    };
    const Case cases[] = {
        {"a recorded drawing's shape", [&] { dialog.SetVariablePictureFromObject("vPhoto", recorded.get()); }, 60, 40},
        {"a PICT's shape", [&] { dialog.SetVariablePictureFromObject("vPhoto", &pictShape); }, 60, 40},
        {"no shape", [&] { dialog.SetVariablePictureFromObject("vPhoto", nullptr); }, 0, 0},
        {"a shape without picture", [&] { dialog.SetVariablePictureFromObject("vPhoto", &empty); }, 0, 0},
        {"a resource", [&] { dialog.SetVariablePictureFromResource("vPhoto", file, 300); }, 60, 40},
        {"a missing resource", [&] { dialog.SetVariablePictureFromResource("vPhoto", file, 301); }, 0, 0},
        {"the clipboard",
         [&] {
           TbZeroScrap();
           TbPutScrap(pictSize, kTbScrapPicture, *pict);
           dialog.SetVariablePictureFromClipboard("vPhoto");
         },
         60, 40},
        {"an empty clipboard",
         [&] {
           TbZeroScrap();
           dialog.SetVariablePictureFromClipboard("vPhoto");
         },
         0, 0},
        {"a painter's drawing", [&] { dialog.SetVariablePictureFromDrawing("vPhoto", *drawing(30, 20)); }, 30, 20},
    };
    for (const Case& c : cases) {
      // Every case begins with the 60 by 40 picture in the variable. Where no picture is expected,
      // the setter therefore has to have taken the old one away and not merely done nothing.
      dialog.SetVariablePictureFromObject("vPhoto", recorded.get());
      c.set();
      std::unique_ptr<VPicture> got(dialog.GetVariablePicture("vPhoto"));
      if (c.width == 0) {
        // No picture may show in three ways: no object, an object without picture data, or data
        // that is empty.
        EXPECT_TRUE(!got || !got->GetPicture() || !got->GetPicture()->HasData()) << c.what;
        continue;
      }
      ASSERT_NE(got, nullptr) << c.what;
      EXPECT_EQ(got->GetWidth(), c.width) << c.what;
      EXPECT_EQ(got->GetHeight(), c.height) << c.what;
    }
    // The clipboard outlives the test, so it is left empty.
    TbZeroScrap();
    TbDisposeHandle(pict);
  });
}

TEST_F(DialogSelectorsTest, TheToolboxDialogClassPlacesItsObjectsByName) {
  RunWithEvents([&] {
    // A tab to go from the field to the button and a space to press it. They are queued first
    // because Open does not return before the dialog ends.
    for (const char* k = "\t "; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
    PlacingParcel dialog;
    dialog.Open(0, 1);
    EXPECT_EQ(dialog.before.top, 10);
    EXPECT_EQ(dialog.before.left, 90);
    EXPECT_EQ(dialog.before.right, 230);
    EXPECT_EQ(dialog.after.top, 12);
    EXPECT_EQ(dialog.after.left, 20);
    EXPECT_EQ(dialog.after.right, 120);
    // The button's accept closed the dialog, so Open came back by itself.
    EXPECT_FALSE(dialog.IsOpen());
  });
}

// A dialog whose hooks note each form event the form sends while it runs: typed keys, the focus
// leaving the field, a data change and a click with Shift held, its point in the button's own frame.
class HookedParcel : public VDialQ9 {
 public:
  HookedParcel() : VDialQ9(nullptr, "Parcel", true) {}
  bool AfterOpen() override {
    // Injected mouse events take screen coordinates, so the button's place in the form is added to
    // the corner of the window's content.
    TbRect content{};
    TbGetWindowContentRect(GetNativeWindow(), &content);
    // Injected once the window exists but before the dialog handles its events: the key goes to
    // the field, and the click that follows leaves the field and ends the dialog.
    DisplayInjectKeyDown('7', 0);
    DisplayInjectKeyUp('7', 0);
    // The button "bOK" lies at 80, 90, 100, 150 in the window.
    const DisplayPoint at{.v = int16_t(content.top + 84), .h = int16_t(content.left + 100)};
    // The click falls 4 below the button's top (84 - 80) and 10 from its left (100 - 90), which
    // the hook below has to report as "10,4".
    DisplayInjectMouseDown(at, kDisplayShiftKey);
    DisplayInjectMouseUp(at, kDisplayShiftKey);
    return true;
  }
  void BeforeKeystroke(const std::string& name, int16_t page, const VKeySwitch& key) override {
    seen.push_back("before key " + std::string(1, char(key.GetMacChar())) + " " + name + "@" + std::to_string(page));
  }
  void AfterKeystroke(const std::string& name, int16_t, const VKeySwitch&) override { seen.push_back("after key " + name); }
  void FocusLost(const std::string& name, int16_t) override { seen.push_back("lost " + name); }
  void FocusGained(const std::string& name, int16_t) override { seen.push_back("gained " + name); }
  void ObjectClicked(const std::string& name, int16_t) override { seen.push_back("clicked " + name); }
  void ObjectPressed(const std::string& name, int16_t page, TbPoint where, bool shift, bool option,
                     bool command) override {
    // Writes the point as h,v and appends just the modifier keys that were held, so one string
    // compare covers the whole report.
    seen.push_back("pressed " + name + "@" + std::to_string(page) + " " + std::to_string(where.h) + "," +
                   std::to_string(where.v) + (shift ? " shift" : "") + (option ? " option" : "") +
                   (command ? " command" : ""));
  }
  std::vector<std::string> seen;
};

TEST_F(DialogSelectorsTest, TheFormsEventsReachTheDialogClassesHooks) {
  RunWithEvents([&] {
    HookedParcel dialog;
    EXPECT_TRUE(dialog.Open(0, 1));
    // Asks whether an event was noted at all; the order of the events is not checked.
    const auto has = [&](const std::string& what) {
      return std::find(dialog.seen.begin(), dialog.seen.end(), what) != dialog.seen.end();
    };
    std::string all;
    // The whole list joined, so that a failed check shows everything that did arrive.
    for (const std::string& s : dialog.seen) all += s + "; ";
    EXPECT_TRUE(has("before key 7 vWeight@1")) << all;
    EXPECT_TRUE(has("after key vWeight")) << all;
    EXPECT_TRUE(has("clicked vWeight")) << "a data change is a click for the class: " << all;
    EXPECT_TRUE(has("pressed bOK@1 10,4 shift")) << all;
    EXPECT_TRUE(has("clicked bOK")) << all;
  });
}

// A dialog that ends itself from its timer hook: the form's timer event reaches the class.
TEST_F(DialogSelectorsTest, ADialogsTimerReachesItsHookWhichMayEndIt) {
  RunWithEvents([&] {
    struct Timed : VDialQ9 {
      Timed() : VDialQ9(nullptr, "Parcel", true) {}
      bool AfterOpen() override {
        SetTimer(1, 0);
        return true;
      }
      void TimerFired(int16_t page) override {
        // Counted because one firing is expected: the accept in this hook ends the dialog.
        ++fired;
        firedOnPage = page;
        Accept();
      }
      int fired = 0;
      int16_t firedOnPage = 0;
    } dialog;
    EXPECT_TRUE(dialog.Open(0, 1)) << "accepted from the hook";
    EXPECT_EQ(dialog.fired, 1);
    EXPECT_EQ(dialog.firedOnPage, 1);
  });
}

TEST_F(DialogSelectorsTest, AnUnknownFormOpensNoDialog) {
  RunWithEvents([&] {
    // Its form is in no resource file of the test. Open has to answer false, and the CleanUp hook
    // still has to run, so a class can release there what it made before the opening.
    struct Missing : VDialQ9 {
      Missing() : VDialQ9(nullptr, "NoSuchForm", true) {}
      void CleanUp() override { cleaned = true; }
      bool cleaned = false;
    } dialog;
    EXPECT_FALSE(dialog.Open(0, 1));
    EXPECT_TRUE(dialog.cleaned);
    EXPECT_FALSE(dialog.IsOpen());
  });
}

// Disables pages by number and checks the field and the button after each step. A page the form
// lacks (5) and the number -1 change nothing; page 1 takes both out of use, and enabling it brings
// both back.
TEST_F(DialogSelectorsTest, APageDisabledWholeTakesItsEntriesAndButtonsOutOfUse) {
  RunWithEvents([&] {
    DialogContext* context = OpenDialog("Parcel", nullptr, kDialogModal, 5, false, nullptr, false);
    ASSERT_NE(context, nullptr);
    auto* form = static_cast<VFormContext*>(context->form);
    // The check needs the control that runs the field, not its record. The cast gives null when
    // the runtime object is of another class, which the assertion catches.
    auto* weight = dynamic_cast<VFormObject_Control*>(form->GetForm()->pages[1][0]->runtime);
    ASSERT_NE(weight, nullptr);
    const unsigned char ok[] = "\x03" "bOK";
    struct Step { int16_t page; bool disabled; bool enterable; bool okEnabled; };
    const Step kSteps[] = {{5, true, true, true}, {-1, true, true, true}, {1, true, false, false}, {1, false, true, true}};
    for (const Step& s : kSteps) {
      SetDialogPageDisabled(context, s.page, s.disabled);
      EXPECT_EQ(weight->CanTakeFocus(0), s.enterable) << "page " << s.page << " disabled " << s.disabled;
      EXPECT_EQ(IsDialogObjectEnabled(context, ok), s.okEnabled) << "page " << s.page << " disabled " << s.disabled;
    }
    // No dialog object owns this context, so the test closes it.
    CloseDialog(context, false);
  });
}

// A dialog driven through the block alone: an event given to it, its current entry's text, a picture
// copied in, its timer, and an end that leaves the window to the caller.
TEST_F(DialogSelectorsTest, EventsTextsPicturesTimersAndEndsThroughTheBlock) {
  RunWithEvents([&] {
    EngineBlock made;
    Call(200, made);
    auto* context = reinterpret_cast<DialogContext*>(made.first);
    EngineBlock open = Block(context, "");
    std::memcpy(open.text, "\x06" "Parcel", 7);
    Call(201, open);
    ASSERT_EQ(reinterpret_cast<DialogContext*>(open.first), context);

    EngineBlock focus = Block(context, "vWeight");
    // Puts the focus in the field first: the key below goes to whichever entry is current.
    Call(416, focus);
    TbEventRecord key{};
    key.what = kTbKeyDown;
    key.message = '7';
    EngineBlock dispatch = Block(context, "");
    dispatch.handle = reinterpret_cast<intptr_t>(&key);
    // The event is handed over directly in `handle` and does not pass through the queue. `flag`
    // answers whether the dialog used it, `secondFlag` whether it ended the step.
    Call(385, dispatch);
    EXPECT_EQ(dispatch.flag, 1) << "the dialog took the key";
    EXPECT_EQ(dispatch.secondFlag, 0) << "a key in a field ends no step";
    EngineBlock current = Block(context, "");
    // Answers the text of the current entry in a new handle, which the caller disposes.
    Call(515, current);
    auto text = reinterpret_cast<TbHandle>(current.handle);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(*text, size_t(TbGetHandleSize(text))), "7");
    TbDisposeHandle(text);

    TbHandle picture = TbNewHandle(16);
    // Sixteen zero bytes are enough: the variable's kind is what is checked below, not the
    // picture's content.
    std::memset(*picture, 0, 16);
    EngineBlock setPicture = Block(context, "vPhoto");
    setPicture.handle = reinterpret_cast<intptr_t>(picture);
    Call(213, setPicture);
    TbDisposeHandle(picture);  // the caller's own: the variable holds a copy
    LangValue value;
    EngineBlock getValue = Block(context, "vPhoto");
    getValue.handle = reinterpret_cast<intptr_t>(&value);
    Call(205, getValue);
    EXPECT_EQ(value.tag, kLangPicture);
    EngineBlock forged = Block(context, "vOther");
    forged.handle = reinterpret_cast<intptr_t>(&value);
    // The address of a LangValue in place of a handle. The variable must not become a picture,
    // which the read through selector 205 shows by its tag.
    Call(213, forged);
    LangValue other;
    EngineBlock getOther = Block(context, "vOther");
    getOther.handle = reinterpret_cast<intptr_t>(&other);
    Call(205, getOther);
    EXPECT_NE(other.tag, kLangPicture) << "an address that is no handle is refused";

    EngineBlock timer = Block(context, "");
    // The timer's period goes in `second` and is found again in the dialog's own fields.
    timer.second = 30;
    timer.third = 5;
    Call(409, timer);
    EXPECT_EQ(DialogFields(context)->timerPeriod, 30);

    EngineBlock window = Block(context, "");
    // Asked for before the dialog ends, since afterwards the context is gone and can no longer
    // name its window.
    Call(262, window);
    EngineBlock forget = Block(context, "");
    Call(448, forget);
    EXPECT_FALSE(IsDialogContext(static_cast<const DialogContext*>(context)));
    auto* kept = reinterpret_cast<TbWindowPtr>(window.handle);
    EXPECT_TRUE(TbIsWindow(kept)) << "the window is left to the caller";
    // Selector 448 ended the dialog without its window, so the test has to dispose it.
    if (TbIsWindow(kept)) TbDisposeWindow(kept);
  });
}

// The engine object dialog on its form from the program's resources, as the edit operation opens it:
// what is chosen in it reaches the object only when accepted.
// Picks a format from code once the dialog is open, as a click in "vFormats" would.
class PickingDialog : public VEngineObjectDialog {
 public:
  PickingDialog(VEngineObject& object, int32_t page, int32_t element) : VEngineObjectDialog(object), fPage(page), fElement(element) {}
  bool AfterOpen() override {
    // The class's own hook has to come first: it sets up the form's variables that the lines below
    // read and change.
    VEngineObjectDialog::AfterOpen();
    opened = true;
    // Read before it is changed, since it tells which page the dialog opened on by itself.
    tabs = GetVariableFlag("vTab");
    SetVariableFlag("vTab", fPage);
    SetVariableFlag("vFormats", fElement);
    // Setting the variable chooses the line; the click then makes the dialog act on it, as it
    // would after a click of the user. "vFormat" is read after both, so it shows the result.
    ClickObject("vFormats", 1);
    shownFormat = GetVariableText("vFormat");
    return true;
  }
  bool opened = false;
  int32_t tabs = 0;
  std::string shownFormat;

 private:
  int32_t fPage, fElement;
};

// The object's format as a standard string: converted to a Pascal string of at most 255 characters
// in a buffer of 256, whose first byte gives the length.
std::string FormatOf(const VEngineObject& object) {
  VStr<255> format;
  object.GetFormat(format);
  unsigned char text[256] = {0};
  format.ToPString(text, 255, kCharSetMac);
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

TEST_F(DialogSelectorsTest, AnObjectWithNoFieldOpensOnTheFirstFieldOfTheFirstTable) {
  // The object refers to no field, so the dialog has to begin with a choice of its own: table 1,
  // field 1, and no formula.
  VEngineObject object(0, 0, false);
  VEngineObjectDialog dialog(object);
  EXPECT_EQ(dialog.GetTable(), 1);
  EXPECT_EQ(dialog.GetField(), 1);
  EXPECT_EQ(dialog.GetFormula(), nullptr);
}

TEST_F(DialogSelectorsTest, ADateStyleChosenOnTheFormulaPageReachesTheObjectWhenAccepted) {
  // All the lists one after the other: 3 alpha, 4 number formats, then the date styles.
  struct Case { const char* keys; bool accepted; };
  const Case kCases[] = {{"\r", true}, {"\x1B", false}};
  for (const Case& c : kCases) {
    RunWithEvents([&] {
      VEngineObject object(0, 0, false);
      // Begins with a field and a format, so that both outcomes show: accepting replaces them,
      // cancelling has to leave exactly these.
      object.SetFieldReference(2, 3);
      VStr<255> format;
      format.FromChars("###", 0, 3, kCharSetMac);
      object.SetFormat(format);
      for (const char* k = c.keys; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
      // Page 2 is the formula page. Element 10 (3 + 4 + 3) lies behind the 7 alpha and number
      // formats, so it is the third date style, the 3 expected from GetChoice.
      PickingDialog dialog(object, 2, 3 + 4 + 3);
      EXPECT_EQ(dialog.Open(0, 1), c.accepted);
      EXPECT_TRUE(dialog.opened);
      EXPECT_EQ(dialog.tabs, 1) << "a field reference opens on the field page";
      EXPECT_EQ(dialog.shownFormat, "Long");
      // The dialog holds the choice in both cases; whether it reaches the object is what differs
      // below.
      EXPECT_EQ(dialog.GetChoice().dateStyle, 3);
      int16_t table = -1, field = -1;
      object.GetFieldReference(&table, &field);
      if (c.accepted) {
        EXPECT_EQ(object.GetDateFormat(), 3);
        EXPECT_EQ(FormatOf(object), "") << "a style chosen by number leaves no format text";
        EXPECT_EQ(table, 0) << "accepted on the formula page, the object holds no field";
        EXPECT_EQ(field, 0);
      } else {
        EXPECT_EQ(object.GetDateFormat(), 0);
        EXPECT_EQ(FormatOf(object), "###");
        EXPECT_EQ(table, 2);
        EXPECT_EQ(field, 3);
      }
    });
  }
}

TEST_F(DialogSelectorsTest, TheEditOperationOpensTheDialogTheProgramsInstall) {
  RunWithEvents([&] {
    const EngineObjectEditServices programs = Installed<EngineObjectEditServices>();
    EXPECT_EQ(programs.edit, &EditEngineObject) << "the programs' start-up installs the dialog";
    VEngineObject object(0, 0, false);
    // The hook is shared by the whole program, so the test keeps the installed one, puts the
    // standard one in its place for a single call and restores it before going on.
    InstallHook<EngineObjectEditServices>(ServiceHook<EngineObjectEditServices>::kStandard);
    EXPECT_FALSE(object.Edit()) << "without the window framework nothing is edited";
    InstallHook<EngineObjectEditServices>(programs);
    // Posted after the first Edit, so that the key is there for the dialog that the second one
    // opens.
    TbPostEvent(kTbKeyDown, uint8_t('\r'));
    EXPECT_TRUE(object.Edit());
  });
}

// Runs the formula editor on each text once the dialog is open.
class FormulaDialog : public VEngineObjectDialog {
 public:
  using VEngineObjectDialog::VEngineObjectDialog;
  // Tries each text in turn and notes whether the dialog holds a formula and what the field shows,
  // so that the effect of every step can be compared after the dialog has ended.
  bool AfterOpen() override {
    VEngineObjectDialog::AfterOpen();
    for (const char* text : texts) {
      SetVariableLongText("vFormula", text);
      ClickObject("bEdit", 1);
      held.push_back(GetFormula() != nullptr);
      shown.push_back(GetVariableLongText("vFormula"));
    }
    // Turns to the formula page, because the page shown at the accept decides whether the object
    // takes the formula or the field.
    SetVariableFlag("vTab", 2);
    return true;
  }
  std::vector<const char*> texts;
  std::vector<bool> held;
  std::vector<std::string> shown;
};

TEST_F(DialogSelectorsTest, AFormulaRefusedByTheEditorChangesNothingAndAnAcceptedOneIsTaken) {
  RunWithEvents([&] {
    VEngineObject object(0, 0, false);
    object.SetFieldReference(1, 1);
    TbPostEvent(kTbKeyDown, uint8_t('\r'));
    FormulaDialog dialog(object);
    // Refused, accepted, refused. The first shows that nothing is taken, the second that the text
    // is rewritten, the third that a refusal leaves the formula taken before in place.
    dialog.texts = {"((", "1 +2", "(("};
    EXPECT_TRUE(dialog.Open(0, 1));
    ASSERT_EQ(dialog.held.size(), 3u);
    EXPECT_FALSE(dialog.held[0]);
    EXPECT_EQ(dialog.shown[0], "((");
    EXPECT_EQ(dialog.shown[1], "1+2") << "an accepted text is the editor's";
    EXPECT_TRUE(dialog.held[1]);
    EXPECT_TRUE(dialog.held[2]) << "a refused text keeps the formula taken before";
    EXPECT_EQ(dialog.shown[2], "((");
    EXPECT_NE(object.GetFormula(), nullptr) << "accepted on the formula page, the object takes the formula";
    // The formula has passed to the object, and the dialog no longer holds it.
    EXPECT_EQ(dialog.GetFormula(), nullptr);
    int16_t table = -1, field = -1;
    object.GetFieldReference(&table, &field);
    EXPECT_EQ(table, 0);
    EXPECT_EQ(field, 0);
  });
}

// The fields of the structure as the dialog's outline: BLOBs and subtables left out, the object's
// field selected with its table opened, and a double click on a field line taking it and accepting.
std::vector<std::string> ItemTexts(HierItem first) {
  std::vector<std::string> texts;
  // Follows the list's `next` links until none is left. Items are handles, hence the dereference
  // before the cast.
  for (HierItem item = first; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    unsigned char text[256];
    GetHierListItemText(item, text);
    std::string line(reinterpret_cast<char*>(text + 1), text[0]);
    // An item with children takes them in after its own text, each ended by a semicolon, as in "X
    // (Born;Count;)". The call to itself handles deeper levels the same way.
    if (HierItem children = GetHierListItemChildren(item)) {
      line += " (";
      for (const std::string& child : ItemTexts(children)) line += child + ";";
      line += ")";
    }
    texts.push_back(line);
  }
  return texts;
}

class TreeDialog : public VEngineObjectDialog {
 public:
  using VEngineObjectDialog::VEngineObjectDialog;
  // Takes over the outline made by the class, fills it anew and notes everything the test
  // compares. The double click is left to the timer, since it needs the list as drawn.
  bool AfterOpen() override {
    VEngineObjectDialog::AfterOpen();
    const int32_t first = GetVariableLong("vFields");
    // The kinds to leave out are given as the characters of a string, one for each kind. Filling
    // makes a new list, so the reference read before it has to be dead afterwards.
    FillWithFieldTree("vFields", 0, std::string{char(31), char(8), char(6)});
    olderDisposed = HierListFromReference(uint32_t(first)) == nullptr;
    // The new list has lost the selection that the older one had, so table 2, field 2 is selected
    // again.
    SelectListItem("vFields", 2, 2, true);
    // Read again because the variable now refers to another list than `first` did.
    reference = GetVariableLong("vFields");
    HierList* list = HierListFromReference(uint32_t(reference));
    if (list) tree = ItemTexts(list->firstItem);
    GetListSelection("vFields", &selectedTable, &selectedField);
    lineCount = GetListLineCount("vFields");
    selectedLine = GetListSelectedLine("vFields");
    if (list) listLines = list->lineCount, listSelected = list->selectedLine;
    SetTimer(1, 0);
    return true;
  }
  // Once the form is drawn: a double click on the line of the second field of the opened table.
  void TimerFired(int16_t) override {
    // Stopped first, so that the double click is injected just once.
    StopTimer();
    HierList* list = HierListFromReference(uint32_t(GetVariableLong("vFields")));
    if (!list || list->lineHeight <= 0) return;
    TbPoint where{int16_t(list->contentRect.top + list->lineHeight * (clickedLine - 1) + list->lineHeight / 2),
                  int16_t(list->contentRect.left + 40)};
    // The point was measured in the window's own coordinates, while the injected events need those
    // of the screen.
    TbPortLocalToGlobal(&GetNativeWindow()->port, &where);
    // Two presses and releases at the same point, one directly after the other, make the double
    // click.
    for (int i = 0; i < 2; ++i) {
      DisplayInjectMouseDown(DisplayPoint{where.v, where.h});
      DisplayInjectMouseUp(DisplayPoint{where.v, where.h});
    }
  }
  std::vector<std::string> tree;
  int16_t selectedTable = 0, selectedField = 0;
  // The values to be compared start out different, -1 against -2, so the comparisons fail if the
  // hook did not fill them.
  int32_t lineCount = -1, selectedLine = -1, listLines = -2, listSelected = -2;
  int16_t clickedLine = 3;
  int32_t reference = 0;
  bool olderDisposed = false;
};

// Adds two tables to the dialog fixture: the first has a BLOB and a subtable, which the outline
// leaves out, the second has just fields that it shows.
class EngineObjectTreeTest : public DialogSelectorsTest {
 protected:
  void SetUp() override {
    DialogSelectorsTest::SetUp();
    people = NewTableDescriptor(1, 3);
    NameField(people, 1, "Name", kFieldAlpha);
    NameField(people, 2, "Photo", kFieldBlob);
    NameField(people, 3, "Lines", kFieldSubtable);
    lines = NewTableDescriptor(0, 1);
    NameField(lines, 1, "Line", kFieldAlpha);
    // Ties the descriptor of the subtable to field 3 of "people". It is not set as a table of its
    // own.
    SetDescriptorSubtable(people, 3, lines);
    things = NewTableDescriptor(2, 2);
    NameField(things, 1, "Count", kFieldLong);
    NameField(things, 2, "Born", kFieldDate);
    SetTableDescriptor(1, people);
    SetTableDescriptor(2, things);
  }
  void TearDown() override {
    // The descriptors are forgotten before their handles are disposed, so that the tables never
    // refer to freed handles.
    ForgetTableDescriptors();
    for (TbHandle d : {people, lines, things}) TbDisposeHandle(d);
    DialogSelectorsTest::TearDown();
  }
  TbHandle people = nullptr, lines = nullptr, things = nullptr;
};

// A dialog's array filled with a table's field names, the kinds asked for left out; a table that
// does not exist gives an empty array.
TEST_F(EngineObjectTreeTest, ADialogsArrayIsFilledWithATablesFieldNames) {
  RunWithEvents([&] {
    ParcelDialog dialog;
    ASSERT_NE(dialog.GetContext(), nullptr);
    // With no kinds to leave out, all three names come, the BLOB and the subtable among them.
    dialog.FillWithFieldNames("aFields", 1, false, "");
    ASSERT_EQ(dialog.GetArraySize("aFields"), 3);
    EXPECT_EQ(dialog.GetArrayElementPString("aFields", 1), "Name");
    EXPECT_EQ(dialog.GetArrayElementPString("aFields", 3), "Lines");
    dialog.FillWithFieldNames("aFields", 1, false, std::string(1, char(kFieldBlob)));
    ASSERT_EQ(dialog.GetArraySize("aFields"), 2) << "the BLOB left out";
    EXPECT_EQ(dialog.GetArrayElementPString("aFields", 2), "Lines");
    // The array held two names from the call before, so a size of 0 shows that it was emptied and
    // not left as it was.
    dialog.FillWithFieldNames("aFields", 9, false, "");
    EXPECT_EQ(dialog.GetArraySize("aFields"), 0);
  });
}

TEST_F(EngineObjectTreeTest, TheTreeShowsTheFieldsItCanAndADoubleClickOnOneAcceptsIt) {
  RunWithEvents([&] {
    VEngineObject object(0, 0, false);
    // Begins on "Born", so that the "Count" found at the end can come just from the double click.
    object.SetFieldReference(2, 2);
    TreeDialog dialog(object);
    EXPECT_TRUE(dialog.Open(0, 1)) << "the double click accepts";
    // Sorted by name: table 2's lines first.
    ASSERT_EQ(dialog.tree.size(), 2u);
    // Compared from the first space on, which leaves the table's own name out: the test gives
    // names to the fields but none to the tables. The children come sorted, "Born" before "Count",
    // although "Count" is field 1.
    EXPECT_EQ(dialog.tree[0].substr(dialog.tree[0].find(' ')), " (Born;Count;)") << dialog.tree[0];
    EXPECT_EQ(dialog.tree[1].substr(dialog.tree[1].find(' ')), " (Name;)") << "no BLOB, no subtable";
    EXPECT_EQ(dialog.selectedTable, 2);
    EXPECT_EQ(dialog.selectedField, 2) << "the object's field is selected";
    // The dialog's answers have to agree with the counts kept by the list itself.
    EXPECT_EQ(dialog.lineCount, dialog.listLines) << "the lines shown";
    EXPECT_GT(dialog.lineCount, 2);
    EXPECT_EQ(dialog.selectedLine, dialog.listSelected);
    EXPECT_GT(dialog.selectedLine, 0);
    int16_t table = -1, field = -1;
    object.GetFieldReference(&table, &field);
    EXPECT_EQ(table, 2);
    EXPECT_EQ(field, 1) << "line 3, under the opened table and Born, is Count";
    EXPECT_TRUE(dialog.olderDisposed) << "filled again, the older list went";
    EXPECT_EQ(HierListFromReference(uint32_t(dialog.reference)), nullptr) << "the list ends with the dialog";
  });
}

}  // namespace
