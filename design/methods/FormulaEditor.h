// FormulaEditor: the modal dialog in which a formula of a table is written ("Calc Editor"): its text,
// checked again on every change, the buttons that each insert one token, the lists of the table's
// fields and of the routines a formula may call, and the caller's tokens replaced only when the dialog
// is accepted. A formula is one tokenised line. What the buttons and the lists insert goes at the
// formula's caret, in place of its selection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/ADialQ9.h"
#include "toolbox/grids/HierLists.h"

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

// What an item of the routine list stands for (its data).
enum : intptr_t { kRoutineTheme = 0, kRoutineCommand = 1, kRoutineMethod = 2 };
constexpr int16_t kThemeCommandsMenu = 992;
constexpr int16_t kFieldListKindsList = 868;

// The commands in the catalogue's display order; without one, every named command by name.
std::vector<int16_t> CommandDisplayOrder();
// The routine list: the themes that hold an allowed command (showThemes) or the allowed commands,
// then the allowed project methods by name.
void FillRoutineList(HierList* list, bool showThemes, int32_t kind);
// The names of the theme's allowed commands, in the theme's order, with their numbers.
std::vector<std::pair<int16_t, std::string>> ThemeMenuCommands(int16_t position);

class ADialEditCalc : public ADialQ9 {
 public:
  ADialEditCalc(int16_t table, TbHandle callerTokens, int32_t kind, bool allowLoadSave, uint32_t fileType,
                bool acceptSubfields);
  ~ADialEditCalc() override;

  bool HandleDialogEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind,
                         bool enabledActive) override;
  void BeforeOpen() override;
  void AfterOpen() override;
  void AfterClose(bool cancelled) override;
  int32_t HandleObject(int16_t kind, const unsigned char* name, bool enabledActive, bool* ended) override;

  bool HasMessage() const { return fHasMessage; }
  HierList* FieldList() { return &fFieldList; }
  HierList* RoutineList() { return &fRoutineList; }

 private:
  void ObjectEvent(const unsigned char* name);
  void FillLists();
  void FillFields();
  void ShowRoutines();
  void ChooseRoutine();
  void InsertRoutine(HierItem item);
  void InsertField(HierItem item);
  void KeepFormulaSelection();
  void KeepCaret(const std::string& text, int32_t caret);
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
  bool fShowThemes = true;
  int32_t fListKind;
  HierList fFieldList;
  HierList fRoutineList;
  std::string fLastSaveName;
  // The formula area's selection as it lost the focus, with the text it then held: an insertion made
  // while another object has the focus goes there when the text has not changed since.
  bool fKeptSelection = false;
  int32_t fKeptStart = 0, fKeptEnd = 0;
  std::string fKeptText;
  // After an insertion, the characters that follow the caret: the caret is put back before them once
  // the formula's text has been written again in its normal form.
  int32_t fCaretFromEnd = -1;
  int32_t fPendingCaret = -1;
};

// Runs the editor modally on the caller's tokens; true when accepted (the tokens then replaced).
bool EditFormula(int16_t table, TbHandle callerTokens, int32_t kind, bool allowLoadSave, uint32_t fileType,
                 bool acceptSubfields);
// The editor on a block of tokens (made when null, 'TFRM' documents loaded and saved): when not
// accepted, a block it made is freed (null again) and a block given has its content as before.
bool EditFormulaTokens(int16_t table, TbHandle* tokens, int32_t kind, bool acceptSubfields);
// The editor on a formula held as text (table 0: the process's default table); when accepted the
// handle receives the normalised text.
bool EditFormulaText(int16_t table, TbHandle text);
