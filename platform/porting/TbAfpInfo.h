// TbAfpInfo: a file's Macintosh type and creator, kept as Windows keeps them on volumes with named
// streams: the 60-byte "AFP_AfpInfo" record, here the extended attribute "user.AFP_AfpInfo". The
// attribute belongs to the file itself, so it lasts as long as the file keeps its identity.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

constexpr char kTbAfpInfoAttribute[] = "user.AFP_AfpInfo";
constexpr int32_t kTbAfpInfoSize = 60;
constexpr uint32_t kTbAfpInfoSignature = 0x00504641;  // "AFP" and 0, little-endian
constexpr uint32_t kTbAfpInfoVersion = 0x00010000;
constexpr uint32_t kTbAfpInfoBackupTime = 0x80000000;
constexpr int32_t kTbAfpInfoTypeOffset = 16;  // then the creator; both in reading order
constexpr int32_t kTbAfpInfoProDosOffset = 48;
constexpr uint8_t kTbAfpInfoProDosMark = 4;

// Puts the type and creator into the file's record, keeping the rest of a record already there.
// A file system without extended attributes takes the file without the record (no error); written,
// when given, tells whether a record now holds them.
TbOSErr TbWriteTypeAndCreator(const std::string& path, TbTypeCode type, TbTypeCode creator, bool* written = nullptr);
// The same for an open file, by its descriptor (a file still under a passing name).
TbOSErr TbWriteTypeAndCreatorOf(int fd, TbTypeCode type, TbTypeCode creator, bool* written = nullptr);
