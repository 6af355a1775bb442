// AWatch: the watch items, each backing one row of the debugger's watch views: it names itself,
// gives its value as text in a level of the call chain, and writes itself to a stream. Expressions
// (kind 10) cover what a user types or drops: a variable, a local, a field, a parameter or any
// expression of the language; a parameter item (kind 5) shows one parameter of a call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStreamableObject.h"

class AStack;
struct MethodCall;

// The view's options (the state word its window keeps).
enum : uint32_t {
  kWatchShowIcons = 1,
  kWatchShowNumbers = 2,
  kWatchShowTypes = 4,
  kWatchExpressionMode = 8,
  kWatchByName = 16,
  kWatchHexadecimal = 32,
};

enum : int32_t {
  kWatchParameter = 5,
  kWatchExpression = 10,
};

class AWatch : public VStreamableObject {
 public:
  explicit AWatch(int32_t kind) : fKind(kind) {}
  int32_t GetKind() const { return fKind; }
  virtual std::string GetName() const = 0;
  // The value as text in the level of the frame; false when it cannot be had.
  virtual bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) = 0;
  virtual AWatch* Clone() const = 0;
  virtual bool IsSame(const AWatch& other) const { return other.fKind == fKind && other.GetName() == GetName(); }
  // A row that lists others when it is expanded.
  virtual bool IsContainer() const { return false; }
  // Whether its row has rows under it as the value stands in the level of the frame.
  virtual bool HasChildren(AStack*, MethodCall*) { return IsContainer(); }
  virtual void Expanding(std::vector<std::unique_ptr<AWatch>>*) {}
  // The same in a level of the call chain at its shown line (what a method's locals and the objects
  // of its line need).
  virtual void ExpandingIn(AStack*, MethodCall*, int16_t, std::vector<std::unique_ptr<AWatch>>* children) {
    Expanding(children);
  }
  // An expanded row whose rows no longer show what it lists (they are made again).
  virtual bool NeedsRebuild() { return false; }
  // Told when its row collapses: true when the rows it listed go with it.
  virtual bool Collapsed() { return true; }
  virtual int16_t GetIconID() const { return 0; }
  // A value the user may type; the text typed, false when refused.
  virtual bool IsValueEditable() const { return false; }
  virtual bool SetValueFromText(const std::string&) { return false; }
  // The same as the value stands in a level of the call chain (a variable's kind decides).
  virtual bool IsValueEditableIn(AStack*, MethodCall*) { return IsValueEditable(); }
  virtual bool SetValueFromTextIn(AStack*, MethodCall*, const std::string& text) { return SetValueFromText(text); }
  // A name the user may retype in an expression list (the row then watches what the text names).
  virtual bool IsNameEditable() const { return false; }
  // How values are written (the value-text flags of the language's tools: hexadecimal, ...).
  void SetValueTextFlags(uint16_t flags) { fValueTextFlags = flags; }
  uint16_t ValueTextFlags() const { return fValueTextFlags; }
  // The view's options its row is named and expanded by: numbers (2) and types (4) in names, tables
  // and fields listed by name (16).
  void SetViewOptions(uint32_t options) { fViewOptions = options; }
  uint32_t ViewOptions() const { return fViewOptions; }
  // The row's name with what the options add; the level of the chain gives a value's kind.
  virtual std::string GetNameIn(AStack*, MethodCall*) { return GetName(); }
  // How many holders (rows, AWatchRef) keep the item; the last to let go deletes it.
  int32_t References() const { return fReferences; }

 private:
  friend class AWatchRef;
  int32_t fReferences = 0;
  int32_t fKind;
  uint16_t fValueTextFlags = 0;
  uint32_t fViewOptions = 0;
};

// A holder of one reference on an item: a row's item, or one handed to a drop, stays alive as long as
// something holds it, whoever lets it go first.
class AWatchRef : public VObject {
 public:
  AWatchRef() = default;
  explicit AWatchRef(AWatch* item) { Set(item); }
  AWatchRef(const AWatchRef& other) : VObject() { Set(other.fItem); }
  AWatchRef& operator=(const AWatchRef& other) {
    Set(other.fItem);
    return *this;
  }
  ~AWatchRef() override { Release(); }
  // Holds the new item (none allowed) and lets the old one go.
  void Set(AWatch* item) {
    if (item) ++item->fReferences;
    Release();
    fItem = item;
  }
  void Release() {
    AWatch* item = fItem;
    fItem = nullptr;
    if (item && item->fReferences-- <= 1) delete item;
  }
  AWatch* Get() const { return fItem; }

 private:
  AWatch* fItem = nullptr;
};

class AWatchExpression : public AWatch {
 public:
  explicit AWatchExpression(const std::string& text = {});
  // An expression over tokenised code, which it takes over; its name is the code laid out as text.
  static std::unique_ptr<AWatchExpression> FromTokens(TbHandle tokens);
  ~AWatchExpression() override;
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  std::string GetName() const override { return fText; }
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  AWatch* Clone() const override { return new AWatchExpression(fText); }
  bool IsNameEditable() const override { return true; }
  bool IsValid() const { return fTokens != nullptr; }
  // Whether evaluating it only reads (IsSafeFormula).
  bool IsSafe() const;

 protected:
  void SetText(const std::string& text);

 private:
  std::string fText;  // in the language's own layout once tokenised
  TbHandle fTokens = nullptr;
};

class AWatchParameter : public AWatchExpression {
 public:
  explicit AWatchParameter(int16_t number);
  AWatch* Clone() const override { return new AWatchParameter(fNumber); }
  int32_t WriteContent(VStreamVIT& stream) const override;
  int16_t GetNumber() const { return fNumber; }

 private:
  int16_t fNumber;
};

// The line evaluated in a level of the chain: the level's locals and call current for the time.
// The evaluation's error, 0 when it succeeded, goes to *error.
bool EvaluateInLevel(AStack* stack, MethodCall* frame, TbHandle line, std::string* text, int16_t* error = nullptr,
                     uint16_t flags = 0);
