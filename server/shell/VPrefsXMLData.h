// VPrefsXMLData: the database's preferences kept inside the open data file: an XML settings
// document (VXmlPrefs) stored as its text in a block of the data file, whose place and length the
// header holds. The document is read on first use and kept; every change writes the whole text
// again, through the data engine, which puts a new block in place before it lets the old one go.
// One object exists at a time (replaced when a data file is created or opened); callers in other
// processes wait, yielding, while one is busy with it.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VString;
class VXmlPrefs;

class VPrefsXMLData : public VObject {
 public:
  explicit VPrefsXMLData(uint8_t segmentAware);
  ~VPrefsXMLData() override;
  VPrefsXMLData(const VPrefsXMLData&) = delete;
  VPrefsXMLData& operator=(const VPrefsXMLData&) = delete;

  bool Load();
  bool GetText(const char* path, VString& text);
  bool SetText(const char* path, const VString& text);
  // A new zero-terminated copy of the stored text (the caller frees it): 0, -43 when no block is
  // stored (or it lies outside the first segment while not segment-aware), -108, -1.
  int16_t ReadBlock(TbHandle* text);
  int16_t WriteBlock(TbHandle bytes);
  bool Erase();
  int16_t GetLastError() const { return fLastError; }
  bool IsBusy() const { return fBusy != 0; }

 private:
  bool EnsureLoaded();

  VXmlPrefs* fPrefs = nullptr;
  int32_t fBusy = 0;
  uint8_t fSegmentAware;
  int16_t fLastError = 0;
};

// The current object (made segment-aware when there is none) and its replacement by a new one.
VPrefsXMLData* DatabasePrefs();
void ReplaceDatabasePrefs(uint8_t segmentAware = 1);
void DeleteDatabasePrefs();
