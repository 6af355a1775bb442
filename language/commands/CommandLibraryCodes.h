// CommandLibraryCodes: the codes of the command library in one place: the four-character tags and
// results of compressed blobs and of their chunk coders, and what the blob commands report.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Container of a compressed blob: tag, then the method's code.
// A picture value ends with three display words that pictures outside the language do not carry.
constexpr int32_t kPictureTrailerSize = 6;

constexpr uint32_t kBlobTag = TbFourCC("JiVa");
constexpr uint32_t kBlobMethodLZSS = TbFourCC("LZSS");
constexpr uint32_t kBlobMethodLZ3a = TbFourCC("LZ3a");

// Methods as the blob routines and commands number them.
enum : int32_t {
  kBlobNotCompressed = 0,
  kBlobLZSS = 1,
  kBlobLZ3a = 2,
};

// Results of ExpandBlobHandle and CompressBlobHandle below 1.
enum : int32_t {
  kBlobNoHandle = 0,
  kBlobNotAContainer = -1,
  kBlobUnknownMethod = -2,
  kBlobStoredChecksumWrong = -3,
  kBlobExpandedChunkWrong = -4,
  kBlobTooShortToCompress = -5,
};

// Results of the chunk coders below 0.
enum : int32_t {
  kCoderCannotFit = -1,   // the coded form does not fit the destination, or the input is inconsistent
  kCoderNoMemory = -108,  // the work memory could not be allocated
};

// What the expand command reports for a blob that is not a sound container.
constexpr int16_t kBlobErrorMessage = 116;
constexpr int32_t kBlobErrorCode = -10600;
