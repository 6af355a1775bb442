// PdfPrinterProfile: for one test, a Windows folder of its own whose profile names the PDF printer
// as the default printer, whatever printers the machine's spooler knows.
#pragma once

#include <fstream>

#include "platform/host/HostFolders.h"
#include "platform/host/HostIniFile.h"
#include "tests/TempFolder.h"

class PdfPrinterProfile {
 public:
  PdfPrinterProfile() {
    HostSetWindowsFolder(fWindows.Path());
    Write("[windows]\ndevice=PDF file,PDF,FILE:\n");
  }
  ~PdfPrinterProfile() { HostSetWindowsFolder(""); }
  PdfPrinterProfile(const PdfPrinterProfile&) = delete;
  PdfPrinterProfile& operator=(const PdfPrinterProfile&) = delete;

  void Write(const char* profile) { std::ofstream(fWindows / kUserProfile) << profile; }

 private:
  TempFolder fWindows;
};
