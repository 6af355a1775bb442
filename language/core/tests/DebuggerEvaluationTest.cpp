// An expression evaluated for the debugger in a process: its value, and on an error the error
// answered without the runtime error dialog, the process's trace flags, call and pending error as
// they were.
#include <gtest/gtest.h>

#include <cstring>

#include "language/core/DebuggerEvaluation.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageDialogServices.h"
#include "language/core/tests/LanguageFixture.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbMemory.h"

namespace {

int gDialogs = 0;

class DebuggerEvaluation : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    fSaved = Installed<LanguageDialogServices>();
    LanguageDialogServices counting = fSaved;
    counting.runRuntimeErrorDialog = [](const unsigned char*, const unsigned char*, bool, bool) -> int16_t {
      ++gDialogs;
      return kErrorDialogContinue;
    };
    InstallHook<LanguageDialogServices>(counting);
    gDialogs = 0;
  }
  void TearDown() override {
    InstallHook<LanguageDialogServices>(fSaved);
    LanguageFixture::TearDown();
  }
  static TbHandle Line(const std::string& text) {
    const std::vector<uint8_t> bytes = AssembleLine(text);
    TbHandle h = TbNewHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    return h;
  }
  LanguageDialogServices fSaved{};
};

TEST_F(DebuggerEvaluation, AnErrorIsAnsweredUnshownAndTheProcessIsPutBack) {
  RunInProcess([](LanguageTask* task) {
    task->interfaceFlag = 1;
    task->traceMode = 1;
    TbHandle good = Line("40+2");
    TbHandle bad = Line("zzz+1");
    LangValue value;
    EXPECT_EQ(EvaluateForDebugger(nullptr, good, value), 0);
    double n = 0;
    EXPECT_TRUE(LangValueNumber(value, &n));
    EXPECT_EQ(n, 42);
    DisposeValue(value);
    EXPECT_NE(EvaluateForDebugger(nullptr, bad, value), 0) << "an undefined variable";
    EXPECT_EQ(value.tag, kLangUndefined);
    EXPECT_EQ(gDialogs, 0) << "the error is not shown";
    EXPECT_EQ(task->traceMode, 1);
    EXPECT_EQ(task->interfaceFlag, 1);
    EXPECT_EQ(task->debuggerRunning, 0);
    EXPECT_EQ(PendingRuntimeError(), 0) << "the process goes on without the evaluation's error";
    // The same line evaluated as a method's line is shows the dialog.
    EvaluateLine(bad, nullptr, nullptr, kValueMode, &value, 0, 0, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(gDialogs, 1);
    DisposeValue(value);
    PendingRuntimeError() = 0;
    TbDisposeHandle(good);
    TbDisposeHandle(bad);
  });
}

}  // namespace
