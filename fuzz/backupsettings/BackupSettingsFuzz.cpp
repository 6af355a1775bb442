// BackupSettingsFuzz: a database's backup settings file ("Backup.xml", which anyone who can write the
// database folder can change) read into the settings record. A file that reads is written again;
// that file must read and write back to the same bytes. The seeds are files the settings' own writer
// makes, with the defaults and with every part of the record set.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "services/backup/BackupSettings.h"

namespace {

BackupDatabasePlace Place() {
  BackupDatabasePlace place;
  place.folder = FuzzScratchFolder() + "/";
  place.dataFile = place.folder + "Demo.Q9D";
  place.structureFile = place.folder + "Demo.Q9B";
  place.dataCreationDate = CivilDate{2026, 12, 28};
  place.dataCreationTime = 3600;
  return place;
}

std::vector<uint8_t> Written(const BackupSettings& settings, const std::string& name) {
  const std::string path = FuzzScratchFolder() + "/" + name;
  std::remove(path.c_str());
  std::string problem;
  if (WriteBackupSettings(path, Place(), settings, &problem, true) != 0) std::abort();
  return ReadFuzzScratchFile(path);
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  BackupSettings defaults;
  SetDefaultBackupSettings(defaults, Place());
  BackupSettings full = defaults;
  full.includeStructureFile = full.includeDataFile = full.includeAltStructFile = true;
  full.includesFiles = {"./Extras/", "/srv/shared/Notes.txt"};
  full.destinationFolder = "/srv/backups/";
  full.setNumberEnable = true;
  full.setNumberValue = 7;
  full.segmentSizeMB = 64;
  full.compression = 2;
  full.redundancy = 16;
  full.interlacing = 32;
  full.frequency = kFrequencyWeekly;
  full.weeklyEvery = 2;
  full.weekdaySave[2] = true;
  full.weekdayHour[2] = 7200;
  full.monthlyDay = kLastDayOfMonth;
  full.automaticRestore = full.automaticLogIntegration = true;
  return {{"defaults", Written(defaults, "seed.xml")}, {"every-part", Written(full, "seed.xml")}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzScratchFile("Backup.xml", data, size);
  BackupSettings settings;
  std::string problem;
  if (ReadBackupSettings(path, Place(), settings, &problem) != 0 || !problem.empty()) return;
  const std::vector<uint8_t> once = Written(settings, "once.xml");
  BackupSettings again;
  if (ReadBackupSettings(FuzzScratchFolder() + "/once.xml", Place(), again, &problem) != 0 || !problem.empty() ||
      Written(again, "twice.xml") != once)
    std::abort();
}
