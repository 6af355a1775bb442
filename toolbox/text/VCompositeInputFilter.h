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

  bool Accepts(int32_t position, char16_t character) const override;
  const std::u16string& GetMask() const { return fTemplate; }
  void NextEditablePosition(int32_t& position) const;
  void PreviousEditablePosition(int32_t& position) const;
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
