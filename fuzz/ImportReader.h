// ImportReader: what the fuzz targets of the import's readers share. An input is one data file as a
// user brings it, put in the scratch folder under the extension of the reader's format, opened as
// the import opens it (its format recognised, its columns analysed), then read as the import reads:
// every record in blocks, and a jump back and forth by skipping. Every column is bound to a variable,
// so the cells are converted but nothing is stored. A bound on the records read keeps a run short.
#pragma once

#include <string>

#include "fuzz/FuzzScratch.h"
#include "fuzz/StartSystem.h"
#include "language/core/LanguageCoreHooks.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "toolbox/dialogs/Alerts.h"

// Alerts go to the standard error, as on a server without a desktop: a refused file must not wait for
// a click.
inline void StartImportReaderForFuzzing() {
  StartSystemForFuzzing(InstallLanguageCoreHooks);
  SetAlertsAllowed(false);
}

inline void ReadAsImport(const uint8_t* data, size_t size, const std::string& extension) {
  constexpr int32_t kMostRecords = 2000;
  const std::string path = WriteFuzzScratchFile("input" + extension, data, size);
  IE_Settings settings(0, false);
  if (!settings.OpenDataFile(path, false, nullptr)) return;
  for (auto& column : settings.columns) {
    const IE_Item item{0, 0, "$v"};
    column->SetItem(&item, true);
  }
  IE& engine = *settings.engine;
  engine.Rewind();
  engine.previewing = false;
  for (int32_t n = 0; n < kMostRecords; ++n) {
    if (n % kMostBlockValues == 0) {
      for (auto& column : settings.columns) column->ResetValues();
      engine.firstOfBlock = n;
    }
    if (engine.ReadRecord() != 0 || engine.currentRecord <= n) break;
    for (const auto& column : settings.columns) column->ElementText(n - engine.firstOfBlock, false);
  }
  engine.ReaderFault();
  const int32_t read = engine.currentRecord;
  engine.SkipTo(read / 2);
  engine.SkipTo(read);
  settings.CloseDataFile();
}
