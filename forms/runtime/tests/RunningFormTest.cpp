// The form a process runs as plug-ins see it through the call-back: the drag-and-drop record of the
// object under a point (536) and whether the form wants an event (537), for the form its window
// shows, a dialog's form shown above it, and the form that delivers an event.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "design/formeditor/tests/StoredFormBytes.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/RunningForms.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/callback/EngineCallBack.h"
#include "language/callback/PluginNotifiers.h"
#include "platform/porting/TbRegion.h"
#include "toolbox/graphics/VPoint.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VDragDropProperties.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// Fixture for forms run in windows on the test screen. The tests fill a context with a form, put
// it in a window, send numbered requests to DispatchEngineCallBack through an EngineBlock, and
// read the answer from that same block. A window, not a context alone, makes a form the running
// one, so tests that destroy a window early must also clear its pointer.
class RunningFormTest : public WindowScreen {
 protected:
  void TearDown() override {
    // The upper window goes first, and both go before the base class tears down the screen they
    // stand on. Deleting a null pointer does nothing, so tests that open one window or none need
    // no special case.
    delete second;
    delete window;
    WindowScreen::TearDown();
  }
  // Page 1: a plug-in area with a droppable variable over its right part; page 2: a button.
  void Open() {
    auto form = EmptyForm(2, 200, 160);
    // The plug-in area is put on the page before the variable, and the two overlap from 100 to 130
    // across and 30 to 50 down. A point in that overlap therefore shows whether the area is passed
    // over.
    form->pages[1].push_back(ActiveRecord(kActivePluginArea, ObjectRect{20, 30, 80, 130}, "area", "area", "Nothing"));
    auto target = ActiveRecord(kActiveEnterable, ObjectRect{30, 100, 50, 160}, "vTarget", "target");
    // Only this object gets a record. The button on page 2 stays without one, so the tests can
    // tell an object found without a record from no object found. The left margin of 3 is read
    // back later through the bridge.
    target->dragDrop.emplace();
    target->dragDrop->dropArea = 1;
    target->dragDrop->left = 3;
    form->pages[1].push_back(std::move(target));
    form->pages[2].push_back(ActiveRecord(kActiveButton, ObjectRect{100, 10, 120, 60}, "bOK", "ok"));
    // Just these two events are switched on; any other number has to be answered as off. This must
    // come before the form is moved into the context, because the local pointer is empty
    // afterwards.
    form->events.Set(kEventClicked);
    form->events.Set(kEventLoad);
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 50, 50, "Drops");
    context.OpenForm();
  }
  // Asks for the object under a point given as vertical, then horizontal. The handle field carries
  // the point in and the record's address out, so the block returned no longer holds the point.
  static EngineBlock At(int16_t v, int16_t h) {
    EngineBlock block;
    // The vertical coordinate fills the low 16 bits and the horizontal the next 16: 40 and 110
    // give 110 * 65536 + 40 = 7209000. The casts through uint16_t keep a negative vertical value
    // from spreading its sign bits over the horizontal half.
    block.handle = intptr_t(uint32_t(uint16_t(v)) | (uint32_t(uint16_t(h)) << 16));
    DispatchEngineCallBack(536, &block);
    return block;
  }
  // The answer is inverted: 1 means the event is not wanted, 0 that it is. The event number
  // travels in the block's table field.
  static int EventOff(int16_t event) {
    EngineBlock block;
    block.table = event;
    DispatchEngineCallBack(537, &block);
    return block.flag;
  }

  // The contexts are fixture members, so they outlive the windows that TearDown deletes and that
  // were given their addresses.
  EntryTestContext context, other;
  VFormWindow* window = nullptr;
  VFormWindow* second = nullptr;
};

TEST_F(RunningFormTest, APointFindsTheFirstObjectThatIsNoPluginAreaPageByPage) {
  Open();
  const RuntimeObjectRecord* target = context.FindFormObjectByName("target")->GetRecord();
  // The points below are written in the form's own coordinates, which only match the window's
  // while the form is not shifted. The assertion stops the test if that no longer holds.
  ASSERT_EQ(context.FindFormObjectByName("target")->GetWindowRect(), target->rect) << "a form at its origin";
  struct Case {
    const char* what;
    int16_t v, h;
    int16_t error;
    const void* record;
  };
  // An error of 0 with a null record means an object was found that carries none; -1 means no
  // object counted. The point 60, 50 lies inside the plug-in area alone and still gives -1, and
  // the button is found although it is on page 2.
  const Case kCases[] = {
      {"the variable over the area", 40, 110, 0, &*target->dragDrop},
      {"the plug-in area alone", 60, 50, -1, nullptr},
      {"the button of page 2, without a record", 110, 20, 0, nullptr},
      {"nothing there", 150, 190, -1, nullptr},
  };
  for (const Case& c : kCases) {
    const EngineBlock block = At(c.v, c.h);
    EXPECT_EQ(block.error, c.error) << c.what;
    EXPECT_EQ(reinterpret_cast<const void*>(block.handle), c.record) << c.what << ": the object's own record";
  }
}

// The bridge's properties over the engine's 24-byte records: a point's object and an area of the
// form, each converted at the call (margins both ways, a record taking drops as kinds accepted).
TEST_F(RunningFormTest, TheBridgesDragPropertiesAreCopiesOfTheRecordsConvertedBothWays) {
  // The bridge reaches the engine through one shared call-back. It is pointed at the dispatcher
  // here, and the earlier one is put back at the end for the tests that follow.
  const EngineCallBackProc saved = VEngine::GetCallBack();
  VEngine::SetCallBack(DispatchEngineCallBack);
  Open();
  // VPoint takes the horizontal value first, the reverse of At: VPoint(110, 40) below is the point
  // At(40, 110). Each result belongs to the caller, hence the unique_ptr.
  std::unique_ptr<VDragDropProperties> none(VEngine::FindDragPropertiesAtPoint(VPoint(190, 150)));
  EXPECT_EQ(none, nullptr) << "nothing there";
  std::unique_ptr<VDragDropProperties> noRecord(VEngine::FindDragPropertiesAtPoint(VPoint(20, 110)));
  EXPECT_EQ(noRecord, nullptr) << "the button has no record";
  std::unique_ptr<VDragDropProperties> found(VEngine::FindDragPropertiesAtPoint(VPoint(110, 40)));
  ASSERT_NE(found, nullptr);
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  found->GetHitMargins(&left, &top, &right, &bottom);
  EXPECT_EQ(left, 3);
  EXPECT_TRUE(found->GetKinds() != 0) << "the record takes drops";

  constexpr int32_t kArea = 7300;
  // The area is registered by number for the current process and belongs to no form object, so the
  // second half of the test depends on the registration alone.
  AddFormPluginArea(kArea, 1, CurrentProcessNumber());
  struct Case {
    const char* what;
    uint32_t kinds;
    int32_t margins[4];
    int32_t dropArea;
  };
  const Case kCases[] = {
      {"taking drops", kDragKindEditorText, {1, 2, 3, 4}, 1},
      {"taking none", 0, {5, 0, 0, 6}, 0},
  };
  // Each round writes through the bridge, looks at the record kept for the area, then reads back
  // through the bridge. The second round overwrites the first: margins 1, 2, 3, 4 with drops taken
  // become 5, 0, 0, 6 with none.
  for (const Case& c : kCases) {
    VDragDropProperties given;
    given.SetKinds(c.kinds);
    given.SetHitMargins(c.margins[0], c.margins[1], c.margins[2], c.margins[3]);
    VEngine::SetObjectDragProperties(kArea, &given);
    bool known = false;
    const AreaDragDropRecord* kept = AreaDragDropProperties(kArea, &known);
    ASSERT_NE(kept, nullptr) << c.what;
    EXPECT_EQ(kept->version, kAreaDragDropVersion) << c.what;
    EXPECT_EQ(kept->dropArea, c.dropArea) << c.what;
    EXPECT_EQ(kept->left, c.margins[0]) << c.what;
    EXPECT_EQ(kept->bottom, c.margins[3]) << c.what;
    std::unique_ptr<VDragDropProperties> back(VEngine::GetObjectDragProperties(kArea));
    ASSERT_NE(back, nullptr) << c.what;
    // Different blocks show that the properties read back are a copy, not the object handed in.
    EXPECT_NE(back.get()->GetBlock(), given.GetBlock());
    back->GetHitMargins(&left, &top, &right, &bottom);
    EXPECT_EQ((std::vector<int32_t>{left, top, right, bottom}),
              (std::vector<int32_t>(c.margins, c.margins + 4))) << c.what;
    // Kinds are compared only as zero or not zero, since the record is checked for a dropArea of
    // just 1 or 0.
    EXPECT_EQ(back->GetKinds() != 0, c.kinds != 0) << c.what;
  }
  VEngine::SetObjectDragProperties(kArea, nullptr);
  EXPECT_EQ(std::unique_ptr<VDragDropProperties>(VEngine::GetObjectDragProperties(kArea)), nullptr)
      << "removed by a null";
  EXPECT_EQ(std::unique_ptr<VDragDropProperties>(VEngine::GetObjectDragProperties(kArea + 1)), nullptr)
      << "no such area";
  RemoveFormPluginArea(kArea);
  VEngine::SetCallBack(saved);
}

TEST_F(RunningFormTest, TheEventSetOfTheRunningFormAnswersWhetherAnEventIsOff) {
  EXPECT_EQ(EventOff(kEventClicked), 1) << "no form runs yet";
  Open();
  // The numbers 300 and -4 probe a large and a negative event: both must come back as off.
  const struct {
    int16_t event;
    int off;
  } kCases[] = {{kEventClicked, 0}, {kEventLoad, 0}, {kEventDragOver, 1}, {300, 1}, {-4, 1}};
  for (const auto& c : kCases) EXPECT_EQ(EventOff(c.event), c.off) << "event " << c.event;
  delete window;
  // Clearing the pointer keeps TearDown from deleting the window a second time. The context still
  // holds its form, so the answers that follow show that the window's end is what stops the form
  // from running.
  window = nullptr;
  EXPECT_EQ(EventOff(kEventClicked), 1) << "the window's form ended with it";
  EXPECT_EQ(At(40, 110).error, -1);
}

TEST_F(RunningFormTest, ADialogsFormIsAboveItsWindowsAndTheFormDeliveringAnEventAboveBoth) {
  Open();
  auto form = EmptyForm(1, 100, 100);
  form->LinkChains();
  other.SetForm(std::move(form), 1);
  // Creating the window is enough to put its form on top; OpenForm is not called for it. The form
  // has no events set, so a click reads as off here and as wanted once the first form is back in
  // charge.
  second = new VFormWindow(&task, &other, 80, 80, "Dialog");
  EXPECT_EQ(RunningForm(), &other);
  EXPECT_EQ(EventOff(kEventClicked), 1) << "the dialog's form wants no click";
  {
    // The scope object puts the form that delivers an event above the topmost window's form for as
    // long as it lives. The closing brace ends it, and the dialog's form is the running one again.
    RunningFormScope delivering(&context);
    EXPECT_EQ(RunningForm(), &context);
    EXPECT_EQ(EventOff(kEventClicked), 0);
  }
  EXPECT_EQ(RunningForm(), &other);
  delete second;
  second = nullptr;
  EXPECT_EQ(RunningForm(), &context) << "the window's form again once the dialog is gone";
}

// The window's port (81), and the form's areas by name (511) and fields by the field they show
// (512) marked for redrawing, each in its own rectangle.
TEST_F(RunningFormTest, ThePortAndTheObjectsMarkedForRedrawingAreTheRunningForms) {
  EngineBlock none;
  DispatchEngineCallBack(kSelGetWindowPort, &none);
  EXPECT_EQ(none.handle, 0) << "no form runs";
  auto form = EmptyForm(1, 200, 160);
  form->pages[1].push_back(ActiveRecord(kActivePluginArea, ObjectRect{20, 30, 60, 90}, "area", "Dial", "Nothing"));
  auto field = std::make_unique<RuntimeObjectRecord>();
  field->type = kRecordField;
  field->rect = ObjectRect{100, 100, 120, 180};
  field->fieldNumber = 3;
  form->pages[1].push_back(std::move(field));
  form->LinkChains();
  // The second argument is the number of the form's table. The field record holds only its field
  // number, 3, so a request has to name table 4 and field 3 to reach it.
  context.SetForm(std::move(form), 4);
  window = new VFormWindow(&task, &context, 50, 50, "Redraws");
  context.OpenForm();
  EngineBlock port;
  DispatchEngineCallBack(kSelGetWindowPort, &port);
  EXPECT_EQ(reinterpret_cast<TbPort*>(port.handle), &window->GetMacWindow()->port);

  TbWindowPtr mac = window->GetMacWindow();
  // The bounds of what is marked, in the window's coordinates.
  auto marked = [&](int16_t selector, const char* name, int16_t table, int16_t fieldNumber) {
    // Pending drawing is done first and the update region emptied, so whatever the region holds
    // after the call was marked by that call.
    window->GetView()->Invalidate(kRedrawNow);
    TbSetEmptyRgn(mac->updateRgn);
    EngineBlock block;
    // The block's text starts with a length byte followed by the characters, without a closing
    // zero.
    block.text[0] = uint8_t(std::strlen(name));
    std::memcpy(block.text + 1, name, block.text[0]);
    block.table = table;
    block.field = fieldNumber;
    DispatchEngineCallBack(selector, &block);
    // A rectangle of zeros stands for nothing marked, which is why the callers test for a bottom
    // of 0.
    if (TbEmptyRgn(mac->updateRgn)) return TbRect{0, 0, 0, 0};
    TbRect bounds{};
    TbGetRegionBounds(mac->updateRgn, &bounds);
    TbPoint corner{0, 0};
    // The update region is in screen coordinates, so the port's corner is subtracted: with a
    // corner at 50, a bound of 70 becomes 20.
    TbPortLocalToGlobal(&mac->port, &corner);
    return TbRect{int16_t(bounds.top - corner.v), int16_t(bounds.left - corner.h), int16_t(bounds.bottom - corner.v),
                  int16_t(bounds.right - corner.h)};
  };
  // The marked area may be somewhat larger than the object. The demand for a top above 0 rejects a
  // redraw of the whole window, which would cover any object.
  auto covers = [](const TbRect& r, const ObjectRect& o) {
    return r.top <= o.top && r.left <= o.left && r.bottom >= o.bottom && r.right >= o.right && r.top > 0;
  };
  EXPECT_TRUE(covers(marked(kSelRedrawNamedObjects, "dial", 0, 0), ObjectRect{20, 30, 60, 90}))
      << "the area by its name, as names compare";
  EXPECT_EQ(marked(kSelRedrawNamedObjects, "Gauge", 0, 0).bottom, 0) << "no area of that name";
  EXPECT_EQ(marked(kSelRedrawFieldObjects, "", 4, 2).bottom, 0) << "no object shows that field";
  const TbRect fieldMarks = marked(kSelRedrawFieldObjects, "", 4, 3);
  EXPECT_TRUE(covers(fieldMarks, ObjectRect{100, 100, 120, 180})) << "the field of the form's own table";
  // The area ends at 60 and the field starts at 100, so a top beyond 60 proves that the area was
  // left out.
  EXPECT_GT(fieldMarks.top, 60) << "and not the area";
}

// A plug-in's reference to a variable (306): the running form keeps it once per name and scope, draws
// every object showing a variable again and gets event 33; without a form nothing is kept.
TEST_F(RunningFormTest, AVariableReferenceIsKeptByTheRunningFormWhichShowsItsVariablesAgain) {
  const EngineCallBackProc saved = VEngine::GetCallBack();
  VEngine::SetCallBack(DispatchEngineCallBack);
  // Builds a name with a leading length byte. The string is a temporary, so the pointer taken from
  // it is valid only until the end of the full call expression it appears in.
  auto pascal = [](const char* name) {
    std::string p(1, char(std::strlen(name)));
    return p + name;
  };
  EXPECT_FALSE(VEngine::RegisterVariableReference(
      reinterpret_cast<const unsigned char*>(pascal("vShown").c_str()), VEngine::kDecideByName))
      << "no form runs";
  auto form = EmptyForm(1, 200, 160);
  form->pages[1].push_back(ActiveRecord(kActiveEnterable, ObjectRect{20, 20, 40, 120}, "vShown", "shown"));
  form->pages[1].push_back(ActiveRecord(kActiveButton, ObjectRect{100, 20, 120, 80}, "", "plain"));
  form->LinkChains();
  context.SetForm(std::move(form), 1);
  window = new VFormWindow(&task, &context, 50, 50, "References");
  context.OpenForm();
  TbWindowPtr mac = window->GetMacWindow();
  const struct {
    const char* name;  // as the bridge is given it
    bool kept;
    size_t references;
  } kCases[] = {
      {"vShown", true, 1}, {"vShown", true, 1}, {"<>vShown", true, 2}, {"$local", false, 2}, {"", false, 2},
  };
  for (const auto& c : kCases) {
    window->GetView()->Invalidate(kRedrawNow);
    TbSetEmptyRgn(mac->updateRgn);
    // Events from opening the form or from the previous case are dropped, so exactly one event, or
    // none, is due to this call.
    context.entry.events.clear();
    EXPECT_EQ(VEngine::RegisterVariableReference(reinterpret_cast<const unsigned char*>(pascal(c.name).c_str()),
                                                 VEngine::kDecideByName),
              c.kept)
        << c.name;
    EXPECT_EQ(FormVariableReferences(&context).size(), c.references) << c.name;
    const bool shown = c.kept;
    EXPECT_EQ(context.entry.events.size(), shown ? 1u : 0u) << c.name;
    if (shown) EXPECT_EQ(context.entry.events[0], std::make_pair(std::string("form"), int16_t(kEventShowAgain)));
    // The objects are updated before the update region is read, so that redraws noted on them show
    // up in it.
    context.UpdateObjects();
    TbRect bounds{};
    TbGetRegionBounds(mac->updateRgn, &bounds);
    TbPoint corner{0, 0};
    TbPortLocalToGlobal(&mac->port, &corner);
    EXPECT_EQ(!TbEmptyRgn(mac->updateRgn), shown) << c.name << ": the variable's object is drawn again";
    if (shown) EXPECT_LT(bounds.bottom - corner.v, 100) << c.name << ": not the button, which shows none";
  }
  const auto kept = FormVariableReferences(&context);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], std::make_pair(std::string("vShown"), uint8_t(1)));
  // The <> prefix is not kept as part of the name: the same name is stored again with scope 2
  // instead of 1.
  EXPECT_EQ(kept[1], std::make_pair(std::string("vShown"), uint8_t(2)));
  EngineBlock tooLong;
  tooLong.text[0] = 40;
  std::memset(tooLong.text + 1, 'v', 40);
  // Sent straight to the dispatcher, so that the error in the block can be read; the bridge's call
  // returns only whether the reference was kept.
  DispatchEngineCallBack(kSelRegisterVariableReference, &tooLong);
  EXPECT_EQ(tooLong.error, -1) << "no variable has a name that long";
  EXPECT_EQ(FormVariableReferences(&context).size(), 2u);
  VEngine::SetCallBack(saved);
}

// A stored form's draggable and droppable data objects carry a record; a droppable one takes drops.
TEST(FormObjectDragDrop, AStoredFormsDataObjectsCarryTheirDragAndDropRecords) {
  const StoredFormBytes f(false);
  // The flag byte follows a zero long at the end of an object's data. Of its bits, 0x08 makes the
  // object droppable and 0x04 draggable: 0x09 is the first plus 0x01, 0x05 the second plus 0x01,
  // and 0x01 alone gives neither.
  auto flags = [&](uint8_t bits) { return f.L(0) + StoredFormBytes::B(bits); };
  const std::string bytes =
      f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) +
                          f.Chunk("FILD", f.Field(1, 2, "Dropped", 0, "") + flags(0x09)) +
                          f.Chunk("VAR ", f.Variable("vDrag", 0, "Dragged") + flags(0x05)) +
                          f.Chunk("FILD", f.Field(1, 3, "Plain", 0, "") + flags(0x01)) + f.Chunk("PAGE", f.W(1)));
  std::unique_ptr<FormRecord> form;
  // A result of 0 means the form was read. This and the size check are assertions because the
  // lines after them index into the page.
  ASSERT_EQ(ReadFormResource(reinterpret_cast<const uint8_t*>(bytes.data()), int64_t(bytes.size()), 1, &form), 0);
  ASSERT_EQ(form->pages[1].size(), 3u);
  ASSERT_TRUE(form->pages[1][0]->dragDrop.has_value());
  EXPECT_EQ(form->pages[1][0]->dragDrop->dropArea, 1) << "droppable";
  EXPECT_EQ(form->pages[1][0]->dragDrop->version, kAreaDragDropVersion);
  ASSERT_TRUE(form->pages[1][1]->dragDrop.has_value());
  // A draggable object has a record even when it takes no drops, so the presence of a record does
  // not mean droppable; dropArea decides that, and draggable is a separate member.
  EXPECT_EQ(form->pages[1][1]->dragDrop->dropArea, 0) << "draggable only";
  EXPECT_FALSE(form->pages[1][0]->draggable) << "droppable only";
  EXPECT_TRUE(form->pages[1][1]->draggable) << "offered as a drag source";
  EXPECT_FALSE(form->pages[1][2]->dragDrop.has_value()) << "neither";
}

}  // namespace
