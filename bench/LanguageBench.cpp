// LanguageBench: the interpreter beside Lua 5.4 (embedded through its C API) on three programs, each
// run once on both sides in the same benchmark, which reports both times and their ratio: a loop of
// 10^7 turns over a comparison, an addition and an assignment of long integers; 10^6 text
// concatenations; 10^6 calls of a project method with one parameter. The methods are tokenised code
// in a structure's 'CCQ9' resources, run in a language process on the scheduler.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "language/core/LanguageCoreHooks.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/BlockHeap.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
  const char* name;
  std::vector<std::string> method;
  std::vector<std::string> helper;  // the project method the program calls, when it calls one
  const char* lua;
};

const Program kLongLoop{
    "LongLoop",
    {"$i:=0", "While ($i<10000000)", "$i:=$i+1", "End while"},
    {},
    "local i = 0 while i < 10000000 do i = i + 1 end",
};

const Program kConcatenations{
    "Concatenations",
    {"$a:=\"hello \"", "$b:=\"world\"", "For ($i;1;1000000)", "$t:=$a+$b", "End for"},
    {},
    "local a, b, t = 'hello ', 'world', '' for i = 1, 1000000 do t = a .. b end",
};

const Program kCalls{
    "Calls",
    {"For ($i;1;1000000)", "$r:=M:Increment($i)", "End for"},
    {"$0:=$1+1"},
    "local function increment(x) return x + 1 end local r for i = 1, 1000000 do r = increment(i) end",
};

// The toolbox and a structure holding the programs' methods, made once.
class Interpreter {
 public:
  static Interpreter& Get() {
    static Interpreter interpreter;
    return interpreter;
  }

  // Runs the method in a language process; answers the seconds it took and its pending error.
  double Run(const char* name, int16_t* error) {
    InitSchedulerSettings();
    fName = name;
    fError = 0;
    int16_t n = CreateProcessFiber(Body, 4, 512 * 1024, true);
    auto start = Clock::now();
    while (ProcessIsAlive(n)) RunSchedulerPass(false);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    DisposeSchedulerTables();
    DisposeTaskUserList();
    *error = fError;
    return seconds;
  }

 private:
  Interpreter() {
    CreateToolboxHeap();
    InstallResourceTypeConversion();
    TbOpenModuleResFile();
    gDefaultMemoryMgr = &fManager;
    CreateIntlManagers(kIntlUserDefaultLocale);
    InitPseudoResources();
    InstallLanguageCoreHooks();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "bench.q9b").c_str(), &spec);
    UsePseudoResFile(CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure));
    std::vector<uint8_t> list;
    int16_t number = 1;
    for (const Program* p : {&kLongLoop, &kConcatenations, &kCalls}) {
      AddMethod(number++, p->name, p->method, list);
      if (!p->helper.empty()) AddMethod(number++, "Increment", p->helper, list);
    }
    Add(kMethodListType, 0, list);
  }

  void AddMethod(int16_t number, const std::string& name, const std::vector<std::string>& lines,
                 std::vector<uint8_t>& list) {
    Add(TbFourCC("CCQ9"), number, AssembleMethod(lines));
    std::vector<uint8_t> entry(kMethodEntrySize, 0);
    entry[0] = uint8_t(name.size());
    std::memcpy(entry.data() + 1, name.data(), name.size());
    std::memcpy(entry.data() + 32, &number, 2);
    list.insert(list.end(), entry.begin(), entry.end());
  }

  static void Add(TbTypeCode type, int16_t id, const std::vector<uint8_t>& bytes) {
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    AddPseudoResource(h, type, id);
  }

  static void Body() {
    taskuser* record = static_cast<taskuser*>(NewProcessRecord(nullptr));
    gCurrentTaskUser = record;
    {
      LanguageTaskScope scope;
      unsigned char name[32];
      Get().NameOf(name);
      bool started = false;
      RunMethodByName(name, &started);
      Get().fError = started ? PendingRuntimeError() : int16_t(kErrorUnknownMethod);
    }
    gCurrentTaskUser = nullptr;
    delete record;
  }

  void NameOf(unsigned char* name) const {
    size_t n = std::strlen(fName);
    name[0] = uint8_t(n);
    std::memcpy(name + 1, fName, n);
  }

  // The structure's folder under the system's temporary folder, removed at the end of the run.
  struct Folder {
    std::string path;
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "q9bench-XXXXXX").string();
      if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
  } fFolder;
  VMemoryMgr_Mac fManager;
  const char* fName = "";
  int16_t fError = 0;
};

double RunLua(const char* source) {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  auto start = Clock::now();
  int failed = luaL_dostring(lua, source);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  lua_close(lua);
  return failed ? -1.0 : seconds;
}

void BesideLua(benchmark::State& state, const Program& program) {
  double ours = 0, theirs = 0;
  int16_t error = 0;
  for (auto _ : state) {
    ours = Interpreter::Get().Run(program.name, &error);
    theirs = RunLua(program.lua);
    state.SetIterationTime(ours);
  }
  if (error != 0 || theirs < 0) state.SkipWithError("the program did not run to its end");
  state.counters["q9_ms"] = ours * 1000;
  state.counters["lua_ms"] = theirs * 1000;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

void BM_LanguageLongLoop(benchmark::State& state) { BesideLua(state, kLongLoop); }
void BM_LanguageConcatenations(benchmark::State& state) { BesideLua(state, kConcatenations); }
void BM_LanguageMethodCalls(benchmark::State& state) { BesideLua(state, kCalls); }

BENCHMARK(BM_LanguageLongLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageConcatenations)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageMethodCalls)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
