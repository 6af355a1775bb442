// VCompositeInputFilter: the filter of masked fields such as "(###) ###-####". A pattern fixes
// which positions are literal and which are typed, the characters each typed run takes and what an
// empty typed position shows; the filter lays a value into the mask, keeps the caret on typed
// positions and gives back only the typed characters. Patterns are read to at most 255
// characters and never past their end; a pattern of settings only makes an unmasked filter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/text/VInputFilter.h"

struct VCharRange {
  char16_t first;
  char16_t last;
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
  struct Element {
    int32_t first, last;
    bool isStatic;
    char16_t placeholder;
    std::vector<VCharRange> ranges;
  };
  void ParsePattern(const std::u16string& pattern);
  const Element* ElementAt(int32_t position) const;
  bool InRanges(const Element& e, char16_t c) const;
  int32_t Length(size_t sourceLength) const;

  std::vector<Element> fElements;
  std::u16string fTemplate;
};
