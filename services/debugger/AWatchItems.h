// AWatchItems: the categories of the watch tree and the objects they list: the tables with the size
// of their selection and the fields of their current record, the sets and named selections of the
// process and of the server, the processes with their states and times, the semaphores with the
// process holding each, and the constants grouped as their string lists group them. A category's
// rows are made when it is expanded and made again when what it lists has changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/debugger/AWatch.h"
#include "toolbox/values/LangValue.h"

class VQ9Variables;

// Kinds of the objects; categories are kWatchCategory plus their number.
enum : int32_t {
  kWatchSemaphore = 7,
  kWatchFile = 8,
  kWatchField = 9,
  kWatchProcess = 11,
  kWatchNamedSelection = 12,
  kWatchSelf = 18,
  kWatchSet = 6,
  kWatchConstant = 19,
  kWatchConstantGroup = 20,
  kWatchLockedRecords = 29,
  kWatchCategory = 0x100,
  kWatchTables = kWatchCategory + 7,
  kWatchSemaphores = kWatchCategory + 8,
  kWatchSets = kWatchCategory + 9,
  kWatchProcesses = kWatchCategory + 10,
  kWatchNamedSelections = kWatchCategory + 11,
  kWatchConstants = kWatchCategory + 13,
  kWatchGeneralInfo = kWatchCategory + 12,
  kWatchClientServerInfo = kWatchCategory + 25,
  kWatchNetworkTimeInfo = kWatchCategory + 26,
  kWatchSchedulerInfo = kWatchCategory + 27,
  kWatchWebServerInfo = kWatchCategory + 28,
  // The information rows.
  kWatchExecutionCycle = 13,
  kWatchStackSpace = 14,
  kWatchMinStackSpace = 15,
  kWatchFreeMem = 16,
  kWatchInTransaction = 17,
  kWatchDefaultTable = 21,
  kWatchAutoAller = 22,
  kWatchAutoRetour = 23,
  kWatchTriggerLevel = 24,  // the server's
  kWatchWebFileToSend = 25,
  kWatchSearchDestination = 26,
  kWatchSearchLimit = 27,
  kWatchMemoryLoad = 28,
  kWatchRequestCS = 42,
  kWatchBytesICS = 43,
  kWatchBytesOCS = 44,
  kWatchDebug = 45,
  kWatchTimeInComm = 46,
  kWatchSchedulerTime = 47,
  kWatchWebCache = 48,
  kWatchWebElapsed = 49,
  kWatchWebNumHits = 50,
  kWatchWebRunningTasks = 51,
  kWatchRequestNumberCS = 52,
  kWatchVariables = kWatchCategory + 2,
  kWatchParameters = kWatchCategory + 6,
  kWatchParameterValue = 0x320,
  kWatchLineObjects = kWatchCategory + 1,
  kWatchVariableTable = 0x300,  // plus the scope: 0 locals, 1 process, 2 interprocess
  kWatchVariable = 0x310,       // plus the scope
};

using WatchChildren = std::vector<std::unique_ptr<AWatch>>;

// A row that lists others: no value of its own unless it says so.
class AWatchContainer : public AWatch {
 public:
  explicit AWatchContainer(int32_t kind) : AWatch(kind) {}
  bool IsContainer() const override { return true; }
  bool GetValueText(AStack*, MethodCall*, std::string* text) override {
    text->clear();
    return true;
  }
  int32_t ReadContent(VStreamVIT&, int32_t) override { return 0; }
  int32_t WriteContent(VStreamVIT&) const override { return 0; }
};

class AWatchCategory : public AWatchContainer {
 public:
  AWatchCategory(int32_t kind, std::string heading) : AWatchContainer(kind), fHeading(std::move(heading)) {}
  std::string GetName() const override { return fHeading; }
  // The rows it always has, inserted once with its own row.
  virtual void AddFixedChildren(WatchChildren*) {}

 private:
  std::string fHeading;
};

class AWatchFields : public AWatchCategory {
 public:
  AWatchFields() : AWatchCategory(kWatchTables, "Tables") {}
  void Expanding(WatchChildren* children) override;
  AWatch* Clone() const override { return new AWatchFields; }
  int16_t GetIconID() const override { return 865; }
};

class AWatchFile : public AWatchContainer {
 public:
  explicit AWatchFile(int16_t table) : AWatchContainer(kWatchFile), fTable(table) {}
  std::string GetName() const override;
  std::string GetNameIn(AStack*, MethodCall*) override;
  // The size of the table's selection in the process.
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  void Expanding(WatchChildren* children) override;
  AWatch* Clone() const override { return new AWatchFile(fTable); }
  bool IsSame(const AWatch& other) const override {
    return other.GetKind() == GetKind() && static_cast<const AWatchFile&>(other).fTable == fTable;
  }
  int16_t GetIconID() const override { return 864; }
  int16_t GetTableNumber() const { return fTable; }
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;

 private:
  int16_t fTable;
};

class AWatchField : public AWatch {
 public:
  AWatchField(int16_t table, int16_t field) : AWatch(kWatchField), fTable(table), fField(field) {}
  std::string GetName() const override;
  std::string GetNameIn(AStack*, MethodCall*) override;
  // The field's value in the table's current record; empty for a subtable field.
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  // Typed over in the table's current record: not a picture, subtable or BLOB; refused without a
  // current record.
  bool IsValueEditableIn(AStack* stack, MethodCall* frame) override;
  bool SetValueFromTextIn(AStack* stack, MethodCall* frame, const std::string& text) override;
  AWatch* Clone() const override { return new AWatchField(fTable, fField); }
  bool IsSame(const AWatch& other) const override;
  int16_t GetIconID() const override { return 865; }
  bool IsNameEditable() const override { return true; }
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  void GetTableAndFieldNumbers(int16_t* table, int16_t* field) const;
  // The field's type, 5 (undefined) for a field the table does not have.
  uint8_t GetFieldType() const;

 private:
  int16_t fTable;
  int16_t fField;
};

// A set or named selection: its name, and the table and count the server gave with it (none for a
// set of the process, which is found by name each time).
class AWatchSet : public AWatch {
 public:
  AWatchSet(int32_t kind, std::string name, int16_t table = 0, int32_t count = 0, bool listed = false);
  std::string GetName() const override { return fName; }
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  AWatch* Clone() const override { return new AWatchSet(GetKind(), fName, fTable, fCount, fListed); }
  int16_t GetIconID() const override { return GetKind() == kWatchSet ? 867 : 872; }
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;

 protected:
  std::string fName;
  int16_t fTable;
  int32_t fCount;
  bool fListed;  // the table and count are the server's
};

// A named selection: a set's row of the other kind, with the table and count it holds.
class AWatchNamedSelection : public AWatchSet {
 public:
  explicit AWatchNamedSelection(std::string name, int16_t table = 0, int32_t count = 0, bool listed = false)
      : AWatchSet(kWatchNamedSelection, std::move(name), table, count, listed) {}
  AWatch* Clone() const override { return new AWatchNamedSelection(fName, fTable, fCount, fListed); }
};

// On the server both lists are the server's own, rebuilt when their length changes; on a client
// they are asked for once each time they are opened.
class AWatchSets : public AWatchCategory {
 public:
  AWatchSets() : AWatchCategory(kWatchSets, "Sets") {}
  void Expanding(WatchChildren* children) override;
  bool NeedsRebuild() override;
  AWatch* Clone() const override { return new AWatchSets; }
  int16_t GetIconID() const override { return 867; }

 private:
  size_t fBuiltCount = 0;
};

class AWatchNamedSelections : public AWatchCategory {
 public:
  AWatchNamedSelections() : AWatchCategory(kWatchNamedSelections, "Named selections") {}
  void Expanding(WatchChildren* children) override;
  bool NeedsRebuild() override;
  AWatch* Clone() const override { return new AWatchNamedSelections; }
  int16_t GetIconID() const override { return 872; }

 private:
  size_t fBuiltCount = 0;
};

// The server's count of a table's locked records, all processes together.
class AWatchLockedRecords : public AWatch {
 public:
  explicit AWatchLockedRecords(int16_t table) : AWatch(kWatchLockedRecords), fTable(table) {}
  std::string GetName() const override;
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  AWatch* Clone() const override { return new AWatchLockedRecords(fTable); }
  bool IsSame(const AWatch& other) const override {
    return other.GetKind() == GetKind() && static_cast<const AWatchLockedRecords&>(other).fTable == fTable;
  }
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;

 private:
  int16_t fTable;
};

// The objects named on the line before the shown one and on the shown line: fields, variables and
// constants, each once; made again at every stop.
class AWatchLineObjects : public AWatchCategory {
 public:
  AWatchLineObjects() : AWatchCategory(kWatchLineObjects, "Objects of the line") {}
  void ExpandingIn(AStack* stack, MethodCall* frame, int16_t line, WatchChildren* children) override;
  bool NeedsRebuild() override { return true; }
  AWatch* Clone() const override { return new AWatchLineObjects; }
  int16_t GetIconID() const override { return 873; }
};

// The rows a category lists, added to its children in order: the variables of a table (kind 0 its
// locals by name, 1 the process's, 2 the interprocess ones; nothing without a table), the parameters
// $0 to $n of the level's call, the objects named on the line before the shown one and on the shown
// line (each once). The level's locals: none outside the chain.
void InsertVariables(WatchChildren* children, VQ9Variables* table, int16_t kind);
void InsertParameters(WatchChildren* children, AStack* stack, MethodCall* frame);
void InsertLineObjects(WatchChildren* children, AStack* stack, MethodCall* frame, int16_t line);
VQ9Variables* GetLocalVariables(AStack* stack, MethodCall* frame);

// The row a token of a method line stands for, null for a token that names no object.
std::unique_ptr<AWatch> WatchItemFromToken(const uint8_t* token);
// The row tokenised code stands for (the code is taken over): the object its first token names, with
// one or two braced numbers after it its element, anything else an expression over the whole code;
// null without code.
std::unique_ptr<AWatch> WatchItemFromTokens(TbHandle code);
// The row of the token at a position (from 1) of a line of code, the tokens it covers in *covered: the
// object the token names, or, when an opening parenthesis, brace or character brace follows it, the
// row of the run up to its matching closing one; null when the token names no object. The code stays
// the caller's.
std::unique_ptr<AWatch> WatchItemAtTokenPosition(TbHandle code, int16_t position, int16_t* covered);

// The variables of the shown level: the interprocess and process ones, and with the objects of the
// line also its locals and parameters.
class AWatchVariables : public AWatchCategory {
 public:
  explicit AWatchVariables(bool lineObjects = true) : AWatchCategory(kWatchVariables, "Variables"), fLineObjects(lineObjects) {}
  void Expanding(WatchChildren* children) override;
  AWatch* Clone() const override { return new AWatchVariables(fLineObjects); }
  int16_t GetIconID() const override { return 866; }

 private:
  bool fLineObjects;
};

// The variables of one table (0 the level's locals, 1 the process's, 2 the interprocess ones).
class AWatchVariableTable : public AWatchCategory {
 public:
  explicit AWatchVariableTable(int16_t scope);
  void ExpandingIn(AStack* stack, MethodCall* frame, int16_t line, WatchChildren* children) override;
  bool NeedsRebuild() override { return true; }  // variables come and go as the method runs
  AWatch* Clone() const override { return new AWatchVariableTable(fScope); }
  int16_t GetIconID() const override { return 866; }

 private:
  int16_t fScope;
};
class AWatchVarLocals : public AWatchVariableTable {
 public:
  AWatchVarLocals() : AWatchVariableTable(0) {}
  AWatch* Clone() const override { return new AWatchVarLocals; }
};
class AWatchVarProcess : public AWatchVariableTable {
 public:
  AWatchVarProcess() : AWatchVariableTable(1) {}
  AWatch* Clone() const override { return new AWatchVarProcess; }
};
class AWatchVarInterp : public AWatchVariableTable {
 public:
  AWatchVarInterp() : AWatchVariableTable(2) {}
  AWatch* Clone() const override { return new AWatchVarInterp; }
};
// The parameters of the shown level: its result ($0) and each parameter it was given.
class AWatchVarParam : public AWatchCategory {
 public:
  AWatchVarParam() : AWatchCategory(kWatchParameters, "Parameters") {}
  void ExpandingIn(AStack* stack, MethodCall* frame, int16_t line, WatchChildren* children) override;
  bool NeedsRebuild() override { return true; }
  AWatch* Clone() const override { return new AWatchVarParam; }
  int16_t GetIconID() const override { return 866; }
};

// A value of the language named with its element indexes: the first (-1 the whole value, -2 an
// array's current element number, else an element or a BLOB's byte) and the second (a cell of a row
// of a two-dimensional array, -1 none). Arrays, BLOBs and pointers have rows under them, bounded
// whatever the value's size.
class AWatchIndexable : public AWatch {
 public:
  explicit AWatchIndexable(int32_t kind) : AWatch(kind) {}
  std::string GetName() const override;
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  bool HasChildren(AStack* stack, MethodCall* frame) override;
  void ExpandingIn(AStack* stack, MethodCall* frame, int16_t, WatchChildren* children) override {
    BuildValueChildren(stack, frame, children);
  }
  bool NeedsRebuild() override { return true; }  // the value changes as the method runs
  int16_t GetIconID() const override { return 866; }
  void BuildValueChildren(AStack* stack, MethodCall* frame, WatchChildren* children);
  bool IsNameEditable() const override { return true; }
  // With the types option, the kind of the value or of the element the row shows.
  std::string GetNameIn(AStack* stack, MethodCall* frame) override;
  // By the value's kind and the row's indexes: a whole array is not typed, its elements are.
  bool IsValueEditableIn(AStack* stack, MethodCall* frame) override;

  virtual std::string GetBaseName() const = 0;
  // A copy of the value (the caller disposes of it); false when there is none to show.
  virtual bool GetLangValue(AStack* stack, MethodCall* frame, LangValue* value) = 0;
  // The same object at other indexes.
  virtual AWatchIndexable* CloneAt(int32_t index, int32_t index2) const = 0;
  AWatch* Clone() const override { return CloneAt(fIndex, fIndex2); }
  int32_t GetIndex() const { return fIndex; }
  int32_t GetIndex2() const { return fIndex2; }
  void SetIndex(int32_t index) { fIndex = index; }
  void SetIndex2(int32_t index) { fIndex2 = index; }

 protected:
  int32_t fIndex = -1;
  int32_t fIndex2 = -1;
};

// A process (scope 1) or interprocess (2) variable, or a local (0) of the shown level, by name.
class AWatchVariable : public AWatchIndexable {
 public:
  AWatchVariable(int16_t scope, std::string name)
      : AWatchIndexable(kWatchVariable + scope), fScope(scope), fName(std::move(name)) {}
  std::string GetBaseName() const override;
  bool GetLangValue(AStack* stack, MethodCall* frame, LangValue* value) override;
  AWatchIndexable* CloneAt(int32_t index, int32_t index2) const override;
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  int16_t GetScope() const { return fScope; }
  // The text converted to the variable's kind and stored at the row's indexes.
  bool SetValueFromTextIn(AStack* stack, MethodCall* frame, const std::string& text) override;

 protected:
  // The variable's record in the table, found by its name (or the interprocess prefix and it); the
  // name it was found by stays in `name`.
  bool FindInTable(VQ9Variables* table, unsigned char (&name)[32], LangValue& shared) const;
  // The table the variable is looked up in.
  virtual VQ9Variables* Table(AStack* stack, MethodCall* frame) const;

  int16_t fScope;
  std::string fName;
};
// The object the shown level's method runs for (an object method's), as a pointer: its row opens
// on the pointed object; undefined when the level runs for none.
class AWatchSelf : public AWatchIndexable {
 public:
  AWatchSelf() : AWatchIndexable(kWatchSelf) {}
  std::string GetBaseName() const override;
  bool GetLangValue(AStack* stack, MethodCall* frame, LangValue* value) override;
  bool IsNameEditable() const override { return false; }
  bool IsValueEditableIn(AStack*, MethodCall*) override { return false; }
  AWatchIndexable* CloneAt(int32_t index, int32_t index2) const override;
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
};

// A local of the shown level, or of the call at a level of the language's chain (what a pointer to
// a caller's local names), named then with the call's method after it.
class AWatchLocalVariable : public AWatchVariable {
 public:
  explicit AWatchLocalVariable(std::string name, int32_t level = 0) : AWatchVariable(0, std::move(name)), fLevel(level) {}
  std::string GetBaseName() const override;
  AWatchIndexable* CloneAt(int32_t index, int32_t index2) const override;
  bool IsSame(const AWatch& other) const override;
  int32_t Level() const { return fLevel; }

 protected:
  VQ9Variables* Table(AStack* stack, MethodCall* frame) const override;

 private:
  int32_t fLevel;  // 0: the shown level
};

// Parameter n of the shown level (0 its result).
class AWatchVarParameter : public AWatchIndexable {
 public:
  explicit AWatchVarParameter(int16_t number) : AWatchIndexable(kWatchParameterValue), fNumber(number) {}
  std::string GetBaseName() const override { return "$" + std::to_string(fNumber); }
  bool GetLangValue(AStack* stack, MethodCall* frame, LangValue* value) override;
  // Only the innermost call's parameters are retyped: the callers' are read as their calls stand.
  bool IsValueEditableIn(AStack* stack, MethodCall* frame) override;
  bool SetValueFromTextIn(AStack* stack, MethodCall* frame, const std::string& text) override;
  AWatchIndexable* CloneAt(int32_t index, int32_t index2) const override;
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;

 private:
  LangValue* Slot(AStack* stack, MethodCall* frame) const;
  int16_t fNumber;
};

// The information categories (12 general, 25 client/server, 26 network time, 27 scheduler time, 28
// web server): their rows are fixed, inserted once when the category is, and stay when it collapses.
class AWatchInfoCategory : public AWatchCategory {
 public:
  explicit AWatchInfoCategory(int16_t number);
  void AddFixedChildren(WatchChildren* children) override;
  bool Collapsed() override { return false; }
  AWatch* Clone() const override { return new AWatchInfoCategory(fNumber); }
  int16_t GetIconID() const override { return 877; }
  int16_t GetNumber() const { return fNumber; }

 private:
  int16_t fNumber;
};

// An information row: a fixed name and a value read from the program's counters each time it is
// drawn; the rows of one kind differ by their index where they have one.
class AWatchInformation : public AWatch {
 public:
  AWatchInformation(int32_t kind, int16_t index = 0) : AWatch(kind), fIndex(index) {}
  bool IsSame(const AWatch& other) const override;
  int16_t GetIconID() const override { return 877; }
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;
  int16_t GetIndex() const { return fIndex; }

 protected:
  bool HasIndex() const;

 private:
  int16_t fIndex;
};

template <class Self>
class AWatchInfoOf : public AWatchInformation {
 public:
  using AWatchInformation::AWatchInformation;
  AWatch* Clone() const override { return new Self(static_cast<const Self&>(*this)); }
};

#define Q9_INFORMATION_ITEM(Name, Kind)                                          \
  class Name : public AWatchInfoOf<Name> {                                       \
   public:                                                                       \
    explicit Name(int16_t index = 0) : AWatchInfoOf<Name>(Kind, index) {}        \
    std::string GetName() const override;                                        \
    bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override; \
  }

Q9_INFORMATION_ITEM(AWatchDefaultTable, kWatchDefaultTable);
Q9_INFORMATION_ITEM(AWatchExecutionCycle, kWatchExecutionCycle);
Q9_INFORMATION_ITEM(AWatchInTransaction, kWatchInTransaction);
Q9_INFORMATION_ITEM(AWatchStackSpace, kWatchStackSpace);
Q9_INFORMATION_ITEM(AWatchMinStackSpace, kWatchMinStackSpace);
Q9_INFORMATION_ITEM(AWatchFreeMem, kWatchFreeMem);
Q9_INFORMATION_ITEM(AWatchDebug, kWatchDebug);
Q9_INFORMATION_ITEM(AWatchAutoAller, kWatchAutoAller);
Q9_INFORMATION_ITEM(AWatchAutoRetour, kWatchAutoRetour);
Q9_INFORMATION_ITEM(AWatchSearchLimit, kWatchSearchLimit);
// On the server: how many triggers the watched process runs one inside the other.
Q9_INFORMATION_ITEM(AWatchTriggerLevel, kWatchTriggerLevel);
Q9_INFORMATION_ITEM(AWatchMemoryLoad, kWatchMemoryLoad);
Q9_INFORMATION_ITEM(AWatchRequestCS, kWatchRequestCS);
Q9_INFORMATION_ITEM(AWatchBytesICS, kWatchBytesICS);
Q9_INFORMATION_ITEM(AWatchBytesOCS, kWatchBytesOCS);
Q9_INFORMATION_ITEM(AWatchTimeInComm, kWatchTimeInComm);
Q9_INFORMATION_ITEM(AWatchSchedulerTime, kWatchSchedulerTime);
Q9_INFORMATION_ITEM(AWatchWebFileToSend, kWatchWebFileToSend);
Q9_INFORMATION_ITEM(AWatchWebCache, kWatchWebCache);
Q9_INFORMATION_ITEM(AWatchWebElapsed, kWatchWebElapsed);
Q9_INFORMATION_ITEM(AWatchWebRunningTasks, kWatchWebRunningTasks);
#undef Q9_INFORMATION_ITEM

// Index 0 all the program's requests, -1 the watched process's; the one editable information row.
class AWatchRequestNumberCS : public AWatchInfoOf<AWatchRequestNumberCS> {
 public:
  explicit AWatchRequestNumberCS(int16_t index = 0) : AWatchInfoOf(kWatchRequestNumberCS, index) {}
  std::string GetName() const override;
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  bool IsValueEditable() const override { return true; }
  // The number in the text (its digits; each "-" reverses the sign) as the count.
  bool SetValueFromText(const std::string& text) override;

 private:
  int16_t fProcess = 0;  // the process watched when it was last drawn
};

// The hits since its last value give the hits per second: its first value is "-".
class AWatchWebNumHits : public AWatchInfoOf<AWatchWebNumHits> {
 public:
  AWatchWebNumHits() : AWatchInfoOf(kWatchWebNumHits) {}
  std::string GetName() const override;
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;

 private:
  int32_t fHits = 0;
  uint32_t fTicks = 0;
};

// Where the process's next query delivers; a set, a named selection or a variable is its child row.
class AWatchSearchDestination : public AWatchInfoOf<AWatchSearchDestination> {
 public:
  AWatchSearchDestination() : AWatchInfoOf(kWatchSearchDestination) {}
  std::string GetName() const override;
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  bool IsContainer() const override;
  void Expanding(WatchChildren* children) override;
  bool NeedsRebuild() override { return true; }  // the destination may have changed
};

// A set name the server keeps for itself: a "." followed by a number in its canonical decimal form.
bool IsServersOwnSetName(const std::string& name);

class AWatchProcesses : public AWatchCategory {
 public:
  AWatchProcesses() : AWatchCategory(kWatchProcesses, "Processes") {}
  void Expanding(WatchChildren* children) override;
  bool NeedsRebuild() override;
  AWatch* Clone() const override { return new AWatchProcesses; }
  int16_t GetIconID() const override { return 874; }

 private:
  int16_t fBuiltCount = 0;
};

class AWatchProcess : public AWatch {
 public:
  explicit AWatchProcess(int16_t process) : AWatch(kWatchProcess), fProcess(process) {}
  std::string GetName() const override;
  // Its running time in whole seconds and its state; empty for a free entry.
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  AWatch* Clone() const override { return new AWatchProcess(fProcess); }
  bool IsSame(const AWatch& other) const override {
    return other.GetKind() == GetKind() && static_cast<const AWatchProcess&>(other).fProcess == fProcess;
  }
  int16_t GetIconID() const override { return 874; }
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;

 private:
  int16_t fProcess;
};

class AWatchSemaphores : public AWatchCategory {
 public:
  AWatchSemaphores() : AWatchCategory(kWatchSemaphores, "Semaphores") {}
  void Expanding(WatchChildren* children) override;
  bool NeedsRebuild() override;
  AWatch* Clone() const override { return new AWatchSemaphores; }
  int16_t GetIconID() const override { return 868; }

 private:
  std::vector<std::string> fBuiltNames;
};

class AWatchSemaphore : public AWatch {
 public:
  explicit AWatchSemaphore(std::string name);
  std::string GetName() const override { return fName; }
  // The process that holds it; empty when nobody does.
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  AWatch* Clone() const override { return new AWatchSemaphore(fName); }
  int16_t GetIconID() const override { return 868; }
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;

 private:
  std::string fName;
};

class AWatchConstants : public AWatchCategory {
 public:
  AWatchConstants() : AWatchCategory(kWatchConstants, "Constants") {}
  void Expanding(WatchChildren* children) override;
  AWatch* Clone() const override { return new AWatchConstants; }
  int16_t GetIconID() const override { return 664; }
};

class AWatchConstantGroup : public AWatchContainer {
 public:
  AWatchConstantGroup(int16_t resource, std::string name)
      : AWatchContainer(kWatchConstantGroup), fResource(resource), fName(std::move(name)) {}
  std::string GetName() const override { return fName; }
  void Expanding(WatchChildren* children) override;
  AWatch* Clone() const override { return new AWatchConstantGroup(fResource, fName); }
  bool IsSame(const AWatch& other) const override {
    return other.GetKind() == GetKind() && static_cast<const AWatchConstantGroup&>(other).fResource == fResource;
  }
  int16_t GetIconID() const override { return 664; }
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;

 private:
  int16_t fResource;
  std::string fName;
};

class AWatchConstant : public AWatch {
 public:
  explicit AWatchConstant(std::string name);
  std::string GetName() const override { return fName; }
  bool GetValueText(AStack* stack, MethodCall* frame, std::string* text) override;
  AWatch* Clone() const override { return new AWatchConstant(fName); }
  int16_t GetIconID() const override { return 664; }
  int32_t ReadContent(VStreamVIT& stream, int32_t context) override;
  int32_t WriteContent(VStreamVIT& stream) const override;

 private:
  std::string fName;
};

// What the other categories' rows share: a table's name between the language's brackets, the number
// of tables of the structure, and a byte count as text (bytes below 10240, else kilobytes).
std::string WatchBracketedTable(int16_t table);
int16_t WatchTableCount();
std::string WatchSizeText(int64_t bytes);
// The method of the call whose locals are the table, empty when no call of the chain has them.
std::string MethodOfLocals(AStack* stack, const VQ9Variables* locals);
// For a pointer to a local of another call than the frame's, " (" that call's method ")"; else empty.
std::string PointedCallSuffix(const LangValue& value, AStack* stack, MethodCall* frame);

// The categories of the tree, in the order the tree shows them; the objects of the line only where a
// method's line is shown.
WatchChildren WatchCategories(bool lineObjects);
