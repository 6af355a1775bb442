// UnicodeProject: the project files of the code-page diagnostics tool, one XML settings document whose
// node list "/Converter" holds one "UNICODE_SETTING" record per dialect, with its nine named values.
// The tool reaches them through UnicodeProjectFileServices, which the shell installs.
#pragma once

#include <string>
#include <vector>

#include "app/shell/VXmlComplexNode.h"
#include "toolbox/system/DialectMapEntry.h"

class _UnicodeProject : public VXmlComplexNode {
 public:
  _UnicodeProject();
  explicit _UnicodeProject(const UnicodeProjectRecord& record);

  VXmlComplexNode* NewInstance() const override;
  // Values 1-9: Platform, DialectCode, DialectName, MacCodePage, WinCodePage, UMacTrash, UWinTrash,
  // AutoCheck, PatchEuro.
  bool GetFieldName(int16_t field, VString& name) const override;
  bool GetFieldValue(int16_t field, VString& value) const override;
  void SetFieldValue(int16_t field, const VString& value) override;

  const UnicodeProjectRecord& Record() const { return fRecord; }

 private:
  UnicodeProjectRecord fRecord;
};

bool SaveUnicodeProject(const std::string& path, const std::vector<UnicodeProjectRecord>& records);
bool LoadUnicodeProject(const std::string& path, std::vector<UnicodeProjectRecord>* records);
