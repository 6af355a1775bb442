// VXmlPrefsFile: an XML settings document bound to a file (VXmlPrefs). Load reads the whole file
// as it is on disk now; a file that does not exist loads as an empty tree. Save replaces the file's contents all at once:
// the text goes to a new file beside it, which takes the file's name (and its permissions) only
// when it was written in full, so a crash or a full disk leaves the old settings, never half of
// them.
#pragma once

#include "app/shell/VXmlPrefs.h"

class VFile;

class VXmlPrefsFile : public VXmlPrefs {
 public:
  // The file stays the caller's; the namespace URI may be null.
  VXmlPrefsFile(VFile* file, const char* namespaceURI);
  ~VXmlPrefsFile() override = default;

  // False when the file's text does not parse (GetLastError tells why).
  bool Load();
  // Serialises with pretty printing and writes; an empty tree writes an empty file. The answer is
  // for the tests: the settings' users do not report a failed save.
  bool Save();

  VFile* GetFile() const { return fFile; }

 private:
  VFile* fFile;
};
