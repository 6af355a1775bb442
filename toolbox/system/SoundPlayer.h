// SoundPlayer: the language's sounds: a sampled 'snd ' resource of the name (format 1, one buffer
// command, 8-bit mono samples) played to its end, else the name taken as a sound file (WAV) played
// to its end or, without the wait, on until the next sound. Every failure is silent.
#pragma once

#include <cstdint>

// The samples and the rate of a 'snd ' resource that can be played; false for any other.
bool ReadSampledSound(const uint8_t* bytes, int32_t size, const uint8_t** samples, int32_t* count, int32_t* rate);
void PlaySoundNamed(const unsigned char* name, bool synchronous);
void StopSound();
