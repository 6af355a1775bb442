/*
 * Receives the host's calls for plug-in areas and routes them to package start and stop, to live
 * area views, or to short-lived frames that stand for an area in the form editor. A live view is
 * created by an init or make event, kept in the host's panel slot, and deleted on close or
 * release. The package records which view has the focus and sends the matching focus events
 * itself. Design frames look up the record field bound to the area, draw its title and state, and
 * pass property blocks between the host's record and an editable handle.
 */
#include "services/quickreport/VQ9_Package.h"

#include <cstring>

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr TbTypeCode kCodeResourceType = TbFourCC("QBNX");
constexpr int16_t kBindingTexts = 11000;
constexpr int16_t kPictureType = 3, kBlobType = 30;
constexpr int16_t kBlack = 10, kRed = 11;
constexpr uint32_t kPlainFocusChange = 1;  // a focus event that leaves the recorded focus alone
constexpr int32_t kDesignDrawn = 102;
constexpr uint16_t kHasPropertiesAnswer = 1536;

std::string TextOf(const VString& s) {
  char buffer[512] = {};
  s.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer;
}

std::string FieldName(int16_t table, int16_t field) {
  VStr<255> name;
  VEngine::GetFieldName(name, table, field, false);
  return TextOf(name);
}

int32_t Swapped(int32_t v) { return int32_t(__builtin_bswap32(uint32_t(v))); }

// The graphics port of the moment, put back when the guard goes.
class PortSaver {
 public:
  PortSaver() : fPort(TbGetPort()) {}
  ~PortSaver() { TbSetPort(fPort); }
  PortSaver(const PortSaver&) = delete;
  PortSaver& operator=(const PortSaver&) = delete;

 private:
  TbPort* fPort;
};

}  // namespace

// Without a resource file or a code resource in it, the number keeps its initial value.
VQ9_Package::VQ9_Package() : fResourceFile(ProgramResourceFile()) {
  // The first code resource numbers the package.
  if (fResourceFile && fResourceFile->CountResources(kCodeResourceType) > 0)
    fResourceNumber = fResourceFile->GetIndexedResourceID(kCodeResourceType, 1);
}

// The guard spans the whole call, so whatever port the handlers select, the host gets its own
// back. Negative selectors go to the package itself, and others are dropped unless AcceptsSelector
// takes them.
void VQ9_Package::Dispatch(int32_t selector, AreaCallData* block, void*) {
  PortSaver port;
  if (selector < 0)
    DispatchSystemSelector(selector, block);
  else if (AcceptsSelector(selector))
    DoAreaCall(selector, block);
}

void VQ9_Package::DispatchSystemSelector(int32_t selector, AreaCallData* block) {
  switch (selector) {
    case -1:
    case -200: Init(); break;
    case -2:
    case -220: Deinit(); break;
    case -201:
      // Both process hooks run before the count changes: with two processes counted, a start hook
      // sees 2, and the end hook of the third sees 3.
      ProcessStarted();
      ++fProcessCount;
      break;
    case -202:
      ProcessEnded();
      --fProcessCount;
      break;
    case -3: OnSelectorMinus3(block); break;
    case -4: OnSelectorMinus4(block); break;
    default: break;
  }
}

// Creates the view, stores it in the host's slot, and only then sends it the event that caused its
// creation, so the slot is already filled while the view handles that event. The inner guard
// restores the port after construction, before the event is handled.
void VQ9_Package::DeliverNew(int32_t selector, AreaCallData* block) {
  VPlugIn* view = nullptr;
  {
    PortSaver port;
    view = NewAreaView(selector, block);
  }
  if (!view) return;
  if (block->panelSlot) *block->panelSlot = view;
  DispatchAreaEvent(view, block);
}

void VQ9_Package::DoAreaCall(int32_t selector, AreaCallData* block) {
  if (!block || !block->event) return;
  TbEventRecord& event = *block->event;
  VPlugIn* inCell = block->panelSlot ? *block->panelSlot : nullptr;
  switch (event.what) {
    case kAreaInitEvent:
      // A view exists already, or the area is not shown by a form.
      if (event.message != 0 || event.modifiers == 0) return;
      DeliverNew(selector, block);
      return;
    case kAreaCloseEvent:
    case kAreaReleaseEvent:
      if (!inCell) return;
      DispatchAreaEvent(inCell, block);
      // The close leaves the view to be deleted here.
      if (block->panelSlot) *block->panelSlot = nullptr;
      // The view has handled its close event by now. The slot and the recorded focus must both let
      // go of it before the delete, or later calls would reach a dead view.
      if (fFocusedView == inCell) fFocusedView = nullptr;
      delete inCell;
      return;
    case kDesignDrawEvent:
    case kDesignEditProperties:
    case kDesignReleaseProperties:
    case kDesignHasProperties: {
      // The frame lives for this one event, so nothing it holds carries over to the next. Whatever
      // must last goes back through the block's event or record.
      VQ9_DesignPlugIn* frame = nullptr;
      {
        PortSaver port;
        frame = NewDesignPlugIn(selector, block);
      }
      if (!frame) return;
      frame->HandleDesignEvent(block);
      delete frame;
      return;
    }
    case kAreaMakeEvent: {
      const auto* record = static_cast<const VQ9_AreaMakeRecord*>(block->record);
      if (!record || record->inEditor != 0 || record->designMode == 0) return;
      DeliverNew(selector, block);
      return;
    }
    case kAreaAnswerQuery:
      // An answer of 0 leaves the event untouched. Any other answer is widened with its sign, so
      // -1 arrives in the field as 0xFFFFFFFF.
      if (const int16_t answer = AnswerAreaQuery(selector)) {
        event.message = kAreaAnswerQuery;
        event.when = uint32_t(int32_t(answer));
      }
      return;
    case kAreaPortEvent: {
      PortSaver port;
      return;
    }
    default:
      if (inCell) DispatchAreaEvent(inCell, block);
      return;
  }
}

// Hands a made-up event straight to the view, with all fields but the code zero. The call block is
// copied and given a local slot, so the host's own event and slot stay as they were. Going past
// DispatchAreaEvent keeps these events from changing the recorded focus again.
void VQ9_Package::SendEvent(VPlugIn* view, AreaCallData* block, int16_t code) {
  TbEventRecord stand{};
  stand.what = code;
  VPlugIn* cell = view;
  AreaCallData call = *block;
  call.event = &stand;
  call.panelSlot = &cell;
  view->HandleAreaEvent(call);
}

// The pointer is only looked up among the live views, not followed, so this works even after the
// view was deleted.
void VQ9_Package::DropGoneFocus() {
  if (fFocusedView && LiveViewIndex(fFocusedView) < 0) fFocusedView = nullptr;
}

// Settles the focus first, then delivers the event to the view. The answer is the index of the
// focused view afterwards, or 0 when none has the focus. The focus is checked again after delivery
// because the handler may have removed a view.
int32_t VQ9_Package::DispatchAreaEvent(VPlugIn* view, AreaCallData* block) {
  if (!view || !block || !block->event) return 0;
  DropGoneFocus();
  TbEventRecord& event = *block->event;
  switch (event.what) {
    case kAreaMouseDownEvent:
      // When A has the focus and B is clicked, A gets focus-out, B gets focus-in, and B then gets
      // the mouse-down itself. A click in the view that already has the focus sends no focus
      // events.
      if (view != fFocusedView) {
        if (fFocusedView) SendEvent(fFocusedView, block, kAreaFocusOut);
        fFocusedView = view;
        SendEvent(view, block, kAreaFocusIn);
      }
      break;
    case kAreaFocusIn:
      // Only the previous view needs a made-up event here, since the focus-in itself is delivered
      // to this view after the switch.
      if (fFocusedView && fFocusedView != view) SendEvent(fFocusedView, block, kAreaFocusOut);
      if (event.message != kPlainFocusChange) fFocusedView = view;
      break;
    case kAreaFocusOut:
      if (event.message != kPlainFocusChange) fFocusedView = nullptr;
      break;
    case kAreaPageShown:
      if (view == fFocusedView) {
        SendEvent(view, block, kAreaFocusOut);
        fFocusedView = nullptr;
      }
      break;
    case kAreaDropEvent: {
      // The drag's description is the host's; a view takes it only through its frames' drop
      // operation, which none of this program's area views offer.
      if (event.message != 0 && view->AcceptsDrop(nullptr, VPoint(event.where.h - view->GetWindowX(),
                                                                 event.where.v - view->GetWindowY())))
        event.modifiers = uint16_t(kDropTaken);
      break;
    }
    default: break;
  }
  view->HandleAreaEvent(*block);
  DropGoneFocus();
  if (!fFocusedView) return 0;
  return LiveViewIndex(fFocusedView);
}

// --- the record field bound to an area -----------------------------------------------------------

void VQ9_PlugInDocMgr::Init(int16_t table, const std::string& areaName, uint8_t interprocess) {
  fTable = table;
  fBoundField = 0;
  fTypeMatches = false;
  if (table <= 0 || interprocess != 0 || !(AcceptsPictureField() || AcceptsBlobField())) return;
  const std::string wanted = areaName + "_";
  // Counting down means the highest-numbered field wins if two names match.
  for (int16_t f = VEngine::CountFields(table, false); f >= 1; --f)
    if (FieldName(table, f) == wanted) {
      fBoundField = f;
      break;
    }
  if (fBoundField == 0) return;
  const int16_t type = VEngine::GetFieldType(table, fBoundField, false);
  fTypeMatches = (type == kPictureType && AcceptsPictureField()) || (type == kBlobType && AcceptsBlobField());
}

// --- the design-time frame -----------------------------------------------------------------------

VQ9_DesignPlugIn::VQ9_DesignPlugIn(int32_t, AreaCallData* block) : VFrame(nullptr, nullptr) {
  if (block && block->rectangle) {
    const int16_t* r = block->rectangle;
    // The rectangle is ordered top, left, bottom, right: {10, 20, 60, 220} gives left 20, top 10,
    // width 200 and height 50.
    fLeft = r[1], fTop = r[0], fWidth = r[3] - r[1], fHeight = r[2] - r[0];
  }
  StoreBounds(0, 0, fWidth, fHeight);
  if (block && block->name) {
    // The name is a Pascal string whose first byte is its length. A leading "<>" is removed here
    // so that field names can be built from the bare name, and GetTitle puts it back from
    // fInterprocess.
    fAreaName.assign(reinterpret_cast<const char*>(block->name + 1), block->name[0]);
    if (fAreaName.rfind("<>", 0) == 0) fAreaName.erase(0, 2);
  }
  // These event fields are read as table and interprocess flag for the draw event alone. Frames
  // made for other events keep the initial values.
  if (block && block->event && block->event->what == kDesignDrawEvent) {
    fInterprocess = uint8_t(block->event->where.v != 0);
    fTable = int16_t(block->event->modifiers);
  }
}

VQ9_DesignPlugIn::~VQ9_DesignPlugIn() { delete fDocMgr; }

void VQ9_DesignPlugIn::SetPosition(int32_t x, int32_t y, int16_t mode) {
  if (x == fLeft && y == fTop) return;
  fLeft = x, fTop = y;
  // The bounds stay at 0, 0 because drawing moves the origin to fLeft and fTop instead.
  StoreBounds(0, 0, fWidth, fHeight);
  Invalidate(mode);
}

// Created on first use and deleted with the frame. Init takes the table, name and interprocess
// flag as they are at that moment, so a later change to them would not reach the binding.
VQ9_PlugInDocMgr* VQ9_DesignPlugIn::DocMgr() {
  if (!fDocMgr) {
    fDocMgr = NewDocMgr();
    fDocMgr->Init(fTable, fAreaName, fInterprocess);
  }
  return fDocMgr;
}

// The answer is 0 when no field kind is accepted, 1 for a good binding, 2 to 4 for a field of the
// wrong type, and 5 to 7 for no field. Within each group the order is both kinds, pictures only,
// BLOBs only. The numbers also pick the message in GetTitle, so they must stay in step with that
// list.
int32_t VQ9_DesignPlugIn::BindingState() {
  VQ9_PlugInDocMgr* dm = DocMgr();
  const bool pictures = dm->AcceptsPictureField(), blobs = dm->AcceptsBlobField();
  if (!pictures && !blobs) return 0;
  if (dm->GetBoundField() == 0) return pictures && blobs ? 5 : pictures ? 6 : 7;
  if (dm->TypeMatches()) return 1;
  return pictures && blobs ? 2 : pictures ? 3 : 4;
}

void VQ9_DesignPlugIn::GetTitle(std::string& text, VResourceFile*, int32_t state) {
  text.clear();
  if (fInterprocess) text = "<>";
  text += fAreaName;
  if (state == 0) return;
  text += ": " + fKindLabel + TbIndText(kBindingTexts, int16_t(state));
  const size_t dollar = text.find('$');
  if (dollar == std::string::npos) return;
  // The first "$" stands for a field name. With no field found (5 to 7) it becomes the name that
  // was looked for, such as "Sales_", and otherwise the name of the bound field.
  const std::string name =
      state >= 5 ? fAreaName + "_" : FieldName(DocMgr()->GetTable(), DocMgr()->GetBoundField());
  text.replace(dollar, 1, name);
}

void VQ9_DesignPlugIn::Draw(VPainter& painter) {
  const int32_t state = BindingState();
  std::string title;
  GetTitle(title, ProgramResourceFile(), state);
  painter.SetLineColor(kBlack);
  painter.FrameRectCoords(0, 0, fWidth, fHeight);
  int32_t x = 3;
  const int32_t y = 3;
  if (fIconNumber != 0) {
    VIcon icon = VIcon::VIconFromResource(ProgramResourceFile(), fIconNumber);
    if (icon.GetData()) {
      icon.VShape::SetPosition(x, y);
      painter.DrawIcon(icon, 0);
      // A 32-wide icon moves the text from 3 to 38. Without icon data the text starts at 3.
      x += icon.GetWidth() + 3;
    }
  }
  if (title.empty()) return;
  VStr<255> text;
  text.FromCString(title.c_str(), kCharSetMac);
  painter.SetFontByNumber(0);
  painter.SetTextColor(state <= 1 ? kBlack : kRed);
  painter.DrawTextInBox(text, 0, 0, x, y, fWidth - x - 3, fHeight - 6, true);
}

// The local object's destructor writes the result into the record, so the record is up to date
// only once this returns.
void VQ9_DesignPlugIn::EditProperties(VQ9_PropertiesRecord* record) {
  VQ9_PlugInProperties properties(this, DocMgr(), record);
  properties.Edit();
}

void VQ9_DesignPlugIn::HandleDesignEvent(AreaCallData* block) {
  if (!block || !block->event) return;
  PortSaver port;
  TbEventRecord& event = *block->event;
  VQ9_PlugInDocMgr* dm = DocMgr();
  switch (event.what) {
    case kDesignDrawEvent: {
      // Stored properties are loaded before drawing because the frame is new and knows nothing of
      // them yet.
      if (dm->WantsProperties())
        if (auto* record = static_cast<VQ9_PropertiesRecord*>(block->record);
            record && record->data && record->size)
          LoadProperties(record->data, record->size);
      // The form editor sends this only into its window's port, and a port's context is a window's,
      // an offscreen world's or the null port's, never a recording: the area draws straight into it.
      if (HDC dc = TbGetPortHDC()) {
        // The painter sets the port's context up for its drawing (texts from the pen, solid lines)
        // and gives it back as it was.
        VPainter painter(dc, true);
        const int16_t kind = VEngine::GetFormLookKind();
        painter.SetLook(kind == 1 || kind == 4 || kind == 5 ? 4 : 6);
        painter.PushOrigin(fLeft, fTop);
        Draw(painter);
        painter.PopOrigin();
      }
      event.message = kDesignDrawn;
      break;
    }
    case kDesignEditProperties:
      if (dm->WantsProperties()) {
        auto* record = static_cast<VQ9_PropertiesRecord*>(block->record);
        if (!record) break;
        EditProperties(record);
        // Read after EditProperties has refilled the record, so the answer tells whether
        // properties exist now, not before the edit.
        event.modifiers = record->data && record->size ? kHasPropertiesAnswer : 0;
      }
      break;
    case kDesignReleaseProperties:
      if (dm->WantsProperties()) {
        auto* data = static_cast<int32_t*>(block->record);
        // The block is freed only if it begins with this document manager's signature, so a block
        // of another kind is left alone.
        if (data && *data == dm->GetSignature()) gDefaultMemoryMgr->DisposePtr(data);
      }
      break;
    case kDesignHasProperties:
      if (dm->WantsProperties()) event.message = kDesignHasProperties;
      break;
    default: break;
  }
}

// --- the advanced properties block ---------------------------------------------------------------

VQ9_PlugInProperties::VQ9_PlugInProperties(VQ9_DesignPlugIn* plugIn, VQ9_PlugInDocMgr* docMgr,
                                           VQ9_PropertiesRecord* record)
    : fPlugIn(plugIn), fRecord(record), fSignature(docMgr->GetSignature()), fVersion(docMgr->GetVersion()) {}

// Hands the edited properties back as a plain block allocated with NewPtr, which fits the
// DisposePtr used on release. The handle itself is freed here. With no handle set by this point
// the record is emptied, so an editor that wants to keep the properties must have fetched or set
// one.
VQ9_PlugInProperties::~VQ9_PlugInProperties() {
  if (!fRecord) {
    if (fHandle) DisposeMemHandle(fHandle);
    return;
  }
  if (fHandle) {
    const int32_t size = int32_t(gDefaultMemoryMgr->GetBlockSize(fHandle));
    void* copy = gDefaultMemoryMgr->NewPtr(size);
    if (copy && size > 0) std::memcpy(copy, *fHandle, size_t(size));
    fRecord->data = copy;
    fRecord->size = copy ? size : 0;
    DisposeMemHandle(fHandle);
    fHandle = nullptr;
  } else {
    fRecord->data = nullptr;
    fRecord->size = 0;
  }
}

// Copies the record's block into a handle on first use and returns the same handle afterwards;
// this object keeps ownership. The block must hold at least the 8 bytes of signature and version,
// and a version above fVersion is refused: 3 fails where 2 is the highest known.
TbHandle VQ9_PlugInProperties::GetPropertiesHandle() {
  if (fHandle) return fHandle;
  if (!fRecord || !fRecord->data || fRecord->size < 8) return nullptr;
  int32_t head[2];
  std::memcpy(head, fRecord->data, sizeof head);
  const bool ours = head[0] == fSignature && head[1] <= fVersion;
  // A block in the other byte order is accepted as well, but its bytes are copied unswapped, so
  // whoever reads the handle has to convert them.
  const bool oursSwapped = Swapped(head[0]) == fSignature && Swapped(head[1]) <= fVersion;
  if (!ours && !oursSwapped) return nullptr;
  fHandle = NewMemHandle(fRecord->size);
  if (fHandle) std::memcpy(*fHandle, fRecord->data, size_t(fRecord->size));
  return fHandle;
}

// Takes ownership of the handle and frees the previous one, unless the same handle is set again.
// Setting null makes the destructor empty the record.
void VQ9_PlugInProperties::SetPropertiesHandle(TbHandle handle) {
  if (fHandle && fHandle != handle) DisposeMemHandle(fHandle);
  fHandle = handle;
}

void VQ9_PlugInProperties::Edit() {
  bool owned = false;
  VResourceFile* file = ProgramResourceFile();
  TbHandle h = file ? file->GetNamedResourceC(TbFourCC("STR "), "NoProperties", &owned) : nullptr;
  if (!h || !*h) return;
  unsigned char text[256];
  const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
  // Copies the length byte and the text, 21 bytes for 20 characters and at most 256. The copy is
  // needed because the resource is released before the alert shows.
  std::memcpy(text, bytes, size_t(bytes[0]) + 1);
  file->ReleaseResourceHandle(h);
  ShowAlertWithoutForm(text);
}
