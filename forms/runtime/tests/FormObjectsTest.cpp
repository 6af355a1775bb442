// Every kind of form object the runtime draws through the form looks, in one form on the headless
// screen: each drawn in each look in its normal, chosen and disabled states (the sheets are saved
// as PNG files in form-sheets/ beside the test program), and each driven by injected clicks and
// keys with its variable and its events checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/VFormObject_BevelButton.h"
#include "forms/runtime/VFormObject_ComboBox.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_Indicator.h"
#include "forms/runtime/VFormObject_TabControl.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/core/VQ9Variables.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbUserSettings.h"
#include "platform/host/HostClock.h"
#include "toolbox/views/tests/ScriptedInput.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// The bevels' pop-up state as each event reaches the entry.
class ObjectsContext : public EntryTestContext {
 public:
  ObjectsContext() {
    // The state has to be read inside the callback, because it holds only while the event is being
    // delivered: the tests below find 4 or 1 in this list and -1 from the same bevel afterwards.
    // An entry is added for each event of a bevel, whichever it is, so tests clear the list first
    // and look at its last element.
    entry.onEvent = [this](VFormObject* object, int16_t) {
      if (auto* bevel = dynamic_cast<VFormObject_BevelButton*>(object)) menuStates.push_back(bevel->GetBevelMenuState());
    };
  }
  std::vector<int32_t> menuStates;
};

// The label is the stem of both names: with a column digit after it, it names the object, and with
// a column letter before it, the variable. The format text is read according to the kind; it is
// empty for the kinds whose items come from an array variable.
struct Kind {
  const char* label;
  uint8_t kind;
  int16_t width, height;
  const char* format;
  int16_t below = 0;  // room for what the look draws under it
};

// The kinds on the sheet, one row each.
const std::vector<Kind> kKinds = {
    {"push", kActiveButton, 90, 22, "Push"},
    {"default", kActiveDefaultButton, 90, 22, "OK"},
    {"check", kActiveCheckBox, 100, 18, "Check"},
    {"radio", kActiveRadio, 100, 18, "Radio"},
    {"bevel", kActiveBevelButton, 90, 24, "Bevel;;;0;1;0;2;10;10;0;0"},
    {"bevelcheck", kActiveBevelCheck, 90, 24, "Toggle;;;0;1;0;8;10;10;0;0"},
    {"bevelradio", kActiveBevelRadio, 90, 24, "Choice;;;0;1;0;8;10;10;0;0"},
    {"bevelmenu", kActiveBevelButton, 90, 24, "Menu;;;0;1;0;2;10;10;0;2"},
    {"thermometer", kActiveThermometer, 100, 16, "0;100;0;0;18", 18},
    {"ruler", kActiveRuler, 100, 24, "0;100;0;25;18", 14},
    {"dial", kActiveDial, 80, 40, "0;100;0;0;0"},
    {"grid", kActiveButtonGrid, 90, 40, "3;2"},
    {"tabs", kActiveTabControl, 120, 60, ""},
    {"combo", kActiveComboBox, 110, 20, ""},
    {"popup", kActivePopUp, 110, 20, ""},
    {"picturebutton", kActivePictureButton, 30, 30, "2;2;vPict;128"},
    {"picturemenu", kActivePictureMenu, 30, 30, "2;2;vPict;0;0"},
};

// These kinds take their items and their choice from an array variable, the others from a number.
// SetUp and SetStates both branch on this, so a new kind backed by an array has to be added here
// or it would be given a real.
bool HoldsArray(uint8_t kind) {
  return kind == kActiveTabControl || kind == kActiveComboBox || kind == kActivePopUp;
}

// The columns start at 10, 150 and 290. The widest kind is 120, so neighbours in a row do not
// touch and their pixels can be read separately.
constexpr int16_t kLabelWidth = 10, kColumnWidth = 140, kTop = 10;
enum Column { kNormal, kChosen, kDisabled, kColumns };
const char* const kColumnNames[kColumns] = {"normal", "chosen", "disabled"};

// Column 1 of "check" gives "bcheck". Since the first letter is the radio group, the letter also
// puts the radios of each column in a group of their own.
std::string VariableOf(int column, const Kind& k) { return std::string(1, char('a' + column)) + k.label; }

// The form: every kind in each column, variables named by column (their first letter is the radio
// group) and objects named "<kind><column>".
std::unique_ptr<FormRecord> SheetForm(std::map<std::string, ObjectRect>* places) {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  // Pages are indexed by their number. Entry 0 is the page whose objects show together with those
  // of the current page; it stays empty here and the whole sheet goes on page 1.
  form->pages.resize(2);
  int16_t y = kTop;
  for (const Kind& k : kKinds) {
    for (int c = 0; c < kColumns; ++c) {
      auto r = std::make_unique<RuntimeObjectRecord>();
      r->type = kRecordActive;
      r->kind = k.kind;
      const int16_t x = int16_t(kLabelWidth + c * kColumnWidth);
      r->rect = ObjectRect{y, x, int16_t(y + k.height), int16_t(x + k.width)};
      r->variable = VariableOf(c, k);
      r->format = k.format;
      // The digit is the column, so "check2" is the disabled check box. The tests look up both the
      // object and its entry in the places map by this name.
      r->name = std::string(k.label) + char('0' + c);
      r->flags = kRecordFlagFocusable | kRecordFlagTab | kRecordFlagEnterable;
      r->size = 9;
      r->methodNumber = 0;
      // The rectangle is noted before the record is moved into the page. A caller that needs no
      // map passes null.
      if (places) (*places)[r->name] = r->rect;
      form->pages[1].push_back(std::move(r));
    }
    // The next row leaves room for what the look draws below the object, plus a gap of 12. A push
    // button at 10 puts the next row at 10 + 22 + 0 + 12 = 44; a thermometer takes 16 + 18 + 12 =
    // 46.
    y = int16_t(y + k.height + k.below + 12);
  }
  form->width = int16_t(kLabelWidth + kColumns * kColumnWidth);
  form->height = int16_t(y + 90);  // room for the combo box's list under the last row
  // The chains are linked once the pages are filled. A test that adds records to the returned form
  // has to link them again before giving the form to a context.
  form->LinkChains();
  return form;
}

// Builds a Pascal string: a length byte, then the characters without a terminator. The text may
// have at most 255 characters, as the length must fit one byte, and the buffer needs one byte more
// than the text; the callers pass 256. Returning the buffer lets the call stand inside an argument
// list.
unsigned char* P(const std::string& s, unsigned char* out) {
  out[0] = uint8_t(s.size());
  std::memcpy(out + 1, s.data(), s.size());
  return out;
}

class FormObjectsTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    // The order matters: the base class sets up the screen first, then the context gets its form,
    // the variables get their values, and the window comes last so that it opens on a form that is
    // already complete.
    context.SetForm(SheetForm(&places), 1);
    for (int c = 0; c < kColumns; ++c)
      for (const Kind& k : kKinds) {
        if (HoldsArray(k.kind)) {
          // The chosen column starts on item 2 and the others on item 1, so the array kinds
          // already have their states here and SetStates leaves their values alone. The "-" is a
          // separator row: it takes a place in the numbering, which makes "Blue" item 4.
          LangValue tabs = k.kind != kActiveTabControl ? TextArray({"Red", "Green", "-", "Blue"}, c == kChosen ? 2 : 1)
                                                     : TextArray({"One", "Two", "Three"}, c == kChosen ? 2 : 1);
          SetVariable(VariableOf(c, k), tabs);
          // The local array is disposed as soon as it has been stored, so the variable must hold
          // elements of its own; the tests read them long after this.
          DisposeValue(tabs);
        } else {
          SetReal(VariableOf(c, k), 0);
        }
      }
    SetPicture();
    window = new VFormWindow(&task, &context, 20, 20, "Objects");
    // Caches where the form's origin lies on the screen, which ClickForm and ScreenInked add to
    // form coordinates. A test that replaces the window and then clicks through these helpers has
    // to ask for the position again.
    window->GetView()->GetScreenPosition(&sx, &sy);
  }
  // The picture of the picture objects: four cells, red, green, blue and grey.
  void SetPicture() {
    const COLORREF colors[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(128, 128, 128)};
    LangValue picture = FourCellPicture(colors);
    SetVariable("vPict", picture);
    DisposeValue(picture);
  }
  void TearDown() override {
    // The window goes before the base class takes down the screen and the task it was built on.
    delete window;
    WindowScreen::TearDown();
  }

  void SetVariable(const std::string& name, const LangValue& value) {
    unsigned char p[256];
    context.variables.SetVariableConverting(P(name, p), value, true, true);
  }
  void SetReal(const std::string& name, double number) {
    LangValue value;
    value.tag = kLangReal;
    value.real = number;
    SetVariable(name, value);
  }
  double Number(const std::string& name) {
    unsigned char p[256];
    LangValue value;
    double number = -1;
    // The result is -1 both for a variable that does not exist and for one that holds no number.
    // The values the tests expect are 0 or more, so -1 cannot be mistaken for one of them.
    if (!context.variables.GetVariable(P(name, p), value) || !LangValueNumber(value, &number)) return -1;
    return number;
  }
  int32_t Current(const std::string& name) {
    unsigned char p[256];
    LangValue value;
    // Made for array variables: the current element is read without looking at the tag. A missing
    // variable gives -1, which differs from 0, the value when no item is chosen.
    return context.variables.GetVariable(P(name, p), value) ? value.array.current : -1;
  }
  VFormObject* Object(const std::string& name) { return context.FindFormObjectByName(name); }
  // Takes form coordinates with the vertical one first, as the rectangles are written, and turns
  // them round for Click, which wants the horizontal one first.
  void ClickForm(int16_t v, int16_t h) { Click(int16_t(sx + h), int16_t(sy + v)); }
  void ClickObject(const std::string& name, int16_t dv = -1, int16_t dh = -1) {
    const ObjectRect r = places.at(name);
    // A negative offset means the middle of the object on that axis; otherwise the offset counts
    // from its top or left. ClickObject("thermometer0", 8, 37) clicks 8 below the top and 37 right
    // of the left edge.
    ClickForm(dv < 0 ? int16_t((r.top + r.bottom) / 2) : int16_t(r.top + dv),
              dh < 0 ? int16_t((r.left + r.right) / 2) : int16_t(r.left + dh));
  }
  void Redraw() { window->GetView()->Invalidate(kRedrawNow); }
  // Reads the window's own port, in form coordinates. What another window draws over the form,
  // such as an open list, has to be read from the screen instead.
  COLORREF PixelAt(int32_t h, int32_t v) { return GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), h, v); }
  // How many pixels of the rectangle are not the form's white.
  int32_t Inked(const ObjectRect& r) {
    int32_t n = 0;
    for (int32_t v = r.top; v < r.bottom; ++v)
      for (int32_t h = r.left; h < r.right; ++h) n += PixelAt(h, v) != RGB(255, 255, 255);
    return n;
  }
  // The same count of what the screen shows there, over every window.
  int32_t ScreenInked(const ObjectRect& r) {
    int32_t n = 0;
    for (int32_t v = r.top; v < r.bottom; ++v)
      for (int32_t h = r.left; h < r.right; ++h) n += DisplayGetScreenPixel(sx + h, sy + v) != 0xFFFFFF;
    return n;
  }
  // The pixels are listed row by row without their position, so objects of one kind in different
  // columns can be compared directly: they have the same size. Right and bottom are exclusive.
  std::vector<COLORREF> Pixels(const ObjectRect& r) {
    std::vector<COLORREF> out;
    for (int32_t v = r.top; v < r.bottom; ++v)
      for (int32_t h = r.left; h < r.right; ++h) out.push_back(PixelAt(h, v));
    return out;
  }
  // Hands over the events so far and leaves the list empty, so each call returns what happened
  // since the last one. Calling it just to drop earlier events is common below.
  std::vector<std::pair<std::string, int16_t>> TakeEvents() { return std::exchange(context.entry.events, {}); }

  // Sets the chosen column's values and disables the third column's objects.
  void SetStates() {
    for (const Kind& k : kKinds) {
      if (HoldsArray(k.kind)) {
        Object(std::string(k.label) + char('0' + kDisabled))->SetDisabledByCode(true);
        continue;
      }
      // The value has to be visible in the kind it is given to: 60 on a gauge from 0 to 100, cell
      // 4 of the six in a 3 by 2 grid, cell 2 of a picture menu, and 1 for everything that is on
      // or off. The range check relies on the gauge kinds being numbered together, from
      // thermometer to dial.
      const double on = k.kind >= kActiveThermometer && k.kind <= kActiveDial ? 60
                        : k.kind == kActiveButtonGrid                           ? 4
                        : k.kind == kActivePictureMenu                          ? 2
                                                                                : 1;
      SetReal(VariableOf(kChosen, k), on);
      // A picture menu of value 0 shows no cell: the others show the first.
      if (k.kind == kActivePictureMenu) SetReal(VariableOf(kNormal, k), 1), SetReal(VariableOf(kDisabled, k), 1);
      Object(std::string(k.label) + char('0' + kDisabled))->SetDisabledByCode(true);
    }
  }

  bool Save(const std::string& name) {
    // The folder is found from the running program's own path, so the sheets land beside it
    // whatever the working directory is.
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "form-sheets";
    std::error_code error;
    // The error code keeps a folder that cannot be created from throwing; the result returned is
    // that of writing the PNG.
    std::filesystem::create_directories(folder, error);
    return DisplaySaveWindowPng(TbGetWindowHWND(window->GetMacWindow()), (folder / (name + ".png")).c_str());
  }

  ObjectsContext context;
  std::map<std::string, ObjectRect> places;
  // Owned by the fixture and deleted in TearDown. A test that wants another form deletes the
  // window first, gives the context the new form, and stores a new window here, so the old window
  // does not outlive the form it shows.
  VFormWindow* window = nullptr;
  int32_t sx = 0, sy = 0;
};

struct NamedLook {
  const char* name;
  int16_t look;
};
const NamedLook kLooks[] = {{"macos", kLookMacOS},       {"311", kLook311},          {"2000", kLook2000},
                            {"platinum", kLookPlatinum}, {"system", kLookSystem},    {"printer", kLookPrinter}};

TEST_F(FormObjectsTest, EveryKindIsDrawnInEachLookAndStateAndTheSheetsAreSaved) {
  SetStates();
  for (const NamedLook& look : kLooks) {
    context.SetFormLook(look.look);
    Redraw();
    // The names of blank objects are gathered rather than checked one by one, so a failure lists
    // all of them for the look in a single message.
    std::string blank;
    for (const auto& [name, r] : places)
      if (Inked(r) == 0) blank += name + " ";
    EXPECT_EQ(blank, "") << "drew nothing in the " << look.name << " look";
    EXPECT_TRUE(Save(std::string("form-objects-") + look.name)) << look.name;
  }
}

// An object with a look of its own is drawn in it whatever the form's look; the others in the form's.
TEST_F(FormObjectsTest, AnObjectWithALookOfItsOwnIsDrawnInItAndTheOthersInTheFormsLook) {
  const std::vector<std::string> names{"push0", "check0"};
  std::map<std::string, std::vector<COLORREF>> inMacOS, in2000;
  // Records how both objects look when the whole form is drawn in each look. These pixels are the
  // references for the mixed drawing below.
  for (auto [look, pixels] : {std::pair{kLookMacOS, &inMacOS}, std::pair{kLook2000, &in2000}}) {
    context.SetFormLook(look);
    Redraw();
    for (const std::string& name : names) (*pixels)[name] = Pixels(places.at(name));
  }
  // The two looks must differ for these objects; were they alike, the final comparisons would pass
  // whichever look had been used.
  for (const std::string& name : names) ASSERT_NE(inMacOS[name], in2000[name]) << name << " looks alike in both";
  // The look is written straight into the record and takes effect at the next drawing. The form's
  // look is then set to the other one, so the button can match its macOS pixels only through its
  // own setting.
  Object("push0")->GetRecord()->look = kLookMacOS;
  context.SetFormLook(kLook2000);
  Redraw();
  EXPECT_EQ(Pixels(places.at("push0")), inMacOS["push0"]) << "its own look";
  EXPECT_EQ(Pixels(places.at("check0")), in2000["check0"]) << "the form's look";
}

TEST_F(FormObjectsTest, TheStatesOfEachKindDrawDifferently) {
  SetStates();
  context.SetFormLook(kLook2000);
  Redraw();
  // Each row's chosen and disabled objects against its normal one (push buttons show no value; the
  // looks draw gauges, grids and tabs alike enabled or not).
  std::string same;
  for (const Kind& k : kKinds) {
    const std::string base = k.label;
    const ObjectRect n = places.at(base + '0'), c = places.at(base + '1'), d = places.at(base + '2');
    const std::vector<COLORREF> normal = Pixels(n), chosen = Pixels(c), disabled = Pixels(d);
    // The button kinds are left out because they draw no value, and this covers the bevel with a
    // menu too, since it has the same kind as the plain bevel. For the array kinds the difference
    // is item 2 against item 1.
    if (k.kind != kActiveButton && k.kind != kActiveDefaultButton && k.kind != kActiveBevelButton && normal == chosen)
      same += base + " chosen; ";
    // The conditions lean on the numeric order of the kinds: those below the thermometer, the run
    // of bevel kinds, and the two picture kinds. A kind inserted into that order may need this
    // line adjusted.
    const bool showsDisabled = k.kind < kActiveThermometer || (k.kind >= kActiveBevelButton && k.kind <= kActiveBevelRadio) ||
                               k.kind == kActivePictureMenu || k.kind == kActivePictureButton;
    if (showsDisabled && normal == disabled) same += base + " disabled; ";
  }
  EXPECT_EQ(same, "") << "states drawn like the normal one";
}

TEST_F(FormObjectsTest, ButtonsCheckBoxesAndRadiosChangeTheirVariablesAndRaiseTheClick) {
  ClickObject("push0");
  EXPECT_EQ(Number("apush"), 1);
  ClickObject("check0");
  EXPECT_EQ(Number("acheck"), 1);
  ClickObject("check0");
  EXPECT_EQ(Number("acheck"), 0) << "a second click unchecks";
  ClickObject("radio0");
  EXPECT_EQ(Number("aradio"), 1);
  using Events = std::vector<std::pair<std::string, int16_t>>;
  const Events events = TakeEvents();
  // Clicking also moves the focus and can raise other events, so only the clicks are compared.
  // Their order and number matter: the check box appears twice, once for checking and once for
  // unchecking.
  Events clicks;
  for (const auto& e : events)
    if (e.second == kEventClicked) clicks.push_back(e);
  EXPECT_EQ(clicks, (Events{{"push0", 4}, {"check0", 4}, {"check0", 4}, {"radio0", 4}}));
  // A disabled check box changes nothing and raises nothing.
  SetStates();
  // The variable is set to 0 just before the click, so a disabled box that still reacted would
  // show as 1.
  SetReal("ccheck", 0);
  ClickObject("check2");
  EXPECT_EQ(Number("ccheck"), 0);
  for (const auto& e : TakeEvents()) EXPECT_NE(e.first, "check2");
}

TEST_F(FormObjectsTest, RadiosOfOneGroupTurnEachOtherOffAndTheArrowsMoveAcrossTheGroupWrapping) {
  // A group of three radios: the first letter of their variables.
  auto extra = [&](const std::string& name, const std::string& variable, int16_t top) {
    auto r = std::make_unique<RuntimeObjectRecord>();
    r->type = kRecordActive;
    r->kind = kActiveRadio;
    // The group stands at 470 to 560, to the right of the sheet's 430, so its radios cover nothing
    // else; the form is widened to 580 below to include them.
    r->rect = ObjectRect{top, 470, int16_t(top + 18), 560};
    r->variable = variable;
    r->format = name;
    r->name = name;
    r->flags = kRecordFlagFocusable | kRecordFlagTab;
    return r;
  };
  // No map is passed, since the places recorded in SetUp describe the same sheet. The chains are
  // linked a second time after the three radios have been added.
  auto form = SheetForm(nullptr);
  form->pages[1].push_back(extra("x1", "x1", 10));
  form->pages[1].push_back(extra("x2", "x2", 30));
  form->pages[1].push_back(extra("x3", "x3", 50));
  form->width = 580;
  form->LinkChains();
  delete window;
  context.SetForm(std::move(form), 1);
  window = new VFormWindow(&task, &context, 20, 20, "Radios");
  window->GetView()->GetScreenPosition(&sx, &sy);
  for (const char* v : {"x1", "x2", "x3"}) SetReal(v, 0);

  // The radios are 18 high, at 10 and 30, so 19 and 39 are the middles of the first and the
  // second. After both clicks only the second may be on, and it holds the focus from which the
  // arrow keys start.
  ClickForm(19, 500);
  ClickForm(39, 500);
  EXPECT_EQ(Number("x1"), 0) << "the partner is turned off";
  EXPECT_EQ(Number("x2"), 1);
  auto* x2 = dynamic_cast<VFormObject_Control*>(Object("x2"));
  ASSERT_EQ(context.GetFocusObject(), x2);
  // Keys 29 and 31, right and down, go forward; 28 and 30, left and up, go back. From x2 the steps
  // lead to x3, past the end to x1, back past the start to x3, then to x2 and to x3 again.
  struct Step {
    uint8_t key;
    const char* focus;
  } const steps[] = {{31, "x3"}, {31, "x1"}, {30, "x3"}, {28, "x2"}, {29, "x3"}};
  for (const Step& s : steps) {
    Key(s.key, 0);
    ASSERT_NE(context.GetFocusObject(), nullptr);
    EXPECT_EQ(context.GetFocusObject()->GetRecord()->name, s.focus) << "key " << int(s.key);
    // All three variables are checked after each key: the arrow moves the choice together with the
    // focus, and exactly the focused radio may hold 1.
    for (const char* v : {"x1", "x2", "x3"})
      EXPECT_EQ(Number(v), std::string(v) == s.focus ? 1 : 0) << v << " after key " << int(s.key);
  }
  // The argument asks for the previous radio instead of the next one. Both calls end at x3:
  // forward from x2, and backward from x1 by wrapping.
  EXPECT_EQ(x2->NextRadioInGroup(false)->GetRecord()->name, "x3");
  EXPECT_EQ(dynamic_cast<VFormObject_Control*>(Object("x1"))->NextRadioInGroup(true)->GetRecord()->name, "x3");
}

TEST_F(FormObjectsTest, BevelsPushToggleAndGroupAndTheArrowPartRaisesItsOwnEvent) {
  context.SetFormLook(kLook2000);
  Redraw();  // the bevels lay their parts out as they are drawn
  ClickObject("bevel0");
  EXPECT_EQ(Number("abevel"), 1);
  ClickObject("bevelcheck0");
  EXPECT_EQ(Number("abevelcheck"), 1);
  ClickObject("bevelcheck0");
  EXPECT_EQ(Number("abevelcheck"), 0);
  SetReal("abevelradio", 0);
  ClickObject("bevelradio0");
  EXPECT_EQ(Number("abevelradio"), 1);
  // The events and states of the earlier clicks are dropped so that the last entries below belong
  // to the click on the arrow part.
  TakeEvents();
  context.menuStates.clear();

  // The arrow part, where the look laid it out.
  auto* menu = dynamic_cast<VFormObject_BevelButton*>(Object("bevelmenu0"));
  ASSERT_NE(menu, nullptr);
  const TbRect arrow = menu->GetBevelBlock()->arrowRect;
  // An empty rectangle would mean the look laid out no arrow, and the click below would then land
  // somewhere meaningless.
  ASSERT_LT(arrow.left, arrow.right) << "the look gives the bevel an arrow part";
  ClickForm(int16_t((arrow.top + arrow.bottom) / 2), int16_t((arrow.left + arrow.right) / 2));
  auto events = TakeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), (std::pair<std::string, int16_t>{"bevelmenu0", kEventArrowClick}));
  EXPECT_EQ(context.menuStates.back(), 4) << "the pop-up state while the arrow event is delivered";
  EXPECT_EQ(menu->GetBevelMenuState(), -1);
  EXPECT_EQ(Number("abevelmenu"), 0) << "the arrow part does not press the button";
  // Ten pixels from the left edge lies in the body, away from the arrow part, so the same bevel
  // now takes an ordinary press.
  ClickObject("bevelmenu0", -1, 10);
  EXPECT_EQ(Number("abevelmenu"), 1) << "the body does";
}

// A bevel's title is laid out in its font: a method changing the size or the style has the title laid
// out again at the next drawing.
TEST_F(FormObjectsTest, ABevelsTitleIsLaidOutAgainInANewFontSizeOrStyle) {
  context.SetFormLook(kLook2000);
  Redraw();
  auto* bevel = dynamic_cast<VFormObject_BevelButton*>(Object("bevel0"));
  ASSERT_NE(bevel, nullptr);
  const auto titleWidth = [&] {
    // The title rectangle is worked out while the bevel is drawn, so it must be redrawn before it
    // is read; without this the old width would come back after a change.
    Redraw();
    const TbRect r = bevel->GetBevelBlock()->titleRect;
    return r.right - r.left;
  };
  const int32_t before = titleWidth();
  ASSERT_GT(before, 0);
  const FormCommandServices table = FormObjectCommandTable();
  FormObjectChange change;
  change.kind = kChangeFontSize;
  change.values[0] = 14;
  EXPECT_EQ(table.change(&context, Named("bevel0"), change), 1);
  const int32_t larger = titleWidth();
  EXPECT_GT(larger, before) << "the title in the larger size";
  // The size of 14 set before stays in force, so the bold title is compared with the larger one
  // and not with the original in size 9.
  change.kind = kChangeFontStyle;
  change.values[0] = 1;  // bold
  EXPECT_EQ(table.change(&context, Named("bevel0"), change), 1);
  EXPECT_GT(titleWidth(), larger) << "the title in bold";
}

// A button grid shows its variable's cell: a real rounded, a long or 64-bit integer as it is; a
// variable of any other type shows no cell.
TEST_F(FormObjectsTest, AButtonGridShowsTheCellItsVariablesNumberGives) {
  context.SetFormLook(kLook2000);
  // Index 11 is the grid's row in kKinds, and 5 further down is the bevel check's; both shift if a
  // row is inserted before them. The chosen column gets cell 4 while the normal one still holds 0,
  // which gives a reference picture for each outcome.
  SetReal(VariableOf(kChosen, kKinds[11]), 4);
  Redraw();
  const std::vector<COLORREF> none = Pixels(places.at("grid0")), four = Pixels(places.at("grid1"));
  ASSERT_NE(none, four);
  auto* grid = dynamic_cast<VFormObject_Indicator*>(Object("grid0"));
  ASSERT_NE(grid, nullptr);
  struct Case { const char* what; LangValue value; int32_t cell; };
  LangValue real, long8, text, boolean;
  real.tag = kLangReal;
  real.real = 3.6;
  long8.tag = kLangLong8;
  long8.long8 = 4;
  // The text "4" would give cell 4 if it were converted. It must show no cell, as must the
  // Boolean, although its value is 1.
  text.tag = kLangShortString;
  P("4", text.string);
  boolean.tag = kLangBoolean;
  boolean.boolean = 1;
  const Case kCases[] = {{"a real", real, 4}, {"a 64-bit integer", long8, 4}, {"a text", text, 0}, {"a Boolean", boolean, 0}};
  for (const Case& c : kCases) {
    SetVariable(VariableOf(kNormal, kKinds[11]), c.value);
    EXPECT_EQ(grid->ButtonGridValue(), c.cell) << c.what;
    Redraw();
    // The grid's own answer is not enough: the drawing must match as well. Objects of both columns
    // have the same size, so the normal one can be compared with the pixels taken from the chosen
    // one.
    EXPECT_EQ(Pixels(places.at("grid0")), c.cell == 4 ? four : none) << c.what;
  }
}

// The window's port bounds what is shown: a rectangle is cut to its port rectangle and visible region.
TEST_F(FormObjectsTest, ClipToVisibleContentCutsARectangleToWhatTheWindowShows) {
  TbPort* port = &window->GetMacWindow()->port;
  TbPort* saved = TbGetPort();
  // ClipToVisibleContent is given just a rectangle and works on the current port, so the window's
  // port has to be current for the calls. The previous port is put back at the end for whatever
  // draws next.
  TbSetPort(port);
  TbRect visible;
  TbGetRegionBounds(port->visRgn, &visible);
  const TbRect bounds = port->portRect;
  ASSERT_FALSE(TbEmptyRect(&bounds));
  struct Case { const char* what; TbRect in, expected; };
  const Case kCases[] = {
      {"inside", {10, 10, 30, 40}, {10, 10, 30, 40}},
      {"over the top left", {-5, -8, 20, 20}, {std::max<int16_t>(0, std::max(bounds.top, visible.top)),
                                                std::max<int16_t>(0, std::max(bounds.left, visible.left)), 20, 20}},
      {"beyond the bottom right", {int16_t(bounds.bottom + 5), int16_t(bounds.right + 5), int16_t(bounds.bottom + 20),
                                   int16_t(bounds.right + 20)}, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    TbRect r = c.in;
    ClipToVisibleContent(&r);
    // An expected bottom of 0 stands for "nothing is left". An empty result can have any
    // coordinates, so only its emptiness is checked then.
    if (c.expected.bottom == 0) {
      EXPECT_TRUE(TbEmptyRect(&r)) << c.what;
      continue;
    }
    EXPECT_EQ((std::vector<int16_t>{r.top, r.left, r.bottom, r.right}),
              (std::vector<int16_t>{c.expected.top, c.expected.left, c.expected.bottom, c.expected.right}))
        << c.what;
  }
  TbSetPort(saved);
}

// What the window shows under a bevel, recorded as a picture and drawn back, is what it was; a chosen
// disabled bevel whose whole face opens its menu goes through it and draws as the look draws it.
TEST_F(FormObjectsTest, TheScreenPixelsRedrawnAsAPictureAreThoseShown) {
  SetStates();
  context.SetFormLook(kLook2000);
  Redraw();
  const ObjectRect r = places.at("grid1");
  const std::vector<COLORREF> before = Pixels(r);
  // There must be something drawn in the rectangle; on a blank area the comparison after the
  // redraw would prove very little.
  ASSERT_NE(Inked(r), 0);
  {
    TbPort* saved = TbGetPort();
    // The port is made current around the painter, which draws through that same port's device
    // context. The block ends the painter's life before the pixels are read back.
    TbSetPort(&window->GetMacWindow()->port);
    VPainter painter(TbGetPortHDCOf(&window->GetMacWindow()->port), false);
    RedrawScreenPixelsAsPicture(painter, TbRect{r.top, r.left, r.bottom, r.right});
    TbSetPort(saved);
  }
  EXPECT_EQ(Pixels(r), before) << "the pixels drawn back differ from those shown";

  auto* bevel = dynamic_cast<VFormObject_BevelButton*>(Object("bevelcheck2"));
  ASSERT_NE(bevel, nullptr);
  const std::vector<COLORREF> disabledOff = Pixels(places.at("bevelcheck2"));
  // The record is edited directly, so FormatChanged has to be called for the bevel to take up the
  // new text. Only the last number changes, from 0 to 1, which makes the whole face open the menu.
  bevel->GetRecord()->format = "Toggle;;;0;1;0;8;10;10;0;1";
  bevel->FormatChanged();
  SetReal(VariableOf(kDisabled, kKinds[5]), 1);
  Redraw();
  EXPECT_GT(Inked(places.at("bevelcheck2")), 0);
  EXPECT_NE(Pixels(places.at("bevelcheck2")), disabledOff) << "a chosen disabled bevel draws as chosen";
}

// A bevel whose whole button opens its menu: held still past the double-click time it raises the
// long click with the pop-up state 1 and is not pressed; released sooner, or after moving away from
// where it was pressed, it is an ordinary click.
TEST_F(FormObjectsTest, ABevelHeldStillRaisesTheLongClickAndAShortPressPressesIt) {
  context.SetFormLook(kLook2000);
  auto* menu = dynamic_cast<VFormObject_BevelButton*>(Object("bevelmenu0"));
  ASSERT_NE(menu, nullptr);
  menu->GetRecord()->format = "Menu;;;0;1;0;2;10;10;0;1";
  menu->FormatChanged();
  Redraw();
  const ObjectRect r = places.at("bevelmenu0");
  const int16_t v = int16_t(sy + (r.top + r.bottom) / 2), h = int16_t(sx + (r.left + r.right) / 2);
  TakeEvents();
  context.menuStates.clear();
  int16_t mouseH = h;
  // Delivers an event that carries nothing but the mouse position. It captures mouseH by
  // reference, so the later part of the test can move the mouse by changing that variable.
  auto idle = [&] {
    TbEventRecord none{};
    none.where.v = v;
    none.where.h = mouseH;
    DeliverTaskEvent(&task, none);
  };
  auto clicks = [&] {
    int n = 0;
    // Counting takes the events away as well, so each call counts just the clicks since the
    // previous call to it or to TakeEvents.
    for (const auto& [name, event] : TakeEvents()) n += name == "bevelmenu0" && event == kEventClicked;
    return n;
  };
  // The mouse comes over the button before it is pressed, as a real one does.
  DisplayMoveMouse({.v = v, .h = h});
  idle();

  Redraw();
  // The picture at rest is taken with the mouse already over the button, so the difference found
  // while it is held comes from the press and not from the mouse arriving.
  const std::vector<COLORREF> atRest = Pixels(r);
  DisplayInjectMouseDown({.v = v, .h = h}, 0);
  Deliver();
  EXPECT_TRUE(menu->IsHeld());
  Redraw();
  EXPECT_NE(Pixels(r), atRest) << "drawn pressed while held";
  idle();
  EXPECT_TRUE(menu->IsHeld()) << "not yet held long enough";
  // The double-click time is in ticks of a sixtieth of a second and the clock in nanoseconds. Two
  // ticks are added to get past the limit: a time of 30 ticks would give 32 / 60 of a second,
  // about 533 million nanoseconds. Multiplying before dividing keeps the fraction.
  HostClockAdvance(uint64_t(TbGetDoubleClickTime() + 2) * 1000000000ull / 60);
  // Advancing the clock alone does nothing: the bevel notices the time when the next idle event
  // reaches it.
  idle();
  EXPECT_FALSE(menu->IsHeld());
  auto events = TakeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), (std::pair<std::string, int16_t>{"bevelmenu0", kEventLongClick}));
  EXPECT_EQ(context.menuStates.back(), 1) << "the pop-up state while the long click is delivered";
  EXPECT_EQ(menu->GetBevelMenuState(), -1);
  // The button is released after the long click has been raised. That release must not count as a
  // press, so the variable stays 0 and no click is recorded.
  DisplayInjectMouseUp({.v = v, .h = h}, 0);
  Deliver();
  EXPECT_EQ(Number("abevelmenu"), 0) << "a long click does not press the button";
  EXPECT_EQ(clicks(), 0);

  Click(h, v);
  EXPECT_FALSE(menu->IsHeld());
  EXPECT_EQ(Number("abevelmenu"), 1) << "a short press presses it";
  EXPECT_EQ(clicks(), 1);

  // The short press left 1 in the variable, so it is cleared to make the press below visible.
  SetReal("abevelmenu", 0);
  DisplayInjectMouseDown({.v = v, .h = h}, 0);
  Deliver();
  // Five pixels from the middle is still well inside the 90 wide bevel. The move rules out the
  // long click however long the button is held, yet the release there counts as a press.
  mouseH = int16_t(h + 5);
  DisplayMoveMouse({.v = v, .h = mouseH});
  idle();
  HostClockAdvance(uint64_t(TbGetDoubleClickTime() + 2) * 1000000000ull / 60);
  idle();
  EXPECT_TRUE(menu->IsHeld()) << "moved away: no long click any more";
  DisplayInjectMouseUp({.v = v, .h = int16_t(h + 5)}, 0);
  Deliver();
  EXPECT_EQ(Number("abevelmenu"), 1);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(FormObjectsTest, IndicatorsTakeTheValueUnderTheMouse) {
  auto* bar = dynamic_cast<VFormObject_Indicator*>(Object("thermometer0"));
  auto* dial = dynamic_cast<VFormObject_Indicator*>(Object("dial0"));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(dial, nullptr);
  const ObjectRect b = places.at("thermometer0");
  const int16_t mid = int16_t((b.top + b.bottom) / 2);
  // The bar is 100 wide and runs from 0 to 100, so a pixel is one unit: 25 pixels from the left
  // gives 25. Positions outside the bar give the nearer end of the range, 0 on the left and 100 on
  // the right.
  struct Case {
    int16_t h;
    double value;
  } const bars[] = {{int16_t(b.left - 10), 0}, {b.left, 0}, {int16_t(b.left + 25), 25}, {int16_t(b.left + 50), 50},
                    {b.right, 100}, {int16_t(b.right + 30), 100}};
  for (const Case& c : bars) EXPECT_DOUBLE_EQ(bar->IndicatorValueAt(mid, c.h), c.value) << "at h " << c.h;

  ClickObject("thermometer0", 8, 37);
  EXPECT_DOUBLE_EQ(Number("athermometer"), 37);
  auto events = TakeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().second, kEventClicked);

  // The dial: 90 degrees from its left end is the middle; 181-270 the maximum, 271-359 the minimum.
  const ObjectRect d = places.at("dial0");
  // The dial's angles are measured around the middle of its rectangle, so the cases are given as
  // offsets from it. The half circle from left over the top to the right carries the range, hence
  // 50 at the top.
  const int16_t cv = int16_t((d.top + d.bottom) / 2), ch = int16_t((d.left + d.right) / 2);
  struct DialCase {
    int16_t v, h;
    double value;
  } const dials[] = {
      {int16_t(cv - 15), ch, 50},          // the top
      {cv, int16_t(ch - 30), 0},           // the left end
      {cv, int16_t(ch + 30), 100},         // the right end
      {int16_t(cv + 15), int16_t(ch + 1), 100},  // just right of the bottom
      {int16_t(cv + 15), int16_t(ch - 2), 0},    // just left of the bottom
  };
  // The comparison allows one unit, which is 1.8 degrees on a dial that spreads 100 units over 180
  // degrees.
  for (const DialCase& c : dials)
    EXPECT_NEAR(dial->IndicatorValueAt(c.v, c.h), c.value, 1.0) << "at " << c.v << ", " << c.h;
}

// A press on an enterable bar and a drag: the value follows the mouse until the button is released.
TEST_F(FormObjectsTest, AnIndicatorFollowsTheMouseWhileTheButtonIsDown) {
  auto* bar = dynamic_cast<VFormObject_Indicator*>(Object("thermometer0"));
  ASSERT_NE(bar, nullptr);
  const ObjectRect b = places.at("thermometer0");
  const int16_t mid = int16_t((b.top + b.bottom) / 2);
  DisplayInjectMouseDown({.v = int16_t(sy + mid), .h = int16_t(sx + b.left + 10)});
  Deliver();
  EXPECT_DOUBLE_EQ(Number("athermometer"), 10);
  EXPECT_TRUE(bar->WantsMouseStillDown()) << "the bar follows the mouse";
  // No move is delivered between press and release, so the 60 can only come from the position of
  // the release itself.
  DisplayInjectMouseUp({.v = int16_t(sy + mid), .h = int16_t(sx + b.left + 60)});
  Deliver();
  EXPECT_DOUBLE_EQ(Number("athermometer"), 60) << "the value where the button went up";
  EXPECT_FALSE(bar->WantsMouseStillDown());
}

TEST_F(FormObjectsTest, StepsAndVerticalBarsBoundTheValue) {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  auto add = [&](const char* name, int16_t w, int16_t h, const char* format) {
    auto r = std::make_unique<RuntimeObjectRecord>();
    r->type = kRecordActive;
    r->kind = kActiveRuler;
    // Both rulers start at 10, 10 and differ in shape: the stepped one is 100 wide and 20 high,
    // the upright one 20 wide and 100 high. They overlap, which does no harm as they are asked for
    // values directly and not clicked.
    r->rect = ObjectRect{10, 10, int16_t(10 + h), int16_t(10 + w)};
    r->variable = name;
    r->name = name;
    r->format = format;
    r->flags = kRecordFlagEnterable;
    form->pages[1].push_back(std::move(r));
  };
  add("stepped", 100, 20, "0;100;0;5;0");
  add("upright", 20, 100, "0;100;0;0;0");
  form->LinkChains();
  // A bare context without a window is enough here, since working out the value under a point
  // needs just the object's rectangle and format.
  VFormContext plain;
  plain.SetForm(std::move(form), 1);
  auto* stepped = dynamic_cast<VFormObject_Indicator*>(plain.FindFormObjectByName("stepped"));
  auto* upright = dynamic_cast<VFormObject_Indicator*>(plain.FindFormObjectByName("upright"));
  ASSERT_TRUE(stepped && upright);
  // The ruler spans 10 to 110, so the loop also covers ten pixels before it and some twenty beyond
  // it. At each of them the value must be a multiple of 5 and stay within 0 to 100.
  for (int16_t h = 0; h < 130; ++h) {
    const double v = stepped->IndicatorValueAt(15, h);
    EXPECT_EQ(std::fmod(v, 5.0), 0.0) << "at h " << h << ": " << v;
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 100);
  }
  EXPECT_DOUBLE_EQ(upright->IndicatorValueAt(140, 15), 0) << "below the bottom";
  EXPECT_DOUBLE_EQ(upright->IndicatorValueAt(0, 15), 100) << "beyond the top";
  // An upright ruler counts from its bottom edge at 110: the point at 85 is 25 above it, on a
  // length of 100 for 100 units.
  EXPECT_DOUBLE_EQ(upright->IndicatorValueAt(85, 15), 25);
}

TEST_F(FormObjectsTest, AButtonGridStoresTheCellClickedAndIgnoresTheChosenOne) {
  context.SetFormLook(kLook2000);
  // 3 columns and 2 rows of 30 x 20.
  struct Case {
    int16_t dv, dh;
    int32_t cell;
  } const cells[] = {{5, 5, 1}, {5, 40, 2}, {5, 85, 3}, {25, 5, 4}, {25, 85, 6}};
  // Cells count from 1 along the rows. The point 25 down and 85 across is in the second row and
  // the third column, so it gives 3 + 3 = 6.
  for (const Case& c : cells) {
    ClickObject("grid0", c.dv, c.dh);
    EXPECT_EQ(Number("agrid"), c.cell) << "at " << c.dv << ", " << c.dh;
  }
  // The last case left cell 6 chosen. Its events are dropped and the same point is clicked again,
  // which is what makes it a click on the chosen cell.
  TakeEvents();
  ClickObject("grid0", 25, 85);
  for (const auto& e : TakeEvents()) EXPECT_NE(e.second, kEventClicked) << "the chosen cell again";
}

// A button grid whose action goes to a page shows the page of the cell picked; a double click on the
// cell already chosen is a double click only for a method that asks for one.
TEST_F(FormObjectsTest, AButtonGridThatGoesToAPageShowsThePageOfItsCell) {
  auto form = EmptyForm(3, 330, 130);
  auto grid = ActiveRecord(kActiveButtonGrid, ObjectRect{10, 10, 50, 100}, "aCell", "cells", "3;2");
  grid->action = kActionGoToPage;
  // An event is asked for by the bit of its own number. Only the click is set at first, so the
  // double click can be tested both unasked and asked for.
  grid->eventWords[0] = 1u << kEventClicked;
  grid->methodNumber = 1;  // events reach objects with a method only
  // The grid goes on page 0, which stays present whichever page is shown, and each numbered page
  // gets one button that identifies it. That is why the grid can still be found by name after the
  // page has changed.
  form->pages[0].push_back(std::move(grid));
  for (int16_t p = 1; p <= 3; ++p)
    form->pages[size_t(p)].push_back(ActiveRecord(kActiveButton, ObjectRect{70, 10, 90, 90}, "bPage" + std::to_string(p),
                                                  "page" + std::to_string(p), "Page " + std::to_string(p)));
  form->LinkChains();
  delete window;
  context.SetForm(std::move(form), 1);
  SetReal("aCell", 0);
  context.SetFormLook(kLook2000);
  window = new VFormWindow(&task, &context, 20, 20, "Cells");
  TakeEvents();
  // The grid starts at 10, 10 with cells 30 wide and 20 high: 55 is 45 in, so the second column,
  // and 20 is 10 in, so the first row. The coordinates are the form's own, so no screen position
  // is needed.
  context.Click(20, 55, 1);  // the middle of the first row's second cell
  EXPECT_EQ(Number("aCell"), 2);
  EXPECT_EQ(context.GetCurrentPage(), 2) << "the page of the cell picked";
  EXPECT_NE(context.FindFormObjectByName("page2"), nullptr);
  VFormObject* cells = context.FindFormObjectByName("cells");
  ASSERT_NE(cells, nullptr);
  TakeEvents();
  // The first argument is the number of clicks. The point is the same as before, so this double
  // click falls on the cell already chosen, and with no bit set for it no event may come out.
  cells->HandleMouseDown(2, 20, 55);
  EXPECT_TRUE(TakeEvents().empty()) << "a double click on the chosen cell, not asked for";
  cells->GetRecord()->eventWords[0] |= 1u << kEventDoubleClicked;
  cells->HandleMouseDown(2, 20, 55);
  EXPECT_EQ(TakeEvents(), (std::vector<std::pair<std::string, int16_t>>{{"cells", kEventDoubleClicked}}));
  EXPECT_EQ(Number("aCell"), 2);
}

TEST_F(FormObjectsTest, ATabControlChoosesItsEnabledTabsAndShowsTheirPage) {
  // A form of three pages whose tab control on page 0 goes to the page of the chosen tab.
  auto form = EmptyForm(3, 330, 130);
  auto tab = ActiveRecord(kActiveTabControl, ObjectRect{10, 10, 110, 310}, "aPages", "pages");
  tab->action = kActionGoToPage;
  tab->size = 12;
  form->pages[0].push_back(std::move(tab));
  for (int16_t p = 1; p <= 3; ++p) {
    // The buttons of the three pages stand side by side, from 20, 110 and 200. Switching the page
    // therefore changes what is drawn at the first button's place, and this is what the pixel
    // check uses.
    const ObjectRect place{50, int16_t(20 + 90 * (p - 1)), 72, int16_t(100 + 90 * (p - 1))};
    form->pages[size_t(p)].push_back(ActiveRecord(kActiveButton, place, "bPage" + std::to_string(p),
                                                  "page" + std::to_string(p), "Page " + std::to_string(p)));
  }
  form->LinkChains();
  delete window;
  context.SetForm(std::move(form), 1);
  LangValue tabs = TextArray({"One", "Two", "Three"}, 1);
  SetVariable("aPages", tabs);
  DisposeValue(tabs);
  context.SetFormLook(kLook2000);
  // The array is stored before the window is built, so the tab control has its tabs from the first
  // drawing on.
  window = new VFormWindow(&task, &context, 20, 20, "Tabs");
  window->GetView()->GetScreenPosition(&sx, &sy);
  Redraw();
  auto* control = dynamic_cast<VFormObject_TabControl*>(context.FindFormObjectByName("pages"));
  ASSERT_NE(control, nullptr);

  // The tabs along the top: find each one's place by the look's hit test.
  std::vector<int16_t> at(4, -1);
  // The widths of the tabs depend on the look and its font, so their places are searched for and
  // not assumed. The first pixel of each tab is moved 4 further in, to click inside the tab and
  // not on its edge; -1 marks a tab not found.
  for (int16_t h = 12; h < 300; ++h) {
    const int32_t t = control->TabAt(20, h);
    if (t >= 1 && t <= 3 && at[size_t(t)] < 0) at[size_t(t)] = int16_t(h + 4);
  }
  ASSERT_GT(at[2], 0) << "the look finds the second tab";
  ASSERT_GT(at[3], 0);
  const std::vector<COLORREF> before = Pixels(ObjectRect{50, 20, 72, 100});
  ClickForm(20, at[2]);
  EXPECT_EQ(Current("aPages"), 2);
  EXPECT_EQ(context.GetCurrentPage(), 2);
  // A search by name covers the current page and page 0, so finding the second page's button and
  // missing the first's shows that the objects were really exchanged.
  EXPECT_NE(context.FindFormObjectByName("page2"), nullptr);
  EXPECT_EQ(context.FindFormObjectByName("page1"), nullptr);
  Redraw();
  EXPECT_NE(Pixels(ObjectRect{50, 20, 72, 100}), before) << "page 2's button is drawn in place of page 1's";
  const auto events = TakeEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), std::pair<std::string, int16_t>{"pages", kEventClicked}),
            events.end());
  EXPECT_EQ(events.back(), (std::pair<std::string, int16_t>{"page2", kEventGettingFocus}))
      << "the focus goes to the new page's first object";

  // Tab 3 disabled by the Boolean array named after the tab array with "_".
  LangValue flags;
  flags.tag = kLangBooleanArray;
  flags.array.count = 3;
  flags.array.current = 0;
  // A Boolean array packs its flags, so two bytes hold the four elements from 0 to 3. All but
  // element 3 are set to true, which disables just the third tab.
  flags.array.handle = TbNewHandleClear(2);
  for (int32_t n = 0; n <= 3; ++n) SetBooleanElement(flags, n, n != 3);
  SetVariable("aPages_", flags);
  DisposeValue(flags);
  EXPECT_FALSE(control->IsTabEnabled(3));
  EXPECT_TRUE(control->IsTabEnabled(1));
  ClickForm(20, at[3]);
  EXPECT_EQ(Current("aPages"), 2) << "a disabled tab is not chosen";
  EXPECT_EQ(context.GetCurrentPage(), 2);
}

TEST_F(FormObjectsTest, TabsThatDoNotFitScrollByTheirArrowsAndKeepTheChosenTabInView) {
  // Twenty tabs in a row of 200 pixels, the fifteenth chosen.
  auto form = EmptyForm(1, 260, 130);
  form->pages[0].push_back(ActiveRecord(kActiveTabControl, ObjectRect{10, 10, 110, 210}, "aMany", "many"));
  form->LinkChains();
  delete window;
  context.SetForm(std::move(form), 1);
  std::vector<std::string> labels;
  for (int n = 1; n <= 20; ++n) labels.push_back("Tab " + std::to_string(n));
  // Choosing tab 15 of 20 forces the row to start scrolled: starting at tab 1, a row of 200 pixels
  // could not reach it.
  LangValue tabs = TextArray(labels, 15);
  SetVariable("aMany", tabs);
  DisposeValue(tabs);
  context.SetFormLook(kLook2000);
  window = new VFormWindow(&task, &context, 20, 20, "Many tabs");
  window->GetView()->GetScreenPosition(&sx, &sy);
  auto* control = dynamic_cast<VFormObject_TabControl*>(context.FindFormObjectByName("many"));
  ASSERT_NE(control, nullptr);
  context.OpenForm();
  // The layout is made when the control is drawn, so the form is opened and drawn before the
  // layout flags and the first visible tab are asked for.
  Redraw();
  EXPECT_TRUE(control->TabLayoutFlags() & kTabLayoutScrolls) << "the tabs need the arrows";
  EXPECT_GT(control->FirstVisibleTab(), 1) << "the row starts late enough to show the chosen tab";
  EXPECT_LE(control->FirstVisibleTab(), 15);
  EXPECT_GT(control->TabRowHeight(), 5);
  bool chosenShown = false;
  // The search stops at 170 to stay clear of the arrows, which are clicked at 186 and 202 below.
  for (int16_t h = 12; h < 170 && !chosenShown; ++h) chosenShown = control->TabAt(20, h) == 15;
  EXPECT_TRUE(chosenShown) << "the look shows the chosen tab";

  // The arrows sit at the row's right end, the left one before the right one.
  const int16_t first = control->FirstVisibleTab();
  const std::vector<COLORREF> before = Pixels(ObjectRect{10, 10, 40, 180});
  TakeEvents();
  ClickForm(18, 186);
  EXPECT_EQ(control->FirstVisibleTab(), first - 1) << "the left arrow";
  EXPECT_EQ(Current("aMany"), 15) << "an arrow chooses no tab";
  EXPECT_TRUE(TakeEvents().empty()) << "an arrow raises no click";
  Redraw();
  EXPECT_NE(Pixels(ObjectRect{10, 10, 40, 180}), before) << "the row is drawn scrolled";
  // The left arrow had moved the row to first - 1, so two steps to the right end at first + 1.
  ClickForm(18, 202);
  ClickForm(18, 202);
  EXPECT_EQ(control->FirstVisibleTab(), first + 1) << "the right arrow, twice";
  EXPECT_EQ(Current("aMany"), 15);
  // Thirty clicks are more than the twenty tabs could need, so the later ones fall on a row
  // already at its start and must change nothing.
  for (int n = 0; n < 30; ++n) ClickForm(18, 186);
  EXPECT_EQ(control->FirstVisibleTab(), 1) << "the left arrow stops at the first tab";

  // A tab chosen by a click is kept in view by the layout.
  int16_t second = -1;
  for (int16_t h = 12; h < 170 && second < 0; ++h)
    if (control->TabAt(20, h) == 2) second = int16_t(h + 4);
  ASSERT_GT(second, 0);
  ClickForm(20, second);
  EXPECT_EQ(Current("aMany"), 2);
  EXPECT_EQ(control->FirstVisibleTab(), 1);
}

TEST_F(FormObjectsTest, AComboBoxChoosesFromItsListAndKeepsWhatIsTypedInElementZero) {
  context.SetFormLook(kLook2000);
  Redraw();
  auto* combo = dynamic_cast<VFormObject_ComboBox*>(Object("combo0"));
  ASSERT_NE(combo, nullptr);
  // With no text typed yet the combo shows its current item, which SetUp made the first.
  EXPECT_EQ(combo->CurrentText(), "Red");
  const ObjectRect r = places.at("combo0");

  {
    // The list's own loop takes each step at one of its waits; Escape closes a list left open.
    size_t leftOpen = 0;
    // The click that opens the list does not return until the list is closed, so the input has to
    // be prepared beforehand. The first step runs while the list waits; the second is a way out,
    // and the counter tells whether it was needed.
    ScriptedInput input({[&] {
                           ASSERT_TRUE(combo->IsOpen()) << "the arrow part opens the list";
                           EXPECT_EQ(combo->GetList().Highlighted(), 0) << "nothing is highlighted at first";
                           const ObjectRect list = combo->GetList().ListRect();
                           const int16_t row = combo->GetList().GetItemRowHeight();
                           Redraw();
                           EXPECT_GT(ScreenInked(ObjectRect{list.top, list.left, int16_t(list.top + row), list.right}), 0)
                               << "the list is drawn";
                           TakeEvents();
                           // This is the middle of the fourth row, "Blue": three full rows down,
                           // the separator's included, and half a row more. The list's rectangle
                           // is in form coordinates, so the window's position is added for the
                           // injected mouse.
                           const int16_t v = int16_t(sy + list.top + 3 * row + row / 2), h = int16_t(sx + list.left + 20);
                           DisplayInjectMouseDown({.v = v, .h = h});
                           DisplayInjectMouseUp({.v = v, .h = h});
                         },
                         [&] { ++leftOpen, DisplayInjectKeyDown(27, 0); }});
    // Five pixels inside the right edge hits the arrow part, which opens the list; the rest of the
    // combo is its text.
    ClickObject("combo0", 10, int16_t(r.right - r.left - 5));
    EXPECT_EQ(leftOpen, 0u) << "the list stayed open after its input";
  }
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(Current("acombo"), 4);
  EXPECT_EQ(combo->CurrentText(), "Blue");
  {
    unsigned char p[256];
    LangValue chosen;
    ASSERT_TRUE(context.variables.GetVariable(P("acombo", p), chosen));
    EXPECT_EQ(ArrayElementText(chosen, 0), "Blue") << "the chosen item is copied into element 0";
  }
  ASSERT_TRUE(combo->IsEditing()) << "the click gave the combo the focus";
  int32_t start = -1, end = -1;
  ASSERT_TRUE(combo->GetEntrySelection(&start, &end));
  EXPECT_EQ(start, 0);
  // "Blue" has four characters, so a selection from 0 to 4 covers the whole text and the next
  // typed character will replace it.
  EXPECT_EQ(end, 4) << "the area being entered holds element 0's text, all of it selected";
  auto events = TakeEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), std::pair<std::string, int16_t>{"combo0", kEventClicked}),
            events.end()) << "a choice by the mouse raises the click";

  context.SetFocusObject(combo, kFocusByClick);
  TakeEvents();
  // Key 30 is the up arrow. From item 4 the one above is the separator, item 3, so the choice goes
  // on to item 2, "Green".
  Key(30, 0);
  EXPECT_EQ(Current("acombo"), 2) << "up steps over the separator";
  events = TakeEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), std::pair<std::string, int16_t>{"combo0", kEventBeforeKeystroke}),
            events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), std::pair<std::string, int16_t>{"combo0", kEventClicked}),
            events.end()) << "a choice by the keys raises no click";

  // Typed text replaces the selected item's and is kept in element 0 when the area is left.
  for (char c : std::string("Teal")) Key(uint8_t(c), 0);
  EXPECT_FALSE(combo->HandleKey(13, 0, 0)) << "Return is the form's";
  // Taking the focus away is what stores the typed text. As it matches no item, the current
  // element becomes 0 and the text is read from there.
  context.SetFocusObject(nullptr, kFocusByCode);
  EXPECT_EQ(Current("acombo"), 0);
  EXPECT_EQ(combo->CurrentText(), "Teal");
  unsigned char p[256];
  LangValue array;
  ASSERT_TRUE(context.variables.GetVariable(P("acombo", p), array));
  // The unary plus hands EXPECT_EQ a copy of the number, so no reference to the field itself is
  // taken.
  EXPECT_EQ(+array.array.count, 4) << "the items stay";
}

// While its list is open, a combo that is not being entered shows its text part in the highlight
// colour; closed, as before.
TEST_F(FormObjectsTest, AComboBoxsTextPartIsHighlightedWhileItsListIsOpen) {
  context.SetFormLook(kLook2000);
  Redraw();
  auto* combo = dynamic_cast<VFormObject_ComboBox*>(Object("combo0"));
  ASSERT_NE(combo, nullptr);
  // The click on the arrow part would otherwise start the entry, and the text part would then be
  // drawn with its selection. Without entry, the highlight can come only from the open list.
  combo->SetEnterable(false);
  const ObjectRect r = places.at("combo0");
  const int16_t v = int16_t(r.top + 3), h = int16_t(r.left + 3);
  // One pixel near the text part's top left corner, clear of the characters, stands for its
  // background. It is read from the screen, before, during and after the list is open.
  const uint32_t before = DisplayGetScreenPixel(sx + h, sy + v);
  // Starting from the earlier colour makes the test fail if the step below never runs, since the
  // two would then be equal.
  uint32_t open = before;
  size_t leftOpen = 0;
  {
    ScriptedInput input({[&] {
                           ASSERT_TRUE(combo->IsOpen());
                           EXPECT_FALSE(combo->IsEditing());
                           Redraw();
                           open = DisplayGetScreenPixel(sx + h, sy + v);
                           DisplayInjectKeyDown(27, 0);
                         },
                         [&] { ++leftOpen, DisplayInjectKeyDown(27, 0); }});
    ClickObject("combo0", 10, int16_t(r.right - r.left - 5));
  }
  EXPECT_EQ(leftOpen, 0u) << "Escape closed the list";
  EXPECT_NE(open, before) << "the text part is highlighted while the list is open";
  Redraw();
  EXPECT_EQ(DisplayGetScreenPixel(sx + h, sy + v), before) << "and shown as before once it closed";
  EXPECT_EQ(Current("acombo"), 1) << "Escape chose nothing";
}

TEST_F(FormObjectsTest, AComboBoxWhoseVariableIsNoArrayTakesNoFocus) {
  SetReal("acombo", 3);
  EXPECT_FALSE(Object("combo0")->CanTakeFocus(kFocusByClick));
  LangValue numbers;
  numbers.tag = kLangRealArray;
  numbers.array.count = 2;
  numbers.array.current = 1;
  // Element 0 comes in addition to the counted ones, so an array of two reals needs room for
  // three. The cleared memory makes all of them 0 at first.
  numbers.array.handle = TbNewHandleClear(3 * sizeof(double));
  SetVariable("acombo", numbers);
  DisposeValue(numbers);
  ASSERT_TRUE(Object("combo0")->CanTakeFocus(kFocusByClick));
  // A number typed into a combo of reals is element 0 as a real.
  unsigned char p[256];
  LangValue array;
  ASSERT_TRUE(context.variables.GetVariable(P("acombo", p), array));
  ASSERT_TRUE(StoreEnteredTextInElementZero(array, "2.5"));
  double zero = 0;
  // Element 0 stands at the start of the array's memory, so the first eight bytes are the real
  // just stored. They are copied out rather than read through a cast pointer.
  std::memcpy(&zero, *array.array.handle, sizeof zero);
  EXPECT_EQ(zero, 2.5);
}

TEST_F(FormObjectsTest, TheIndicatorFormatReadsItsNumbersAndMissingOnesAsZero) {
  struct Case {
    const char* text;
    double minimum, maximum, step;
    int16_t flags;
    const char* display;
  } const cases[] = {
      {"0;100;0;5;18;###", 0, 100, 5, 18, "###"},
      {"10;20", 10, 20, 0, 0, ""},
      {"", 0, 0, 0, 0, ""},
      {"1;2;3;4;99999;x;y", 1, 2, 4, 0, "x;y"},
  };
  for (const Case& c : cases) {
    const IndicatorFormat f = ReadIndicatorFormat(c.text);
    EXPECT_EQ(f.minimum, c.minimum) << c.text;
    EXPECT_EQ(f.maximum, c.maximum) << c.text;
    EXPECT_EQ(f.step, c.step) << c.text;
    EXPECT_EQ(f.flags, c.flags) << c.text;
    EXPECT_EQ(f.display, c.display) << c.text;
  }
}

// What a combo's area stores is what was typed into its filter's input positions, without the
// template's literal characters, at most 255 characters; a number is read from those.
TEST(ComboBoxEntry, TheEnteredCharactersLeaveTheFiltersLiteralsOut) {
  // The first filter has a template with literal brackets, a space and a dash; the second
  // restricts the characters but has no template, so nothing is taken out of what it shows.
  const CompiledFilter phone("(###) ###-####"), open("&9");
  struct Case {
    const char* what;
    const CompiledFilter* filter;
    std::string shown, entered;
  } const cases[] = {
      {"no filter", nullptr, "abc", "abc"},
      {"a template", &phone, "(415) 555-0123", "4155550123"},
      {"a filter without a template", &open, "12ab", "12ab"},
      {"no filter, a long text", nullptr, std::string(300, 'x'), std::string(255, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractEnteredCharacters(c.filter, c.shown), c.entered) << c.what;

  LangValue numbers;
  numbers.tag = kLangRealArray;
  numbers.array.count = 2;
  numbers.array.current = 1;
  numbers.array.handle = TbNewHandleClear(3 * sizeof(double));
  // The filter is passed along so that the literals are removed before the number is read; with
  // the brackets and the dash left in, the text would not be that plain number. Its ten digits
  // exceed 32 bits, and a real holds them exactly.
  ASSERT_TRUE(StoreEnteredTextInElementZero(numbers, "(415) 555-0123", &phone));
  double zero = 0;
  std::memcpy(&zero, *numbers.array.handle, sizeof zero);
  EXPECT_EQ(zero, 4155550123.0) << "the number typed, without the template's literals";
  // The array was never stored in a variable, so the test frees its memory itself.
  TbDisposeHandle(numbers.array.handle);
}

}  // namespace
