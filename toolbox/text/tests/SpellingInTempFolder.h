// SpellingInTempFolder: for a test, the application's data folder (where the user dictionary goes)
// moved into a fresh temporary folder and the spelling library loaded from the extensions folder;
// at the end spelling is shut down and the folders put back.
#pragma once

#include <string>

#include "tests/TempFolder.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/text/SpellingBinding.h"
#include "toolbox/values/VString.h"

class SpellingInTempFolder {
 public:
  SpellingInTempFolder() {
    DataFolder() = fFolder.Path();
    Standard() = Installed<ApplicationFileServices>();
    InstallHook<ApplicationFileServices>({
        .getApplicationFolder = Folder,
        .swapApplicationResource = Standard().swapApplicationResource,
    });
    loaded = LoadSpellLibrary();
  }
  ~SpellingInTempFolder() {
    ShutDownSpelling();
    InstallHook<ApplicationFileServices>(Standard());
  }
  SpellingInTempFolder(const SpellingInTempFolder&) = delete;
  SpellingInTempFolder& operator=(const SpellingInTempFolder&) = delete;

  std::string operator/(const std::string& name) const { return fFolder / name; }
  bool loaded = false;

 private:
  static std::string& DataFolder() {
    static std::string folder;
    return folder;
  }
  static ApplicationFileServices& Standard() {
    static ApplicationFileServices files;
    return files;
  }
  static VPath* Folder(int16_t kind, int16_t flag) {
    if (kind == kApplicationDataFolder) return new VFolder((DataFolder() + "/").c_str(), kCharSetUtf8);
    return Standard().getApplicationFolder(kind, flag);
  }

  TempFolder fFolder;
};
