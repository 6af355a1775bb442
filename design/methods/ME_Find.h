// ME_Find: the method editor's find and replace: the search over a document's text, which steps over the
// hidden style runs, the shared find and replace texts with their histories (kept in the editor's state),
// and the commands that search again, replace the next occurrence or every one. The dialogs that ask for
// the texts are ME_FindDialog and ME_ReplaceDialog (forms "ME_Find" and "ME_FindReplace").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/dialogs/VDialQ9.h"

class ME_Document;
class ME_EditorView;

constexpr size_t kFindHistoryLength = 15;

// Whether the character separates words: everything but letters, digits, "$", "_", "[", "]", the
// apostrophe and the characters past 127 does.
bool IsWordBreak(char16_t c);
// The occurrence of the pattern from *start (forwards: at or after it; backwards: ending at or before
// it); false when there is none. An empty pattern is never found.
bool FindInText(const std::u16string& text, const std::u16string& pattern, int16_t direction, bool wholeWord,
                bool caseSensitive, int32_t* start, int32_t* end);
// The find text stored and added to the top of its history (a text already in it keeps its place).
void SetFindText(const std::u16string& text);
void SetReplaceText(const std::u16string& text);
// The find history's length (-1 while there is none), its entry n (from 1, the newest first), and
// copies of the stored texts.
int32_t GetFindHistoryCount();
std::u16string GetFindHistoryEntry(int32_t n);
std::u16string GetFindText();
std::u16string GetReplaceText();
// The stored find text searched from the selection's end (or start, backwards) and selected; false when
// not found.
bool FindNext(ME_EditorView& view, bool backwards);
// The selected text searched as it is, whole words and case no longer minded; false without a
// selection or when not found.
bool FindSelection(ME_EditorView& view, bool backwards);
// The next (or previous) occurrence replaced by the replace text in an undo group of kind 5.
bool ReplaceNext(ME_EditorView& view, bool backwards);
// Every occurrence from the method's start replaced, as one undo group; the count replaced.
int32_t ReplaceAll(ME_EditorView& view);
// The window's search field: searched from the selection's start, then once more from the method's
// start; false when not found.
bool SearchFromField(ME_EditorView& view, const std::u16string& text);

// A combo's text: what is being typed in it, else its element 0 (what was last typed or chosen); and the
// text put into its element 0, with the entry equal to it chosen (0 when none).
std::string GetComboText(VDialQ9& dialog, const char* name);
void SetComboText(VDialQ9& dialog, const char* name, const std::string& text);
// The find history as a combo's entries, the newest first.
std::vector<std::string> FindHistoryTexts();
// A combo's text (Mac Roman) as the text to find.
std::u16string FindTextFromMac(const std::string& text);

class ME_FindReplaceDialog : public VDialQ9 {
 public:
  ME_FindReplaceDialog(const char* formName, bool replace) : VDialQ9(nullptr, formName, true), fReplace(replace) {}
  bool BeforeOpen() override;
  bool AfterOpen() override;
  bool Accepted() override { return OnAccept(); }
  void ObjectClicked(const std::string& name, int16_t page) override;
  void TimerFired(int16_t page) override;
  void AfterKeystroke(const std::string& name, int16_t, const VKeySwitch&) override { OnTextChanged(name); }
  void DoUndo() override { OnEditCommand(); }
  void DoCut() override { OnEditCommand(); }
  void DoPaste() override { OnEditCommand(); }
  void DoClear() override { OnEditCommand(); }
  bool ReplaceAllAsked() const { return fReplaceAll; }

  // The options, the direction and the texts stored, each text added to its history.
  bool OnAccept();
  // The buttons that accept are enabled only while there is a text to find.
  void OnTextChanged(const std::string& name);
  void OnEditCommand() { OnTextChanged("cFind"); }
  void UpdateButtons();

 protected:
  // A combo's text: what is being typed in it, else its element 0 (what was last typed or chosen).
  std::string GetComboText(const char* name);
  // The text into the combo's element 0, with the entry equal to it chosen (0 when none).
  void SetComboText(const char* name, const std::string& text);

 private:
  void EnableButtons(bool enabled);
  // All of "cFind" selected, when it has the focus.
  void SelectFindText();

  bool fReplace;
  bool fReplaceAll = false;
  bool fEmpty = true;
  bool fSelectAtTick = true;
};

// The dialogs run to their end; true when accepted with a text to find.
bool RunFindDialog();
bool RunReplaceDialog(bool* replaceAll);
// The commands 151/1 and 151/6: the selection proposed as the find text, the dialog, then the search.
void FindCommand(ME_EditorView& view);
void ReplaceCommand(ME_EditorView& view);
