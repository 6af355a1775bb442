// FuzzMutator: each mutation keeps the input's length within the bound it is given; a mutation that
// has nothing to work on (an empty input) leaves the input as it is.
#include "fuzz/FuzzMutator.h"

#include <algorithm>
#include <cstring>

namespace {

// Applies one to four randomly chosen byte-level edits, in place, to a caller-owned buffer. Mutate
// draws how many, and MutateOnce draws which edit comes next, so later edits work on what earlier
// ones left. Each random choice advances the one generator held by the object. Only inserting and
// splicing can lengthen the buffer, and both check the bound before they grow it.
constexpr uint64_t kEdgeValues[] = {0,          1,          2,          0x7F,       0x80,       0xFF,
                                    0x100,      0x7FFF,     0x8000,     0xFFFF,     0x10000,    0x7FFFFFFF,
                                    0x80000000, 0xFFFFFFFF, 0x7FFFFFFFFFFFFFFF, 0x8000000000000000,
                                    0xFFFFFFFFFFFFFFFF};

// Writes the low `width` bytes of the value at the position, most significant first or last.
void Put(std::vector<uint8_t>* input, size_t at, uint64_t value, size_t width, bool bigEndian) {
  // With width 2, the value 0x1234 is stored as 12 34 when bigEndian is set and as 34 12
  // otherwise. The caller ensures that at + width stays within the input.
  for (size_t i = 0; i < width; ++i) {
    const size_t shift = 8 * (bigEndian ? width - 1 - i : i);
    (*input)[at + i] = uint8_t(value >> shift);
  }
}

uint64_t Get(const std::vector<uint8_t>& input, size_t at, size_t width, bool bigEndian) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    const size_t shift = 8 * (bigEndian ? width - 1 - i : i);
    value |= uint64_t(input[at + i]) << shift;
  }
  return value;
}

}  // namespace

void FuzzMutator::Mutate(std::vector<uint8_t>* input, const std::vector<uint8_t>& other, size_t maxLength) {
  const size_t count = 1 + Below(4);
  for (size_t i = 0; i < count; ++i) MutateOnce(input, other, maxLength);
  // The edits never grow past the bound, so this cuts only an input that arrived too long.
  if (input->size() > maxLength) input->resize(maxLength);
}

void FuzzMutator::MutateOnce(std::vector<uint8_t>* input, const std::vector<uint8_t>& other,
                             size_t maxLength) {
  switch (Below(8)) {
    case 0: FlipBit(input); break;
    case 1: SetByte(input); break;
    case 2: SetEdgeValue(input); break;
    case 3: AddSmall(input); break;
    case 4: EraseRange(input); break;
    case 5: InsertBytes(input, maxLength); break;
    case 6: CopyRange(input); break;
    default: Splice(input, other, maxLength); break;
  }
}

void FuzzMutator::FlipBit(std::vector<uint8_t>* input) {
  // Below(0) yields 0, which is no valid index into an empty input.
  if (input->empty()) return;
  (*input)[Below(input->size())] ^= uint8_t(1u << Below(8));
}

void FuzzMutator::SetByte(std::vector<uint8_t>* input) {
  if (input->empty()) return;
  (*input)[Below(input->size())] = uint8_t(fRandom());
}

void FuzzMutator::SetEdgeValue(std::vector<uint8_t>* input) {
  const size_t widths[] = {1, 2, 4, 8};
  const size_t width = widths[Below(4)];
  if (input->size() < width) return;
  uint64_t value = kEdgeValues[Below(std::size(kEdgeValues))];
  // Put keeps only the low bytes, so at width 1 the edge 1 negated is written as 0xFF.
  if (Below(2)) value = ~value + 1;  // the negative of the edge
  Put(input, Below(input->size() - width + 1), value, width, Below(2) != 0);
}

void FuzzMutator::AddSmall(std::vector<uint8_t>* input) {
  const size_t widths[] = {1, 2, 4};
  const size_t width = widths[Below(3)];
  if (input->size() < width) return;
  const size_t at = Below(input->size() - width + 1);
  const bool bigEndian = Below(2) != 0;
  // The sum ranges from -17 to 17. Unsigned wrap-around makes negative ones work: at width 1, 2
  // plus -5 is stored as 0xFD.
  const int64_t delta = int64_t(Below(35)) - 17;
  Put(input, at, Get(*input, at, width, bigEndian) + uint64_t(delta), width, bigEndian);
}

void FuzzMutator::EraseRange(std::vector<uint8_t>* input) {
  if (input->size() < 2) return;
  const size_t at = Below(input->size());
  // The range may reach the end, so a short input can become empty.
  const size_t length = 1 + Below(std::min<size_t>(input->size() - at, 64));
  input->erase(input->begin() + ptrdiff_t(at), input->begin() + ptrdiff_t(at + length));
}

void FuzzMutator::InsertBytes(std::vector<uint8_t>* input, size_t maxLength) {
  // Also keeps the subtraction below from wrapping around.
  if (input->size() >= maxLength) return;
  const size_t length = 1 + Below(std::min<size_t>(maxLength - input->size(), 16));
  // The first six edges are the ones that fit in a byte, so their place in the table matters.
  const uint8_t value = Below(2) ? uint8_t(fRandom()) : uint8_t(kEdgeValues[Below(6)]);
  input->insert(input->begin() + ptrdiff_t(Below(input->size() + 1)), length, value);
}

void FuzzMutator::CopyRange(std::vector<uint8_t>* input) {
  if (input->size() < 2) return;
  const size_t from = Below(input->size());
  const size_t to = Below(input->size());
  // Both ranges must end inside the input: with size 10, from 2 and to 7, at most 3 bytes are
  // copied.
  const size_t length = 1 + Below(std::min(input->size() - from, input->size() - to));
  // The ranges may overlap, which memcpy does not allow.
  std::memmove(input->data() + to, input->data() + from, length);
}

void FuzzMutator::Splice(std::vector<uint8_t>* input, const std::vector<uint8_t>& other, size_t maxLength) {
  if (other.empty()) return;
  const size_t from = Below(other.size());
  const size_t length = 1 + Below(other.size() - from);
  const size_t at = Below(input->size() + 1);
  // An overwrite that would run past the end becomes an insertion if the bound permits, otherwise
  // nothing changes. The other input must be a separate vector, since neither memcpy nor insert
  // may read from the range being changed.
  if (Below(2) && at + length <= input->size()) {
    std::memcpy(input->data() + at, other.data() + from, length);
  } else if (input->size() + length <= maxLength) {
    input->insert(input->begin() + ptrdiff_t(at), other.begin() + ptrdiff_t(from),
                  other.begin() + ptrdiff_t(from + length));
  }
}
