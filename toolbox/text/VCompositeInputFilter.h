// VCompositeInputFilter: the filter of masked fields such as "(###) ###-####". A pattern fixes
// which positions are literal and which are typed, the characters each typed run takes and what an
// empty typed position shows; the filter lays a value into the mask, keeps the caret on typed
// positions and gives back only the typed characters. Patterns are read to at most 255
// characters and never past their end; a pattern of settings only makes an unmasked filter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/text/VInputFilter.h"

struct VCharRange {
  char16_t first;
  char16_t last;
};

// One run of the mask: the positions it covers (0-based, inclusive), literal or typed.
class VInputFilterElement : public VObject {
 public:
  VInputFilterElement(int32_t firstPosition, int32_t lastPosition) : first(firstPosition), last(lastPosition) {}
  virtual bool IsStatic() const = 0;
  int32_t first, last;
};

// Literal positions: their characters are the template's.
class VInputStaticElement final : public VInputFilterElement {
 public:
  using VInputFilterElement::VInputFilterElement;
  bool IsStatic() const override { return true; }
};

// Typed positions: the characters they take, and what an empty one shows (0: nothing).
class VInputDynamicElement final : public VInputFilterElement {
 public:
  VInputDynamicElement(int32_t firstPosition, int32_t lastPosition, char16_t shown, std::vector<VCharRange> taken)
      : VInputFilterElement(firstPosition, lastPosition), placeholder(shown), ranges(std::move(taken)) {}
  bool IsStatic() const override { return false; }
  bool Accepts(char16_t c) const;
  char16_t placeholder;
  std::vector<VCharRange> ranges;
};

class VCompositeInputFilter : public VInputFilter {
 public:
  explicit VCompositeInputFilter(const std::u16string& pattern);

  // An editor's text is laid into the mask and read back without it: our edit boxes have one
  // kind of editor, and a masked field that showed its value unformatted could not be typed into.
  void SetNativeFrameText(const VString& value, VNatifEditFrame& frame) override;
  void GetNativeFrameText(VString& value, VNatifEditFrame& frame) override;
  const std::u16string* GetMask() const override { return &fTemplate; }
  void NextEditablePosition(int32_t& position) const override;
  void PreviousEditablePosition(int32_t& position) const override;
  bool AcceptChar(char16_t& character, int32_t position) const override;
  void FormatValue(const std::u16string& source, std::u16string& out) const;
  void ExtractValue(const std::u16string& masked, std::u16string& out) const;

 private:
  void ParsePattern(const std::u16string& pattern);
  const VInputFilterElement* ElementAt(int32_t position) const;
  int32_t Length(size_t sourceLength) const;

  std::vector<std::unique_ptr<VInputFilterElement>> fElements;
  std::u16string fTemplate;
};
