// Records made from arrays across a kill of the server: a client writes arrays into an empty
// selection (a new record for every element, texts longer than a record's first room among them)
// and is answered; the server is killed (SIGKILL) at once, started again (its opening replays the
// journal) and asked for every record and for every key through the index.
#include <sys/wait.h>

#include <string>
#include <vector>

#include "app/connection/ClientSelectionArrays.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/VariableReferences.h"
#include "server/shell/tests/ShellServerFixture.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int32_t kCount = 400;

int32_t KeyOf(int32_t i) { return i * 5 - 11; }
std::string NameOf(int32_t i) { return std::string(size_t(i % 60 == 0 ? 3000 + i : i % 23), char('a' + i % 26)); }

class ArraysKill : public ShellServerFixture {
 protected:
  void SetUp() override {
    ShellServerFixture::SetUp();
    MakeItemsDatabase();
  }

  // A client in a process of its own: the journal on and the key indexed, then the arrays written.
  // Its exit status: 0 answered, 10 no session, 11 the journal, 12 the index, 13 the arrays.
  int WriteArrays() {
    const pid_t client = fork();
    if (client == 0) {
      {
        ShellServerConnection designer(port);
        if (!designer.open) _exit(10);
        const std::string name = "Base.Q9L";
        const uint8_t length = uint8_t(name.size());
        Fields journal;
        journal.Put(&length, 1).Bytes(name);
        if (designer.Send(kRequestChangeJournal, journal).status != 0) _exit(11);
        if (designer.Send(kRequestBuildFieldIndex, Fields().W(kTable).W(1).W(0).W(0)).status != 0) _exit(12);
      }
      const std::string address = "127.0.0.1," + std::to_string(port);
      if (OpenProcessConnection(address.c_str(), "Designer", "") != 0) _exit(10);
      LangValue keys{}, names{};
      DeclareArray(keys, kLangLongArray, kCount, true, 0, true);
      DeclareArray(names, kLangTextArray, kCount, true, 0, true);
      for (int32_t i = 1; i <= kCount; ++i) {
        LangValue k{};
        k.tag = kLangLong;
        k.longValue = KeyOf(i);
        const std::string t = NameOf(i);
        LangValue n{};
        n.tag = kLangText;
        n.text = LangTextPayload{int16_t(t.size()), NewMemHandle(int32_t(t.size()))};
        if (!t.empty()) std::memcpy(*n.text.handle, t.data(), t.size());
        SetElementContext(1, i, -1);
        SetArrayElement(keys, k);
        SetArrayElement(names, n);
        DisposeValue(n);
      }
      const int16_t status =
          ClientArraysToSelection(kTable, {{1, kTable, kLangLongArray, 0, &keys}, {2, kTable, kLangTextArray, 0, &names}});
      _exit(status == 0 ? 0 : 13);
    }
    int status = 0;
    waitpid(client, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + status;
  }

  // What the restarted server serves, asked from a process of its own: 0 when every record holds
  // its element and the index finds each key at its record; otherwise the first wrong element + 1000.
  int Check() {
    const pid_t asker = fork();
    if (asker == 0) {
      ShellServerConnection checker(port);
      if (!checker.open) _exit(10);
      if (checker.Count(kTable) != kCount) _exit(11);
      for (int32_t i = 1; i <= kCount; ++i) {
        const std::string name = NameOf(i);
        Fields expected;
        expected.W(1).W(2).L(KeyOf(i)).L(int32_t(name.size())).Bytes(name);
        const auto held = checker.Load(kTable, i - 1);
        if (!held || *held != expected.bytes) _exit(12);
        if (checker.FindKey(kTable, 1, KeyOf(i)) != i - 1) _exit(13);
      }
      _exit(0);
    }
    int status = 0;
    waitpid(asker, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + status;
  }
};

TEST_F(ArraysKill, TheRecordsOfAnAnsweredArrayWriteSurviveAKill) {
  StartServer();
  ASSERT_EQ(WriteArrays(), 0) << "10 no session, 11 the journal, 12 the index, 13 the arrays; the server:\n"
                              << output;
  StopServer(SIGKILL);
  StartServer();
  EXPECT_EQ(Check(), 0) << "10 no session, 11 the count, 12 a record's contents, 13 a key's record; the server:\n"
                        << output;
}

}  // namespace
