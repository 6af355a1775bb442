/*
 * Judges the keys that reach a one-line edit frame and passes the accepted ones on to the frame's
 * own handling. Without a mask a typed character needs only AcceptChar's consent; with one, the
 * selection is kept one character wide and moved along the mask, so typing overwrites. The result
 * code tells the caller whether the key was used or the focus should move.
 */
#include "toolbox/text/VInputFilter.h"

#include "toolbox/system/VSystem.h"
#include "toolbox/text/TextKeyTypes.h"
#include "toolbox/text/VNatifEditFrame.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

// These keys carry no character to judge, so without a mask they bypass AcceptChar.
bool GoesStraightToTheFrame(int16_t type) {
  switch (type) {
    case kTypeTab:
    case kTypeReturn:
    case kTypeLeft:
    case kTypeRight:
    case kTypeUp:
    case kTypeDown:
    case kTypeBackspace:
    case kTypeDelete:
    case kTypeEnter: return true;
    default: return false;
  }
}

// A key carrying another character as a plain typed key, with the original's modifiers.
int16_t TypeInstead(VKeySwitch& key, char16_t character, VNatifEditFrame& frame) {
  VKeySwitch typed(character, 0, key.IsCommand(), key.IsOption(), key.IsShift());
  return frame.OwnHandleKey(typed);
}

}  // namespace

void VInputFilter::SetNativeFrameText(const VString& value, VNatifEditFrame& frame) { frame.SetHolderText(value); }

void VInputFilter::GetNativeFrameText(VString& value, VNatifEditFrame& frame) { frame.GetHolderText(value); }

bool VInputFilter::HasMask() const {
  const std::u16string* mask = GetMask();
  return mask && !mask->empty();
}

int16_t VInputFilter::HandleNativeFrameKey(VKeySwitch& key, VNatifEditFrame& frame) {
  if (HasMask()) return HandleMaskedKey(key, frame);
  if (GoesStraightToTheFrame(key.GetKeyType())) return frame.OwnHandleKey(key);
  char16_t c = key.GetCharacter();
  if (!AcceptChar(c, frame.GetSelectionStart())) return kKeyNotHandled;
  // AcceptChar takes c by reference and may have changed it: a changed character needs a new key,
  // an unchanged one goes on as it came.
  if (c == key.GetCharacter()) return frame.OwnHandleKey(key);
  return TypeInstead(key, c, frame);
}

// The selection always covers one character of the mask: the current position.
int16_t VInputFilter::HandleMaskedKey(VKeySwitch& key, VNatifEditFrame& frame) {
  const int32_t s = frame.GetSelectionStart();
  int32_t p = 0;
  switch (key.GetKeyType()) {
    case kTypeTab:
    case kTypeReturn:
    case kTypeUp:
    case kTypeDown:
    case kTypeEnter: return frame.OwnHandleKey(key);
    case kTypeLeft:
      p = s - 1;
      PreviousEditablePosition(p);
      // A negative p means no typed position is left on this side; the selection then stays where
      // it was.
      if (p < 0) return kKeyFocusPrevious;
      frame.SetSelection(p, p + 1);
      return kKeyHandled;
    case kTypeRight:
      p = s + 1;
      NextEditablePosition(p);
      if (p < 0) return kKeyFocusNext;
      frame.SetSelection(p, p + 1);
      return kKeyHandled;
    // Clearing types the placeholder over the selected character instead of removing it, so the
    // characters after it keep their mask positions. The placeholder is not put to AcceptChar.
    case kTypeBackspace:
      frame.SetSelection(s, s + 1);
      return TypeInstead(key, PlaceholderAt(s), frame);
    case kTypeDelete:
      p = s + 1;
      NextEditablePosition(p);
      if (p < 0) return kKeyNotHandled;
      frame.SetSelection(p, p + 1);
      return TypeInstead(key, PlaceholderAt(p), frame);
    default: break;
  }
  char16_t c = key.GetCharacter();
  if (!AcceptChar(c, s)) return kKeyNotHandled;
  if (TypeInstead(key, c, frame) != kKeyHandled) return kKeyNotHandled;
  p = s + 1;
  NextEditablePosition(p);
  // The character is already in the frame here, so kKeyFocusNext reports a filled last position,
  // not a refusal.
  if (p < 0) return kKeyFocusNext;
  frame.SetSelection(p, p + 1);
  return kKeyHandled;
}

void VInputFilter::HandleNativeFrameClick(VClic& clic, VNatifEditFrame& frame) {
  frame.OwnHandleClick(clic);
  if (!HasMask()) return;
  int32_t p = frame.GetSelectionStart() - 1;
  NextEditablePosition(p);
  if (p >= 0) frame.SetSelection(p, p + 1);
}

// Without a gVSystem the separators fall back to comma and period.
VIntegerInputFilter::VIntegerInputFilter(bool positive, bool real)
    : fPositive(positive),
      fReal(real),
      fThousands(gVSystem ? gVSystem->GetThousandsSeparator() : u','),
      fDecimal(gVSystem ? gVSystem->GetDecimalSeparator() : u'.') {}

// Judges by character and position alone, not by the rest of the text. With a comma for thousands,
// "-1,234" passes "-" at 0 and "," at 2, while "," at 0 is refused.
bool VIntegerInputFilter::AcceptChar(char16_t& character, int32_t position) const {
  if (character >= u'0' && character <= u'9') return true;
  if (position <= 0) return character == u'-' && !fPositive;
  return character == fThousands || (fReal && character == fDecimal);
}

bool VRangeInputFilter::AcceptChar(char16_t& character, int32_t) const { return character >= fFirst && character <= fLast; }

VInputFilter* NewInputFilterOfKind(int16_t kind) {
  switch (kind) {
    case -1: return new VIntegerInputFilter;
    case -2: return new VPositiveIntegerInputFilter;
    case -3: return new VRealInputFilter;
    case -4: return new VPositiveRealInputFilter;
    default: return nullptr;
  }
}
