// CompiledCodeLoader: the compiled-code entry of a database that runs compiled. It reads the
// structure's native package ('MX64' 0, the directory of the compiled methods, and 'MX64' 1, their
// relocatable object), links it into executable memory through LLVM's ORC JIT, and answers the
// language core which methods have native code (CompiledCodeServices). Each method's address entry
// holds SegmentStub until its first call loads it; a memory shortage unloads the methods that no
// call holds, and the linked object itself once none is loaded. 'MX86' holds another machine's
// code: it is kept in the structure and never run.
// The language core's CompiledCodeHook cell stays empty under this code: its methods keep their
// locals where the interpreter reaches them (lent by name to the lines it runs) and some methods run
// interpreted beside them, so none of the forms the interpreter keys off that cell apply. Whether
// the database runs compiled is CompiledCodeServices::compiledCodeInUse.
#pragma once

#include <cstdint>
#include <string>

#include "language/core/CompiledCodeServices.h"
#include "platform/porting/TbTypes.h"

// Selectors of the compiled-code entry, as this platform serves them.
enum : int16_t {
  kCompiledLoad = 1,
  kCompiledRelease = 2,
  kCompiledCallWithoutParameters = 3,
  kCompiledFindByName = 4,
  kCompiledUnload = 6,
  kCompiledNameHash = 7,
  kCompiledCallWithParameters = 8,
  kCompiledStopFlag = 9,
  kCompiledRunningMethod = 10,
  kCompiledFindBySymbol = 13,
  kCompiledProcedureAtAddress = 14,
  kCompiledMethodGate = 15,
  kCompiledCodeKind = 16,
  kCompiledCopyEpsilon = 17,
  kCompiledNameAtAddress = 18,
};
constexpr int32_t kCompiledCodeKindNative = 30;
constexpr uint32_t kCompiledCodeKindRangeChecked = 0x80000000u;
// The argument of selector 6 that unloads every method.
constexpr int32_t kUnloadEverySegment = -16777215;
// Answers of selector 18.
enum : uint8_t { kNameInMethodList = 1, kNameInSymbols = 2, kNameNotFound = 255 };

// Loads the current structure's native package: 0 done (also when the structure has none: then no
// method runs compiled), -1 when the package is damaged or cannot be linked.
int16_t LoadCompiledCode();
// Unloads it: every method runs interpreted again.
void ReleaseCompiledCode();
bool CompiledCodeLoaded();
// The methods the package serves natively.
int32_t CompiledMethodCount();
// Selector 7: for each character c, hash = (hash + c) x 4.
uint32_t CompiledNameHash(const unsigned char* name);

// The method's code linked (the package linked again when a shortage released it) and its address
// entry set; null when the package cannot be linked or has no such method.
CompiledMethodEntry LoadCodeSegment(int16_t methodNumber);
// Every method's first address entry: loads the running call's method and continues into it.
void SegmentStub(CompiledContext* env, void* block, int32_t count);
// Selector 6: the methods from that number on (every one for kUnloadEverySegment) that no call
// holds go back to SegmentStub; once none is loaded the linked object is released. Answers the
// bytes released.
int32_t UnloadCompiledSegments(int32_t fromNumber);
// The calls of the method now running, and whether its address entry is past the stub.
int16_t CompiledUseCount(int16_t methodNumber);
bool CompiledSegmentLoaded(int16_t methodNumber);
// Whether the package's object is in executable memory now.
bool CompiledObjectLinked();

// Selector 14: the number of the method whose code holds the address, -1 when none.
int16_t CompiledProcedureAt(const void* address);
// Selector 18: its name (the method list's, else its entry symbol), with where it was found.
uint8_t CompiledProcedureNameAt(const void* address, unsigned char* name);
// Selector 10: where the running compiled code stands (CompiledCodeServices::runningMethod).
bool RunningCompiledMethod(unsigned char* name, int16_t* line);
// Selector 8's conversion: each given parameter fits the kind the method declares for it (a
// number for a real or long integer, a Boolean, any value for the others; an undefined one always);
// a misfit raises runtime error 8 with the method's name (ReportCompiledCallError) and answers false.
bool FitCompiledParameters(int16_t methodNumber, const void* block, int32_t given);
void ReportCompiledCallError(int16_t methodNumber);

// The table InstallCallBackHooks installs into the language core.
CompiledCodeServices CompiledCodeLoaderServices();
// Why the last load failed, for the log and the tests.
const std::string& CompiledCodeLoadError();
