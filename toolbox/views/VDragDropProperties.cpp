/*
 * Keeps which data types a frame offers and accepts in drags, and carries out drags that use them.
 * The properties live in one flat block, a header followed by entries of equal size, so they can
 * be copied or handed over as plain memory; entries are numbered from 1. A dragger holds its own
 * copy of the properties and a scrap with the data. While it tracks, it tells frames that the drag
 * enters, stays or leaves, and at the end it calls Drop on the frame reached.
 */
#include "toolbox/views/VDragDropProperties.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/VDropFrameLocator.h"
#include "toolbox/views/VFrame.h"

namespace {

// Header fields.
constexpr int32_t kVersionAt = 0, kLeftAt = 2, kTopAt = 6, kRightAt = 10, kBottomAt = 14, kKindsAt = 18,
                  kCapacityAt = 22, kCountAt = 24;
// Entry fields.
constexpr int32_t kOfferedAt = 0, kAcceptedAt = 1, kLengthAt = 2, kNameAt = 4;

// Copies bytes instead of casting the pointer, since fields such as the 32-bit margin at offset 2
// are not aligned for their type.
template <typename T>
T Read(const uint8_t* at) {
  T value{};
  std::memcpy(&value, at, sizeof value);
  return value;
}
template <typename T>
void Write(uint8_t* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// The block comes cleared, so kinds, margins and count begin at 0; there is room for at least one
// entry even when 0 is asked for.
uint8_t* NewBlock(int16_t capacity) {
  const int32_t entries = std::max<int32_t>(capacity, 1);
  auto* block = reinterpret_cast<uint8_t*>(TbNewPtrClear(VDragDropProperties::kHeaderSize + entries * VDragDropProperties::kEntrySize));
  if (!block) return nullptr;
  Write<int16_t>(block + kVersionAt, 1);
  Write<int16_t>(block + kCapacityAt, int16_t(entries));
  return block;
}

}  // namespace

int32_t VDragDropProperties::BlockSize(const uint8_t* block) {
  return block ? kHeaderSize + std::max<int32_t>(Read<int16_t>(block + kCapacityAt), 1) * kEntrySize : 0;
}

// A copy of the header and the used entries, with room for `capacity` entries (at least the count).
uint8_t* VDragDropProperties::CopyBlock(const uint8_t* block, int16_t capacity) {
  const int16_t count = block ? Read<int16_t>(block + kCountAt) : 0;
  uint8_t* copy = NewBlock(std::max(capacity, count));
  if (!copy || !block) return copy;
  // The copied header brings the old capacity along, so the new one is saved here and written back
  // afterwards. Copying a block of 3 entries with capacity 0 asked for gives room for 3.
  const int16_t room = Read<int16_t>(copy + kCapacityAt);
  std::memcpy(copy, block, size_t(kHeaderSize + count * kEntrySize));
  Write<int16_t>(copy + kCapacityAt, room);
  return copy;
}

VDragDropProperties::VDragDropProperties() : fBlock(NewBlock(1)) {}

VDragDropProperties::VDragDropProperties(const VDragDropProperties& other) : fBlock(CopyBlock(other.fBlock, 0)) {}

VDragDropProperties::VDragDropProperties(const uint8_t* block) : fBlock(CopyBlock(block, 0)) {}

// With adopt the object takes over the block itself and disposes of it later, so it must come from
// the same allocator and the caller must not free it; otherwise the caller's block is just copied.
VDragDropProperties::VDragDropProperties(uint8_t* block, bool adopt) : fBlock(adopt ? block : CopyBlock(block, 0)) {}

VDragDropProperties& VDragDropProperties::operator=(const VDragDropProperties& other) {
  if (this != &other) Assign(other.fBlock);
  return *this;
}

VDragDropProperties::~VDragDropProperties() {
  if (fBlock) TbDisposePtr(reinterpret_cast<TbPtr>(fBlock));
}

void VDragDropProperties::Assign(const uint8_t* block) {
  // Copied before the old block goes, so that when memory runs out the present properties stay in
  // force.
  uint8_t* copy = CopyBlock(block, 0);
  if (!copy) return;
  if (fBlock) TbDisposePtr(reinterpret_cast<TbPtr>(fBlock));
  fBlock = copy;
}

uint32_t VDragDropProperties::GetKinds() const { return fBlock ? Read<uint32_t>(fBlock + kKindsAt) : 0; }
void VDragDropProperties::SetKinds(uint32_t mask) {
  if (fBlock) Write<uint32_t>(fBlock + kKindsAt, mask);
}
int16_t VDragDropProperties::Capacity() const { return fBlock ? Read<int16_t>(fBlock + kCapacityAt) : 0; }
int16_t VDragDropProperties::Count() const { return fBlock ? Read<int16_t>(fBlock + kCountAt) : 0; }
void VDragDropProperties::SetCount(int16_t count) { Write<int16_t>(fBlock + kCountAt, count); }

void VDragDropProperties::GetHitMargins(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  *left = fBlock ? Read<int32_t>(fBlock + kLeftAt) : 0;
  *top = fBlock ? Read<int32_t>(fBlock + kTopAt) : 0;
  *right = fBlock ? Read<int32_t>(fBlock + kRightAt) : 0;
  *bottom = fBlock ? Read<int32_t>(fBlock + kBottomAt) : 0;
}

void VDragDropProperties::SetHitMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!fBlock) return;
  Write(fBlock + kLeftAt, left);
  Write(fBlock + kTopAt, top);
  Write(fBlock + kRightAt, right);
  Write(fBlock + kBottomAt, bottom);
}

// The number must lie between 1 and Count. The stored length is held to 0 to kNameLimit, so a
// block from elsewhere cannot make the copy run past the entry's name.
std::u16string VDragDropProperties::EntryName(int16_t number) const {
  const uint8_t* entry = Entry(number);
  const int16_t length = std::clamp<int16_t>(Read<int16_t>(entry + kLengthAt), 0, kNameLimit);
  std::u16string name(size_t(length), u'\0');
  std::memcpy(name.data(), entry + kNameAt, size_t(length) * 2);
  return name;
}

int16_t VDragDropProperties::FindType(const std::u16string& name) const {
  // Cut as AddType cuts the names it stores, so a long name finds its entry again; names alike in
  // their first kNameLimit units count as one type.
  const std::u16string key = name.substr(0, kNameLimit);
  for (int16_t n = 1; n <= Count(); ++n)
    if (EntryName(n) == key) return n;
  return 0;
}

bool VDragDropProperties::Offers(const std::u16string& name) const {
  const int16_t n = FindType(name);
  return n > 0 && Entry(n)[kOfferedAt] != 0;
}

bool VDragDropProperties::Accepts(const std::u16string& name) const {
  const int16_t n = FindType(name);
  return n > 0 && Entry(n)[kAcceptedAt] != 0;
}

// A known type gains flags and loses none: adding an accepted type with offer alone leaves it both
// offered and accepted. A new one takes the entry after the last.
bool VDragDropProperties::AddType(bool offer, bool accept, const std::u16string& name) {
  if (!fBlock) return false;
  if (const int16_t n = FindType(name); n > 0) {
    Entry(n)[kOfferedAt] |= uint8_t(offer);
    Entry(n)[kAcceptedAt] |= uint8_t(accept);
    return true;
  }
  const int16_t count = Count();
  // May replace the block, so the entry's address is taken after it; on failure the count is still
  // unchanged.
  if (!EnsureCapacity(int16_t(count + 1))) return false;
  SetCount(int16_t(count + 1));
  uint8_t* entry = Entry(int16_t(count + 1));
  std::memset(entry, 0, kEntrySize);
  const std::u16string kept = name.substr(0, kNameLimit);
  entry[kOfferedAt] = uint8_t(offer);
  entry[kAcceptedAt] = uint8_t(accept);
  Write<int16_t>(entry + kLengthAt, int16_t(kept.size()));
  std::memcpy(entry + kNameAt, kept.data(), kept.size() * 2);
  return true;
}

// Clears the flags asked for and drops the entry once neither is left. The answer is the number
// the entry had, 0 when the type is unknown; after a drop the next entry bears that number.
int16_t VDragDropProperties::RemoveType(bool offer, bool accept, const std::u16string& name) {
  const int16_t n = FindType(name);
  if (n == 0) return 0;
  uint8_t* entry = Entry(n);
  if (offer) entry[kOfferedAt] = 0;
  if (accept) entry[kAcceptedAt] = 0;
  if (entry[kOfferedAt] == 0 && entry[kAcceptedAt] == 0) RemoveEntry(n);
  return n;
}

// Stops at the first name that cannot be added; those before it stay.
bool VDragDropProperties::AddTypes(bool offer, bool accept, const std::vector<std::u16string>& names) {
  for (const std::u16string& name : names)
    if (!AddType(offer, accept, name)) return false;
  return true;
}

int16_t VDragDropProperties::CountTypes(bool offered, bool accepted) const {
  int16_t counted = 0;
  // An entry with both flags counts once even when both are asked for.
  for (int16_t n = 1; n <= Count(); ++n)
    if ((offered && Entry(n)[kOfferedAt]) || (accepted && Entry(n)[kAcceptedAt])) ++counted;
  return counted;
}

void VDragDropProperties::GetTypeNames(bool offered, bool accepted, std::vector<std::u16string>* names) const {
  names->clear();
  for (int16_t n = 1; n <= Count(); ++n)
    if ((offered && Entry(n)[kOfferedAt]) || (accepted && Entry(n)[kAcceptedAt])) names->push_back(EntryName(n));
}

void VDragDropProperties::RemoveOfferedTypes() {
  // Runs from the end because RemoveEntry moves later entries down: going up, removing entry 2
  // would put the old 3 in its place and the loop would pass it by.
  for (int16_t n = Count(); n >= 1; --n) {
    Entry(n)[kOfferedAt] = 0;
    if (Entry(n)[kAcceptedAt] == 0) RemoveEntry(n);
  }
}

void VDragDropProperties::RemoveAcceptedTypes() {
  for (int16_t n = Count(); n >= 1; --n) {
    Entry(n)[kAcceptedAt] = 0;
    if (Entry(n)[kOfferedAt] == 0) RemoveEntry(n);
  }
}

// Grows to just the number asked for by moving everything to a new block, after which pointers
// into the old one are dead.
bool VDragDropProperties::EnsureCapacity(int16_t entries) {
  if (!fBlock) return false;
  if (Capacity() >= entries) return true;
  uint8_t* grown = CopyBlock(fBlock, entries);
  if (!grown) return false;
  TbDisposePtr(reinterpret_cast<TbPtr>(fBlock));
  fBlock = grown;
  return true;
}

void VDragDropProperties::RemoveEntry(int16_t number) {
  const int16_t count = Count();
  if (number < 1 || number > count) return;
  // Closes the gap: removing entry 2 of 4 moves entries 3 and 4 down, and the freed last slot is
  // cleared. For the last entry nothing is moved.
  std::memmove(Entry(number), Entry(int16_t(number + 1)), size_t(count - number) * kEntrySize);
  std::memset(Entry(count), 0, kEntrySize);
  SetCount(int16_t(count - 1));
}

// Holds when the drag's kind is among this object's kinds and at least one type accepted here is
// offered by the source. Properties carried by the dragger go before those of the source frame;
// without either, or for another sort of dragger, the answer is no.
bool VDragDropProperties::AcceptsDrag(VDragger* drag) {
  auto* carried = dynamic_cast<VDragDropDragger*>(drag);
  if (!carried) return false;
  const VDragDropProperties* source = carried->GetProperties();
  if (!source && drag->GetSourceFrame()) source = drag->GetSourceFrame()->GetDragDropProperties();
  if (!source || !HasKind(carried->GetKind())) return false;
  for (int16_t n = 1; n <= Count(); ++n)
    if (Entry(n)[kAcceptedAt] && source->Offers(EntryName(n))) return true;
  return false;
}

// ---- the drag's data ----

VDragScrap::~VDragScrap() {
  // The scrap owns the handles it keeps.
  for (TbHandle h : fData) TbDisposeHandle(h);
}

// For a kind put in twice this finds the first, so the later data is not what GetData returns.
int32_t VDragScrap::IndexOf(TbTypeCode kind) const {
  const auto found = std::find(fTypes.begin(), fTypes.end(), kind);
  return found == fTypes.end() ? -1 : int32_t(found - fTypes.begin());
}

bool VDragScrap::HasKind(TbTypeCode kind) { return IndexOf(kind) >= 0; }

TbHandle VDragScrap::GetData(TbTypeCode kind) {
  const int32_t at = IndexOf(kind);
  if (at < 0) return nullptr;
  TbHandle copy = fData[size_t(at)];
  // TbHandToHand replaces the handle in the variable by a duplicate, so the caller gets one of its
  // own to dispose of and the scrap keeps its data.
  return TbHandToHand(&copy) == 0 ? copy : nullptr;
}

int32_t VDragScrap::GetDataSize(TbTypeCode kind) {
  const int32_t at = IndexOf(kind);
  // 0 stands for an absent kind as well as for empty data; HasKind tells them apart.
  return at < 0 ? 0 : TbGetHandleSize(fData[size_t(at)]);
}

bool VDragScrap::PutData(TbTypeCode kind, const void* data, int32_t length) {
  if (length < 0) return false;
  TbHandle h = TbNewHandle(length);
  if (!h) return false;
  if (length > 0) std::memcpy(*h, data, size_t(length));
  // Handle and kind share one index in the two lists, so they must be added together.
  fData.push_back(h);
  fTypes.push_back(kind);
  return false;
}

// Adds to what the list already holds, leaving out kinds that are there.
void VDragScrap::GetTypes(std::vector<TbTypeCode>* types) const {
  for (TbTypeCode t : fTypes)
    if (std::find(types->begin(), types->end(), t) == types->end()) types->push_back(t);
}

// ---- the dragger ----

VDragDropDragger::VDragDropDragger(VFrame* source, const VClic& clic, uint32_t kind) : VDragger(source, clic), fKind(kind) {
  SetClipMode(kDragClipScreen);
}

VDragDropDragger::~VDragDropDragger() {
  delete fProperties;
  delete fScrap;
}

VDragScrap& VDragDropDragger::GetDragScrap() {
  // Made at the first request and kept until the dragger goes.
  if (!fScrap) fScrap = new VDragScrap(this);
  return *fScrap;
}

void VDragDropDragger::SetProperties(const VDragDropProperties& properties) {
  delete fProperties;
  fProperties = new VDragDropProperties(properties);
}

VPoint VDragDropDragger::MouseOnScreen() {
  int16_t x = 0, y = 0;
  VSystem::GetMouseScreenPosition(&x, &y);
  return VPoint(x, y);
}

VFrame* VDragDropDragger::LocateFrame(HWND window, const VPoint& point) {
  VDropFrameLocator* locator = GetDropLocator();
  // Without a locator no frame is found and the drag has no target.
  return locator ? locator->LocateDropTarget(this, window, point) : nullptr;
}

// Phase 0 tells the frame that the drag enters, 1 that it leaves and 2 that it moves within. The
// point is turned into the frame's own coordinates: a mouse at 130, 70 over a frame at 100, 50
// gives 30, 20.
void VDragDropDragger::NotifyTarget(VFrame* target, const VPoint& screenPoint, int16_t phase, VPainter* painter,
                                    int32_t) {
  if (!target) return;
  int32_t x = 0, y = 0;
  target->GetScreenPosition(&x, &y);
  // Targets draw their feedback through their own painters: the screen-wide one is not handed on.
  (void)painter;
  target->ShowDropFeedback(this, screenPoint.GetX() - x, screenPoint.GetY() - y, nullptr, phase);
}

void VDragDropDragger::BeginFeedback(VPainter&, int32_t*) {
  SetDragCursor(601);
  // The mouse may already be over a target when the drag starts, and that frame needs its entering
  // call too.
  if (VFrame* target = GetDropFrame()) NotifyTarget(target, MouseOnScreen(), 0, nullptr, 0);
}

void VDragDropDragger::TrackFeedback(VPainter&, VFrame* previous, VFrame* now, int32_t dx, int32_t dy, int32_t*) {
  const VPoint point = MouseOnScreen();
  // The rectangle is in screen coordinates, with its right and bottom edges outside; a width of 0
  // means there is none.
  const bool stays = fStayRect.GetWidth() > 0 && point.GetX() >= fStayRect.GetLeft() &&
                     point.GetX() < fStayRect.GetLeft() + fStayRect.GetWidth() && point.GetY() >= fStayRect.GetTop() &&
                     point.GetY() < fStayRect.GetTop() + fStayRect.GetHeight();
  if (now && now == previous && stays) {
    NotifyTarget(now, point, 2, nullptr, 0);
    return;
  }
  // Leaving comes before entering, also when both are the same frame and the mouse is outside the
  // stay rectangle. The old frame gets the point before the movement: a mouse now at x 200 after a
  // dx of 15 is reported to it at 185.
  if (previous) NotifyTarget(previous, VPoint(point.GetX() - dx, point.GetY() - dy), 1, nullptr, 0);
  if (now) NotifyTarget(now, point, 0, nullptr, 0);
}

void VDragDropDragger::EndFeedback(VPainter&, VFrame* drop, int32_t* result) {
  if (!drop) return;
  const VPoint point = MouseOnScreen();
  // The frame is told that the drag leaves before it gets the drop, so it can take its feedback
  // down before it changes its contents.
  NotifyTarget(drop, point, 1, nullptr, 0);
  int32_t x = 0, y = 0;
  drop->GetScreenPosition(&x, &y);
  drop->Drop(this, point.GetX() - x, point.GetY() - y);
  // Set just when a frame received the drop; otherwise the caller's value stays.
  if (result) *result = 1;
}
