// CompiledCodeLoader: the package read, checked and linked. The directory is bounded by the
// resource's size before any entry is read; the object is handed to the native-code linker (loaded
// by name from the extensions folder: LLVM's ORC JIT), which relocates it into memory of its own (the
// stored bytes are never changed) and answers each method's entry. The package lives in
// CallBackState; its object stays in memory until a shortage unloads every method, and is linked
// again from the stored bytes at the next call, so that the code run is always the stored code.
#include "language/callback/CompiledCodeLoader.h"

#include <algorithm>
#include <cstring>
#include <execinfo.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "language/callback/CallBackState.h"
#include "language/core/CompiledCodeServices.h"
#include "language/core/CompiledRuntime.h"
#include "language/core/LanguageTask.h"
#include "language/core/MemoryShortage.h"
#include "language/core/MethodLookup.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "platform/host/CompilerLibraryInterface.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VEngine.h"

// One method of the directory. Its entry starts as SegmentStub and is changed to the linked
// address by LoadCodeSegment at the first call; UnloadCompiledSegments sets it back.
struct CompiledProcedure {
  int16_t number = 0;
  int16_t declared = 0;
  uint8_t kinds[5] = {};  // the result's, then the first four parameters'
  void* linked = nullptr;  // where the linker placed its entry, null while the object is not linked
  CompiledMethodEntry entry = SegmentStub;  // the address entry
  // Calls and links in progress. While it is not zero, UnloadCompiledSegments leaves this method's
  // entry alone and keeps the whole object in memory.
  int16_t useCount = 0;
};

// A half-open range of code addresses, end excluded. One method may have several.
struct CodeExtent {
  uintptr_t start = 0;
  uintptr_t end = 0;
  int16_t number = 0;
};

// The package: the linker's library, the stored object, the methods by their directory order and
// where their code lies while linked; released with it.
struct CompiledPackage {
  HMODULE linker = nullptr;
  NativeLinkEntry link = nullptr;
  NativeReleaseEntry release = nullptr;
  NativeExtentsEntry extents = nullptr;  // optional: without it no address names a method
  void* linked = nullptr;
  std::vector<uint8_t> object;
  std::vector<CompiledProcedure> procedures;
  // Holds positions in procedures, not pointers, because the vector moves its elements while it
  // grows during loading.
  std::map<int16_t, size_t> byNumber;
  std::vector<CodeExtent> code;  // sorted by start
  bool rangeChecking = false;    // the compile's setting, the top bit of the directory's flags
  CompiledPackage() = default;
  // Not copied, since two copies would release the same linked object and library twice.
  CompiledPackage(const CompiledPackage&) = delete;
  CompiledPackage& operator=(const CompiledPackage&) = delete;
  ~CompiledPackage() {
    // The linked object goes first: release is a routine inside the linker's library and cannot be
    // called once that is unloaded.
    if (linked && release) release(linked);
    if (linker) FreeLibrary(linker);
  }
};

namespace {

CallBackState& State() { return TheCallBackState(); }

// The path ends in a slash so that a file name can be appended directly; it is empty when the
// folder is not found.
std::string ExtensionsFolder() {
  std::unique_ptr<VPath> folder(Installed<ApplicationFileServices>().getApplicationFolder(kApplicationExtensionsFolder, 0));
  if (!folder) return {};
  std::string path = folder->GetNativePath();
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// Reads up to four bytes, most significant first: the bytes 01 02 give 1 * 256 + 2 = 258.
uint32_t BigEndian(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

// The bytes are copied out, so the result does not depend on the handle staying in place. A
// missing resource and an empty one both give an empty vector.
std::vector<uint8_t> LoadCompiledResource(uint32_t type, int16_t id) {
  TbHandle h = Get1PseudoResource(type, id);
  if (!h || !*h) return {};
  const int32_t size = TbGetHandleSize(h);
  return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(*h), reinterpret_cast<const uint8_t*>(*h) + size);
}

int16_t Fail(const std::string& why) {
  State().compiledLoadError = why;
  State().compiledPackage.reset();
  return -1;
}

// The name under which the linker is asked for a method's entry, "q9m12" for method 12. It must
// match the symbols in the stored object; CompiledProcedureNameAt also shows it when a method has
// no listed name.
std::string EntrySymbol(int16_t number) { return "q9m" + std::to_string(number); }

// Where each method's functions lie: a section's place follows from its methods' linked entries.
void PlaceExtents(CompiledPackage& p) {
  p.code.clear();
  if (!p.extents) return;
  // Room for four extents a method and sixteen more: 10 methods give 56.
  const size_t capacity = p.procedures.size() * 4 + 16;
  std::vector<NativeExtent> found(capacity);
  const int32_t n = p.extents(p.object.data(), p.object.size(), found.data(), int32_t(capacity));
  if (n <= 0) return;
  std::map<uint64_t, uintptr_t> sectionStart;
  // A first pass finds where each section was placed, because an extent that is no entry may come
  // before the entry that locates its section. An entry linked at 0x5040 with offset 0x40 puts its
  // section at 0x5000.
  for (int32_t i = 0; i < n; ++i) {
    const NativeExtent& e = found[size_t(i)];
    auto at = p.byNumber.find(e.number);
    if (e.entry && at != p.byNumber.end() && p.procedures[at->second].linked)
      sectionStart[e.section] = reinterpret_cast<uintptr_t>(p.procedures[at->second].linked) - uintptr_t(e.offset);
  }
  // With the section at 0x5000, an extent at offset 0x80 of size 0x20 covers 0x5080 up to 0x50A0.
  // Extents in a section that no linked entry located are left out, so their addresses name no
  // method.
  for (int32_t i = 0; i < n; ++i) {
    const NativeExtent& e = found[size_t(i)];
    auto start = sectionStart.find(e.section);
    if (start == sectionStart.end() || e.size == 0 || !p.byNumber.count(e.number)) continue;
    const uintptr_t from = start->second + uintptr_t(e.offset);
    p.code.push_back({from, from + uintptr_t(e.size), e.number});
  }
  // CompiledProcedureAt searches by halves and needs this order.
  std::sort(p.code.begin(), p.code.end(), [](const CodeExtent& a, const CodeExtent& b) { return a.start < b.start; });
}

// The object linked into executable memory and each method's place noted; false with the reason.
bool Link(CompiledPackage& p) {
  if (p.linked) return true;
  std::vector<std::string> names;
  std::vector<const char*> symbols;
  for (const CompiledProcedure& c : p.procedures) names.push_back(EntrySymbol(c.number));
  // The pointers are taken only after names is complete; adding another name could move the
  // strings and leave earlier pointers dangling.
  for (const std::string& n : names) symbols.push_back(n.c_str());
  std::vector<void*> addresses(p.procedures.size(), nullptr);
  char error[512] = {0};
  p.linked = p.link(p.object.data(), p.object.size(), symbols.data(), int32_t(symbols.size()), addresses.data(), error,
                    int32_t(sizeof error));
  if (!p.linked) {
    State().compiledLoadError = error;
    return false;
  }
  // The addresses must be noted before PlaceExtents, which works back from them to the sections.
  // They follow the order of procedures, as the symbols did.
  for (size_t i = 0; i < p.procedures.size(); ++i) p.procedures[i].linked = addresses[i];
  PlaceExtents(p);
  return true;
}

// The pointer stays good while the package lives, since procedures is not resized after loading.
// Null means no package or no such method.
CompiledProcedure* Procedure(int16_t number) {
  CompiledPackage* package = State().compiledPackage.get();
  if (!package) return nullptr;
  auto found = package->byNumber.find(number);
  return found == package->byNumber.end() ? nullptr : &package->procedures[found->second];
}

// The entry may still be SegmentStub; the caller calls it in the same way and the stub does the
// loading. When null is returned, declared is left untouched.
CompiledMethodEntry FindNative(int16_t number, int16_t* declared) {
  CompiledProcedure* c = Procedure(number);
  if (!c) return nullptr;
  *declared = c->declared;
  return c->entry;
}

void Hold(int16_t number, int16_t delta) {
  if (CompiledProcedure* c = Procedure(number)) c->useCount = int16_t(c->useCount + delta);
}

constexpr int kNamingFrames = 32;

// The name is a length byte followed by its characters; a length of 0 means that the method is not
// in the list.
void NameOfMethod(int16_t number, unsigned char* name) {
  name[0] = 0;
  LoadMethodNameList();
  if (const int16_t position = FindMethodPosition(number); position > 0) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    std::memcpy(name, entry.name, size_t(entry.name[0]) + 1);
  }
}

bool InUse() { return State().compiledPackage != nullptr; }
bool RangeChecked() { return State().compiledPackage && State().compiledPackage->rangeChecking; }

int32_t FreeForShortage() { return UnloadCompiledSegments(kUnloadEverySegment); }

// An undefined value fits every kind. Real and long both take any number kind, boolean takes a
// boolean alone, and a kind not listed here is not checked.
bool Fits(uint8_t kind, const LangValue& v) {
  if (v.tag == kLangUndefined) return true;
  switch (kind) {
    case kNativeKindReal:
    case kNativeKindLong: return IsNumberKind(v.tag);
    case kNativeKindBoolean: return v.tag == kLangBoolean;
    default: return true;
  }
}

}  // namespace

int16_t LoadCompiledCode() {
  // The old package goes before anything is read, so a failed load leaves none behind rather than
  // the previous one.
  ReleaseCompiledCode();
  auto package = std::make_shared<CompiledPackage>();
  const std::vector<uint8_t> directory = LoadCompiledResource(kNativeCodeType, kNativeDirectoryId);
  // No directory is not an error: there is simply no compiled code, and the result is 0.
  if (directory.empty()) return 0;
  // The length is tested first, so the reads of the head stay inside it. The head holds the magic
  // at 0, the version at 4, the method count at 6 and the range-checking word at 10.
  if (directory.size() < size_t(kNativeDirectoryHead) || BigEndian(directory.data(), 4) != kNativeDirectoryMagic ||
      BigEndian(directory.data() + 4, 2) != kNativeDirectoryVersion)
    return Fail("the directory of the native code is damaged");
  const uint32_t count = BigEndian(directory.data() + 6, 4);
  // The product is taken in 64 bits, because a damaged count could wrap a 32-bit one to a small
  // number and pass. The subtraction cannot go below zero after the test of the head's length.
  if (uint64_t(count) * kNativeDirectoryEntry > directory.size() - kNativeDirectoryHead)
    return Fail("the directory of the native code lists more methods than it holds");
  package->rangeChecking = BigEndian(directory.data() + 10, 2) != 0;
  package->object = LoadCompiledResource(kNativeCodeType, kNativeObjectId);
  if (package->object.empty()) return Fail("the native code is missing");
  const std::string folder = ExtensionsFolder();
  if (folder.empty()) return Fail("there is no extensions folder");
  package->linker = LoadLibraryA((folder + kNativeLinkerLibrary).c_str());
  if (!package->linker) return Fail(std::string("the native-code linker is missing: ") + kNativeLinkerLibrary);
  package->link = reinterpret_cast<NativeLinkEntry>(GetProcAddress(package->linker, kNativeLinkEntryName));
  package->release = reinterpret_cast<NativeReleaseEntry>(GetProcAddress(package->linker, kNativeReleaseEntryName));
  package->extents = reinterpret_cast<NativeExtentsEntry>(GetProcAddress(package->linker, kNativeExtentsEntryName));
  if (!package->link || !package->release) return Fail("the native-code linker lacks its entries");
  for (uint32_t i = 0; i < count; ++i) {
    // An entry holds the method number in two bytes, the declared parameter count in one and five
    // kind bytes.
    const uint8_t* e = directory.data() + kNativeDirectoryHead + size_t(i) * kNativeDirectoryEntry;
    CompiledProcedure c;
    c.number = int16_t(BigEndian(e, 2));
    c.declared = int16_t(e[2]);
    std::memcpy(c.kinds, e + 3, sizeof c.kinds);
    // A stored number of 0x8000 or more turns negative in the cast and is refused here with zero,
    // as lookups by address use -1 for no method. A duplicate would leave two procedures under one
    // number.
    if (c.number <= 0 || package->byNumber.count(c.number)) return Fail("the directory of the native code is damaged");
    package->byNumber[c.number] = package->procedures.size();
    package->procedures.push_back(c);
  }
  if (package->procedures.empty()) return 0;
  // Linked now so that a package that cannot run is known at the opening; the entries stay stubs.
  if (!Link(*package)) return Fail(State().compiledLoadError);
  // The package is published only once it is complete and linked, so lookups never meet a
  // half-read one. On the earlier returns the local pointer drops it, and its destructor unloads
  // the linker.
  State().compiledPackage = std::move(package);
  State().compiledLoadError.clear();
  VEngine::ReadEnvironment();
  return 0;
}

// Dropping the package frees its linked code without looking at the use counts, so no compiled
// method may still be running.
void ReleaseCompiledCode() {
  if (!State().compiledPackage) return;
  State().compiledPackage.reset();
  VEngine::ReadEnvironment();
}

bool CompiledCodeLoaded() { return State().compiledPackage != nullptr; }
int32_t CompiledMethodCount() {
  return State().compiledPackage ? int32_t(State().compiledPackage->procedures.size()) : 0;
}
const std::string& CompiledCodeLoadError() { return State().compiledLoadError; }

// "AB" gives 65 * 4 = 260, then (260 + 66) * 4 = 1304. The sum wraps at 32 bits, so characters
// more than 15 places from the end are shifted out; an empty name gives 0.
uint32_t CompiledNameHash(const unsigned char* name) {
  uint32_t hash = 0;
  for (int i = 1; i <= name[0]; ++i) hash = (hash + name[i]) * 4;
  return hash;
}

CompiledMethodEntry LoadCodeSegment(int16_t methodNumber) {
  CompiledPackage* package = State().compiledPackage.get();
  CompiledProcedure* c = Procedure(methodNumber);
  if (!package || !c) return nullptr;
  // The raised count keeps this method's entry and the object if a memory shortage during the link
  // calls UnloadCompiledSegments.
  ++c->useCount;
  const bool linked = Link(*package);
  --c->useCount;
  // The object can link and still give no address for one method; that method then has no entry to
  // call.
  if (!linked || !c->linked) return nullptr;
  if (c->entry == SegmentStub) c->entry = reinterpret_cast<CompiledMethodEntry>(c->linked);
  return c->entry;
}

void SegmentStub(CompiledContext* env, void* block, int32_t count) {
  // The entry's arguments carry no method number, so it is read from the task's current call,
  // which must already describe this method.
  const MethodCall* call = CurrentLanguageTask()->currentCall;
  CompiledMethodEntry entry = call ? LoadCodeSegment(call->methodNumber) : nullptr;
  if (!entry) {
    RaiseMethodError(kTbMemFullErr);
    env->stop = 1;
    return;
  }
  // The same arguments are passed on, so the first call behaves like later ones, which get the
  // linked address from FindNative and skip the stub.
  entry(env, block, count);
}

int32_t UnloadCompiledSegments(int32_t fromNumber) {
  CompiledPackage* package = State().compiledPackage.get();
  if (!package) return 0;
  bool anyLoaded = false;
  // The linker releases the object only as a whole, so methods outside the range count too.
  // Unloading from 3 while method 1 has its linked entry resets the idle methods from 3 up but
  // frees nothing and returns 0.
  for (CompiledProcedure& c : package->procedures) {
    if ((fromNumber == kUnloadEverySegment || c.number >= fromNumber) && c.useCount == 0) c.entry = SegmentStub;
    anyLoaded = anyLoaded || c.entry != SegmentStub || c.useCount != 0;
  }
  if (anyLoaded || !package->linked) return 0;
  package->release(package->linked);
  package->linked = nullptr;
  package->code.clear();
  // These addresses lie in released memory. Once cleared, they are filled again by Link at the
  // next call through a stub.
  for (CompiledProcedure& c : package->procedures) c.linked = nullptr;
  // The size of the stored object stands for the memory freed, capped to fit the result.
  return int32_t(std::min<size_t>(package->object.size(), INT32_MAX));
}

int16_t CompiledUseCount(int16_t methodNumber) {
  const CompiledProcedure* c = Procedure(methodNumber);
  return c ? c->useCount : int16_t(0);
}
// Loaded means that the entry no longer leads to the stub. Just after LoadCompiledCode this is
// false for each method although CompiledObjectLinked is true.
bool CompiledSegmentLoaded(int16_t methodNumber) {
  const CompiledProcedure* c = Procedure(methodNumber);
  return c && c->entry != SegmentStub;
}
bool CompiledObjectLinked() { return State().compiledPackage && State().compiledPackage->linked; }

int16_t CompiledProcedureAt(const void* address) {
  const CompiledPackage* package = State().compiledPackage.get();
  if (!package || package->code.empty()) return -1;
  const uintptr_t a = reinterpret_cast<uintptr_t>(address);
  // Finds the first extent starting after the address; the one before it is the only candidate.
  // With extents 100 to 140 and 160 to 200, address 150 selects the first, lies past its end and
  // gives -1.
  auto after = std::upper_bound(package->code.begin(), package->code.end(), a,
                                [](uintptr_t x, const CodeExtent& e) { return x < e.start; });
  if (after == package->code.begin()) return -1;
  const CodeExtent& e = *(after - 1);
  return a < e.end ? e.number : int16_t(-1);
}

// The method list is tried first and the entry symbol is the fallback, so an address inside a
// known extent always gets some name.
uint8_t CompiledProcedureNameAt(const void* address, unsigned char* name) {
  name[0] = 0;
  const int16_t number = CompiledProcedureAt(address);
  if (number <= 0) return kNameNotFound;
  NameOfMethod(number, name);
  if (name[0]) return kNameInMethodList;
  const std::string symbol = EntrySymbol(number);
  name[0] = uint8_t(symbol.size());
  std::memcpy(name + 1, symbol.data(), symbol.size());
  return kNameInSymbols;
}

// The first return address on the stack that lies in compiled code names the method: one that
// another compiled method called natively is named, not its caller.
bool RunningCompiledMethod(unsigned char* name, int16_t* line) {
  name[0] = 0;
  const MethodCall* call = CurrentLanguageTask()->currentCall;
  *line = call ? call->lineNumber : int16_t(0);
  // The stack is searched only for a package compiled with range checking; the line number is set
  // in either case.
  if (!RangeChecked()) return false;
  void* frames[kNamingFrames];
  const int depth = backtrace(frames, kNamingFrames);
  // Frame 0 is this function itself and is skipped.
  for (int i = 1; i < depth; ++i)
    if (CompiledProcedureNameAt(frames[i], name) != kNameNotFound) return true;
  // With no compiled frame among those captured, the method of the task's current call is named
  // instead.
  if (call && call->methodNumber > 0) NameOfMethod(call->methodNumber, name);
  return name[0] != 0;
}

void ReportCompiledCallError(int16_t methodNumber) {
  unsigned char name[34] = {0};
  NameOfMethod(methodNumber, name);
  ReportCompiledError(kCompiledErrorCallKinds, name, 0);
}

bool FitCompiledParameters(int16_t methodNumber, const void* block, int32_t given) {
  const CompiledProcedure* c = Procedure(methodNumber);
  if (!c || !block) return true;
  const LangValue* values = static_cast<const LangValue*>(block);
  // Only parameters that were given, are declared and have a stored kind can be checked: 6 given
  // and 5 declared check 4, 1 given and 3 declared check 1.
  const int32_t typed = std::min<int32_t>(std::min<int32_t>(given, c->declared), 4);
  // Both arrays are read from index 1, because kinds[0] describes the result. The first misfit is
  // reported and ends the check.
  for (int32_t k = 1; k <= typed; ++k) {
    if (Fits(c->kinds[k], values[k])) continue;
    ReportCompiledCallError(methodNumber);
    return false;
  }
  return true;
}

// The language core reaches the loader through this table: it finds an entry, holds the method
// through the use count, checks parameters and asks for memory back.
CompiledCodeServices CompiledCodeLoaderServices() {
  return {.findCompiledMethod = FindNative,
          .compiledCodeInUse = InUse,
          .rangeChecking = RangeChecked,
          .holdCompiledMethod = Hold,
          .fitParameters = FitCompiledParameters,
          .runningMethod = RunningCompiledMethod,
          .freeForShortage = FreeForShortage};
}
