// VDatabasePrefStream: a handle stream over settings stored with the database as two resources of
// one type in the settings resource file: number 1 holds the length, number 2 the bytes. Opening
// reads them in whole; closing after a write stores both in one update of the file, so that a kill
// at any moment leaves the old pair or the new one.
#pragma once

#include "platform/porting/TbTypes.h"
#include "toolbox/streams/VHandleStream.h"

namespace database_pref_detail {
// Made before the handle stream, which takes the address of its handle.
struct HandleHolder {
  HandleHolder() = default;
  HandleHolder(const HandleHolder&) = delete;
  HandleHolder& operator=(const HandleHolder&) = delete;
  ~HandleHolder();  // after the handle stream: frees the handle it no longer uses
  TbHandle handle = nullptr;
};
}  // namespace database_pref_detail

class VDatabasePrefStream : private database_pref_detail::HandleHolder, public VHandleStream {
 public:
  explicit VDatabasePrefStream(TbTypeCode type);
  ~VDatabasePrefStream() override;

  // -1 when the stored bytes cannot be read or are shorter than the stored length.
  int16_t OpenReading() override;
  // -1 when the pair cannot be stored.
  int16_t CloseWriting(bool cut) override;

 private:
  TbTypeCode fType;
};
