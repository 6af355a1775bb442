#include "toolbox/text/VCompositeInputFilter.h"

#include <algorithm>
#include <climits>

#include "toolbox/text/VNatifEditFrame.h"
#include "toolbox/values/VText.h"

namespace {

constexpr size_t kPatternLimit = 255;

bool EndsStaticRun(char16_t c) { return c == u'!' || c == u'"' || c == u'#' || c == u'&' || c == u'@' || c == u'~'; }

}  // namespace

VCompositeInputFilter::VCompositeInputFilter(const std::u16string& pattern) { ParsePattern(pattern); }

void VCompositeInputFilter::ParsePattern(const std::u16string& whole) {
  fElements.clear();
  fTemplate.clear();
  const std::u16string pattern = whole.substr(0, kPatternLimit);
  const size_t n = pattern.size();
  int32_t position = 0;
  char16_t placeholder = u'_';
  std::vector<VCharRange> ranges{{0, 0xFFFF}};
  size_t i = 0;
  while (i < n) {
    char16_t c = pattern[i];
    if (c == u'!') {
      if (i + 1 >= n) break;
      placeholder = pattern[i + 1];
      i += 2;
    } else if (c == u'&' || c == u'~') {
      if (i + 1 >= n) break;
      char16_t kind = pattern[i + 1];
      i += 2;
      if (kind == u'9') ranges = {{u'0', u'9'}};
      else if (kind == u'A') ranges = {{u'A', u'Z'}};
      else if (kind == u'a') ranges = {{u'a', u'z'}, {u'A', u'Z'}};
      else if (kind == u'@') ranges = {{u'0', u'9'}, {u'a', u'z'}, {u'A', u'Z'}};
      else if (kind == u'"') {
        ranges.clear();
        size_t end = pattern.find(u'"', i);
        if (end == std::u16string::npos) end = n;
        std::u16string list = pattern.substr(i, end - i);
        for (size_t k = 0; k < list.size();) {
          if (list[k] == u';') {
            ++k;
          } else if (k + 2 < list.size() && list[k + 1] == u'-') {
            ranges.push_back({list[k], list[k + 2]});
            k += 3;
          } else {
            ranges.push_back({list[k], list[k]});
            ++k;
          }
        }
        i = end < n ? end + 1 : n;
      }
    } else if (c == u'#') {
      size_t run = i;
      while (run < n && pattern[run] == u'#') ++run;
      int32_t count = int32_t(run - i);
      fElements.push_back({position, position + count - 1, false, placeholder, ranges});
      fTemplate.append(size_t(count), placeholder);
      position += count;
      i = run;
    } else {
      size_t run = i + 1;  // "@" and the quote are literal here, and start a run of their own
      while (run < n && !EndsStaticRun(pattern[run])) ++run;
      int32_t count = int32_t(run - i);
      fElements.push_back({position, position + count - 1, true, 0, {}});
      fTemplate.append(pattern, i, size_t(count));
      position += count;
      i = run;
    }
  }
  if (fElements.empty()) {
    fElements.push_back({0, INT32_MAX, false, 0, ranges});
    fTemplate.clear();
  }
  // A placeholder 0 stands in the template as nothing; keep one character per position.
}

const VCompositeInputFilter::Element* VCompositeInputFilter::ElementAt(int32_t position) const {
  for (const Element& e : fElements)
    if (position >= e.first && position <= e.last) return &e;
  return nullptr;
}

bool VCompositeInputFilter::InRanges(const Element& e, char16_t c) const {
  return std::any_of(e.ranges.begin(), e.ranges.end(), [c](const VCharRange& r) { return c >= r.first && c <= r.last; });
}

bool VCompositeInputFilter::AcceptChar(char16_t& character, int32_t position) const {
  if (fElements.empty()) return true;
  const Element* e = ElementAt(std::max(position, 0));
  return e && !e->isStatic && InRanges(*e, character);
}

void VCompositeInputFilter::NextEditablePosition(int32_t& position) const {
  if (fTemplate.empty()) {
    position = -1;
    return;
  }
  for (const Element& e : fElements) {
    if (e.isStatic || e.last < position) continue;
    position = std::max(position, e.first);
    return;
  }
  position = -1;
}

void VCompositeInputFilter::PreviousEditablePosition(int32_t& position) const {
  if (fTemplate.empty()) {
    position = -1;
    return;
  }
  for (auto e = fElements.rbegin(); e != fElements.rend(); ++e) {
    if (e->isStatic || e->first > position) continue;
    position = std::min(position, e->last);
    return;
  }
  position = -1;
}

int32_t VCompositeInputFilter::Length(size_t sourceLength) const {
  return int32_t(fTemplate.empty() ? std::min(sourceLength, size_t(INT32_MAX)) : fTemplate.size());
}

void VCompositeInputFilter::FormatValue(const std::u16string& source, std::u16string& out) const {
  out.clear();
  const int32_t n = Length(source.size());
  size_t next = 0;
  for (const Element& e : fElements) {
    for (int32_t p = e.first; p <= e.last && p < n; ++p) {
      if (e.isStatic) {
        out.push_back(fTemplate[size_t(p)]);
      } else if (next < source.size()) {
        char16_t c = source[next++];  // a refused character is used up all the same
        if (InRanges(e, c)) out.push_back(c);
        else if (e.placeholder) out.push_back(e.placeholder);
      } else if (e.placeholder) {
        out.push_back(e.placeholder);
      } else {
        return;  // nothing left and nothing to show
      }
    }
  }
}

void VCompositeInputFilter::ExtractValue(const std::u16string& masked, std::u16string& out) const {
  out.clear();
  const int32_t n = std::min<int32_t>(Length(masked.size()), int32_t(std::min(masked.size(), size_t(INT32_MAX))));
  for (const Element& e : fElements)
    if (!e.isStatic)
      for (int32_t p = e.first; p <= e.last && p < n; ++p) out.push_back(masked[size_t(p)]);
}

void VCompositeInputFilter::SetNativeFrameText(const VString& value, VNatifEditFrame& frame) {
  std::u16string source;
  for (int32_t n = 1; n <= value.GetLength(); ++n) source.push_back(value.GetUniChar(n));
  std::u16string masked;
  FormatValue(source, masked);
  VText text;
  for (char16_t c : masked) text.AppendUniChar(c);
  frame.SetHolderText(text);
  int32_t first = 0;
  NextEditablePosition(first);
  if (first >= 0) frame.SetSelection(first, first + 1);
}

void VCompositeInputFilter::GetNativeFrameText(VString& value, VNatifEditFrame& frame) {
  VText text;
  frame.GetHolderText(text);
  std::u16string masked;
  for (int32_t n = 1; n <= text.GetLength(); ++n) masked.push_back(text.GetUniChar(n));
  std::u16string typed;
  ExtractValue(masked, typed);
  value.Empty();
  value.SetNull(false);
  for (char16_t c : typed) value.AppendUniChar(c);
}
