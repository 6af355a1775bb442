// FormulaEditor: the modal dialog in which a formula of a table is written ("Calc Editor"): its text,
// checked again on every change, the buttons that each insert one token, and the caller's tokens
// replaced only when the dialog is accepted. A formula is one tokenised line.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/ADialQ9.h"

constexpr uint32_t kFormulaFileType = 0x5446524D;  // 'TFRM'

// The first problem of the formula's tokens: 0, or an item of the line messages list (brackets 1 to
// 6, 7 a comment, 8 an unknown word or a routine not allowed, 9 an assignment when refused, 10 a
// control keyword).
int16_t CheckFormulaTokens(TbHandle tokens, bool refuseAssignment);
// The text in the Macintosh set parsed for the table (0: none), through the command enabler; a new
// line handle, null when it does not fit in one line.
TbHandle ParseFormulaText(int16_t table, const std::string& text);
// The tokens written back as text for the table; empty for no tokens.
std::string FormulaText(int16_t table, TbHandle tokens);

class ADialEditCalc : public ADialQ9 {
 public:
  ADialEditCalc(int16_t table, TbHandle callerTokens, int32_t kind, bool allowLoadSave, uint32_t fileType,
                bool acceptSubfields);
  ~ADialEditCalc() override;

  bool HandleDialogEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind,
                         bool enabledActive) override;
  void BeforeOpen() override;
  void AfterOpen() override;
  void AfterEnd(bool cancelled) override;
  int32_t HandleObject(int16_t kind, const unsigned char* name, bool enabledActive, bool* ended) override;

  bool HasMessage() const { return fHasMessage; }

 private:
  void ObjectEvent(const unsigned char* name);
  void Validate(bool fromVariable);
  void ShowFormula();
  void InsertText(const std::string& text);
  void LoadFormula();
  void SaveFormula();

  int16_t fTable;
  TbHandle fCallerTokens;
  TbHandle fTokens = nullptr;
  int32_t fKind;
  bool fAllowLoadSave;
  uint32_t fFileType;
  bool fAcceptSubfields;
  bool fHasMessage = false;
  std::string fLastSaveName;
};

// Runs the editor modally on the caller's tokens; true when accepted (the tokens then replaced).
bool EditFormula(int16_t table, TbHandle callerTokens, int32_t kind, bool allowLoadSave, uint32_t fileType,
                 bool acceptSubfields);
// The editor on a formula held as text (table 0: the process's default table); when accepted the
// handle receives the normalised text.
bool EditFormulaText(int16_t table, TbHandle text);
