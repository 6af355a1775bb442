// LanguageFixture: a structure (a pseudo-resource file in a temporary folder) whose project methods
// the test writes as text, and language processes on a scheduler started afresh for each test,
// each with its taskuser record and its language record. A method runs in such a process; what the
// test wants to see is read inside the process, before its variables go with it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <deque>
#include <vector>

#include "language/core/LanguageTask.h"
#include "toolbox/streams/FileCodes.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RealTextConversion.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "language/core/ValueTexts.h"
#include "language/core/tests/MethodAssembler.h"
#include "language/core/tests/TestCommands.h"
#include "platform/porting/TbFiles.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

class LanguageFixture : public ::testing::Test {
 protected:
  static constexpr uint32_t kSlice = 4;
  static constexpr uint32_t kStack = 512 * 1024;

  void SetUp() override {
    InitSchedulerSettings();
    TestLog().clear();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "structure.q9b").c_str(), &spec);
    fStructure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    ASSERT_GT(fStructure, 0) << PseudoResError;
    UsePseudoResFile(fStructure);
  }

  void TearDown() override {
    ClosePseudoResFile(fStructure, false);
    LoadMethodNameList();
    ReloadStructureProperties();
    DisposeSchedulerTables();
    DisposeTaskUserList();
    DisposeMemHandleRef(&MemoryReserveBlock);
  }

  // A project method of that number and name, replacing one of the same number.
  void AddMethod(int16_t number, const std::string& name, const std::vector<std::string>& lines) {
    AddCode(number, AssembleMethod(lines));
    std::vector<uint8_t> entry(kMethodEntrySize, 0);
    entry[0] = uint8_t(name.size());
    std::memcpy(entry.data() + 1, name.data(), name.size());
    std::memcpy(entry.data() + 32, &number, 2);
    fMethodList.erase(number);
    fMethodList[number] = entry;
    std::vector<uint8_t> list;
    for (const auto& [n, e] : fMethodList) list.insert(list.end(), e.begin(), e.end());
    Replace(kMethodListType, 0, list);
  }

  void AddCode(int16_t number, const std::vector<uint8_t>& code) { Replace(TbFourCC("CCQ9"), number, code); }

  void Replace(TbTypeCode type, int16_t id, const std::vector<uint8_t>& bytes) {
    if (TbHandle old = Get1PseudoResource(type, id)) {
      RemovePseudoResource(old);
      TbDisposeHandle(old);
    }
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    ASSERT_TRUE(AddPseudoResource(h, type, id)) << PseudoResError;
  }

  // Runs the body in a new language process and passes the scheduler until it has ended.
  int16_t Spawn(std::function<void(LanguageTask*)> body, uint32_t slice = kSlice) {
    fBodies.push_back(std::move(body));
    NextBody() = &fBodies.back();
    return CreateProcessFiber(RunBody, slice, kStack, true);
  }

  void RunInProcess(std::function<void(LanguageTask*)> body) {
    int16_t n = Spawn(std::move(body));
    ASSERT_GT(n, 0);
    Pass([n] { return !ProcessIsAlive(n); });
  }

  // Passes until the condition holds, at most `bound` of them.
  bool Pass(const std::function<bool()>& done, int bound = 100000) {
    for (int i = 0; i < bound; ++i) {
      if (done()) return true;
      RunSchedulerPass(false);
    }
    return done();
  }

  struct Outcome {
    int16_t error = 0;
    std::map<std::string, std::string> values;  // the variables asked for, as text
  };

  // Runs the project method by name in a process and reads the variables asked for at its end:
  // "$..." are the locals of the method's last call... so the method leaves what it wants read in
  // process or interprocess variables.
  Outcome Run(const std::string& method, const std::vector<std::string>& variables = {}) {
    Outcome outcome;
    RunInProcess([&](LanguageTask*) {
      bool started = false;
      unsigned char name[32];
      CStringToPString(method, name);
      RunMethodByName(name, &started);
      outcome.error = PendingRuntimeError();
      for (const std::string& v : variables) outcome.values[v] = Read(v);
    });
    return outcome;
  }

  // A variable of the running process as text: a number in the language's form, a Boolean as
  // true or false, a text as it is; "undefined" when it does not exist.
  static std::string Read(const std::string& variable) {
    unsigned char name[32];
    bool interprocess = variable.rfind("<>", 0) == 0;
    CStringToPString(variable, name);
    LangValue value;
    GetNamedVariable(interprocess ? kScopeInterprocess : kScopeProcess, name, value, 0);
    return Describe(value);
  }

  static std::string Describe(const LangValue& value) {
    unsigned char text[256];
    switch (value.tag) {
      case kLangUndefined: return "undefined";
      case kLangBoolean: return value.boolean ? "true" : "false";
      case kLangLong:
      case kLangTime: return std::to_string(value.longValue);
      case kLangLong8: return std::to_string(value.long8) + "i8";
      case kLangReal:
        RealToText(value.real, text, true);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
      case kLangDate:
        return std::to_string(value.date.day) + "/" + std::to_string(value.date.month) + "/" + std::to_string(value.date.year);
      default:
        if (GetValueText255(value, text)) return std::string(reinterpret_cast<char*>(text + 1), text[0]);
        return "tag " + std::to_string(value.tag);
    }
  }

  static void CStringToPString(const std::string& s, unsigned char* p) {
    size_t n = s.size() > 31 ? 31 : s.size();
    p[0] = uint8_t(n);
    std::memcpy(p + 1, s.data(), n);
  }

  TempFolder fFolder;
  int16_t fStructure = 0;
  std::map<int16_t, std::vector<uint8_t>> fMethodList;
  std::deque<std::function<void(LanguageTask*)>> fBodies;

 private:
  static std::function<void(LanguageTask*)>*& NextBody() {
    static std::function<void(LanguageTask*)>* body = nullptr;
    return body;
  }
  // A language process: its taskuser record and language record for the time of the body.
  static void RunBody() {
    std::function<void(LanguageTask*)>* body = NextBody();
    NextBody() = nullptr;
    taskuser* record = static_cast<taskuser*>(NewProcessRecord(nullptr));
    record->fProcessNumber = CurrentProcessNumber();
    record->fInactive = 0;
    gCurrentTaskUser = record;
    struct RecordGuard {
      taskuser* r;
      ~RecordGuard() {
        if (gCurrentTaskUser == r) gCurrentTaskUser = nullptr;
        delete r;
      }
    } guard{record};
    LanguageTaskScope scope;
    (*body)(scope.Task());
  }
};
