// The web server's rows of the watch tree on a web server that runs on loopback: hits counted
// between two drawings, the running time, the page cache and the processes, and "-" once it stops.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/porting/TbTime.h"
#include "services/debugger/AWatchItems.h"
#include "services/web/WebPageCache.h"
#include "services/web/WebServer.h"
#include "tests/LanguageProcess.h"
#include "tests/LoopbackPort.h"
#include "tests/RawPeer.h"

namespace {

const uint16_t kPort = FreeLoopbackPort();

class WebWatchRows : public LanguageProcessFixture {
 protected:
  static std::string Value(AWatch& item) {
    std::string text = "?";
    EXPECT_TRUE(item.GetValueText(nullptr, nullptr, &text));
    return text;
  }
  // Passes of the scheduler until the condition holds, for at most ten seconds.
  static bool Within(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    return done();
  }
  // One request answered, the scheduler running the web server meanwhile.
  static bool Request() {
    const int fd = ConnectLoopback(kPort);
    if (fd < 0) return false;
    const std::string head = "GET /none.html HTTP/1.0\r\n\r\n";
    const bool answered = send(fd, head.data(), head.size(), MSG_NOSIGNAL) == ssize_t(head.size()) && Within([fd] {
      char byte = 0;
      return recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK) >= 0;
    });
    close(fd);
    return answered;
  }
};

TEST_F(WebWatchRows, TheHitsRowShowsTheHitsPerSecondSinceItsLastDrawing) {
  SetWebServerPort(kPort);
  ASSERT_TRUE(StartWebServer(false));
  AWatchWebNumHits hits;
  AWatchWebElapsed elapsed;
  AWatchWebCache cache;
  AWatchWebRunningTasks tasks;
  // A tick count of 0 stands for none held: the program's first tick is past.
  ASSERT_TRUE(Within([] { return TbTickCount() != 0; }));
  EXPECT_EQ(Value(hits), "-") << "the first drawing has nothing to compare with";
  const uint32_t first = TbTickCount();
  const int64_t before = WebRequestCount();
  ASSERT_TRUE(Request());
  ASSERT_TRUE(Request());
  ASSERT_TRUE(Within([&] { return WebRequestCount() == before + 2 && TbTickCount() != first; }));
  const uint32_t ticks = TbTickCount() - first;
  const std::string shown = Value(hits);
  const std::string count = std::to_string(WebRequestCount());
  EXPECT_EQ(shown.rfind(count + " (", 0), 0u) << shown;
  // The hits since the first drawing over its ticks: at most two hits in that many ticks.
  const int64_t perSecond = std::stoll(shown.substr(count.size() + 2));
  EXPECT_LE(perSecond, 2 * 60 / int64_t(ticks)) << shown;
  EXPECT_GT(perSecond, 0) << shown;
  EXPECT_NE(shown.find(" per second)"), std::string::npos) << shown;

  EXPECT_EQ(Value(elapsed).size(), 8u) << Value(elapsed) << ": hh:mm:ss";
  int32_t percent = 0, entries = 0;
  GetPageCacheStatistics(&percent, &entries);
  EXPECT_EQ(Value(cache), std::to_string(entries) + " pages, " + std::to_string(percent) + " % in use");
  int32_t running = 0, highest = 0;
  GetWebProcessCounts(&running, &highest);
  EXPECT_EQ(Value(tasks), std::to_string(running) + " running, at most " + std::to_string(highest));
  EXPECT_GE(highest, 1);

  StopWebServer();
  Within([] { return !WebServerRuns(); });
  for (AWatch* item : std::initializer_list<AWatch*>{&hits, &elapsed, &cache, &tasks})
    EXPECT_EQ(Value(*item), "-") << item->GetName() << " once the web server stopped";
}

}  // namespace
