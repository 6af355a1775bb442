// Command 63 in the server program: a text run as a line of the calling method, and refused where the
// text may come from outside (a process serving the web) or where no tokeniser is installed.
#include <gtest/gtest.h>

#include "design/methods/MethodsHooks.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TokeniserServices.h"

class ExecuteText : public TokeniserFixture {
 protected:
  void SetUp() override {
    TokeniserFixture::SetUp();
    TokenisedMethod(1, "Exec",
                    {"$a:=5", "EXECUTE TEXT(\"vX:=6*7\")", "EXECUTE TEXT(\"vY:=$a*2\")",
                     "EXECUTE TEXT(\"vL:=LENGTH(\\\"abcd\\\")\")", "EXECUTE TEXT(\"[People]Age:=3\")", "vAfter:=1"});
  }

  // Runs Exec with the process marked as serving a web request (nesting above 0) or not.
  Outcome RunExec(int16_t webNesting) {
    Outcome o;
    RunInProcess([&](LanguageTask* task) {
      task->webNesting = webNesting;
      bool started = false;
      unsigned char name[32];
      CStringToPString("Exec", name);
      RunMethodByName(name, &started);
      o.error = PendingRuntimeError();
      for (const char* v : {"vX", "vY", "vL", "vAfter"}) o.values[v] = Read(v);
      task->webNesting = 0;
    });
    return o;
  }
};

TEST_F(ExecuteText, RunsATextAsALineOfTheCallingMethod) {
  ASSERT_TRUE(ProgramIsServer());
  Outcome o = RunExec(0);
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["vX"], "42");
  EXPECT_EQ(o.values["vY"], "10") << "the text reads the caller's local variable";
  EXPECT_EQ(o.values["vL"], "4");
  EXPECT_EQ(o.values["vAfter"], "1") << "the method goes on after the text";
}

TEST_F(ExecuteText, IsRefusedInAProcessServingTheWeb) {
  Outcome o = RunExec(1);
  EXPECT_EQ(o.error, kErrorNotAvailable);
  EXPECT_EQ(o.values["vX"], "undefined");
  EXPECT_EQ(o.values["vAfter"], "undefined");
}

TEST_F(ExecuteText, FailsClearlyWithoutATokeniser) {
  InstallHook<TokeniserServices>(TokeniserServices{});
  Outcome o = RunExec(0);
  InstallMethodsHooks();
  EXPECT_EQ(o.error, kErrorNotAvailable);
  EXPECT_EQ(o.values["vX"], "undefined");
}

TEST_F(ExecuteText, AnUnknownWordIsTheRuntimeErrorOfUntokenisedTextAndAnOpenTextRunsToTheEnd) {
  TokenisedMethod(2, "Unknown", {"EXECUTE TEXT(\"[Nowhere]Name:=1\")", "vAfter:=1"});
  Outcome unknown = Run("Unknown", {"vAfter"});
  EXPECT_EQ(unknown.error, kErrorUntokenised);
  EXPECT_EQ(unknown.values["vAfter"], "undefined");
  TokenisedMethod(3, "Open", {"EXECUTE TEXT(\"vT:=\\\"open\")"});
  Outcome open = Run("Open", {"vT"});
  EXPECT_EQ(open.error, 0);
  EXPECT_EQ(open.values["vT"], "open");
}
