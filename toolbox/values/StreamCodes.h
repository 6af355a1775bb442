// StreamCodes: the codes every stream shares: the results of stream operations (0 done), the byte
// orders, and the arguments that set them. Files, archives and resource files add theirs in
// toolbox/streams/FileCodes.h.
#pragma once

#include <cstdint>

enum : int16_t {
  kStreamNoMemory = 100,           // a buffer or memory block could not be allocated
  kStreamCannotLock = 103,         // the data of a handle could not be locked
  kStreamEndOfData = 200,          // fewer bytes than asked, or a position beyond the end
  kStreamNotOpen = 201,            // the state after construction and after every close
  kStreamAlreadyOpen = 202,        // already open, or the file is being written by another stream
  kStreamCannotGrow = 203,         // the handle could not grow
  kStreamHandleLocked = 204,       // the handle to write into is locked by someone else
  kStreamNotSupported = 205,       // not offered by this kind of stream
  kStreamOpenForWriting = 206,     // a read or a read-close on a stream open for writing
  kStreamNotOpenForWriting = 207,  // a write or a write-close on a stream not open for writing
  kStreamNoData = 208,             // no handle, no file, or the file does not exist
  kStreamCannotOpenFile = 211,
  kStreamFileReadOnly = 213,
  kStreamFileShort = 214,  // a file delivered fewer bytes than its size announced
  kStreamRefused = 218,    // by the size limit, or cancelled through a progress call-back
  kStreamDamaged = 220,    // an unknown marker, a checksum mismatch, a wrong segment
};

// Answered, never stored, by a raw operation a kind of stream does not offer.
constexpr int16_t kStreamRawNotOffered = -2;

// Byte orders as a stream keeps them.
enum : int16_t {
  kByteOrderBigEndian = 1,     // the Macintosh order of stored data
  kByteOrderLittleEndian = 2,  // the order of this platform's memory
};

// Arguments of VStream::SetByteOrder besides the orders themselves.
enum : int16_t {
  kSetLittleEndian = -1,
  kSetBigEndian = -2,
  kKeepByteOrder = -3,
};
