// LayoutMarkerTabs: the letters beside the output markers' tabs in the vertical ruler, in size 9, each
// kind of marker 7 pixels further from the ruler's edge than the one before it, so that the letters of
// markers lying close together stay apart.
#include <algorithm>
#include <string>

#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutEditor.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int16_t kLetters = 21, kHeaderLetter = 7, kDetailLetter = 8, kBreakLetter = 9, kFooterLetter = 10;
constexpr int16_t kLetterSize = 9, kKindStep = 7;

// Header and additional headers first, then the detail, the breaks and the footer.
int16_t KindOf(int16_t index) {
  if (index == kMarkerDetail) return 1;
  if (index >= kMarkerFirstBreak && index < kMarkerFirstExtraHeader) return 2;
  if (index == kMarkerFooter) return 3;
  return 0;
}

}  // namespace

std::string MarkerTabLetter(const LayoutEditor& e, int16_t index) {
  if (index == kMarkerFooter) return TbIndText(kLetters, kFooterLetter);
  if (index == kMarkerHeader) return TbIndText(kLetters, kHeaderLetter);
  if (index == kMarkerDetail) return TbIndText(kLetters, kDetailLetter);
  if (index >= kMarkerFirstExtraHeader)
    return TbIndText(kLetters, kHeaderLetter) + std::to_string(index - kMarkerFirstExtraHeader + 1);
  return TbIndText(kLetters, kBreakLetter) + std::to_string(e.BreakCount() - index + kMarkerFirstBreak - 1);
}

void DrawMarkerTabLetters(const LayoutEditor& e) {
  const TbRect& ruler = e.vRulerRect;
  TbTextFont(0);
  TbTextSize(kLetterSize);
  for (const auto& [index, position] : e.MarkersInUse()) {
    const int16_t v = e.FormToWindow(position, false);
    if (v < ruler.top || v >= ruler.bottom) continue;
    const std::string letter = MarkerTabLetter(e, index);
    if (letter.empty()) continue;
    const TbRect tab = MarkerTabRect(e, v);
    unsigned char text[256];
    text[0] = uint8_t(std::min<size_t>(letter.size(), 255));
    std::copy(letter.begin(), letter.begin() + text[0], text + 1);
    TbMoveTo(int16_t(tab.right + 2 + KindOf(index) * kKindStep), int16_t(v + 4));
    TbDrawString(text);
  }
}
