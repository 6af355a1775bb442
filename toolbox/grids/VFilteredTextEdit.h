// VFilteredTextEdit: a text-edit frame that types through an entry filter of data entry (reached through
// GridFilterServices): a filter with a mask keeps the text laid in the mask, the caret on its input
// positions and the literals in place; a character filter only refuses what it does not take. The grid's
// cell editor and the in-place editor of hierarchical lists are built on it.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/text/VFrameTextEdit.h"

class VFilteredTextEdit : public VFrameTextEdit {
 public:
  VFilteredTextEdit(VFrame* parent, uint32_t options, const VShape* shape);
  ~VFilteredTextEdit() override;

  // Replaces the filter the editor owns; a filter with a mask shows the mask at once.
  void CompileFilter(const VString& filterText);
  bool HasFilter() const { return fFilter != nullptr; }
  // The filter's text as last compiled (Macintosh characters).
  const std::string& GetFilterText() const { return fFilterText; }
  // The next SetText reports there whether the filter laid the text into its mask and placed the caret.
  void SetReportFlag(bool* flag) { fReportFlag = flag; }
  void SetText(const VString& text, int16_t mode) override;
  using VFrameTextEdit::SetText;
  // The text without the filter's literal characters (the whole text without a filter); its length.
  int32_t GetUnfilteredText(VString& text);
  int16_t HandleKey(VKeySwitch& key) override;

 private:
  void* fFilter = nullptr;
  std::string fFilterText;
  bool* fReportFlag = nullptr;
};

// Texts in the Macintosh character set, as the filters read them.
std::string MacTextOf(const VString& text);
void SetFromMacText(VString& text, const std::string& mac);
