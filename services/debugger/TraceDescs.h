// TraceDescs: the places where the debugger stops a method. A breakpoint (ABreakDesc) is a line of one
// method; a catch command (ACatchDesc and its kinds) is a rule tried before every line any method
// runs. Both share, in ATraceDesc, a serial number, a disabled flag, a condition and a skip count, and
// are kept in arrays whose stream form is stored per user in the structure. Only persistent
// breakpoints are written; a breakpoint whose method is gone is dropped when read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObjectPtrArray.h"
#include "toolbox/values/VStreamableObject.h"

class ACodeDesc;
class VStreamVIT;
struct MethodCall;

enum : int16_t {
  kPictureBreakpoint = 851,
  kPictureBreakpointDisabled = 878,
  kPictureBreakpointTemporary = 879,
};

enum : TbTypeCode {
  kCatchKindCommand = TbFourCC("Comm"),
  kCatchKindMethod = TbFourCC("Meth"),
  kCatchKindVariable = TbFourCC("Vari"),
  kCatchKindExpression = TbFourCC("Expr"),
};

constexpr int16_t kStopReasonList = 880;
constexpr int16_t kDebuggerTextList = 852;
constexpr int16_t kBreakLocationSeparator = 15;
constexpr int32_t kBreakArrayVersion = 2;
constexpr int32_t kCatchArrayVersion = 3;
constexpr int16_t kCatchNameMost = 31;

class ATraceDesc : public VStreamableObject {
 public:
  ATraceDesc();
  ~ATraceDesc() override;
  ATraceDesc(const ATraceDesc&) = delete;
  ATraceDesc& operator=(const ATraceDesc&) = delete;

  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  virtual int16_t GetIconID() const { return fDisabled ? kPictureBreakpointDisabled : kPictureBreakpoint; }
  virtual std::string GetConditionText() const;
  virtual std::string GetText() const = 0;
  virtual std::string GetKindName() const = 0;

  // Parses the text into the condition and answers it in the language's own layout (empty: none).
  std::string SetCondition(const std::string& text);
  bool ShouldStop(MethodCall* frame);
  void SetSkipCount(int16_t count) { fSkipCount = fSkipsLeft = count; }

  int32_t GetSerial() const { return fSerial; }
  void SetSerial(int32_t serial) { fSerial = serial; }
  bool IsDisabled() const { return fDisabled; }
  void SetDisabled(bool disabled) { fDisabled = disabled; }
  int16_t GetSkipCount() const { return fSkipCount; }
  int16_t GetSkipsLeft() const { return fSkipsLeft; }
  TbHandle GetCondition() const { return fCondition; }

 protected:
  int32_t fSerial;
  TbHandle fCondition = nullptr;
  int16_t fReserved = -1;
  int16_t fSkipCount = 0;
  int16_t fSkipsLeft = 0;
  bool fDisabled = false;
};

class ABreakDesc : public ATraceDesc {
 public:
  ABreakDesc() = default;
  ABreakDesc(int16_t format, ACodeDesc* code, int16_t line, bool persistent);
  ~ABreakDesc() override;

  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  std::string GetText() const override;
  std::string GetKindName() const override;

  ACodeDesc* GetCode() const { return fCode; }
  int16_t GetMethodID() const;
  int16_t GetLine() const { return fLine; }
  bool IsPersistent() const { return fPersistent; }
  void SetPersistent(bool persistent) { fPersistent = persistent; }

 private:
  int16_t fFormat = 1;
  ACodeDesc* fCode = nullptr;
  int16_t fLine = 0;
  bool fPersistent = true;
};

class ACatchDesc : public ATraceDesc {
 public:
  virtual bool Matches(MethodCall*) { return false; }
  virtual TbTypeCode GetKind() const { return 0; }
};

class ACatchCommand : public ACatchDesc {
 public:
  explicit ACatchCommand(int16_t command = 0) : fCommand(command) {}
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  std::string GetText() const override;
  std::string GetKindName() const override;
  bool Matches(MethodCall* frame) override;
  TbTypeCode GetKind() const override { return kCatchKindCommand; }
  int16_t GetCommand() const { return fCommand; }

 private:
  int16_t fCommand;
};

class ACatchMethod : public ACatchDesc {
 public:
  explicit ACatchMethod(const std::string& name = {});
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  std::string GetText() const override { return fName; }
  std::string GetKindName() const override;
  bool Matches(MethodCall* frame) override;
  TbTypeCode GetKind() const override { return kCatchKindMethod; }

 private:
  std::string fName;
};

// Listed, stored and read like the others; it never stops a method (nothing defines its test).
class ACatchVariable : public ACatchDesc {
 public:
  explicit ACatchVariable(const std::string& name = {}, bool interprocess = false);
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  std::string GetText() const override;
  std::string GetKindName() const override;
  TbTypeCode GetKind() const override { return kCatchKindVariable; }

 private:
  std::string fName;
  bool fInterprocess;
};

class ACatchExpression : public ACatchDesc {
 public:
  // Takes the tokenised expression.
  explicit ACatchExpression(TbHandle expression = nullptr);
  ~ACatchExpression() override;
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  std::string GetText() const override { return fText; }
  std::string GetKindName() const override;
  bool Matches(MethodCall* frame) override;
  TbTypeCode GetKind() const override { return kCatchKindExpression; }

 private:
  TbHandle fExpression = nullptr;
  std::string fText;
};

// An owning array of descriptors, untyped in its stream form.
class ATraceDescArray : public VObjectPtrArray {
 public:
  explicit ATraceDescArray(bool typed) : VObjectPtrArray(4, true, typed) {}
  // Every way in tells the calls that the debugger may have work (see DebuggerIdle).
  int32_t Add(const void* element) override;
  int32_t AddEmpty(int32_t n, bool zeroFill) override;
  ATraceDesc* At(int32_t index) const { return static_cast<ATraceDesc*>(GetObject(index)); }
  // Searching from the last; -1 when no item has the serial.
  int32_t IndexOfSerial(int32_t serial) const;
  // Puts the object in the item's place and answers the one that was there (the caller's now).
  VStreamableObject* ReplaceAt(int32_t index, VStreamableObject* object);
};

class ABreakDescArray : public ATraceDescArray {
 public:
  ABreakDescArray() : ATraceDescArray(false) {}
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  // Every way in (the reading too) notes the breakpoint's method in the method set.
  int32_t Add(const void* element) override;
  int32_t Add(ABreakDesc* breakpoint) { return AddObject(breakpoint); }
  VStreamableObject* CreateItem(int32_t) override { return new ABreakDesc; }
  void DisposeItem(int32_t index, VStreamableObject* element) override;
  bool CheckVersion(int32_t& version) const override;
  ABreakDesc* Break(int32_t index) const { return static_cast<ABreakDesc*>(GetObject(index)); }
  // The quick test before a scan: whether the method may have breakpoints.
  bool MayHaveBreaks(int16_t methodID) const;

 private:
  void NoteMethod(int16_t methodID);
  std::vector<int16_t> fMethods;  // the method set: one entry per breakpoint, kept sorted
};

class ACatchDescArray : public ATraceDescArray {
 public:
  ACatchDescArray() : ATraceDescArray(true) {}
  VStreamableObject* CreateItem(int32_t kind) override;
  int32_t GetItemKind(const VStreamableObject* element) const override;
  bool CheckVersion(int32_t& version) const override;
  ACatchDesc* Catch(int32_t index) const { return static_cast<ACatchDesc*>(GetObject(index)); }
};

// A catch made from a typed text: an expression of several tokens, else by its one token's kind (a
// command, a method, a process or interprocess variable); null for anything else.
ACatchDesc* NewCatchFromText(const std::string& text);
