// The entry controls of a data object as its 'SATT' chunk keeps them: 36 bytes of lists, options and
// limits, the default value and the entry filter (each a length byte and its characters), then two
// option bytes. Reading is bounded by the record's bytes: what a short record lacks reads as empty.
#include <algorithm>
#include <cstring>

#include "design/formobjects/LayoutObjects.h"

namespace {

constexpr size_t kChoiceListAt = 0, kChoiceInUseAt = 2, kRequiredListAt = 4, kExcludedListAt = 8;
constexpr size_t kMaximumAt = 10, kMinimumAt = 22, kOption270At = 34, kHeadSize = 36;
constexpr uint8_t kNoLimit = 5;
constexpr size_t kLongestDefault = 31, kLongestFilter = 255, kTailSize = 2;

struct Parts {
  std::vector<uint8_t> head;
  std::string defaultValue, filter;
  std::vector<uint8_t> tail;
};

// A length-prefixed text at *at, cut to what the record holds; *at moves past it.
std::string TextAt(const std::vector<uint8_t>& d, size_t* at, size_t longest) {
  if (*at >= d.size()) return {};
  const size_t length = std::min<size_t>({d[*at], d.size() - *at - 1, longest});
  std::string text(reinterpret_cast<const char*>(d.data() + *at + 1), length);
  *at += 1 + size_t(d[*at]);
  return text;
}

Parts Split(const std::vector<uint8_t>& d) {
  Parts p;
  p.head.assign(d.begin(), d.begin() + ptrdiff_t(std::min(d.size(), kHeadSize)));
  size_t at = kHeadSize;
  p.defaultValue = TextAt(d, &at, kLongestDefault);
  p.filter = TextAt(d, &at, kLongestFilter);
  if (at < d.size()) p.tail.assign(d.begin() + ptrdiff_t(at), d.begin() + ptrdiff_t(std::min(d.size(), at + kTailSize)));
  return p;
}

std::vector<uint8_t> Join(const Parts& p) {
  std::vector<uint8_t> d = p.head;
  d.push_back(uint8_t(p.defaultValue.size()));
  d.insert(d.end(), p.defaultValue.begin(), p.defaultValue.end());
  d.push_back(uint8_t(p.filter.size()));
  d.insert(d.end(), p.filter.begin(), p.filter.end());
  std::vector<uint8_t> tail = p.tail;
  tail.resize(kTailSize, 0);
  d.insert(d.end(), tail.begin(), tail.end());
  return d;
}

void PutWord(std::vector<uint8_t>& d, size_t at, int16_t value) { std::memcpy(d.data() + at, &value, 2); }

int16_t WordAt(const std::vector<uint8_t>& d, size_t at, int16_t absent) {
  if (at + 2 > d.size()) return absent;
  int16_t w;
  std::memcpy(&w, d.data() + at, 2);
  return w;
}

// A new record: no lists, no limits, enterable.
std::vector<uint8_t> NewHead() {
  std::vector<uint8_t> head(kHeadSize, 0);
  PutWord(head, kChoiceListAt, -1);
  PutWord(head, kRequiredListAt, -1);
  PutWord(head, kExcludedListAt, -1);
  head[kMaximumAt] = head[kMinimumAt] = kNoLimit;
  head[kOption270At] = 1;
  return head;
}

// The record's parts, a short head completed as a new record has it.
Parts Ensure(const std::vector<uint8_t>& record) {
  if (record.empty()) return Parts{NewHead(), {}, {}, {}};
  Parts p = Split(record);
  if (p.head.size() < kHeadSize) {
    const std::vector<uint8_t> fresh = NewHead();
    p.head.insert(p.head.end(), fresh.begin() + ptrdiff_t(p.head.size()), fresh.end());
  }
  return p;
}

}  // namespace

bool EditableObject::GetEntryFilter(std::string* filter) const {
  filter->clear();
  if (entryControls.size() <= kHeadSize) return false;
  *filter = Split(entryControls).filter;
  return !filter->empty();
}

void EditableObject::SetEntryFilter(const std::string& filter) {
  Parts p = Ensure(entryControls);
  p.filter = filter.substr(0, kLongestFilter);
  entryControls = Join(p);
}

int16_t EditableObject::GetChoiceList() const {
  if (entryControls.size() <= kChoiceInUseAt || !entryControls[kChoiceInUseAt]) return -1;
  return WordAt(entryControls, kChoiceListAt, -1);
}

int16_t EditableObject::GetRequiredList() const { return WordAt(entryControls, kRequiredListAt, -1); }
int16_t EditableObject::GetExcludedList() const { return WordAt(entryControls, kExcludedListAt, -1); }

void EditableObject::SetChoiceList(int16_t number) {
  Parts p = Ensure(entryControls);
  PutWord(p.head, kChoiceListAt, number);
  p.head[kChoiceInUseAt] = number != -1 ? 1 : 0;
  entryControls = Join(p);
}

void EditableObject::SetRequiredList(int16_t number) {
  Parts p = Ensure(entryControls);
  PutWord(p.head, kRequiredListAt, number);
  entryControls = Join(p);
}

void EditableObject::SetExcludedList(int16_t number) {
  Parts p = Ensure(entryControls);
  PutWord(p.head, kExcludedListAt, number);
  entryControls = Join(p);
}

bool EditableObject::GetEntryOption270() const {
  return entryControls.size() <= kOption270At || entryControls[kOption270At] != 0;
}
