// The play command in a method: a WAV file's samples reach the audio device (SDL2's disk driver,
// which writes what it plays to a file), waiting or not; a name that is no sound plays nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "platform/display/DisplaySound.h"

namespace {

using document_files::Contents;
using document_files::Quoted;
using document_files::Write;

// An 8-bit mono WAV file of the samples at 8000 samples a second.
std::string Wav(const std::string& samples) {
  auto little = [](uint32_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += char(v >> (8 * i));
    return s;
  };
  return "RIFF" + little(uint32_t(36 + samples.size()), 4) + "WAVEfmt " + little(16, 4) + little(1, 2) +
         little(1, 2) + little(8000, 4) + little(8000, 4) + little(1, 2) + little(8, 2) + "data" +
         little(uint32_t(samples.size()), 4) + samples;
}

class SoundCommandTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    setenv("SDL_DISKAUDIOFILE", (fFolder / "played.raw").c_str(), 1);
  }
  void TearDown() override {
    DisplayStopSound();
    CommandFixture::TearDown();
  }
};

TEST_F(SoundCommandTest, ASoundFilesSamplesReachTheAudioDevice) {
  std::string samples;
  for (int i = 0; i < 800; ++i) samples += char(i % 200 + 20);
  Write(fFolder / "a sound.wav", Wav(samples));
  Outcome o = RunLines({"%PLAY%(" + Quoted(fFolder / "a sound.wav") + ")"}, {});
  EXPECT_EQ(o.error, 0);
  const std::string played = Contents(fFolder / "played.raw");
  ASSERT_GE(played.size(), samples.size()) << "the wait lasts until the device has played the sound";
  EXPECT_EQ(played.substr(0, samples.size()), samples);
}

TEST_F(SoundCommandTest, ANameThatIsNoSoundPlaysNothingAndRaisesNothing) {
  Write(fFolder / "not a sound.wav", "plain text");
  Outcome o = RunLines({"%PLAY%(" + Quoted(fFolder / "not a sound.wav") + ")", "%PLAY%(\"no such sound\";*)",
                        "went:=1"},
                       {"went"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["went"], "1");
  EXPECT_TRUE(Contents(fFolder / "played.raw").empty());
}

}  // namespace
