// The stop places and their manager on real code and a real structure: what the stream forms keep
// and drop, the marks written into every loaded copy of a method's code, temporary breakpoints going
// with their code, catches made from typed text, and the count of memory shortages per minute.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/HostClock.h"
#include "platform/porting/TbMemory.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/values/VHandleStreamVIT.h"

namespace {

class BreakManager : public DebuggerFixture {
 protected:
  void SetUp() override {
    DebuggerFixture::SetUp();
    AddMethod(1, "first", {"a:=1", "b:=2", "c:=3"});
    AddMethod(2, "second", {"d:=4", "e:=5"});
    LoadMethodNameList();
  }
  void TearDown() override {
    for (TbHandle code : fCode) DisposeCode(code);
    DebuggerFixture::TearDown();
  }

  // A copy of a method's code as the loader makes it: one handle per line, each with its head.
  TbHandle LoadedCode(int16_t lines) {
    TbHandle code = NewMemHandle(int32_t(lines * sizeof(TbHandle)));
    for (int16_t l = 0; l < lines; ++l) {
      TbHandle line = NewMemHandle(kCodeLineHeaderSize + 2);
      std::memset(*line, 0, size_t(TbGetHandleSize(line)));
      std::memcpy(*code + l * sizeof(TbHandle), &line, sizeof line);
    }
    fCode.push_back(code);
    return code;
  }
  static void DisposeCode(TbHandle code) {
    const int32_t n = TbGetHandleSize(code) / int32_t(sizeof(TbHandle));
    for (int16_t l = 1; l <= n; ++l) TbDisposeHandle(CodeLine(code, l));
    TbDisposeHandle(code);
  }
  static int32_t Serial(int32_t index) { return TheBreakManager().Breakpoints().Break(index)->GetSerial(); }

  std::vector<TbHandle> fCode;
};

TEST_F(BreakManager, OnlyPersistentBreakpointsAreWrittenAndOnesOfAGoneMethodAreDroppedOnReading) {
  ABreakManager& m = TheBreakManager();
  ASSERT_GT(Break(1, 2), 0);
  ASSERT_GT(Break(1, 3, false), 0);
  ASSERT_GT(Break(2, 1), 0);
  EXPECT_EQ(Break(1, 2), 0) << "a second breakpoint on the same line is refused";
  m.FindBreakpoint(Serial(0))->SetSkipCount(4);
  std::string condition = "a=1";
  ASSERT_TRUE(m.SetBreakpointCondition(Serial(0), &condition));
  TbHandle written = nullptr;
  ASSERT_EQ(WriteObjectToHandle(m.Breakpoints(), &written), 0);
  // After the stream's own 4-byte head.
  int32_t head[2];
  std::memcpy(head, *written + 4, sizeof head);
  EXPECT_EQ(head[0], -2) << "the negated version";
  EXPECT_EQ(head[1], 2) << "the temporary breakpoint is not written";

  ABreakDescArray read;
  ASSERT_EQ(ReadObjectFromHandle(read, written), 0);
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.Break(0)->GetLine(), 2);
  EXPECT_EQ(read.Break(0)->GetSkipCount(), 4);
  EXPECT_EQ(read.Break(0)->GetSkipsLeft(), 4) << "the passes to let go are counted again once read";
  EXPECT_EQ(read.Break(0)->GetConditionText(), "a=1");
  EXPECT_EQ(read.Break(1)->GetMethodID(), 2);
  EXPECT_TRUE(read.MayHaveBreaks(1) && read.MayHaveBreaks(2) && !read.MayHaveBreaks(3));

  fMethodList.erase(2);
  std::vector<uint8_t> list;
  for (const auto& [n, e] : fMethodList) list.insert(list.end(), e.begin(), e.end());
  Replace(kMethodListType, 0, list);
  LoadMethodNameList();
  ASSERT_EQ(ReadObjectFromHandle(read, written), 0);
  ASSERT_EQ(read.GetCount(), 1) << "the breakpoint of the deleted method is dropped";
  EXPECT_EQ(read.Break(0)->GetMethodID(), 1);
  EXPECT_TRUE(read.MayHaveBreaks(1) && !read.MayHaveBreaks(2)) << "the dropped breakpoint leaves the method set";
  TbDisposeHandle(written);
}

TEST_F(BreakManager, CatchListsKeepEveryKindAndRefuseAnOlderVersionOrAnUnknownKind) {
  ABreakManager& m = TheBreakManager();
  m.AddCatchCommand(41);
  m.AddCatch(new ACatchMethod("second"));
  m.AddCatch(new ACatchVariable("counter", true));
  m.AddCatch(NewCatchFromText("a>1"));
  ASSERT_EQ(m.Catches().GetCount(), 4);
  TbHandle written = nullptr;
  ASSERT_EQ(WriteObjectToHandle(m.Catches(), &written), 0);
  ACatchDescArray read;
  ASSERT_EQ(ReadObjectFromHandle(read, written), 0);
  ASSERT_EQ(read.GetCount(), 4);
  const TbTypeCode kinds[] = {kCatchKindCommand, kCatchKindMethod, kCatchKindVariable, kCatchKindExpression};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(read.Catch(i)->GetKind(), kinds[i]) << i;
    EXPECT_EQ(read.Catch(i)->GetText(), m.Catches().Catch(i)->GetText()) << i;
  }
  EXPECT_EQ(read.Catch(2)->GetText(), "<>counter");

  struct Damage {
    int32_t offset;
    int32_t value;
    int32_t error;
    const char* why;
  };
  // Offsets after the stream's own 4-byte head: the negated version, the count, the first kind.
  const Damage kDamages[] = {{4, -2, kNotAnObjectArray, "a catch list of version 2 is refused"},
                             {4, 5, kNotAnObjectArray, "a stream that does not start negative is refused"},
                             {12, int32_t(TbFourCC("Junk")), -108, "an unknown kind gives -108"}};
  for (const Damage& d : kDamages) {
    TbHandle copy = NewMemHandle(TbGetHandleSize(written));
    std::memcpy(*copy, *written, size_t(TbGetHandleSize(written)));
    std::memcpy(*copy + d.offset, &d.value, 4);
    ACatchDescArray damaged;
    EXPECT_EQ(ReadObjectFromHandle(damaged, copy), d.error) << d.why;
    EXPECT_EQ(damaged.GetCount(), 0) << d.why << ": nothing half read stays";
    TbDisposeHandle(copy);
  }
  TbDisposeHandle(written);
}

TEST_F(BreakManager, TypedTextMakesTheCatchOfItsOneTokenOrAnExpression) {
  struct Case {
    const char* text;
    TbTypeCode kind;  // 0: none made
    const char* why;
  };
  const Case kCases[] = {{"second", kCatchKindMethod, "a project method's name"},
                         {"counter", kCatchKindVariable, "a process variable"},
                         {"counter>3", kCatchKindExpression, "several tokens"},
                         {"", 0, "nothing"}};
  for (const Case& c : kCases) {
    std::unique_ptr<ACatchDesc> made(NewCatchFromText(c.text));
    EXPECT_EQ(made ? made->GetKind() : 0, c.kind) << c.why;
  }
}

TEST_F(BreakManager, EveryLoadedCopyOfAMethodIsMarkedAndTemporaryBreakpointsGoWithTheirCode) {
  ABreakManager& m = TheBreakManager();
  TbHandle a = LoadedCode(3), b = LoadedCode(3);
  m.RegisterMethodCode(1, a);
  m.RegisterMethodCode(1, b);
  const int32_t kept = Break(1, 2);
  ASSERT_GT(kept, 0);
  EXPECT_EQ(LineMark(CodeLine(a, 2)), kept);
  EXPECT_EQ(LineMark(CodeLine(b, 2)), kept) << "both copies are marked";
  const int32_t temporary = Break(1, 3, false);
  ASSERT_GT(temporary, 0);
  EXPECT_EQ(LineMark(CodeLine(a, 3)), 0) << "a temporary breakpoint is marked by its caller alone";
  EXPECT_EQ(m.GetBreakpointIcon(int16_t(kept)), kPictureBreakpoint);
  EXPECT_EQ(m.GetBreakpointIcon(int16_t(temporary)), kPictureBreakpointTemporary);
  m.ToggleBreakpoint(kept);
  EXPECT_EQ(m.GetBreakpointIcon(int16_t(kept)), kPictureBreakpointDisabled);

  m.UnregisterMethodCode(a);
  EXPECT_EQ(m.FindBreakpoint(temporary), nullptr) << "releasing the code removes its temporary breakpoints";
  EXPECT_NE(m.FindBreakpoint(kept), nullptr) << "and keeps the persistent ones";
  TbHandle c = LoadedCode(3);
  m.RegisterMethodCode(1, c);
  EXPECT_EQ(LineMark(CodeLine(c, 2)), kept) << "code loaded again is marked";
  std::vector<int32_t> lines;
  m.FillLineBreakpoints(1, &lines);
  EXPECT_EQ(lines, (std::vector<int32_t>{0, kept}));
  m.RemoveBreakpoint(kept);
  EXPECT_EQ(LineMark(CodeLine(b, 2)), 0);
  EXPECT_EQ(LineMark(CodeLine(c, 2)), 0) << "removing clears every registered copy";
}

TEST_F(BreakManager, TheShortagesOfAMinuteAreCountedWhenTheMinuteCloses) {
  HostClockUseManualTime(true, 1000000000ull);
  CurrentDebuggerState().breakManager.reset();
  ABreakManager& m = TheBreakManager();
  for (int i = 0; i < 10; ++i) m.CountMemoryShortage();
  EXPECT_EQ(m.GetShortagesOfLastMinute(), 0);
  HostClockAdvance(61ull * 1000000000ull);
  m.CountMemoryShortage();
  EXPECT_EQ(m.GetShortagesOfLastMinute(), 11) << "the eleventh is counted before the minute closes";
  HostClockUseManualTime(false);
}

}  // namespace
