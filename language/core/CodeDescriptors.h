// CodeDescriptors: a small object that points at one piece of the language's code without holding
// it (a project method, a form's or an object's method, a table's trigger or formula, a database
// method, a call-back or an expression), so that whoever names, keeps or reopens code can write it
// to an interface-object stream, complete it from the structure, name it and compare it.
// A table is kept as its descriptor handle and written in the field-reference form (table number,
// field 0, the subtable path), so a descriptor read back finds a subtable again by its path.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VStreamableObject.h"

class VStreamVIT;

enum : int32_t {
  kCodeProjectMethod = 1,
  kCodeObjectMethod = 2,
  kCodeFormMethod = 3,
  kCodeTableFormula = 4,
  kCodeDatabaseMethod = 5,
  kCodeCallBack = 6,
  kCodeTrigger = 7,
  kCodeExpression = 8,
};

// The stream tags of the descriptor classes.
enum : int16_t {
  kCodeDescTagPlain = 871,
  kCodeDescTagObject = 869,
  kCodeDescTagForm = 870,
  kCodeDescTagContext = 693,
};

constexpr int16_t kCodeDescMostPath = 5;
constexpr int16_t kCodeDescBadPath = -1;

class ACodeDesc : public VStreamableObject {
 public:
  ACodeDesc(int32_t kind, int16_t codeNumber) : fKind(kind), fCodeNumber(codeNumber) {}
  // A copy describes the same code; the loaded code stays with the original.
  ACodeDesc(const ACodeDesc& other) : VStreamableObject(other), fKind(other.fKind), fCodeNumber(other.fCodeNumber) {}
  ACodeDesc& operator=(const ACodeDesc&) = delete;
  ~ACodeDesc() override;

  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  virtual int16_t GetStreamTag() const { return kCodeDescTagPlain; }
  // The display name, cut at maximum (at most 255); empty when the descriptor cannot be resolved.
  virtual void GetName(unsigned char* name, int16_t maximum, bool quiet) = 0;
  virtual bool Resolve() { return true; }
  virtual ACodeDesc* Clone() const = 0;
  // Resolves both, then compares kinds and code numbers.
  virtual bool IsEqual(ACodeDesc& other);

  int32_t GetKind() const { return fKind; }
  int16_t GetCodeNumber() const { return fCodeNumber; }
  // The method the call entered runs: a descriptor made without its number (a project method named
  // by its name) takes it then.
  void TakeEnteredMethod(int16_t methodNumber) {
    if (fCodeNumber == 0) fCodeNumber = methodNumber;
  }
  TbHandle GetCodeHandle() const { return fCode; }

 protected:
  // The naming step all named classes share: empties the name, resolves, and with quiet clear names
  // a missing code resource; true when the class is to build the name itself.
  bool BeginName(unsigned char* name, bool quiet);

  int32_t fKind;
  int16_t fCodeNumber;
  TbHandle fCode = nullptr;
};

class AProcDesc : public ACodeDesc {
 public:
  AProcDesc() : ACodeDesc(kCodeProjectMethod, 0) {}
  // By number: the method of that number, resolved later; else the entry at that place of the
  // project method list (from 1), "??" below 1.
  AProcDesc(int16_t indexOrNumber, bool byNumber);
  explicit AProcDesc(const unsigned char* name);

  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  void GetName(unsigned char* name, int16_t maximum, bool quiet) override;
  bool Resolve() override;
  ACodeDesc* Clone() const override { return new AProcDesc(*this); }
  // The method's code resource, copied into the code handle; false when the structure has none.
  bool LoadCode();
  // Describes method number instead, as a descriptor made by number is, where nothing was resolved
  // or loaded for the one it describes; false, with nothing changed, otherwise.
  bool Renumber(int16_t number) {
    if (fResolved || fCode) return false;
    fCodeNumber = number;
    return true;
  }

 private:
  unsigned char fName[32] = {0};
  bool fResolved = false;
};

class ALayoutDesc : public ACodeDesc {
 public:
  ALayoutDesc() : ACodeDesc(kCodeFormMethod, 0) {}
  // The form at that place (from 1) of the table's form list; "??" without a table or below 1.
  ALayoutDesc(TbHandle table, int16_t formIndex);

  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  int16_t GetStreamTag() const override { return kCodeDescTagForm; }
  void GetName(unsigned char* name, int16_t maximum, bool quiet) override;
  bool Resolve() override;
  ACodeDesc* Clone() const override { return new ALayoutDesc(*this); }

 private:
  int16_t fFormNumber = 0;
  unsigned char fFormName[32] = {0};
  TbHandle fTable = nullptr;
  bool fResolved = false;
};

class AScriptDynaDesc : public ACodeDesc {
 public:
  AScriptDynaDesc() : ACodeDesc(kCodeObjectMethod, 0) {}
  AScriptDynaDesc(TbHandle table, int16_t formNumber, int16_t codeNumber, const unsigned char* formName,
                  const unsigned char* objectName);

  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  int16_t GetStreamTag() const override { return kCodeDescTagObject; }
  void GetName(unsigned char* name, int16_t maximum, bool quiet) override;
  bool Resolve() override;
  ACodeDesc* Clone() const override { return new AScriptDynaDesc(*this); }
  // An object of a subform: the table and the form the subform shows.
  void SetSubform(int16_t table, int16_t form) {
    fSubformTable = table;
    fSubform = form;
  }

 private:
  TbHandle fTable = nullptr;
  int16_t fFormNumber = 0;
  unsigned char fFormName[32] = {0};
  unsigned char fObjectName[64] = {0};
  bool fResolved = false;
  int16_t fSubformTable = 0;
  int16_t fSubform = 0;
};

class AFileFormulaDesc : public ACodeDesc {
 public:
  explicit AFileFormulaDesc(TbHandle table = nullptr);

  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  void GetName(unsigned char* name, int16_t maximum, bool quiet) override;
  ACodeDesc* Clone() const override { return new AFileFormulaDesc(*this); }

 private:
  TbHandle fTable = nullptr;
};

class ADBProcDesc : public ACodeDesc {
 public:
  explicit ADBProcDesc(int16_t index = 0) : ACodeDesc(kCodeDatabaseMethod, 0), fIndex(index) {}

  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  void GetName(unsigned char* name, int16_t maximum, bool quiet) override;
  bool Resolve() override;
  ACodeDesc* Clone() const override { return new ADBProcDesc(*this); }

 private:
  int16_t fIndex;  // 1 to 10
};

class ATriggerDesc : public ACodeDesc {
 public:
  explicit ATriggerDesc(TbHandle table = nullptr) : ACodeDesc(kCodeTrigger, 0), fTable(table) {}
  TbHandle GetTable() const { return fTable; }

  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  void GetName(unsigned char* name, int16_t maximum, bool quiet) override;
  bool Resolve() override;
  ACodeDesc* Clone() const override { return new ATriggerDesc(*this); }

 private:
  TbHandle fTable = nullptr;
};

// Code without a stream form of its own: a plug-in's call-back and an expression given as text,
// each kept with the subtable context it runs in.
class AExternalCallBackDesc : public ACodeDesc {
 public:
  explicit AExternalCallBackDesc(void* context = nullptr) : ACodeDesc(kCodeCallBack, 0), fContext(context) {}

  int32_t ReadContent(VStreamVIT&, int32_t) override { return 0; }
  int32_t WriteContent(VStreamVIT&) const override { return 0; }
  int16_t GetStreamTag() const override { return kCodeDescTagContext; }
  void GetName(unsigned char* name, int16_t maximum, bool quiet) override;
  ACodeDesc* Clone() const override { return new AExternalCallBackDesc(*this); }

 protected:
  AExternalCallBackDesc(int32_t kind, void* context) : ACodeDesc(kind, 0), fContext(context) {}
  void* fContext;
};

class AExpressionDesc : public AExternalCallBackDesc {
 public:
  explicit AExpressionDesc(void* context = nullptr) : AExternalCallBackDesc(kCodeExpression, context) {}
  ACodeDesc* Clone() const override { return new AExpressionDesc(*this); }
};

// An empty descriptor of the class of that kind (1, 2, 3, 4, 5 and 7), null for any other; the
// caller owns it.
ACodeDesc* NewCodeDescForKind(int32_t kind);
// The kind as 16 bits, then the content.
int32_t WriteCodeDescWithKind(VStreamVIT& stream, const ACodeDesc& descriptor);
// The descriptor the stream holds, null (with the error of reading the kind) for a kind without a
// class, or when its content does not read; the caller owns it.
int32_t ReadCodeDescWithKind(VStreamVIT& stream, ACodeDesc** descriptor);
