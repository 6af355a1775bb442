// VQ9_Package: a package compiled into the program that the plug-in host drives as it drives a loaded
// plug-in: one entry called with a selector and the area's call data turns into the package's virtual
// operations, one area view per area shown at run time, the keyboard focus among those views, and a
// small frame that stands for an area in the form editor (its icon and a title telling whether a
// record field is bound to it). VQ9_PlugInDocMgr finds that field; VQ9_PlugInProperties carries the
// area's advanced properties block between the form and the package.
//
// The area's event record is the host's TbEventRecord: the code in `what`, the 32-bit value in
// `message`, then `when`, `where` (vertical, horizontal) and `modifiers`, which some events use for
// a 16-bit value of their own. A record an event points to (the properties of a design event, the
// record of event 602) comes as the call data's `record`.
#pragma once

#include <cstdint>
#include <string>

#include "language/callback/PluginAreaDesign.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/views/VFrame.h"
#include "toolbox/views/VPlugIn.h"

class VPainter;
class VQ9_DesignPlugIn;
class VQ9_PlugInDocMgr;
class VResourceFile;

// The form's record of an area's advanced properties: the block and its size.
using VQ9_PropertiesRecord = AreaPropertiesRecord;

// What event 602 points to: the host's record of the area being made.
struct VQ9_AreaMakeRecord {
  uint8_t designMode = 0;
  uint8_t inEditor = 0;
};

// The design events and the few run-time events the framework reads itself.
enum : int16_t {
  kDesignDrawEvent = 26,
  kDesignEditProperties = 600,
  kDesignReleaseProperties = 601,
  kAreaMakeEvent = 602,
  kDesignHasProperties = 603,
  kAreaAnswerQuery = 604,
  kAreaPortEvent = 605,
  kAreaReleaseEvent = 606,
  kAreaDropEvent = 84,
};
constexpr int32_t kAreaSelector = 1;
constexpr int16_t kDropTaken = 20299;    // 'OK'
constexpr int16_t kDropRefused = 20047;  // 'NO'

class VQ9_Package : public VObject {
 public:
  VQ9_Package();
  ~VQ9_Package() override = default;

  virtual bool Init() { return true; }
  virtual void Deinit() {}
  virtual void ProcessStarted() {}
  virtual void ProcessEnded() {}
  virtual void OnSelectorMinus3(AreaCallData*) {}
  virtual void OnSelectorMinus4(AreaCallData*) {}
  virtual bool AcceptsSelector(int32_t selector) { return selector == kAreaSelector; }
  virtual void DoAreaCall(int32_t selector, AreaCallData* block);
  virtual VPlugIn* NewAreaView(int32_t, AreaCallData*) { return nullptr; }
  virtual int32_t DispatchAreaEvent(VPlugIn* view, AreaCallData* block);
  virtual VQ9_DesignPlugIn* NewDesignPlugIn(int32_t, AreaCallData*) { return nullptr; }
  virtual int16_t AnswerAreaQuery(int32_t) { return 0; }
  // The area views alive now, in the order the focus index counts them; none in the base.
  virtual int32_t LiveViewIndex(const VPlugIn*) const { return -1; }

  void Dispatch(int32_t selector, AreaCallData* block, void* data);
  void DispatchSystemSelector(int32_t selector, AreaCallData* block);

  int32_t GetProcessCount() const { return fProcessCount; }
  VPlugIn* GetFocusedView() const { return fFocusedView; }
  void SetFocusedView(VPlugIn* view) { fFocusedView = view; }
  int16_t GetResourceNumber() const { return fResourceNumber; }
  const std::string& GetCodeResourceName() const { return fCodeResourceName; }

 protected:
  void SetResourceNumber(int16_t number) { fResourceNumber = number; }

 private:
  // The view gets event `code` with 0 in its message, through the block whose record and view cell
  // stand for it for the call.
  void SendEvent(VPlugIn* view, AreaCallData* block, int16_t code);
  void DropGoneFocus();
  void DeliverNew(int32_t selector, AreaCallData* block);

  std::string fName;
  std::string fCodeResourceName;
  int32_t fUnused = 0;
  VResourceFile* fResourceFile = nullptr;
  int32_t fProcessCount = 0;
  VPlugIn* fFocusedView = nullptr;
  int16_t fResourceNumber = -1;
};

class VQ9_PlugInDocMgr : public VObject {
 public:
  virtual bool WantsProperties() { return true; }
  virtual int32_t GetSignature() { return 0; }
  virtual int32_t GetVersion() { return 0; }
  virtual bool AcceptsBlobField() { return false; }
  virtual bool AcceptsPictureField() { return false; }

  void Init(int16_t table, const std::string& areaName, uint8_t interprocess);
  int16_t GetTable() const { return fTable; }
  int16_t GetBoundField() const { return fBoundField; }
  bool TypeMatches() const { return fTypeMatches; }

 private:
  int16_t fTable = 0;
  int16_t fBoundField = 0;
  bool fTypeMatches = false;
};

class VQ9_DesignPlugIn : public VFrame {
 public:
  VQ9_DesignPlugIn(int32_t selector, AreaCallData* block);
  ~VQ9_DesignPlugIn() override;

  void SetPosition(int32_t x, int32_t y, int16_t mode) override;
  void Draw(VPainter& painter) override;
  VFrame* GetWindowFrame() const override { return nullptr; }

  // The title: the area's name and, for a binding state other than 0, the state's text with the
  // field's name in place of its "$".
  virtual void GetTitle(std::string& text, VResourceFile* file, int32_t state);
  virtual void SetPropertiesData(void* data, int32_t size) {
    if (data) LoadProperties(data, size);
  }
  virtual void ReleaseProperties() {}
  virtual void EditProperties(VQ9_PropertiesRecord* record);
  virtual void LoadProperties(void*, int32_t) {}
  virtual VQ9_PlugInDocMgr* NewDocMgr() { return new VQ9_PlugInDocMgr; }

  void HandleDesignEvent(AreaCallData* block);
  // 0 to 7: whether the area takes pictures or BLOBs and whether a field of a right type is bound.
  int32_t BindingState();
  VQ9_PlugInDocMgr* DocMgr();
  const std::string& GetAreaName() const { return fAreaName; }
  int32_t GetGlobalLeft() const { return fLeft; }
  int32_t GetGlobalTop() const { return fTop; }

 protected:
  int16_t fIconNumber = 0;
  std::string fKindLabel;

 private:
  int32_t fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
  VQ9_PlugInDocMgr* fDocMgr = nullptr;
  std::string fAreaName;
  uint8_t fInterprocess = 0;
  int16_t fTable = 0;
};

class VQ9_PlugInProperties : public VObject {
 public:
  VQ9_PlugInProperties(VQ9_DesignPlugIn* plugIn, VQ9_PlugInDocMgr* docMgr, VQ9_PropertiesRecord* record);
  // The edited block goes back into the record (a copy), or the record is cleared without one.
  ~VQ9_PlugInProperties() override;

  virtual void Edit();

  // The record's block when it carries our signature and a version not newer than ours (as stored or
  // byte-swapped), copied as stored; null otherwise.
  TbHandle GetPropertiesHandle();
  void SetPropertiesHandle(TbHandle handle);
  VQ9_DesignPlugIn* GetDesignPlugIn() const { return fPlugIn; }
  void GetSignatureAndVersion(int32_t* signature, int32_t* version) const {
    *signature = fSignature;
    *version = fVersion;
  }

 private:
  VQ9_DesignPlugIn* fPlugIn;
  VQ9_PropertiesRecord* fRecord;
  int32_t fSignature;
  int32_t fVersion;
  TbHandle fHandle = nullptr;
};
