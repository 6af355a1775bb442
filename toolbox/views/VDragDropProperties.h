// VDragDropProperties: what a frame takes part in when something is dragged: the drag kinds it accepts
// (a bit mask, 0 for none), the named data types it offers as a source and accepts as a target, and how
// far its hit area reaches past its rectangle. The whole is one packed block of the memory manager
// (version, margins, kinds, capacity, count, then entries of 70 bytes: offered, accepted, the name's
// length and up to 32 UTF-16 units), so that it can be handed through an area's description.
// VDragScrap: the typed data blocks of one drag. VDragDropDragger: the dragger that carries a drag: its
// kind, a copy of the source's properties and the scrap; it tells the frames under the mouse that the
// drag enters, moves over and leaves them, and hands itself to the target's Drop at the release.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VObject.h"
#include "toolbox/views/VDragger.h"
#include "toolbox/views/VScrap.h"

// The drag kinds in use: a text selection of the method editor, a field of the quick-report editor,
// objects of the design environment.
enum : uint32_t {
  kDragKindEditorText = 2,
  kDragKindQuickReport = 4,
  kDragKindDesignObjects = 1024,
};

class VDragDropProperties : public VObject {
 public:
  static constexpr int32_t kHeaderSize = 26;
  static constexpr int32_t kEntrySize = 70;
  static constexpr int32_t kNameLimit = 32;

  VDragDropProperties();
  VDragDropProperties(const VDragDropProperties& other);
  explicit VDragDropProperties(const uint8_t* block);
  VDragDropProperties(uint8_t* block, bool adopt);
  VDragDropProperties& operator=(const VDragDropProperties& other);
  ~VDragDropProperties() override;

  void Assign(const uint8_t* block);
  const uint8_t* GetBlock() const { return fBlock; }
  // The block's size in bytes.
  static int32_t BlockSize(const uint8_t* block);

  uint32_t GetKinds() const;
  void SetKinds(uint32_t mask);
  void AddKinds(uint32_t mask) { SetKinds(GetKinds() | mask); }
  void ClearKinds() { SetKinds(0); }
  bool HasKind(uint32_t mask) const { return (GetKinds() & mask) != 0; }
  void GetHitMargins(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  void SetHitMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);

  bool HasNoTypes() const { return Count() == 0; }
  int16_t FindType(const std::u16string& name) const;  // from 1; 0 absent
  bool Offers(const std::u16string& name) const;
  bool Accepts(const std::u16string& name) const;
  bool AddType(bool offer, bool accept, const std::u16string& name);
  int16_t RemoveType(bool offer, bool accept, const std::u16string& name);
  bool AddTypes(bool offer, bool accept, const std::vector<std::u16string>& names);
  int16_t CountTypes(bool offered, bool accepted) const;
  void GetTypeNames(bool offered, bool accepted, std::vector<std::u16string>* names) const;
  void RemoveOfferedTypes();
  void RemoveAcceptedTypes();
  bool EnsureCapacity(int16_t entries);
  void RemoveEntry(int16_t number);
  // The source of the drag offers a type this frame accepts, in a kind it accepts.
  bool AcceptsDrag(VDragger* drag);

  int16_t Capacity() const;
  int16_t Count() const;

 private:
  uint8_t* Entry(int16_t number) const { return fBlock + kHeaderSize + (number - 1) * kEntrySize; }
  std::u16string EntryName(int16_t number) const;
  void SetCount(int16_t count);
  static uint8_t* CopyBlock(const uint8_t* block, int16_t capacity);

  uint8_t* fBlock = nullptr;
};

class VDragDropDragger;

class VDragScrap : public VScrap {
 public:
  explicit VDragScrap(VDragDropDragger* owner) : fOwner(owner) {}
  ~VDragScrap() override;
  VDragScrap(const VDragScrap&) = delete;
  VDragScrap& operator=(const VDragScrap&) = delete;

  int32_t CountAvailableKinds() override { return int32_t(fTypes.size()); }
  bool HasKind(TbTypeCode kind) override;
  // A copy of the first block of the type (the caller's), null when absent.
  TbHandle GetData(TbTypeCode kind) override;
  int32_t GetDataSize(TbTypeCode kind) override;
  // A new block with a copy of the bytes, after any of the same type; answers false, as the clipboard's.
  bool PutData(TbTypeCode kind, const void* data, int32_t length) override;
  void GetTypes(std::vector<TbTypeCode>* types) const;
  VDragDropDragger* Owner() const { return fOwner; }

 private:
  int32_t IndexOf(TbTypeCode kind) const;

  VDragDropDragger* fOwner;
  std::vector<TbHandle> fData;
  std::vector<TbTypeCode> fTypes;
};

class VDragDropDragger : public VDragger {
 public:
  VDragDropDragger(VFrame* source, const VClic& clic, uint32_t kind);
  ~VDragDropDragger() override;

  VDragScrap& GetDragScrap();
  bool HasDragScrap() const { return fScrap != nullptr; }
  uint32_t GetKind() const { return fKind; }
  // The source's properties for this drag (a copy); null: the source frame's own are asked.
  VDragDropProperties* GetProperties() const { return fProperties; }
  void SetProperties(const VDragDropProperties& properties);
  void SetStayRect(const VRect& rect) { fStayRect = rect; }
  // The form object the drag started from, by name, and its element (-1 none), for a target outside
  // the forms that hands the drop to a design window.
  void SetSourceObject(const std::string& name, int32_t element) {
    fSourceObject = name;
    fSourceElement = element;
  }
  const std::string& GetSourceObject() const { return fSourceObject; }
  int32_t GetSourceElement() const { return fSourceElement; }

  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy, int32_t* result) override;
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override;
  VFrame* LocateFrame(HWND window, const VPoint& point) override;

  // The target told of the drag at a screen point: phase 0 it enters, 1 it leaves, 2 it moves within.
  void NotifyTarget(VFrame* target, const VPoint& screenPoint, int16_t phase, VPainter* painter, int32_t state);
  // The mouse's screen point now.
  static VPoint MouseOnScreen();

 private:
  VRect fStayRect;
  uint32_t fKind;
  VDragDropProperties* fProperties = nullptr;
  VDragScrap* fScrap = nullptr;
  std::string fSourceObject;
  int32_t fSourceElement = -1;
};

// The drag flavour of design objects, and the properties of a frame of the design environment: kind
// 1024 and "__OBJECTQ9__" accepted; the element is the one of a design window last under the mouse.
inline constexpr char16_t kObjectFlavour[] = u"__OBJECTQ9__";

class DragDropPropertiesQ9Struct : public VDragDropProperties {
 public:
  DragDropPropertiesQ9Struct() {
    AddKinds(kDragKindDesignObjects);
    AddType(false, true, kObjectFlavour);
  }
  int32_t element = 0;
};
