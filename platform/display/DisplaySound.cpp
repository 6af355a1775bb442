// DisplaySound: the samples are queued on a device opened for their own format, so SDL2 converts
// nothing; a wait watches the queue empty and then lets the device's last buffer drain, bounded by
// the sound's length and a second more.
#include "platform/display/DisplaySound.h"

#include <SDL.h>

#include <vector>

#include "platform/display/DisplayState.h"

namespace {

DisplayStartedState& S() { return CurrentDisplayState().started; }

constexpr Uint32 kWaitSlackMs = 1000;
constexpr Uint32 kPollMs = 5;

bool StartAudio() {
  if (S().audioStarted) return true;
  S().audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return S().audioStarted;
}

bool Play(const SDL_AudioSpec& format, const uint8_t* bytes, Uint32 length, bool wait) {
  DisplayStopSound();
  if (!StartAudio() || length == 0) return false;
  SDL_AudioSpec wanted = format;
  wanted.callback = nullptr;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) return false;
  if (SDL_QueueAudio(device, bytes, length) != 0) {
    SDL_CloseAudioDevice(device);
    return false;
  }
  S().audioDevice = device;
  SDL_PauseAudioDevice(device, 0);
  if (!wait) return true;
  const int bytesPerSecond = format.freq * format.channels * int(SDL_AUDIO_BITSIZE(format.format) / 8);
  const Uint32 bound = SDL_GetTicks() + Uint32(uint64_t(length) * 1000 / Uint32(bytesPerSecond > 0 ? bytesPerSecond : 1)) +
                       kWaitSlackMs;
  while (SDL_GetQueuedAudioSize(device) > 0 && SDL_TICKS_PASSED(bound, SDL_GetTicks())) SDL_Delay(kPollMs);
  // The device still holds the last buffer it took from the queue.
  const int samplesHeld = wanted.samples;
  SDL_Delay(Uint32(samplesHeld * 1000 / (format.freq > 0 ? format.freq : 1)) + 1);
  DisplayStopSound();
  return true;
}

}  // namespace

bool DisplayPlaySamples(const uint8_t* samples, size_t count, int32_t rate, bool wait) {
  if (rate <= 0 || count > SDL_MAX_UINT32) return false;
  SDL_AudioSpec format{};
  format.freq = rate;
  format.format = AUDIO_U8;
  format.channels = 1;
  format.samples = 1024;
  return Play(format, samples, Uint32(count), wait);
}

bool DisplayPlaySoundFile(const std::string& path, bool wait) {
  DisplayStopSound();
  if (!StartAudio()) return false;
  SDL_AudioSpec format{};
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &bytes, &length)) return false;
  const std::vector<uint8_t> copy(bytes, bytes + length);
  SDL_FreeWAV(bytes);
  format.samples = 1024;
  return Play(format, copy.data(), Uint32(copy.size()), wait);
}

void DisplayStopSound() {
  if (S().audioDevice == 0) return;
  SDL_CloseAudioDevice(S().audioDevice);
  S().audioDevice = 0;
}
