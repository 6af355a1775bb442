// The desktop selectors a plug-in reaches through its entry: a document handed to the desktop's
// opener as one argument whatever it holds, the component entry it registers (forgotten when it
// unloads), a text drawn and measured in a rectangle, and the quick-report area call.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "language/callback/CallBackState.h"
#include "language/callback/PluginCalls.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbQuickDraw.h"
#include "tests/TempFolder.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

using RunDesktopSelectors = void (*)(EngineCallBackProc entry, int32_t* answers, const char* document);
constexpr int kAnswers = 9;

const char* const kWhat[kAnswers] = {
    "264 opening the document", "264 with an option", "264 with no handle", "440 registering an entry",
    "440's changed mark of no design window", "534 with a length past its handle", "538 in a width of 1",
    "538 in a wide rectangle", "530 on no area"};

std::string ReadWhenWritten(const std::string& path) {
  // The opener runs on its own; its file is complete once it is renamed into place.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  struct stat st{};
  while (stat(path.c_str(), &st) != 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DesktopSelectors, APluginOpensADocumentAsOneArgumentAndItsEntryGoesWhenItUnloads) {
  TempFolder folder;
  const std::string opener = folder / "opener";
  const std::string answer = folder / "arguments";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << answer << ".part'\nmv '" << answer << ".part' '"
           << answer << "'\n";
  }
  chmod(opener.c_str(), 0700);
  setenv("Q9_DOCUMENT_OPENER", opener.c_str(), 1);
  const std::string injected = folder / "injected";
  const std::string document = "mailto:a@b.c; touch " + injected + " $(touch " + injected + ")";

  void* library = nullptr;
  PluginPackEntry pack = nullptr;
  ASSERT_TRUE(BindPluginLibrary(Q9_TEST_PLUGINS "FamiliesPlugin.so", &library, &pack));
  auto run = reinterpret_cast<RunDesktopSelectors>(GetProcAddress(static_cast<HMODULE>(library), "RunDesktopSelectors"));
  ASSERT_NE(run, nullptr);
  int32_t answers[kAnswers];
  for (int32_t& a : answers) a = -12345;
  TbPort port;
  TbOpenPort(&port);
  TbPort* saved = TbGetPort();
  TbSetPort(&port);
  run(VEngine::GetCallBack(), answers, document.c_str());
  TbSetPort(saved);
  TbClosePort(&port);
  EXPECT_NE(TheCallBackState().componentEntry, nullptr);
  ReleasePluginLibrary(library);
  unsetenv("Q9_DOCUMENT_OPENER");

  const int32_t expected[kAnswers] = {0, kBadParameterBlock, kBadParameterBlock, 0, kBadParameterBlock,
                                      kBadParameterBlock, 3, 1, -1};
  for (int i = 0; i < kAnswers; ++i) EXPECT_EQ(answers[i], expected[i]) << kWhat[i];
  EXPECT_EQ(ReadWhenWritten(answer), "1|" + document + "|");
  struct stat st{};
  EXPECT_NE(stat(injected.c_str(), &st), 0) << "no part of the document ran as a command";
  EXPECT_EQ(TheCallBackState().componentEntry, nullptr) << "the component entry left with its library";
}

}  // namespace
