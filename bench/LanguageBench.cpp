// LanguageBench: the interpreter beside Lua 5.4 (embedded through its C API) on the programs users
// write, each run once on both sides in the same benchmark, which reports both times, their ratio
// and the machine's load: a While loop of 10^7 additions, a For loop summing 10^7 numbers, 10^6
// text concatenations, 10^6 calls of a project method with one parameter, an array of 10^6 reals
// filled, and fib(25) by recursive calls; and the text, array and date work users write in
// loops: POSITION in a text of 32,000 characters (beside a plain find and beside lowering both
// texts first, as a search without regard to case must in Lua), SUBSTRING of 10 characters out of
// texts of 100 and 32,000, the modulo in a loop and in an array fill, FIND IN ARRAY of 2,000 keys
// in a text array of 10^4 (beside a Lua loop doing the same search), a text array filled with a
// name and a number made text, and dates moved by days (beside os.time making the dates, and beside
// seconds added without a calendar). The methods are written as text and
// tokenised by the method editor's tokeniser (so their decimal constants are reals, as users get them), stored in a
// structure's 'CCQ9' resources and run in a language process on the scheduler.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "language/commands/CommandsHooks.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CommandSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/SyntaxListAnalyser.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "services/debugger/DebuggerHooks.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTextConversion.h"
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
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VText.h"

namespace {

// Both sides are timed by the processor time of this thread (the language processes are fibers on
// it), so that other work on the machine does not count.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The load of the last minute, reported beside each ratio.
double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}

// The turns of each program are divided by Q9_LANGUAGE_BENCH_SCALE when it is set (a run under a
// profiler takes a fraction of them).
int64_t Turns(int64_t full) {
  const char* scale = std::getenv("Q9_LANGUAGE_BENCH_SCALE");
  int64_t divisor = scale ? std::atoll(scale) : 1;
  return divisor > 1 && full / divisor > 0 ? full / divisor : full;
}

struct Method {
  std::string name;
  std::vector<std::string> lines;
};

struct Program {
  std::vector<Method> methods;  // the first is run; the others are the project methods it calls
  std::string lua;
  int64_t turns;
  std::string lua2 = {};  // a second peer, where one search has two forms in Lua
};

Program WhileLoop() {
  std::string n = std::to_string(Turns(10000000));
  return {{{"WhileLoop", {"$i:=0", "While ($i<" + n + ")", "  $i:=$i+1", "End while"}}},
          "local i = 0 while i < " + n + " do i = i + 1 end",
          Turns(10000000)};
}

Program ForLoop() {
  std::string n = std::to_string(Turns(10000000));
  return {{{"ForLoop", {"$sum:=0", "For ($i;1;" + n + ")", "  $sum:=$sum+$i", "End for"}}},
          "local sum = 0 for i = 1, " + n + " do sum = sum + i end",
          Turns(10000000)};
}

Program Concatenations() {
  std::string n = std::to_string(Turns(1000000));
  return {{{"Concatenations", {"$a:=\"hello \"", "$b:=\"world\"", "For ($i;1;" + n + ")", "  $t:=$a+$b", "End for"}}},
          "local a, b, t = 'hello ', 'world', '' for i = 1, " + n + " do t = a .. b end",
          Turns(1000000)};
}

Program Calls() {
  std::string n = std::to_string(Turns(1000000));
  return {{{"Calls", {"For ($i;1;" + n + ")", "  $r:=Increment($i)", "End for"}}, {"Increment", {"$0:=$1+1"}}},
          "local function increment(x) return x + 1 end local r for i = 1, " + n + " do r = increment(i) end",
          Turns(1000000)};
}

Program ArrayFill() {
  std::string n = std::to_string(Turns(1000000));
  return {{{"ArrayFill", {"DECLARE REAL ARRAY($a;" + n + ")", "For ($i;1;" + n + ")", "  $a{$i}:=$i*0.5", "End for"}}},
          "local a = {} for i = 1, " + n + " do a[i] = i * 0.5 end",
          Turns(1000000)};
}

Program Fibonacci() {
  return {{{"Fibonacci", {"$r:=Fib(25)"}},
           {"Fib", {"If ($1<2)", "  $0:=$1", "Else", "  $0:=Fib($1-1)+Fib($1-2)", "End if"}}},
          "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end local r = fib(25)",
          242785};
}

// A text of 32,000 characters, an English sentence repeated with the word searched at the end.
const char kSentence[] = "the quick brown fox jumps over the lazy dog. ";
constexpr int kSentences = 711;  // 711 x 45 characters, then "zebra"

std::vector<std::string> LongTextLines() {
  return {"$t:=\"\"", "For ($k;1;" + std::to_string(kSentences) + ")", std::string("  $t:=$t+\"") + kSentence + "\"", "End for",
          "$t:=$t+\"zebra\""};
}

std::string LuaLongText() {
  return "local t = '' for k = 1, " + std::to_string(kSentences) + " do t = t .. '" + kSentence +
         "' end t = t .. 'zebra' ";
}

Program Position() {
  std::string n = std::to_string(Turns(10000));
  std::vector<std::string> lines = LongTextLines();
  for (const char* l : {"For ($i;1;", "  $p:=Position(\"zebra\";$t)", "End for"}) lines.push_back(l);
  lines[lines.size() - 3] += n + ")";
  const std::string text = LuaLongText() + "local w, p = 'zebra' for i = 1, " + n + " do p = ";
  return {{{"PositionInLongText", lines}},
          text + "string.find(t, w, 1, true) end",
          Turns(10000),
          text + "string.find(string.lower(t), string.lower(w), 1, true) end"};
}

Program Substring(const char* name, bool longText) {
  std::string n = std::to_string(Turns(1000000));
  std::vector<std::string> lines;
  std::string lua;
  if (longText) {
    lines = LongTextLines();
    lua = LuaLongText();
  } else {
    lines = {"$t:=\"" + std::string(kSentence) + kSentence + "0123456789\""};
    lua = "local t = '" + std::string(kSentence) + kSentence + "0123456789' ";
  }
  for (std::string l : {"For ($i;1;" + n + ")", std::string("  $s:=Substring($t;50;10)"), std::string("End for")})
    lines.push_back(l);
  return {{{name, lines}}, lua + "local s for i = 1, " + n + " do s = string.sub(t, 50, 59) end", Turns(1000000)};
}

Program ModuloLoop() {
  std::string n = std::to_string(Turns(10000000));
  return {{{"ModuloLoop", {"For ($i;1;" + n + ")", "  $r:=$i%7", "End for"}}},
          "local r for i = 1, " + n + " do r = i % 7 end",
          Turns(10000000)};
}

Program ModuloArrayFill() {
  std::string n = std::to_string(Turns(1000000));
  return {{{"ModuloArrayFill", {"DECLARE LONG ARRAY($a;" + n + ")", "For ($i;1;" + n + ")", "  $a{$i}:=($i*619)%1000003",
                                "End for"}}},
          "local a = {} for i = 1, " + n + " do a[i] = (i * 619) % 1000003 end",
          Turns(1000000)};
}

// Keys "key1" to "key10000"; every fifth is looked for, so that a search runs half the array on average.
Program FindInArray() {
  std::string n = std::to_string(Turns(2000));
  return {{{"FindInTextArray", {"DECLARE TEXT ARRAY($a;10000)", "For ($i;1;10000)", "  $a{$i}:=\"key\"+TO TEXT($i)",
                                "End for", "For ($k;1;" + n + ")", "  $p:=FIND IN ARRAY($a;\"key\"+TO TEXT($k*5))",
                                "End for"}}},
          "local a = {} for i = 1, 10000 do a[i] = 'key' .. tostring(i) end "
          "for k = 1, " + n + " do local key, p = 'key' .. tostring(k * 5), -1 "
          "for j = 1, #a do if a[j] == key then p = j break end end end",
          Turns(2000) * 5000};
}

Program TextArrayFill() {
  std::string n = std::to_string(Turns(1000000));
  return {{{"TextArrayFill", {"DECLARE TEXT ARRAY($a;" + n + ")", "For ($i;1;" + n + ")", "  $a{$i}:=\"name\"+TO TEXT($i)",
                              "End for"}}},
          "local a = {} for i = 1, " + n + " do a[i] = 'name' .. tostring(i) end",
          Turns(1000000)};
}

// A date moved by a number of days and the days between both. In Lua the date a number of days on
// is the one os.time makes of the day's number past the month's end, as Lua users move dates; the
// second peer only adds seconds to an os.time value and divides their difference, with no calendar.
Program DateArithmetic() {
  std::string n = std::to_string(Turns(1000000));
  const std::string start = "local d = os.time{year = 2000, month = 1, day = 1, hour = 12} local e, n for i = 1, " + n;
  return {{{"DateArithmetic", {"$d:=!1/1/2000!", "For ($i;1;" + n + ")", "  $e:=$d+$i", "  $n:=$e-$d", "End for"}}},
          start + " do e = os.time{year = 2000, month = 1, day = 1 + i, hour = 12} n = os.difftime(e, d) // 86400 end",
          Turns(1000000),
          start + " do e = d + i * 86400 n = (e - d) // 86400 end"};
}

const Program kWhileLoop = WhileLoop();
const Program kForLoop = ForLoop();
const Program kConcatenations = Concatenations();
const Program kCalls = Calls();
const Program kArrayFill = ArrayFill();
const Program kFibonacci = Fibonacci();
const Program kPosition = Position();
const Program kSubstringShort = Substring("SubstringShortText", false);
const Program kSubstringLong = Substring("SubstringLongText", true);
const Program kModuloLoop = ModuloLoop();
const Program kModuloArrayFill = ModuloArrayFill();
const Program kFindInArray = FindInArray();
const Program kTextArrayFill = TextArrayFill();
const Program kDateArithmetic = DateArithmetic();
const Program* const kPrograms[] = {&kWhileLoop,       &kForLoop,       &kConcatenations, &kCalls,
                                    &kArrayFill,       &kFibonacci,     &kPosition,       &kSubstringShort,
                                    &kSubstringLong,   &kModuloLoop,    &kModuloArrayFill, &kFindInArray,
                                    &kTextArrayFill,   &kDateArithmetic};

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
};

// The toolbox started as the programs start it, the command syntax built from the shipped list, and a
// structure holding the programs' methods, made once.
class Interpreter {
 public:
  static Interpreter& Get() {
    static Interpreter interpreter;
    return interpreter;
  }

  // Runs the method in a language process; answers the seconds it took and its pending error.
  double Run(const std::string& name, int16_t* error) {
    InitSchedulerSettings();
    fName = name;
    fError = 0;
    // The clock starts before the process is made: making it may run its first time slice.
    double start = ThreadSeconds();
    int16_t n = CreateProcessFiber(Body, 4, 512 * 1024, true);
    while (ProcessIsAlive(n)) RunSchedulerPass(false);
    double seconds = ThreadSeconds() - start;
    DisposeSchedulerTables();
    DisposeTaskUserList();
    *error = fError;
    return seconds;
  }

 private:
  Interpreter() {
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
    OpenCommandSyntax();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "bench.q9b").c_str(), &spec);
    UsePseudoResFile(CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure));
    // Every name goes in the list first: a call tokenises as one only when its method is listed.
    std::vector<const Method*> methods;
    for (const Program* p : kPrograms)
      for (const Method& m : p->methods) methods.push_back(&m);
    std::vector<uint8_t> list;
    for (size_t i = 0; i < methods.size(); ++i) ListMethod(int16_t(i + 1), methods[i]->name, list);
    Add(kMethodListType, 0, list);
    LoadMethodNameList();
    for (size_t i = 0; i < methods.size(); ++i) Add(kMethodCodeType, int16_t(i + 1), Tokenised(methods[i]->lines));
  }

  // The extensions folder of the application: the benchmark's folder, which holds the syntax list.
  static VPath* ExtensionsFolder(int16_t kind) {
    if (kind != kExtensionsFolderKind) return nullptr;
    VText text;
    PathTextFromNative(text, sExtensions + "/");
    return new VFolder(text);
  }

  // The shipped syntax list built into the extensions folder and opened, as the programs find it;
  // the tokeniser reads the command names from the same list.
  void OpenCommandSyntax() {
    std::filesystem::copy_file(Q9_SOURCE_DIR "/resources/extensions/List syntax", fFolder / "List syntax");
    sExtensions = fFolder.path;
    ApplicationServices application = Installed<ApplicationServices>();
    application.applicationFolder = ExtensionsFolder;
    InstallHook<ApplicationServices>(application);
    BuildSyntaxResources();
    const int16_t current = TbCurResFile();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "SYNT.Q9XR").c_str(), &spec);
    TbOpenResFileSpec(&spec, 1);
    CommandSyntaxResource();
    TbUseResFile(current);
  }

  static void ListMethod(int16_t number, const std::string& name, std::vector<uint8_t>& list) {
    std::vector<uint8_t> entry(kMethodEntrySize, 0);
    entry[0] = uint8_t(name.size());
    std::memcpy(entry.data() + 1, name.data(), name.size());
    std::memcpy(entry.data() + 32, &number, 2);
    list.insert(list.end(), entry.begin(), entry.end());
  }

  // The code resource of a structured method whose lines the editor's tokeniser makes from the text.
  static std::vector<uint8_t> Tokenised(const std::vector<std::string>& lines) {
    std::vector<std::vector<uint8_t>> code;
    for (const std::string& l : lines) {
      const std::u16string u = TbUtf8ToUtf16(l);
      CParser parser;
      if (parser.Parse(nullptr, VSharedUniString(u.data(), int32_t(u.size())), false, nullptr) != 0) std::abort();
      TbHandle stream = parser.Stream();
      const int32_t used = LineUsed(stream);
      std::vector<uint8_t> line(size_t(kLineHeadSize + used), 0);
      const int16_t bytes = int16_t(used);
      std::memcpy(line.data() + 2, &bytes, 2);
      std::memcpy(line.data() + kLineHeadSize, *stream + kLineHeadSize, size_t(used));
      code.push_back(line);
    }
    return MethodResource(code, int16_t(-int(lines.size())));
  }

  // Written to the file as a saved structure holds them: what a call loads, nobody else holds.
  static void Add(TbTypeCode type, int16_t id, const std::vector<uint8_t>& bytes) {
    WriteNewPseudoResource(bytes.data(), int32_t(bytes.size()), type, id, 0);
  }

  static void Body() {
    taskuser* record = static_cast<taskuser*>(NewProcessRecord(nullptr));
    gCurrentTaskUser = record;
    {
      LanguageTaskScope scope;
      unsigned char name[32];
      const std::string& n = Get().fName;
      name[0] = uint8_t(n.size());
      std::memcpy(name + 1, n.data(), n.size());
      bool started = false;
      RunMethodByName(name, &started);
      Get().fError = started ? PendingRuntimeError() : int16_t(kErrorUnknownMethod);
    }
    gCurrentTaskUser = nullptr;
    delete record;
  }

  static inline std::string sExtensions;
  Folder fFolder;
  std::string fName;
  int16_t fError = 0;
};

double RunLua(const char* source) {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  double start = ThreadSeconds();
  int failed = luaL_dostring(lua, source);
  double seconds = ThreadSeconds() - start;
  lua_close(lua);
  return failed ? -1.0 : seconds;
}

void BesideLua(benchmark::State& state, const Program& program) {
  double ours = 0, theirs = 0, second = 0;
  int16_t error = 0;
  for (auto _ : state) {
    ours = Interpreter::Get().Run(program.methods.front().name, &error);
    theirs = RunLua(program.lua.c_str());
    if (!program.lua2.empty()) second = RunLua(program.lua2.c_str());
    state.SetIterationTime(ours);
  }
  if (error != 0 || theirs < 0 || second < 0) {
    const std::string why = "the program stopped with error " + std::to_string(error);
    state.SkipWithError(why.c_str());
  }
  state.counters["q9_ms"] = ours * 1000;
  state.counters["lua_ms"] = theirs * 1000;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  if (!program.lua2.empty()) {
    state.counters["lua2_ms"] = second * 1000;
    state.counters["ratio2"] = second > 0 ? ours / second : 0;
  }
  state.counters["q9_ns_per_turn"] = ours * 1e9 / double(program.turns);
  state.counters["load"] = LoadAverage();
}

void BM_LanguageWhileLoop(benchmark::State& state) { BesideLua(state, kWhileLoop); }
void BM_LanguageForLoop(benchmark::State& state) { BesideLua(state, kForLoop); }
void BM_LanguageConcatenations(benchmark::State& state) { BesideLua(state, kConcatenations); }
void BM_LanguageMethodCalls(benchmark::State& state) { BesideLua(state, kCalls); }
void BM_LanguageArrayFill(benchmark::State& state) { BesideLua(state, kArrayFill); }
void BM_LanguageFibonacci(benchmark::State& state) { BesideLua(state, kFibonacci); }
void BM_LanguagePosition(benchmark::State& state) { BesideLua(state, kPosition); }
void BM_LanguageSubstringShortText(benchmark::State& state) { BesideLua(state, kSubstringShort); }
void BM_LanguageSubstringLongText(benchmark::State& state) { BesideLua(state, kSubstringLong); }
void BM_LanguageModuloLoop(benchmark::State& state) { BesideLua(state, kModuloLoop); }
void BM_LanguageModuloArrayFill(benchmark::State& state) { BesideLua(state, kModuloArrayFill); }
void BM_LanguageFindInArray(benchmark::State& state) { BesideLua(state, kFindInArray); }
void BM_LanguageTextArrayFill(benchmark::State& state) { BesideLua(state, kTextArrayFill); }
void BM_LanguageDateArithmetic(benchmark::State& state) { BesideLua(state, kDateArithmetic); }
// The calls as Q9Client and Q9Server run them: with the debugger's services installed, nothing
// debugging. Registered last: once installed they stay for the rest of the run.
void WithDebugger(benchmark::State& state, const Program& program) {
  static const bool installed = (InstallDebuggerHooks(), true);
  (void)installed;
  BesideLua(state, program);
}
void BM_LanguageMethodCallsWithDebugger(benchmark::State& state) { WithDebugger(state, kCalls); }
void BM_LanguageFibonacciWithDebugger(benchmark::State& state) { WithDebugger(state, kFibonacci); }

BENCHMARK(BM_LanguageWhileLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageForLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageConcatenations)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageMethodCalls)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageArrayFill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageFibonacci)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguagePosition)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageSubstringShortText)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageSubstringLongText)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageModuloLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageModuloArrayFill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageFindInArray)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageTextArrayFill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageDateArithmetic)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageMethodCallsWithDebugger)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LanguageFibonacciWithDebugger)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
