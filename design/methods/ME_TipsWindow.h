// ME_TipsWindow: the type-ahead list of the method editor: the candidates for the word before the caret,
// each drawn in its kind's colour and face, shown below the caret's line over the view that asked for
// them. The view keeps the keys: Up and Down move in the list, Tab, Return and Enter take the selected
// candidate, "(", ")", ":" and ";" take it and are typed after it, Escape closes it, and other typing
// goes on in the method while the list follows the word. A double click takes the candidate clicked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/views/VFrame.h"

class CTipInfoArray;
class ME_EditorView;

struct ME_Candidate {
  std::u16string text;
  int16_t styleClass = 0;
  int32_t macroIndex = -1;
};

class ME_TipsWindow : public VFrame {
 public:
  static constexpr int32_t kWidth = 250, kHeight = 150;

  ME_TipsWindow(ME_EditorView& view, std::vector<ME_Candidate> candidates, int32_t prefixStart, int32_t caret);

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;

  const std::vector<ME_Candidate>& Candidates() const { return fCandidates; }
  int32_t Selected() const { return fSelected; }
  void Select(int32_t index);
  void Move(int32_t by);
  int32_t PrefixStart() const { return fPrefixStart; }
  // The first candidate that begins with the typed text is selected, unless the user chose one with the
  // arrows or the mouse since the last typing.
  void Follow(const std::u16string& typed);
  void NoteTyping() { fTypedSinceOpen = true; }

 private:
  int32_t RowHeight() const;

  ME_EditorView& fView;
  std::vector<ME_Candidate> fCandidates;
  int32_t fPrefixStart;
  int32_t fCaretAtOpen;
  int32_t fSelected = 0;
  int32_t fFirstShown = 0;
  bool fTypedSinceOpen = false;
};

// The candidates of a prepared pattern, group breaks left out.
std::vector<ME_Candidate> CandidatesOf(const CTipInfoArray& tips);
