// SerialChannelFixture: the command fixture for methods that use the process's channel; the
// serial layer's channels are closed after each test.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "language/commands/tests/CommandFixture.h"
#include "platform/porting/TbSerialPorts.h"

class SerialChannelFixture : public CommandFixture {
 protected:
  void TearDown() override {
    CloseAllSerialChannels();
    CommandFixture::TearDown();
  }
  // As RunLines for a method that waits on the clock (a pseudo-terminal hands the bytes over a
  // moment after they were sent): the passes go on for up to ten seconds.
  Outcome RunWaiting(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    Outcome outcome;
    const int16_t n = SpawnLines(lines, variables, outcome);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < end) RunSchedulerPass(false);
    EXPECT_FALSE(ProcessIsAlive(n)) << "the method still waits";
    return outcome;
  }
};
