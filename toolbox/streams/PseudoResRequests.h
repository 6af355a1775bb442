// PseudoResRequests: the requests through which a client's mirror of a server's pseudo-resource
// file reads and writes it, their blocks and templates, named once for the mirror and for the
// server that answers them.
#pragma once

#include <cstdint>

enum : int16_t {
  kRequestGetResource = 24,         // resource address -> data, then the 32-bit stamp
  kRequestAddResource = 25,         // resource data
  kRequestChangedResource = 26,     // resource data
  kRequestRemoveResource = 29,      // resource address
  kRequestGetIndexedResource = 30,  // resource address with the index -> data
  kRequestResourceMap = 32,         // reference, 8 ignored bytes -> the map image
  kRequestUniqueResourceID = 33,    // resource address -> 16-bit id
  kRequestRemoteOpened = 34,        // the ready block
  kRequestPoll = 41,                // none, or 16-bit 1: long poll
  kRequestFetchForEditing = 42,     // resource address -> data, then the stamp; -4444 when held
  kRequestReleaseEditLock = 43,     // resource address
  kRequestEditOwner = 45,           // resource address -> 16-bit process
  kRequestServerClock = 127,        // none, or the 2-byte version -> 32-bit seconds since 1904
  kRequestResourceID = 168,         // name record (name) -> name record (id)
  kRequestResourceName = 169,       // name record (type, id) -> name record (name)
  kRequestSetResourceName = 170,    // name record
  kRequestServerFiles = 194,        // none -> the list of the server's files
};

// The byte-order templates of the blocks.
enum : int16_t {
  kTemplateWord = 39,
  kTemplateLong = 66,
  kTemplateResourceAddress = 95,
  kTemplateChangeNotice = 105,
  kTemplateNameRecord = 138,
};

constexpr int32_t kResourceAddressBytes = 12;  // reference, type, id or index, 2 zero bytes
constexpr int32_t kResourceDataHeadBytes = 10; // reference, type, id, then the data
constexpr int32_t kNameRecordBytes = 38;       // type, id, 32-byte length-prefixed name
constexpr int32_t kMapRequestBytes = 12;       // reference, 8 ignored bytes
constexpr int32_t kReadyBlockBytes = 12;       // the ready value, 8 ignored bytes
constexpr uint32_t kRemoteReadyValue = 0x52455359;
constexpr int16_t kRemoteReadyRefused = -32000;
constexpr int16_t kEditLockHeld = -4444;
// The map image goes out in pieces of this size; the reply holds the first one.
constexpr int32_t kMapImagePiece = 10240;
constexpr int32_t kMaxMapImageBytes = 64 * 1024 * 1024;
constexpr int32_t kChangeNoticeLength = 12;    // type 4, id 2, reference 4, kind 1, spare 1
enum : uint8_t {
  kNoticeChanged = 1,
  kNoticeAdded = 2,
  kNoticeRemoved = 3,
  // The client's mirrors compare themselves with the server's maps: more changed than the server
  // keeps for one client between two of its replies (type, id and reference 0).
  kNoticeReadAgain = 4,
};
// The users-and-groups resource never leaves the server.
constexpr uint32_t kUsersAndGroupsType = 0x50415139;  // 'PAQ9'
