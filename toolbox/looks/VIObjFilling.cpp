// VIObj: filling an interface object from a running form's object, by the kind of its layout
// record and, for active objects, by their object type.
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_TabInfoBlock.h"
#include "toolbox/system/VIntlManagerRoot.h"

namespace {

constexpr uint8_t kSubAreaType = 23;
constexpr int32_t kSubAreaForeColor = 1000;
constexpr int32_t kSubAreaBackColor = 1001;
constexpr int32_t kKind18Fore = 255;

// The width of a vertical scroll bar (SM_CXVSCROLL of the display's system metrics).
constexpr int16_t kScrollBarWidth = 16;

// Two-state objects turn any value but 0 into 1, so 7 and -1 both give 1. Three-state objects are
// held to 0 to 2, so -1 gives 0 and 7 gives 2.
int32_t ThreeStateValue(int32_t value, bool threeState) {
  if (!threeState) return value != 0 ? 1 : 0;
  if (value < 0) return 0;
  return value > 2 ? 2 : value;
}

// The kinds drawn as lines and shapes, whose object type is their layout kind.
bool IsShapeKind(int16_t kind) {
  return kind == kLayoutRectangle || kind == kLayoutRoundRect || kind == kLayoutOval || kind == kLayoutLine ||
         kind == kLayoutKind19;
}

}  // namespace

void VIObj::SetFromFormObject(VFormObject* object) {
  FormObjectLayout layout;
  // Cleared before the question is asked, so an object that cannot be described leaves an empty
  // record and not the one of an earlier filling.
  Clear();
  if (!DescribeFormObject(object, &layout)) return;
  SetFromLayout(layout, object);
}

// Fills in three steps: what all kinds share, then the switch by layout kind, then the parts that
// depend on what the switch set. Titles are taken over as pointers, so the text behind them must
// outlive this object.
void VIObj::SetFromLayout(const FormObjectLayout& layout, VFormObject* object) {
  Clear();
  formObject = object;  // the active objects ask it for their tabs
  SetBounds(layout.windowRect);
  data.borderStyle = layout.borderStyle;
  data.foreColor = layout.foreColor;
  data.backColor = layout.backColor;
  lookHandler = layout.handler;
  switch (layout.layoutKind) {
    case kLayoutField:
      data.lookKind = layout.booleanField ? kLookBooleanPair : kLookPlain;
      data.objectType = 0;
      // When a field description exists, its enterable setting alone decides, and the disabled
      // state counts only without one.
      if (layout.hasFieldDescription ? layout.fieldEnterable : !layout.disabled) data.flags |= kIObjEnabled;
      if (layout.hasFocus) data.flags |= kIObjFocus;
      data.title = layout.title;
      data.justification = layout.justification;
      data.value = layout.value;
      data.flags &= uint8_t(~kIObjThreeState);
      // Undetermined: a lone box drawn mixed, a pair with neither button on.
      if (layout.booleanField && layout.booleanUndetermined) {
        data.value = 2;
        data.flags |= kIObjThreeState;
      }
      hasFont = 1;
      break;
    case kLayoutRectangle: data.lookKind = kLookRectangle; break;
    case kLayoutRoundRect: data.lookKind = kLookRoundRect; break;
    case kLayoutOval: data.lookKind = kLookOval; break;
    case kLayoutLine: data.lookKind = kLookLine; break;
    case kLayoutText:
      data.lookKind = kLookPlain;
      data.cachedBuffer = nullptr;
      break;
    case kLayoutActiveObject: FillActiveObject(layout); break;
    case kLayoutSubArea: {
      data.lookKind = kLookPlain;
      data.objectType = kSubAreaType;
      data.foreColor = kSubAreaForeColor;
      data.backColor = kSubAreaBackColor;
      // The scroll bars lie outside the layout's rectangle, so the bounds grow to take them in: a
      // right edge of 200 becomes 216 with a vertical bar. SetBounds is needed to bring width and
      // height along.
      TbRect r = data.bounds;
      if (layout.verticalScrollBar) r.right = int16_t(r.right + kScrollBarWidth);
      if (layout.horizontalScrollBar) r.bottom = int16_t(r.bottom + kScrollBarWidth);
      SetBounds(r);
      break;
    }
    case kLayoutKind18:
      data.lookKind = kLookPlain;
      data.objectType = kNoObjectType;
      data.foreColor = kKind18Fore;
      data.backColor = 0;
      break;
    case kLayoutKind19: data.lookKind = kLookRectangle; break;
    case kLayoutGroupBox:
      data.lookKind = kLookGroupBox;
      // For a group box the items pointer carries the title, not a tab list. The destructor does
      // not delete it, because the look kind is not a tab control.
      data.items = layout.groupTitle;
      data.justification = layout.justification;
      hasFont = 1;
      break;
    case kLayoutButtonGrid:
      data.lookKind = kLookButtonGrid;
      data.objectType = 22;
      if (!layout.disabled) data.flags |= kIObjEnabled;
      if (layout.hasFocus) data.flags |= kIObjFocus;
      break;
    default:
      // An unknown kind drops the bounds, colours, handler and form object set above, and the
      // return skips the closing steps, which would set the form object again.
      Clear();
      return;
  }
  if (IsShapeKind(layout.layoutKind)) data.lineRising = layout.lineRising ? 1 : 0;
  // These kinds have no object type of their own, so the layout kind takes its place. The other
  // kinds set the type in their own branch and must not be overwritten here.
  if (IsShapeKind(layout.layoutKind) || layout.layoutKind == kLayoutText || layout.layoutKind == kLayoutGroupBox)
    data.objectType = uint8_t(layout.layoutKind);
  // Text layouts do not set hasFont, so their font is not taken over and ApplyFont does nothing
  // for them.
  if (hasFont) {
    fontId = layout.font;
    fontSize = layout.size;
    fontStyle = layout.style;
  }
  formObject = object;
  formContext = layout.context;
  // Read after the switch, because the branches decide the enabled flag. A default button that is
  // disabled is therefore not highlighted.
  const bool enabled = (data.flags & kIObjEnabled) != 0;
  hiliteState = layout.isDefault && enabled ? kHiliteHighlighted : kHiliteNormal;
}

// Called from SetFromLayout after the form object and bounds are set; the tab control branch
// relies on formObject. The flags are built up from 0, and some types below then change them
// again.
void VIObj::FillActiveObject(const FormObjectLayout& layout) {
  data.objectType = layout.objectType;
  data.flags = 0;
  if (!layout.disabled) data.flags |= kIObjEnabled | kIObjActiveValue;
  if (layout.hasFocus) data.flags |= kIObjFocus;
  if (layout.threeState) data.flags |= kIObjThreeState;
  // The looks draw the default button's frame or ring from this flag.
  if (layout.isDefault) data.flags |= kIObjDefaultRing;
  data.flags2 &= uint8_t(~0x07);
  data.cachedBuffer = nullptr;
  data.title = layout.title;
  data.justification = layout.justification;
  data.value = layout.value;
  hasFont = 1;
  switch (layout.objectType) {
    case 1:
      data.lookKind = kLookPlain;
      // Type 1 counts as disabled whatever the layout says, so it is not highlighted as a default
      // object either.
      data.flags &= uint8_t(~(kIObjEnabled | kIObjActiveValue));
      break;
    case 2: case 28: data.lookKind = kLookPushButton; break;
    case 3: case 4:
      data.lookKind = layout.objectType == 3 ? kLookRadioButton : kLookCheckBox;
      data.value = ThreeStateValue(layout.value, layout.threeState);
      break;
    case 12: case 13: case 14:
      // Relies on the thermometer, ruler and dial look kinds having consecutive values in the
      // order of types 12, 13 and 14: type 14 gives kLookThermometer + 2, which has to be
      // kLookDial.
      data.lookKind = int16_t(kLookThermometer + layout.objectType - 12);
      data.numValue = layout.realValue;
      // For gauges the active-value flag depends on whether the value is a real, replacing the
      // choice made above from the disabled state.
      data.flags = uint8_t(layout.valueIsReal ? data.flags | kIObjActiveValue : data.flags & ~kIObjActiveValue);
      break;
    case 16: {
      data.lookKind = kLookTabControl;
      FormObjectTabs tabs;
      // Without a tab list an empty block is made, so a tab control has a block either way. This
      // object owns it, and ownsItems tells the destructor to delete it.
      data.items = FormObjectTabList(formObject, &tabs) ? new VI_TabInfoBlock(tabs) : new VI_TabInfoBlock(int16_t(0));
      ownsItems = 1;
      break;
    }
    // Type 18 shows no lasting state, so its value is 0, while 19 and 20 take theirs from the
    // pressed state and not from the layout's value.
    case 18: data.lookKind = kLookBevelButton; data.value = 0; break;
    case 19: case 20: data.lookKind = kLookBevelButton; data.value = layout.pressed ? 1 : 0; break;
    case 21: case 24: case 25: case 26: FillPopupTitle(layout); break;
    case 22: data.lookKind = kLookButtonGrid; break;
    case 29: data.lookKind = kLookSplitter; break;
    default: data.lookKind = kLookPlain; break;
  }
}

// A pop-up shows the chosen item of its list or the text of its variable; a title of exactly "!"
// keeps the record's own title.
void VIObj::FillPopupTitle(const FormObjectLayout& layout) {
  const uint8_t type = layout.objectType;
  data.lookKind = type == 25 || type == 26 ? kLookComboBox : kLookPopup;
  // The title was already set to the layout's by FillActiveObject, so returning here is enough to
  // keep it. Type 25 does not take this exit and shows its pop-up text even then.
  if (type != 25 && layout.title && layout.title[0] == 1 && layout.title[1] == '!') return;
  // Starts from an empty string, so an object without pop-up text shows an empty title and not the
  // layout's. The loop runs up to and including the length, since byte 0 is the length itself: two
  // characters take three bytes, and 255 just fill the buffer.
  titleBuffer[0] = 0;
  if (layout.hasPopupText)
    for (int32_t i = 0; i <= layout.popupText[0]; ++i) titleBuffer[i] = layout.popupText[i];
  data.title = titleBuffer;
}
