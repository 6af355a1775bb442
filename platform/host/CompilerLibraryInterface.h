// CompilerLibraryInterface: what passes between the programs and the compiler library they load by
// name. Three interfaces of virtual slots in a fixed order (the program's call-back, the library's
// compiler and its settings object), the numbered runtime services that compiled code calls back
// through, the block each compiled call receives, and the stored form of the compiled package. The
// slots are declared without virtual destructors so that their order is the order given here.
#pragma once

#include <cstddef>
#include <cstdint>

class ICompilerOptions {
 public:
  virtual void Retain() = 0;
  virtual void Release() = 0;
  virtual void Unused2() = 0;
  virtual void Load(const void* data, int32_t size) = 0;
  virtual void Save(void* buffer, int32_t* size) = 0;
  virtual int32_t Get(int32_t key) = 0;
  virtual void Set(int32_t key, int32_t value) = 0;

 protected:
  ~ICompilerOptions() = default;
};

// The program's side: every call comes from inside the compile process.
class IQ9CtoQ9 {
 public:
  virtual int32_t GetProgramResource(uint32_t type, int16_t id) = 0;
  virtual int32_t GetStructureResource(uint32_t type, int16_t id) = 0;
  virtual int32_t PutStructureResource(uint32_t type, int16_t id, const void* data, int32_t size) = 0;
  virtual int32_t PassDatabasePath() = 0;
  virtual void SetCompileStep(int32_t step, const char* text) = 0;
  virtual void SetCompileProgress(int32_t current, int32_t total, int32_t value3, int32_t value4, const char* text,
                                  int32_t, int32_t) = 0;
  virtual void AddCompilerError(int32_t codeRef, int32_t line, const char* name, const char* message, int32_t length,
                                uint8_t isError, int32_t, int32_t) = 0;
  virtual uint8_t ShouldContinueCompile() = 0;
  virtual void DeclarePluginCommands() = 0;
  virtual void DeclareInterprocessVariables() = 0;
  virtual void DeclareComponents() = 0;
  virtual void DeclarePluginVariables() = 0;
  virtual void Unused12(int32_t, int32_t) = 0;
  virtual void WriteDeclarations(const void* records, int32_t count, const void* pool, int32_t, int32_t index) = 0;
  virtual int16_t GetProgramResourceFile() = 0;
  virtual int32_t DeclareListBoxVariables(const void* descriptor, uint32_t type, void* context) = 0;

 protected:
  ~IQ9CtoQ9() = default;
};

class ICompiler {
 public:
  virtual void ReleaseCompiler() = 0;
  virtual int32_t ReceiveData(int32_t size, const void* data) = 0;
  virtual void Unused2() = 0;
  virtual ICompilerOptions* NewOptions() = 0;
  virtual uint8_t Compile(ICompilerOptions* options) = 0;
  virtual void DeclarePluginCommand(const void* entry, const unsigned char* name, int16_t plugin, int16_t command,
                                    int32_t value, int16_t index, void* pluginEntry) = 0;
  virtual void DeclareVariable(const void* record, int16_t id1, int16_t id2, int16_t type, const void* data) = 0;
  virtual void DeclareComponent(const unsigned char* name, int32_t methods, const void* methodBlock, int32_t forms,
                                const void* formBlock) = 0;
  virtual void DeclareVariableResource(const void* data, int32_t scope) = 0;
  virtual void DeclareObjectVariable(void* context, const unsigned char* name, uint8_t flag, int16_t typeTag,
                                     int16_t extra, int16_t level) = 0;

 protected:
  ~ICompiler() = default;
};

// The library's initialisation entry: takes the call-back, answers the compiler.
using CompilerInitEntry = ICompiler* (*)(IQ9CtoQ9* callBack);
// The entry's decorated name, and the plain one that shared objects here export.
constexpr const char kCompilerInitEntryName[] = "_Q9C_Init@4";
constexpr const char kCompilerInitPlainName[] = "_Q9C_Init";

// Settings keys the library reads (the program stores them and forces some per request).
enum : int32_t {
  kCompilerKeyFullCompile = 1,
  kCompilerKeyCompileBoth = 2,
  kCompilerKeyRangeChecking = 8,
  kCompilerKeyCount = 15,
};

// The process's block that every compiled method receives first: the runtime services, a copy of the
// real-comparison level, the loops' countdown to their next look at the scheduler, and the stop
// flag that the services set when the method must be abandoned (an error, an abort), and the abort
// request another process or the quit sets, taken at the next command call or loop check.
struct CompiledContext {
  void* const* table;
  double epsilon;
  int32_t budget;
  uint8_t stop;
  uint8_t rangeChecking;
  uint8_t abortRequest;
  uint8_t reserved;
};
static_assert(offsetof(CompiledContext, epsilon) == 8 && offsetof(CompiledContext, budget) == 16 &&
              offsetof(CompiledContext, stop) == 20);
constexpr int32_t kCompiledLoopBudget = 4096;

// The runtime services, by slot. 0 to 46 are the runtime table of compiled code; the slots after
// them serve the native code of this platform, which keeps every value in the interpreter's record.
enum : int32_t {
  kRtCallCommand = 0,
  kRtCompareReals = 1,
  kRtCopyText = 4,
  kRtConcatTexts = 7,
  kRtMultiply = 17,
  kRtDivide = 18,
  kRtModulo = 19,
  kRtRealOperation = 22,
  kRtReleaseValue = 30,
  kRtAbort = 31,
  kRtCheckIndex = 37,
  kRtCheckCount = 38,
  kRtCheckStack = 39,
  kRtNothing = 40,
  kRtCompareRealsReversed = 41,
  kRtPower = 44,
  kRtConvertNumber = 45,
  kRtCallCommandAbortAny = 46,
  kRtTableSlots = 47,
  // (env, op, left, right, result): the interpreter's operator on two values.
  kRtApplyOperator = 47,
  // (env, value) -> double / int32 / uint8: a value made a number or a Boolean (error 7 otherwise).
  kRtValueToReal = 48,
  kRtValueToLong = 49,
  kRtValueToBoolean = 50,
  // (env, characters, length, result): a text value of the constant.
  kRtTextConstant = 51,
  // (env, source, target): the target released, then a deep copy of the source.
  kRtCopyValue = 52,
  // (env, scope, name, result) / (env, scope, name, value): a process (1) or interprocess (2) variable.
  kRtGetVariable = 53,
  kRtSetVariable = 54,
  // (env, method, arguments, count, result): a project method run by the program's runner.
  kRtCallMethod = 55,
  // (env, method, line): one line of the method run by the interpreter.
  kRtRunLine = 56,
  // (env, command, array, size): a local array declared.
  kRtDeclareArray = 57,
  // (env, array, index, kind) -> the element's address, null (the method stopped) outside.
  kRtAccessElement = 58,
  // (env) -> 1 when the method must stop: the loops' look at the scheduler and the abort.
  kRtLoopCheck = 59,
  // (env, method) at entry -> 0 when the stack is short (the method does not run).
  kRtEnterMethod = 60,
  // (env, method, line, count, names, values): the line run by the interpreter with those locals
  // lent to it in a table of the line's own; their values afterwards written back.
  kRtRunLineWithLocals = 61,
  // (env, value, kinds, may drop) -> 1 passed, 0 not: a command's value parameter tried against the
  // syntax kinds packed in kinds (the first in the lowest byte, 0 after the last) and converted as the
  // interpreter converts it; a value that fits none is the syntax error, unless it may be left out.
  kRtFitParameter = 62,
  // (env, scope, name, reference): the reference to a variable (0 local, 1 process, 2 interprocess)
  // that a by-reference command parameter takes.
  kRtMakeReference = 63,
  // (env, line, call block, count, command, lent count, names, values): the command called through
  // slot 0 at the line, the locals its references name lent to it as kRtRunLineWithLocals lends them.
  kRtCommandCall = 64,
  kRtServiceSlots = 65,
};

// Array declaration commands the native code serves itself.
enum : int16_t {
  kDeclareRealArrayCommand = 219,
  kDeclareLongArrayCommand = 221,
};

// The compiled package: 'MX64' 0 its directory, 'MX64' 1 the relocatable object of every method
// compiled to native code. The directory is a 16-byte head ("Q9NC", version, method count, flags)
// and one 8-byte entry per method: its number, its parameter count, the kind of its result and the
// kinds of its first four parameters (kinds below; a method with more parameters takes them as
// values). A method's entry symbol is "q9m" followed by its number: void (CompiledContext*, LangValue*
// parameter block, int32 count), slot 0 of the block its result.
constexpr uint32_t kNativeCodeType = 0x4D583634;  // 'MX64'
constexpr uint32_t kNativeDirectoryMagic = 0x51394E43;  // 'Q9NC'
constexpr int16_t kNativeDirectoryId = 0;
constexpr int16_t kNativeObjectId = 1;
constexpr int32_t kNativeDirectoryHead = 16;
constexpr int32_t kNativeDirectoryEntry = 8;
constexpr uint16_t kNativeDirectoryVersion = 1;
enum : uint8_t {
  kNativeKindNone = 0,
  kNativeKindReal = 1,
  kNativeKindLong = 2,
  kNativeKindBoolean = 3,
  kNativeKindValue = 4,
};

// The native-code linker, "Q9 Native Code.dll" in the extensions folder, loaded only when a database
// runs compiled (a program without compiled code never carries the code generator). Link takes the
// package's object and the entry symbols, answers a linked package (null with the reason in error)
// and each symbol's address; Release frees the package and its executable memory.
constexpr const char kNativeLinkerLibrary[] = "Q9 Native Code.dll";
constexpr const char kNativeLinkEntryName[] = "Q9NativeLink";
constexpr const char kNativeReleaseEntryName[] = "Q9NativeRelease";
using NativeLinkEntry = void* (*)(const void* object, uint64_t size, const char* const* symbols, int32_t count,
                                  void** addresses, char* error, int32_t errorSize);
using NativeReleaseEntry = void (*)(void* package);
// Where each method's code lies in the object, for naming the method at a code address: one extent
// per function of a method (its entry, "q9m", and its typed body, "q9t"), at an offset of its
// section. Answers the number of extents (at most capacity), -1 when the object cannot be read.
struct NativeExtent {
  uint64_t section;  // the section's index in the object
  uint64_t offset;   // from the section's start
  uint64_t size;
  int16_t number;    // the method's number
  uint8_t entry;     // 1 for the method's entry symbol
  uint8_t reserved[5];
};
constexpr const char kNativeExtentsEntryName[] = "Q9NativeExtents";
using NativeExtentsEntry = int32_t (*)(const void* object, uint64_t size, NativeExtent* extents, int32_t capacity);
