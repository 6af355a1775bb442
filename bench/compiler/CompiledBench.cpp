// CompiledBench: compiled methods beside the interpreter and beside Lua 5.4 (embedded through its C
// API) on the programs users write: a While loop of 10^7 additions, a For loop summing 10^7
// numbers, 10^6 text concatenations, 10^6 calls of a project method with one parameter, an array
// of 10^6 reals filled, and fib(25) by recursive calls. The methods are written as text, tokenised
// by the method editor's tokeniser (so their constants are reals, as users get them), compiled by
// the compiler library through the program's binding and its compile task, and linked by the
// compiled-code loader; each runs in a language process on the scheduler. The table gives the three
// times (this thread's processor time), compiled / Lua with its goal, and the machine's load.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "design/methods/CParser.h"
#include "design/methods/LineStream.h"
#include "design/methods/MethodsHooks.h"
#include "language/callback/CallBackHooks.h"
#include "language/callback/CompiledCodeLoader.h"
#include "language/commands/CommandsHooks.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CommandSyntax.h"
#include "language/core/CompilerBinding.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/SyntaxListAnalyser.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VText.h"

namespace {

// Processor time of the calling thread in seconds, not time on the clock: waits and other
// programs' turns do not count. Only the difference of two readings means anything.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The first number of /proc/loadavg, the load over the last minute; it stays -1 where the file
// cannot be opened.
double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}

// A method's name and its source lines. The name may have at most 31 bytes, since RunBody and
// WriteStructure both put it into 32 bytes behind a length byte.
struct BenchMethod {
  const char* name;
  std::vector<std::string> lines;
};

struct BenchProgram {
  const char* title;
  // Those after the first are the methods it calls; WriteStructure stores them all.
  std::vector<BenchMethod> methods;  // the first is run
  // The same work as one self-contained Lua chunk, which RunLua loads and runs in a state of its
  // own.
  const char* lua;
  // With 0.5, compiled code must need no more than half of Lua's time: 30 ms against 60 ms just
  // meets it.
  double goal;  // compiled / Lua at most
};

// Built at the first call and then kept, so the pointers WriteStructure takes to its methods stay
// valid, and an index means the same program in both of main's loops.
const std::vector<BenchProgram>& Programs() {
  static const std::vector<BenchProgram> programs = {
      {"While loop, 10^7 additions",
       {{"BenchWhile", {"$i:=0", "While ($i<10000000)", "  $i:=$i+1", "End while"}}},
       "local i = 0 while i < 10000000 do i = i + 1 end", 1.0},
      {"For loop, sum of 10^7",
       {{"BenchFor", {"$sum:=0", "For ($i;1;10000000)", "  $sum:=$sum+$i", "End for"}}},
       "local sum = 0 for i = 1, 10000000 do sum = sum + i end", 1.0},
      {"10^6 text concatenations",
       {{"BenchConcat", {"$a:=\"hello \"", "$b:=\"world\"", "For ($i;1;1000000)", "  $t:=$a+$b", "End for"}}},
       "local a, b, t = 'hello ', 'world', '' for i = 1, 1000000 do t = a .. b end", 1.0},
      {"10^6 project-method calls",
       {{"BenchCalls", {"For ($i;1;1000000)", "  $r:=BenchIncrement($i)", "End for"}},
        {"BenchIncrement", {"$0:=$1+1"}}},
       "local function increment(x) return x + 1 end local r for i = 1, 1000000 do r = increment(i) end", 1.0},
      {"array of 10^6 reals filled",
       {{"BenchArray", {"DECLARE REAL ARRAY($a;1000000)", "For ($i;1;1000000)", "  $a{$i}:=$i*0.5", "End for"}}},
       "local a = {} for i = 1, 1000000 do a[i] = i * 0.5 end", 1.0},
      {"fib(25), recursive",
       {{"BenchFib", {"$r:=BenchFibOf(25)"}},
        {"BenchFibOf", {"If ($1<2)", "  $0:=$1", "Else", "  $0:=BenchFibOf($1-1)+BenchFibOf($1-2)", "End if"}}},
       "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end local r = fib(25)", 0.5},
  };
  return programs;
}

// A new temporary folder that lives as long as the object. The path stays empty when the folder
// cannot be made, and the destructor then removes nothing.
struct Folder {
  std::string path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "q9compiled-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~Folder() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Set by StartProgram before SyntaxFolder is installed, which is asked with a folder kind alone
// and finds the path here.
std::string gSyntaxFolder;

// The slash added at the end makes the text name a folder rather than a file.
VPath* FolderPathOf(const std::string& path) {
  VText text;
  PathTextFromNative(text, path + "/");
  return new VFolder(text);
}
VPath* SyntaxFolder(int16_t kind) { return kind == kExtensionsFolderKind ? FolderPathOf(gSyntaxFolder) : nullptr; }
// The compiler library lies in the build's extensions folder.
VPath* LibraryFolder(int16_t kind, int16_t) {
  return kind == kApplicationExtensionsFolder ? FolderPathOf(Q9_EXTENSIONS_DIR) : nullptr;
}

// RunBody takes no arguments, so RunMethod hands it the name here and reads the outcome from
// gRunError once the process has ended.
std::string gRunName;
int16_t gRunError = 0;

// The body of the language process. The process record is made current before the language scope
// opens, and the inner block closes that scope while the record is still there.
void RunBody() {
  taskuser* record = static_cast<taskuser*>(NewProcessRecord(nullptr));
  gCurrentTaskUser = record;
  {
    LanguageTaskScope scope;
    unsigned char name[32];
    name[0] = uint8_t(gRunName.size());
    std::memcpy(name + 1, gRunName.data(), gRunName.size());
    bool started = false;
    RunMethodByName(name, &started);
    // A method that was not found leaves started false and is given an error of its own, so that
    // it cannot pass for a run that ended with 0.
    gRunError = started ? PendingRuntimeError() : int16_t(kErrorUnknownMethod);
  }
  gCurrentTaskUser = nullptr;
  delete record;
}

// Runs one method in a new process and drives the scheduler until that process is gone. The
// seconds returned therefore include making the process and the scheduler's passes, besides the
// method itself.
double RunMethod(const std::string& name, int16_t* error) {
  gRunName = name;
  gRunError = 0;
  const double start = ThreadSeconds();
  const int16_t n = CreateProcessFiber(RunBody, 4, 512 * 1024, true);
  while (ProcessIsAlive(n)) RunSchedulerPass(false);
  *error = gRunError;
  return ThreadSeconds() - start;
}

double RunLua(const char* source) {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  // Making the state and opening the libraries stay outside the time; compiling the chunk is
  // inside it, as luaL_dostring both loads and runs.
  const double start = ThreadSeconds();
  const int failed = luaL_dostring(lua, source);
  const double seconds = ThreadSeconds() - start;
  lua_close(lua);
  return failed ? -1.0 : seconds;
}

// Turns source lines into a method's code: each line is parsed on its own and copied behind a head
// of kLineHeadSize bytes. A line that does not parse aborts the program.
std::vector<uint8_t> Tokenised(const std::vector<std::string>& lines) {
  std::vector<std::vector<uint8_t>> code;
  for (const std::string& l : lines) {
    const std::u16string u = TbUtf8ToUtf16(l);
    CParser parser;
    if (parser.Parse(nullptr, VSharedUniString(u.data(), int32_t(u.size())), false, nullptr) != 0) std::abort();
    TbHandle stream = parser.Stream();
    const int32_t used = LineUsed(stream);
    std::vector<uint8_t> line(size_t(kLineHeadSize + used), 0);
    const int16_t bytes = int16_t(used);
    // The head is zero but for the length of the tokens, two bytes at offset 2; the head itself is
    // not counted in it.
    std::memcpy(line.data() + 2, &bytes, 2);
    std::memcpy(line.data() + kLineHeadSize, *stream + kLineHeadSize, size_t(used));
    code.push_back(line);
  }
  return MethodResource(code, int16_t(-int(lines.size())));
}

void StartProgram(const Folder& folder) {
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InstallCallBackHooks();
  InstallMethodsHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  InitPseudoResources();
  InstallHook<ApplicationFileServices>({.getApplicationFolder = LibraryFolder});
  // The folder was empty until now, so what is built from this list lies beside the copy and goes
  // away with the folder.
  std::filesystem::copy_file(Q9_SOURCE_DIR "/resources/extensions/List syntax", folder / "List syntax");
  gSyntaxFolder = folder.path;
  // The installed services are copied, changed in one member and installed again, which keeps the
  // others as they were.
  ApplicationServices application = Installed<ApplicationServices>();
  application.applicationFolder = SyntaxFolder;
  InstallHook<ApplicationServices>(application);
  BuildSyntaxResources();
  // Remembered because opening the syntax file changes the current resource file; it is put back
  // after CommandSyntaxResource has run.
  const int16_t current = TbCurResFile();
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "SYNT.Q9XR").c_str(), &spec);
  TbOpenResFileSpec(&spec, 1);
  CommandSyntaxResource();
  TbUseResFile(current);
}

// Writes the methods of all programs into one new structure file: a single list of names, then a
// code resource for each method.
void WriteStructure(const Folder& folder) {
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "bench.q9b").c_str(), &spec);
  UsePseudoResFile(CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure));
  std::vector<const BenchMethod*> methods;
  for (const BenchProgram& p : Programs())
    for (const BenchMethod& m : p.methods) methods.push_back(&m);
  std::vector<uint8_t> list;
  for (size_t i = 0; i < methods.size(); ++i) {
    std::vector<uint8_t> entry(kMethodEntrySize, 0);
    const std::string name = methods[i]->name;
    entry[0] = uint8_t(name.size());
    std::memcpy(entry.data() + 1, name.data(), name.size());
    // Numbers count from 1 across the programs and must equal the code resource's number below:
    // BenchCalls is 4, BenchIncrement 5, BenchFibOf 8.
    const int16_t number = int16_t(i + 1);
    std::memcpy(entry.data() + 32, &number, 2);
    list.insert(list.end(), entry.begin(), entry.end());
  }
  WriteNewPseudoResource(list.data(), int32_t(list.size()), kMethodListType, 0, 0);
  // The names are loaded before any line is tokenised, since a line may call a method whose code
  // is written later, as BenchCalls does, or its own, as BenchFibOf does.
  LoadMethodNameList();
  for (size_t i = 0; i < methods.size(); ++i) {
    const std::vector<uint8_t> code = Tokenised(methods[i]->lines);
    WriteNewPseudoResource(code.data(), int32_t(code.size()), kMethodCodeType, int16_t(i + 1), 0);
  }
}

// The structure compiled by a full request of the compile task, then its package linked.
bool Compile() {
  ACompiler* compiler = SetUpCompiler();
  // True means only that the request was taken; the compiling itself goes on in the scheduler
  // passes below until the compiler is idle.
  if (!compiler || !compiler->IsBound() || !compiler->CompileDatabase(false)) return false;
  InitSchedulerSettings();
  while (!compiler->IsCompilerIdle()) RunSchedulerPass(false);
  if (!compiler->lastSuccess) {
    compiler->errors.ShowFiltered();
    for (const auto& item : compiler->errors.Tree())
      for (const auto& e : item.children) std::fprintf(stderr, "%s line %d: %s\n", item.name.c_str(), e->line, e->message.c_str());
    return false;
  }
  return LoadCompiledCode() == 0 && CompiledCodeLoaded();
}

}  // namespace

int main() {
  Folder folder;
  StartProgram(folder);
  WriteStructure(folder);
  // The interpreted times are taken first, because the same names run as compiled code once
  // Compile has linked the package. An error here is reported, but the run goes on.
  std::vector<double> interpreted;
  for (const BenchProgram& p : Programs()) {
    int16_t error = 0;
    InitSchedulerSettings();
    interpreted.push_back(RunMethod(p.methods.front().name, &error));
    if (error != 0) std::fprintf(stderr, "%s stopped interpreted with error %d\n", p.title, error);
  }
  if (!Compile()) {
    std::fprintf(stderr, "the structure did not compile: %s\n", CompiledCodeLoadError().c_str());
    return 1;
  }
  std::printf("%-32s %14s %12s %10s %16s %6s %6s\n", "program", "interpreted ms", "compiled ms", "Lua ms",
              "compiled / Lua", "goal", "load");
  bool met = true;
  for (size_t i = 0; i < Programs().size(); ++i) {
    const BenchProgram& p = Programs()[i];
    int16_t error = 0;
    InitSchedulerSettings();
    const double ours = RunMethod(p.methods.front().name, &error);
    const double lua = RunLua(p.lua);
    const double ratio = lua > 0 ? ours / lua : 0;
    // One program that stops with an error or exceeds its goal makes the whole result missed: 45
    // ms against Lua's 60 ms is 0.75, which meets 1.0 but not 0.5.
    met = met && error == 0 && ratio <= p.goal;
    std::printf("%-32s %14.1f %12.1f %10.1f %16.3f %6.2f %6.2f%s\n", p.title, interpreted[i] * 1000, ours * 1000,
                lua * 1000, ratio, p.goal, LoadAverage(), error ? "  (stopped with an error)" : "");
  }
  // A missed goal is only printed; the exit code is 1 just when the structure did not compile or
  // link.
  std::printf("goal %s\n", met ? "met" : "missed");
  ReleaseCompiledCode();
  DeleteCompiler();
  return 0;
}
