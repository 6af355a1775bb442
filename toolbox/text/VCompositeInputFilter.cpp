/*
 * Turns a mask pattern into an ordered list of adjoining runs, literal or typed, plus a template
 * with one character per mask position. Parsing happens once, at construction; the other methods
 * just read the result, so positions in the editor, the runs and the template are the same 0-based
 * numbers. An empty template marks the unmasked filter, whose single typed run covers every
 * position. A value goes to an editor through FormatValue and comes back through ExtractValue,
 * which walks the same runs.
 */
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
  // position counts characters of the mask, i those of the pattern; a setting advances i alone.
  // "&9(###) ###" gives the runs 0-0 literal, 1-3 typed, 4-5 literal and 6-8 typed, with the
  // template "(___) ___".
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
      // A setting cut off by the pattern's end stops the parsing, and the runs read so far stay.
      // An unknown kind is skipped and leaves the ranges as they were. Ranges and placeholder hold
      // for the typed runs that follow, until another setting replaces them.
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
        // "0-9;x" gives the ranges 0-9 and x-x. In "a-" nothing follows the dash, so both
        // characters stand for themselves.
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
      fElements.push_back(std::make_unique<VInputDynamicElement>(position, position + count - 1, placeholder, ranges));
      fTemplate.append(size_t(count), placeholder);
      position += count;
      i = run;
    } else {
      size_t run = i + 1;  // "@" and the quote are literal here, and start a run of their own
      while (run < n && !EndsStaticRun(pattern[run])) ++run;
      int32_t count = int32_t(run - i);
      fElements.push_back(std::make_unique<VInputStaticElement>(position, position + count - 1));
      fTemplate.append(pattern, i, size_t(count));
      position += count;
      i = run;
    }
  }
  if (fElements.empty()) {
    // The ranges read so far still apply: "&9" alone makes a filter without a mask that accepts
    // digits.
    fElements.push_back(std::make_unique<VInputDynamicElement>(0, INT32_MAX, char16_t(0), ranges));
    fTemplate.clear();
  }
  // A placeholder 0 stands in the template as nothing; keep one character per position.
}

const VInputFilterElement* VCompositeInputFilter::ElementAt(int32_t position) const {
  for (const auto& e : fElements)
    if (position >= e->first && position <= e->last) return e.get();
  return nullptr;
}

bool VInputDynamicElement::Accepts(char16_t c) const {
  return std::any_of(ranges.begin(), ranges.end(), [c](const VCharRange& r) { return c >= r.first && c <= r.last; });
}

bool VCompositeInputFilter::AcceptChar(char16_t& character, int32_t position) const {
  if (fElements.empty()) return true;
  // A negative position is judged as 0. A literal position, or one past the last run, refuses
  // every character.
  const VInputFilterElement* e = ElementAt(std::max(position, 0));
  return e && !e->IsStatic() && static_cast<const VInputDynamicElement*>(e)->Accepts(character);
}

void VCompositeInputFilter::NextEditablePosition(int32_t& position) const {
  if (fTemplate.empty()) {
    position = -1;
    return;
  }
  // The runs ascend, so the first typed run that does not end before position holds the answer: in
  // "(###) ###", 0 moves to 1, 2 stays and 4 moves to 6. Past the last typed run the result is -1.
  for (const auto& e : fElements) {
    if (e->IsStatic() || e->last < position) continue;
    position = std::max(position, e->first);
    return;
  }
  position = -1;
}

void VCompositeInputFilter::PreviousEditablePosition(int32_t& position) const {
  if (fTemplate.empty()) {
    position = -1;
    return;
  }
  // The same search from the end: in "(###) ###", 5 moves back to 3, and 0 gives -1 because no
  // typed run starts that early.
  for (auto e = fElements.rbegin(); e != fElements.rend(); ++e) {
    if ((*e)->IsStatic() || (*e)->first > position) continue;
    position = std::min(position, (*e)->last);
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
  // Typed positions alone consume the source. "12a45" laid into "&9(###) ###" gives "(12_) 45_":
  // the refused a costs its position, and the last position, with no source left, shows the
  // placeholder.
  size_t next = 0;
  for (const auto& element : fElements) {
    const auto* typed = element->IsStatic() ? nullptr : static_cast<const VInputDynamicElement*>(element.get());
    // Without a mask the run's last position is INT32_MAX, so it is n, then the source's length,
    // that ends the loop.
    for (int32_t p = element->first; p <= element->last && p < n; ++p) {
      if (!typed) {
        out.push_back(fTemplate[size_t(p)]);
      } else if (next < source.size()) {
        char16_t c = source[next++];  // a refused character is used up all the same
        if (typed->Accepts(c)) out.push_back(c);
        else if (typed->placeholder) out.push_back(typed->placeholder);
      } else if (typed->placeholder) {
        out.push_back(typed->placeholder);
      } else {
        return;  // nothing left and nothing to show
      }
    }
  }
}

void VCompositeInputFilter::ExtractValue(const std::u16string& masked, std::u16string& out) const {
  out.clear();
  // Characters are picked by position, so "(123) 456" gives "123456"; a text shorter than the mask
  // is read as far as it goes.
  const int32_t n = std::min<int32_t>(Length(masked.size()), int32_t(std::min(masked.size(), size_t(INT32_MAX))));
  for (const auto& e : fElements)
    if (!e->IsStatic())
      for (int32_t p = e->first; p <= e->last && p < n; ++p) out.push_back(masked[size_t(p)]);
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
  // One position is selected, not a bare caret, so that typing over it keeps the mask's length.
  // Without a mask first is -1 and the selection is left alone.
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
  // An empty editor gives an empty value, not a null one.
  value.SetNull(false);
  for (char16_t c : typed) value.AppendUniChar(c);
}
