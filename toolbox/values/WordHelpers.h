// WordHelpers: byte and 16-bit word copies, word arrays used as bit masks, byte searches, the
// two-characters-per-byte text form of binary data and the 16-bit exclusive-or checksum that the
// data engine seals blocks with. Counts are 32-bit; a count of 0 or less does nothing.
#pragma once

#include <cstdint>

void CopyBytes(const void* source, void* destination, int32_t count);
// From the last byte down, for moves towards higher addresses within one block.
void CopyBytesBackward(const void* source, void* destination, int32_t count);
void CopyWords(const void* source, void* destination, int32_t count);
// byteCount / 2 words; answers the address after the last word written, null below 2 bytes.
void* CopyWordsForward(void* destination, const void* source, int32_t byteCount);
// The characters of a length-prefixed string; answers the address after its last character.
const unsigned char* CopyPStringChars(const unsigned char* text, void* destination);
void MakePString(const void* source, unsigned char* destination, int32_t count);

void ClearWords(uint16_t* words, int32_t count);
int32_t FillWordsFF(uint16_t* words, int32_t count);  // answers -1
void InvertWords(uint16_t* words, int32_t count);
void AndWords(uint16_t* destination, const uint16_t* source, int32_t count);
void OrWords(uint16_t* destination, const uint16_t* source, int32_t count);
void AndNotWords(uint16_t* destination, const uint16_t* source, int32_t count);

int16_t EqualBytes(const void* a, const void* b, int32_t count);  // 1 equal, 0 not
// The first index start <= i < end holding the byte, -1 when none.
int32_t FindByte(uint8_t byte, const void* data, int32_t start, int32_t end);

// Each byte becomes the characters 64 + high nibble and 64 + low nibble; no terminator.
void EncodeNibbles(const void* data, int32_t byteCount, char* text);
void DecodeNibbles(const char* text, int32_t byteCount, void* data);

// The exclusive or of the first (byteCount mod 65536) / 2 words; an odd last byte is left out.
uint16_t XorChecksum16(const void* data, int32_t byteCount);
