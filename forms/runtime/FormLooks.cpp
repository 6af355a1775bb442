/*
 * Turns form objects into the descriptions that a look handler draws from, and draws interface
 * objects in a form's look. FormLookServices hands out a table of callbacks, through which a form
 * object's layout, rectangle, title, tabs and bevel data can be asked for. Describe is the main
 * one: it reads the object's record, value and state into a layout. DrawLookPushButton fills such
 * a layout by hand, for a button that has no form object. Drawing goes through
 * DrawInterfaceObject, which works offscreen and copies the result back, with the current port
 * switched only while the handler draws.
 */
#include "forms/runtime/FormLooks.h"

#include <cstring>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_BevelButton.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "forms/runtime/VFormObject_ComboBox.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_TabControl.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/host/HostBlit.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr char kFormatSeparator = ';';
// Colour codes that make an interface object take the look's own colours.
constexpr int32_t kLookOwnFore = -1, kLookOwnBack = -2;
constexpr uint8_t kLookPopUpType = 24;
// Room around a push button for the default button's ring.
constexpr int16_t kPushButtonMargin = 4;

TbRect ToTbRect(const ObjectRect& r) { return TbRect{r.top, r.left, r.bottom, r.right}; }

// The record types not listed give 0, which Describe takes as "no look draws this" and answers
// with false.
int16_t LayoutKindOf(const RuntimeObjectRecord& record) {
  switch (record.type) {
    case kRecordField: return kLayoutField;
    case kRecordRect: return kLayoutRectangle;
    case kRecordRoundRect: return kLayoutRoundRect;
    case kRecordOval: return kLayoutOval;
    case kRecordText: return kLayoutText;
    case kRecordLine: return kLayoutLine;
    case kRecordActive: return kLayoutActiveObject;
    case kRecordGroupBox: return kLayoutGroupBox;
    default: return 0;
  }
}

// On false only layoutKind has been written, so a caller must not read the rest of the layout. The
// order of the steps matters: later ones override or use what earlier ones set (objectType,
// value).
bool Describe(VFormObject* object, FormObjectLayout* layout) {
  const RuntimeObjectRecord& r = *object->GetRecord();
  layout->layoutKind = LayoutKindOf(r);
  if (layout->layoutKind == 0) return false;
  VFormContext* context = object->GetContext();
  layout->windowRect = ToTbRect(object->GetWindowRect());
  layout->context = context;
  layout->borderStyle = r.borderStyle;
  layout->foreColor = kLookOwnFore;
  layout->backColor = kLookOwnBack;
  layout->title = object->FormatPString();
  layout->justification = r.alignment;
  layout->font = r.font;
  layout->size = r.size > 0 ? r.size : kDefaultFontSize;
  layout->style = r.style;
  // A record look of 0 falls back to the form's own look; the handler is null when there is no
  // look manager.
  layout->handler = FormLookHandler(*context, r.look);
  layout->objectType = r.kind;
  layout->disabled = object->IsDisabled();
  layout->hasFocus = context->GetFocusObject() == object;
  layout->isDefault = r.type == kRecordActive && r.kind == kActiveDefaultButton;
  LangValue value;
  double number = 0;
  if (r.type == kRecordActive && object->GetValue(value) && value.tag != kLangLong8 && LangValueNumber(value, &number)) {
    layout->realValue = number;
    layout->valueIsReal = true;
    // Rounds to the nearest whole number, halves away from zero, since the cast alone cuts towards
    // zero: 2.5 gives 3 and -2.5 gives -3. realValue keeps the exact number.
    layout->value = int32_t(number < 0 ? number - 0.5 : number + 0.5);
  }
  if (auto* control = dynamic_cast<VFormObject_Control*>(object); control && control->IsBooleanField()) {
    layout->booleanField = true;
    layout->hasFieldDescription = true;
    // A field without entry settings counts as enterable; only settings that forbid entry, or a
    // disabled object, turn it off.
    layout->fieldEnterable = !object->IsDisabled() && (!r.entry || r.entry->enterable);
    // The states are 0 undetermined, 1 true, 2 false. Both 0 and 2 give the value 0, so
    // booleanUndetermined is what tells them apart.
    const int32_t state = control->BooleanFieldState();
    layout->value = state == 1 ? 1 : 0;
    layout->booleanUndetermined = state == 0;
  }
  // Must follow the steps that set value: a bevel check or radio button holding 1 is drawn
  // pressed, one holding 0.4 rounds to 0 and is not.
  layout->pressed = (r.kind == kActiveBevelCheck || r.kind == kActiveBevelRadio) && layout->value != 0;
  // The looks know a pop-up menu by the type they give pop-ups.
  if (r.type == kRecordActive && r.kind == kActivePopUp) layout->objectType = kLookPopUpType;
  std::string shown;
  bool hasText = false;
  if (auto* combo = dynamic_cast<VFormObject_ComboBox*>(object)) shown = combo->CurrentText(), hasText = true;
  if (auto* choice = dynamic_cast<VFormObject_ChoiceList*>(object)) {
    LangValue array;
    // A choice list shows the text of its array's current element. When its value is no choice
    // array the text stays empty, but the object still counts as having pop-up text.
    if (choice->GetValue(array) && IsChoiceArray(array.tag)) shown = choice->GetArrayItemText(array.array.current);
    hasText = true;
  }
  if (hasText) {
    const std::string& text = shown;
    layout->hasPopupText = true;
    ToPString(text, layout->popupText);
  }
  return true;
}

uint32_t NoOptions(VFormObject*) { return 0; }

bool WindowRectOf(VFormObject* object, TbRect* rect) {
  *rect = ToTbRect(object->GetWindowRect());
  return true;
}

bool TitleOf(VFormObject* object, unsigned char* title) {
  const unsigned char* p = object->FormatPString();
  // A Pascal string: the first byte is the length, so length + 1 bytes are copied and the caller's
  // buffer needs room for up to 256.
  std::memcpy(title, p, size_t(p[0]) + 1);
  return true;
}

VI_BevelInfoBlock* BevelBlockOf(VFormObject* object) {
  auto* bevel = dynamic_cast<VFormObject_BevelButton*>(object);
  return bevel ? bevel->GetBevelBlock() : nullptr;
}

bool TabsOf(VFormObject* object, FormObjectTabs* tabs) {
  auto* control = dynamic_cast<VFormObject_TabControl*>(object);
  return control && control->ReadTabs(tabs);
}

void Redraw(VFormObject* object) { object->Invalidate(); }
void NoDrawing(VFormObject*) {}
// A combo box being entered shows its text in its own editor.
bool DrawsOwnText(VFormObject* object, const TbRect&) {
  auto* combo = dynamic_cast<VFormObject_ComboBox*>(object);
  return combo && combo->IsEditing();
}

void AdjustNothing(TbRect*, int16_t, const unsigned char*) {}

// Takes at most 255 bytes, what the string buffer holds, and reads the number with a point as
// decimal separator.
double NumberPart(const std::string& text) {
  VStr<255> value;
  value.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  return value.ParseReal(u'.');
}

// Makes a port current for the length of a scope and puts the former one back at its end, on an
// early return too.
struct PortSwap {
  explicit PortSwap(TbPort* port) : saved(TbGetPort()) { TbSetPort(port); }
  ~PortSwap() { TbSetPort(saved); }
  TbPort* saved;
};

}  // namespace

VI_Handler* FormLookHandler(const VFormContext& context) {
  return gLookManager ? gLookManager->GetHandler(context.GetFormLook()) : nullptr;
}

VI_Handler* FormLookHandler(const VFormContext& context, int16_t objectLook) {
  if (objectLook == 0) return FormLookHandler(context);
  return gLookManager ? gLookManager->GetHandler(objectLook) : nullptr;
}

void FillInterfaceObject(VIObj& object, VFormObject& formObject) { object.SetFromFormObject(&formObject); }

// Draws nothing when there is no handler, no device context, an empty area or no offscreen world.
// The margin widens the area on all sides: bounds of 80 by 20 with a margin of 4 give a world of
// 88 by 28.
void DrawInterfaceObject(VPainter& painter, VIObj& object, VI_Handler* handler, int16_t margin) {
  HDC target = painter.GetDC();
  if (!handler || !target) return;
  const TbRect& r = object.data.bounds;
  TbRect area{int16_t(r.top - margin), int16_t(r.left - margin), int16_t(r.bottom + margin),
              int16_t(r.right + margin)};
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  TbGWorldPtr world = nullptr;
  if (width <= 0 || height <= 0 || TbNewGWorld(&world, 32, &area, nullptr, nullptr, 0) != 0) return;
  // The world was made with area as its bounds, so both copies use the same coordinates on either
  // side.
  HDC offscreen = TbGetPortHDCOf(&world->port);
  // What the painter drew under the object stays its background.
  BitBlt(offscreen, area.left, area.top, width, height, target, area.left, area.top, SRCCOPY);
  {
    // The inner scope ends the swap before the world is disposed of, so that the current port is
    // never left on a world that is gone.
    PortSwap port(&world->port);
    DrawWithLookHandler(object, 0, handler);
  }
  offscreen = TbGetPortHDCOf(&world->port);
  BitBlt(target, area.left, area.top, width, height, offscreen, area.left, area.top, SRCCOPY);
  TbDisposeGWorld(world);
}

// False when there is no handler or the look finds no object type for the button; nothing has been
// drawn then.
bool DrawLookPushButton(VPainter& painter, const VFormContext& context, const ObjectRect& rect,
                        const unsigned char* title, bool isDefault) {
  VI_Handler* handler = FormLookHandler(context);
  if (!handler) return false;
  FormObjectLayout layout;
  layout.layoutKind = kLayoutActiveObject;
  layout.windowRect = ToTbRect(rect);
  layout.context = const_cast<VFormContext*>(&context);
  layout.foreColor = kLookOwnFore;
  layout.backColor = kLookOwnBack;
  layout.title = title;
  layout.size = 12;
  layout.handler = handler;
  layout.objectType = isDefault ? kActiveDefaultButton : kActiveButton;
  layout.isDefault = isDefault;
  VIObj object;
  object.SetFromLayout(layout, nullptr);
  if (object.data.objectType == kNoObjectType) return false;
  // Set on the finished object, after SetFromLayout has filled it. The ring lies outside the
  // button's rectangle, hence the margin passed below.
  if (isDefault) object.data.flags |= kIObjDefaultRing;
  DrawInterfaceObject(painter, object, handler, kPushButtonMargin);
  return true;
}

// Runs the work at once, so data need only live until the return. Without a window the current
// port stays in use.
void WithFormPort(const VFormContext& context, void (*work)(void*), void* data) {
  VFormWindow* window = context.FindWindow();
  TbWindowPtr mac = window ? window->GetMacWindow() : nullptr;
  PortSwap port(mac ? &mac->port : TbGetPort());
  work(data);
}

IndicatorFormat ReadIndicatorFormat(const std::string& text) {
  IndicatorFormat format;
  std::string parts[6];
  size_t part = 0;
  for (char c : text) {
    // Only the first five separators split, so the display format may hold its own:
    // "0;100;10;5;2;##0;-##0" leaves "##0;-##0" as the sixth part.
    if (c == kFormatSeparator && part < 5) ++part;
    else parts[part].push_back(c);
  }
  format.minimum = NumberPart(parts[0]);
  format.maximum = NumberPart(parts[1]);
  format.third = NumberPart(parts[2]);
  format.step = NumberPart(parts[3]);
  const double flags = NumberPart(parts[4]);
  // Kept only when it fits a positive int16_t, with any fraction cut off: 16.7 gives 16, while -1
  // and 40000 give 0.
  format.flags = flags > 0 && flags < 32768 ? int16_t(flags) : 0;
  format.display = parts[5];
  return format;
}

bool ParseIndicatorTitle(const unsigned char* title, VI_RangeRecord* range) {
  const IndicatorFormat format = ReadIndicatorFormat(std::string(reinterpret_cast<const char*>(title + 1), title[0]));
  range->minimum = format.minimum;
  range->maximum = format.maximum;
  // The format's third part goes into the range's member named fourth.
  range->fourth = format.third;
  range->step = format.step;
  range->format = format.flags;
  ToPString(format.display, range->formatText, 31);
  return true;
}

// The designated initialisers must keep the order in which RunningFormServices declares its
// members. The entries optionWord, drawInto and adjustGaugeBounds are filled with functions that
// do nothing or answer 0.
RunningFormServices FormLookServices() {
  return RunningFormServices{
      .describe = Describe,
      .optionWord = NoOptions,
      .windowRect = WindowRectOf,
      .title = TitleOf,
      .bevelBlock = BevelBlockOf,
      .tabs = TabsOf,
      .drawInto = NoDrawing,
      .redraw = Redraw,
      .drawOwnText = DrawsOwnText,
      .parseGaugeTitle = ParseIndicatorTitle,
      .adjustGaugeBounds = AdjustNothing,
  };
}
