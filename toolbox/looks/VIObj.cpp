// VIObj: construction, the object kinds, the drawing helpers and the titles.
#include "toolbox/looks/VIObj.h"

#include <cstring>

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/looks/VI_TabInfoBlock.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int16_t kBooleanLabelsList = 145;  // items 1 and 2: the texts of a title-less pair
constexpr int16_t kListSeparatorList = 104;  // item 1: the program's list separator
constexpr int16_t kMostTitleCharacters = 63;
constexpr uint8_t kTitleSeparator = ';';
constexpr uint8_t kHighestObjectType = 29;

// FillActiveObject does not use this mapping but has a switch of its own, so a new type has to be
// entered in both. The two differ at type 21, which is plain here and a pop-up there.
int16_t LookKindOfType(uint8_t type) {
  switch (type) {
    case 2: case 28: return kLookPushButton;
    case 3: return kLookRadioButton;
    case 4: return kLookCheckBox;
    case 12: return kLookThermometer;
    case 13: return kLookRuler;
    case 14: return kLookDial;
    case 16: return kLookTabControl;
    case 18: case 19: case 20: return kLookBevelButton;
    case 22: return kLookButtonGrid;
    case 24: return kLookPopup;
    case 25: case 26: return kLookComboBox;
    case 29: return kLookSplitter;
    default: return kLookPlain;
  }
}

// Writes a Pascal string: the length byte, then the characters. The count must lie between 0 and
// 255 to fit that byte, and out needs count + 1 bytes.
void CopyPart(unsigned char* out, const unsigned char* from, int32_t count) {
  out[0] = uint8_t(count);
  std::memcpy(out + 1, from, size_t(count));
}

// Goes through a Pascal string because the text class converts from that form. A count of up to
// 255 fits the buffer, and a title cannot hold more. Without a system object the decimal separator
// is a full stop.
double PartAsReal(const unsigned char* bytes, int32_t count) {
  if (count <= 0) return 0;
  unsigned char part[256];
  CopyPart(part, bytes, count);
  VStr<255> text;
  text.FromMacPString(part);
  return text.ParseReal(gVSystem ? gVSystem->GetDecimalSeparator() : u'.');
}

}  // namespace

VIObj::VIObj() { Clear(); }

// The copy shares the pointers in the record, such as title and items, but does not own them:
// ownsItems stays 0, so the destructor leaves the tabs alone. The title may even lie in the
// source's titleBuffer, so the copy must not outlive its source. The drawing context starts fresh
// and inactive.
VIObj::VIObj(const VIObj& other)
    : VObject(),
      hiliteState(other.hiliteState),
      data(other.data),
      designMode(other.designMode),
      hasFont(other.hasFont),
      fontId(other.fontId),
      fontSize(other.fontSize),
      fontStyle(other.fontStyle),
      formObject(other.formObject),
      formContext(other.formContext),
      lookHandler(other.lookHandler) {
  // The destructor disposes of the cached buffer, so two objects holding the same one would
  // dispose of it twice.
  data.cachedBuffer = nullptr;
  UpdateGeometry();
  // The copy needs a reference of its own, because each object's destructor releases one.
  if (other.intlManager) {
    intlManager = GetIntlManager(other.intlManager->GetLCID());
  }
}

// The object takes over a cached buffer held by the record, since its destructor disposes of it.
// Tabs in the record stay the caller's, as ownsItems is 0.
VIObj::VIObj(const VIStruct& record) {
  Clear();
  data = record;
  UpdateGeometry();
  const bool enabled = (data.flags & kIObjEnabled) != 0;
  hiliteState = (data.flags2 & kIObjStartsHighlighted) && enabled ? kHiliteHighlighted : kHiliteNormal;
}

VIObj::VIObj(VFormObject* object) {
  Clear();
  SetFromFormObject(object);
}

// The items are deleted for tab controls alone, because other kinds keep something else there, a
// group box its title for one. The drawing context, being a member, is destroyed after this body
// and ends a drawing that is still open.
VIObj::~VIObj() {
  if (intlManager) intlManager->Release();
  if (data.lookKind == kLookTabControl && ownsItems) delete static_cast<VI_TabInfoBlock*>(data.items);
  DisposeCachedBuffer();
}

void VIObj::Clear() {
  data = VIStruct();
  data.objectType = kNoObjectType;
  UpdateGeometry();
  ownsItems = 0;
  designMode = 0;
  resolveInDesign = 0;
  hasFont = 0;
  formObject = nullptr;
  formContext = nullptr;
  lookHandler = nullptr;
  VIntlMgr* standard = GetIntlManager(0);  // a reference for the object
  // Released after the new reference is taken, so that a manager that is both the old and the new
  // one is not let go in between.
  if (intlManager) intlManager->Release();
  intlManager = standard;
}

void VIObj::SetIntlManager(VIntlMgr* manager) {
  if (manager == intlManager) return;
  // Retained before the old one is released, for the same reason as in Clear. Null is accepted and
  // leaves the object without a manager.
  if (manager) manager->Retain();
  if (intlManager) intlManager->Release();
  intlManager = manager;
}

void VIObj::SetObjectKind(uint8_t objectType, bool derive) {
  data.objectType = objectType;
  if (!derive) return;
  // Types above 29, including kNoObjectType, become plain objects. Without derive the look kind
  // keeps its earlier value.
  data.lookKind = objectType <= kHighestObjectType ? LookKindOfType(objectType) : int16_t(kLookPlain);
}

VI_Handler* VIObj::GetLookHandler(VI_Handler* handler) const {
  if (lookHandler) return lookHandler;
  if (handler) return handler;
  return gLookManager ? gLookManager->currentHandler : nullptr;
}

void DrawWithLookHandler(VIObj& object, int16_t flags, VI_Handler* handler) {
  if (VI_Handler* look = object.GetLookHandler(handler)) look->Draw(object, flags, false, false);
}

void VIObj::DrawPart(int16_t part, int32_t value, VI_Handler* handler) {
  if (VI_Handler* look = GetLookHandler(handler)) look->DrawPartOf(*this, part, value);
}

bool VIObj::TrackMouse(TbPoint* start, VI_Handler* handler) {
  VI_Handler* look = GetLookHandler(handler);
  return look && start && look->TrackMouse(*this, *start);
}

void VIObj::ApplyColors(int16_t flags, VI_Handler* handler) {
  if (VI_Handler* look = GetLookHandler(handler)) look->ApplyColorsOf(*this, flags);
}

// Without any handler the two colours are left as the caller set them, so the caller should give
// them a value first. The same holds for the rectangles of GetTextRect, GetBounds and FindTabAt.
void VIObj::GetColors(TbRGBColor* fore, TbRGBColor* back, VI_Handler* handler) {
  if (VI_Handler* look = GetLookHandler(handler)) look->GetObjectColors(*this, *fore, *back);
}

void VIObj::PrepareObject(VI_Handler* handler) {
  if (VI_Handler* look = GetLookHandler(handler)) look->PrepareObject(*this);
}

void VIObj::GetTextRect(TbRect* out, VI_Handler* handler) {
  if (VI_Handler* look = GetLookHandler(handler)) look->GetTextRect(*this, *out);
}

void VIObj::GetBounds(TbRect* out, VI_Handler* handler) {
  if (VI_Handler* look = GetLookHandler(handler)) look->GetBounds(*out, *this);
}

bool VIObj::UpdateButtonLike(VI_Handler* handler) {
  VI_Handler* look = GetLookHandler(handler);
  return look && look->UpdateButtonLikeOf(*this);
}

void VIObj::UpdateDrawRect(VI_Handler* handler) {
  if (VI_Handler* look = GetLookHandler(handler)) look->UpdateDrawRectOf(*this);
}

int16_t VIObj::FindTabAt(TbPoint point, TbRect* out, VI_Handler* handler) {
  VI_Handler* look = GetLookHandler(handler);
  return look ? look->FindTabAt(*this, point, *out) : int16_t(-1);
}

// The old buffer goes first, so a rendering that fails leaves no stale picture: cachedBuffer is
// then null and SelectCachedBuffer answers false.
void VIObj::RenderToCache(const TbRect* rect) {
  DisposeCachedBuffer();
  VI_Handler* look = GetLookHandler(nullptr);
  if (!formObject) {
    if (!look || !rect) return;
    VIObj placeholder;
    placeholder.SetBounds(*rect);
    look->DrawPlaceholder(placeholder);
    return;
  }
  // UpdateDrawRect changes the object's own bounds to the area its drawing covers. That area is
  // noted for the buffer, and the real bounds are put back at once.
  const TbRect kept = data.bounds;
  UpdateDrawRect(nullptr);
  const TbRect drawn = data.bounds;
  SetBounds(kept);
  TbGWorldPtr world = nullptr;
  // The buffer takes the drawn area as its bounds, so the form object can draw at its usual
  // coordinates without a shift.
  if (TbNewGWorld(&world, 0, &drawn, nullptr, nullptr, 0) != 0) world = nullptr;
  if (world) {
    TbPort* keptPort = nullptr;
    void* keptDevice = nullptr;
    // The current port and device are noted before the switch and restored after the drawing, so
    // the caller goes on drawing where it was.
    TbGetGWorld(&keptPort, &keptDevice);
    TbSetGWorld(&world->port, nullptr);
    DrawFormObjectInto(formObject);
    TbSetGWorld(keptPort, keptDevice);
  }
  data.cachedBuffer = world;
  data.cachedBufferRect = drawn;
}

void VIObj::SetBounds(const TbRect& bounds) {
  data.bounds = bounds;
  UpdateGeometry();
}

// Copies the record's bounds into the members that callers read directly. Code that writes
// data.bounds without SetBounds leaves them stale. With left 10 and right 110 the width is 100.
void VIObj::UpdateGeometry() {
  left = data.bounds.left;
  top = data.bounds.top;
  right = data.bounds.right;
  bottom = data.bounds.bottom;
  width = int16_t(data.bounds.right - data.bounds.left);
  height = int16_t(data.bounds.bottom - data.bounds.top);
}

// TbRect lists top, left, bottom, right. Bounds of 0, 0, 20, 100 with dh 3 and dv 2 become 2, 3,
// 18, 97, and negative amounts enlarge the object.
void VIObj::InsetBounds(int16_t dh, int16_t dv) {
  const TbRect& b = data.bounds;
  SetBounds(TbRect{int16_t(b.top + dv), int16_t(b.left + dh), int16_t(b.bottom - dv), int16_t(b.right - dh)});
}

void VIObj::BeginDrawing(TbPort* port, int16_t) { drawingContext.Begin(port); }

void VIObj::ApplyFont() {
  // Kinds filled without a font keep whatever font the port has.
  if (!hasFont) return;
  TbTextFont(fontId);
  TbTextSize(fontSize);
  TbTextFace(uint8_t(fontStyle));
}

// Leaves the cached buffer as the current port without noting the earlier one, so the caller must
// save and restore that itself.
bool VIObj::SelectCachedBuffer() {
  if (!data.cachedBuffer) return false;
  TbSetGWorld(&data.cachedBuffer->port, nullptr);
  return true;
}

void VIObj::DisposeCachedBuffer() {
  if (data.cachedBuffer) TbDisposeGWorld(data.cachedBuffer);
  data.cachedBuffer = nullptr;
}

// While an offscreen buffer is open its context wins, so that drawing through the DC lands in the
// buffer and not on the port behind it.
HDC VIObj::GetDrawingDC() const {
  return drawingContext.GetBufferDC() ? drawingContext.GetBufferDC() : drawingContext.GetPortDC();
}

int16_t VIObj::GetTitleLength() const { return data.title ? data.title[0] : 0; }

// Mind the order of the parameters: the second text comes first. "Yes;No" gives first "Yes" and
// second "No", and "Yes;" gives an empty second. Without a ";" the second buffer is not written at
// all.
bool VIObj::SplitTitle(unsigned char* second, unsigned char* first) const {
  if (GetTitleLength() == 0) {
    GetIndexedString(first, kBooleanLabelsList, 1);
    GetIndexedString(second, kBooleanLabelsList, 2);
    return true;
  }
  // The cut comes before the search, so a ";" beyond character 63 does not split the title.
  const int32_t length = GetTitleLength() < kMostTitleCharacters ? GetTitleLength() : kMostTitleCharacters;
  const unsigned char* chars = data.title + 1;
  for (int32_t i = 0; i < length; ++i) {
    if (chars[i] != kTitleSeparator) continue;
    CopyPart(first, chars, i);
    CopyPart(second, chars + i + 1, length - i - 1);
    return true;
  }
  CopyPart(first, chars, length);
  return false;
}

void VIObj::GetTitleRange(double* first, double* second) const {
  *first = *second = 0;
  const int32_t length = GetTitleLength();
  if (length == 0) return;
  unsigned char separator[256];
  GetIndexedString(separator, kListSeparatorList, 1);
  const unsigned char* chars = data.title + 1;
  const int32_t mark = separator[0] ? separator[0] : 0;
  // The separator may be several bytes long, and the bound keeps the comparison inside the title.
  // With "0;100" and ";" the match is at i = 1, leaving 1 character for the first number and 5 - 1
  // - 1 = 3 for the second. An empty separator skips the loop, and the whole title is read as the
  // first number.
  for (int32_t i = 0; mark && i + mark <= length; ++i) {
    if (std::memcmp(chars + i, separator + 1, size_t(mark)) != 0) continue;
    *first = PartAsReal(chars, i);
    *second = PartAsReal(chars + i + mark, length - i - mark);
    return;
  }
  *first = PartAsReal(chars, length);
}

// The manager is the form object's, or the program's default one that Clear took.
int16_t VIObj::GetScriptCode() const { return intlManager ? intlManager->GetScriptCode() : 0; }
