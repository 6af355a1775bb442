// DisplaySound: sound out of SDL2's audio, beside the screen that SDL2 also serves. One sound plays
// at a time: a new one stops the last. Where SDL2 has no audio device every call fails quietly and
// nothing is heard, as on a machine without a sound card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// 8-bit unsigned mono samples at the rate; with wait, returns when they have been played.
bool DisplayPlaySamples(const uint8_t* samples, size_t count, int32_t rate, bool wait);
// A WAV file; with wait, returns when it has been played, else it plays on until the next sound.
bool DisplayPlaySoundFile(const std::string& path, bool wait);
void DisplayStopSound();
