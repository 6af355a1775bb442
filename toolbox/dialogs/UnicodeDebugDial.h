// UnicodeDebugDial: the code-page diagnostics dialog of the people who prepare the conversion
// tables. Per dialect it builds both sides' tables from chosen code pages (showing the builder's
// report), writes the conversion-table files the international managers map, and converts single
// characters through a built dialect's tables or through the system's own conversion.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/system/DialectMapEntry.h"

constexpr int32_t kCodePageCount = 150;
struct CodePageLabel {
  int32_t number;
  const char* label;
};
extern const CodePageLabel kCodePageTable[kCodePageCount];

struct UnicodeDumpNames;
class UnicodeDebugDialPluginArea;
class VProfilingCounter;

class UnicodeDebugDial : public VDialQ9 {
 public:
  // The pages beside the first: the reverse tables' and the indexes' listings of a built dialect.
  static constexpr int16_t kReversePage = 2;
  static constexpr int16_t kIndexPage = 3;
  // The conversion counters of a language manager.
  static constexpr int16_t kStatisticsPage = 4;

  UnicodeDebugDial();
  ~UnicodeDebugDial() override;

  bool AfterOpen() override;
  bool BindAreas() override;
  VPlugIn* CreateAreaView(const std::string& areaName, AreaCallData* data) override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void TimerFired(int16_t page) override;
  void Closed() override;

  // "0x" and at least four upper-case hexadecimal digits (eight when more than four are needed).
  static std::string FormatHex(uint32_t value);
  // "0x..." read as hexadecimal, anything else as decimal; other characters are skipped.
  static int32_t ParseNumber(const std::string& text);
  // The 1-based position of the code page in the table, 0 when it is not there.
  static int32_t CodePagePosition(int32_t codePage);

  _DCMapEntry* GetCurrentEntry();
  _DCMapEntry* GetEntry(int32_t lcid);
  // The folder the folder dialog of Save starts in: the language-support folder of the program.
  void SetTableFolder(const std::string& folder) { fTableFolder = folder; }
  const std::string& GetOutputText() const { return fOutputText; }
  // The display area the tested character is drawn in; null until the form has opened it.
  UnicodeDebugDialPluginArea* GetDisplayArea() const;

 private:
  void InitVariables();
  void FillFontList();
  void ShowSystemLanguage();
  void ShowCharacter(char16_t unit);
  void FillCodePageColumns();
  void FillDialectRows();
  void FillCodePageLists();
  void RefreshDialectPopup();
  void HandleProjectButtons(const std::string& name);
  void BuildChecked();
  void SaveTableFiles();
  void SaveProject();
  void OpenProject();
  void OpenResourceFile();
  // The character field takes the current dialect's language: its text is in that dialect's set.
  void ApplyDialectLanguage();
  // The object's text read and drawn in the character set of the language.
  void GiveLanguage(const char* object, int32_t lcid);
  void HandleCharacterTest(const std::string& name);
  void HandleDuplicatesPage(const std::string& name);
  void FillDuplicateLists(_DCMapEntry* entry);
  // The duplicated code chosen in the side's list shows its units.
  void HandleListEvent(bool mac);
  void TrashChosenUnit(bool mac);
  void RestoreChosenPair(bool mac);
  void UpdateChosenCode();
  void ShowConverted(const std::string& name, uint16_t unit);
  // Every manager listed on the statistics page gets a counter of the tool's own in each direction
  // that has none, so that its conversions are timed while the dialog is open; the tool's counters
  // are taken back when it closes.
  void GiveCounters();
  void TakeBackCounters();
  void FillStatisticsDialects();
  void RefreshStatistics(bool reset);
  void FillReverseDumps(_DCMapEntry* entry);
  void FillIndexDumps(_DCMapEntry* entry);
  void ClearDumps(const UnicodeDumpNames (&sides)[2]);
  // The character column in the dialect's own set, as its object is given the dialect's language.
  void AppendDumpRow(const UnicodeDumpNames& side, int16_t row, uint16_t unit, uint16_t code, int32_t lcid);
  void AppendOutput(const std::string& text);

  std::map<int32_t, std::unique_ptr<_DCMapEntry>> fEntries;
  std::string fOutputText;
  std::string fTableFolder;
  std::vector<const VProfilingCounter*> fGivenCounters;
};

// Answers the dialog already open, else opens one: with Shift held it runs until the user closes it
// (null then), otherwise it is answered open, as a window of the caller's event loop.
UnicodeDebugDial* OpenUnicodeDebugDial();
