// SoundPlayer: the resource's fields are read in the program's byte order, as the porting layer
// converted them when it loaded the resource; the sound itself goes to the screen's audio.
#include "toolbox/system/SoundPlayer.h"

#include <cstring>
#include <string>

#include "platform/display/DisplaySound.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr TbTypeCode kSoundType = TbFourCC("snd ");
constexpr int32_t kSoundHead = 42;
constexpr int16_t kFormatOne = 1;
constexpr int16_t kSampledSound = 5;
constexpr uint16_t kBufferCommand = 0x8051;

// Copied rather than cast, so that the offset need not be aligned.
int16_t Short(const uint8_t* bytes, int32_t at) {
  int16_t value;
  std::memcpy(&value, bytes + at, 2);
  return value;
}

}  // namespace

// Accepts one fixed layout and refuses a size of exactly 42, which would leave no samples. The
// samples pointer leads into bytes and lives no longer than they do.
bool ReadSampledSound(const uint8_t* bytes, int32_t size, const uint8_t** samples, int32_t* count, int32_t* rate) {
  if (!bytes || size <= kSoundHead) return false;
  if (Short(bytes, 0) != kFormatOne || Short(bytes, 2) != 1 || Short(bytes, 4) != kSampledSound ||
      Short(bytes, 10) != 1 || uint16_t(Short(bytes, 12)) != kBufferCommand)
    return false;
  int32_t fixedRate;
  // The whole part of the rate is its upper 16 bits: 0x56220000 gives 22050. The unsigned shift
  // keeps large rates positive; a rate below 1 becomes 0 and is refused.
  std::memcpy(&fixedRate, bytes + 28, 4);
  *rate = int32_t(uint32_t(fixedRate) >> 16);
  *samples = bytes + kSoundHead;
  *count = size - kSoundHead;
  return *rate > 0;
}

void PlaySoundNamed(const unsigned char* name, bool synchronous) {
  // A resource of this name ends the call even when its layout is refused; the file is tried only
  // without one.
  if (TbHandle sound = TbGetNamedResource(kSoundType, name)) {
    const uint8_t* samples;
    int32_t count, rate;
    // The lock keeps the block in place while samples points into it, and restoring the state
    // leaves a handle that was already locked still locked.
    const uint8_t state = TbHGetState(sound);
    TbHLock(sound);
    if (ReadSampledSound(reinterpret_cast<const uint8_t*>(*sound), TbGetHandleSize(sound), &samples, &count, &rate))
      DisplayPlaySamples(samples, size_t(count), rate, true);
    TbHSetState(sound, state);
    return;
  }
  // The first byte of the name is its length; an empty name plays nothing.
  const std::string path = TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  if (!path.empty()) DisplayPlaySoundFile(path, synchronous);
}

void StopSound() { DisplayStopSound(); }
