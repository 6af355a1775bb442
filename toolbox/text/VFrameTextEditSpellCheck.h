// VFrameTextEditSpellCheckerCom: a text-edit frame as the text a spell check walks. The library
// reads 8-bit ANSI text, so a character beyond 255 is handed over as "*", keeping every position;
// a long text is handed over in blocks of at most 32000 characters cut after a word's end. While
// the check runs the frame shows its selection without the focus.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/text/SpellCheckRun.h"

class VFrameTextEdit;

class VFrameTextEditSpellCheckerCom : public VNLSAPISpellCheckerCom {
 public:
  explicit VFrameTextEditSpellCheckerCom(VFrameTextEdit* frame) : fFrame(frame) {}
  bool ReplaceRange(const std::string& text, int32_t first, int32_t last) override;
  bool SelectRange(int32_t first, int32_t last) override;
  void GetCheckRange(int32_t* first, int32_t* last) override;
  void GetTextRange(int32_t first, int32_t last, std::string* text) override;
  void BeginCheck() override;
  void EndCheck() override;
  void MarkError(int32_t, int32_t) override {}
  void UnmarkError(int32_t, int32_t) override {}

 private:
  VFrameTextEdit* fFrame;
  int32_t fSavedSelectionOption = 0;
};
