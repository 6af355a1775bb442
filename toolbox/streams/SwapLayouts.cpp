// SwapLayouts: the walks over forms, method code and style sheets. Template conversions are
// bounded by the step's own length, so a template can never reach past the step it converts.
#include "toolbox/streams/SwapLayouts.h"

#include <cstring>

#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"

namespace {

// Rounds up to an even number: 5 gives 6, 6 stays 6.
int64_t Even(int64_t n) { return (n + 1) & ~int64_t(1); }

// Object kinds of a form's object runs.
enum : uint8_t {
  kFormTitled = 1,
  kFormPlainA = 2, kFormPlainB = 3, kFormPlainC = 4, kFormPlainD = 6,
  kFormTextA = 5, kFormTextB = 20,
  kFormField = 9,
  kFormPicture = 10,
  kFormLine = 11,
  kFormGroup = 18,
  kFormButton = 19,
};

// Bounds check made before a stretch is touched; a stretch that does not fit marks the overrun,
// and the caller stops its walk.
bool Step(SwapWalker& w, int64_t offset, int64_t length) {
  if (w.Fits(offset, length)) return true;
  w.MarkOverrun();
  return false;
}

// The tail of titled objects and fields: an optional marked pair, a count, and, when the count is
// not 0, an entry-controls record and its name.
bool FormTail(SwapWalker& w, int64_t* at) {
  if (!Step(w, *at, 2)) return false;
  int32_t count = w.Count16(*at);
  *at += 2;
  // With -2 the real count lies two bytes further on and replaces the marker, so a tail of -2, a
  // short and 0 takes 6 bytes. A count other than 0 stands for one record, whatever its size.
  if (count == -2) {
    if (!Step(w, *at, 4)) return false;
    w.Short(*at);
    count = w.Count16(*at + 2);
    *at += 4;
  }
  if (count == 0) return true;
  if (!SwapByTemplate(w, *at, 68, 27)) return false;
  *at += 68;
  const int32_t name = PaddedStringLength(w, *at);
  if (name == 0 || !Step(w, *at, name)) return false;
  *at += name;
  return true;
}

bool NamedBody(SwapWalker& w, int64_t* at, int32_t length, int16_t number) {
  if (!SwapByTemplate(w, *at, length, number)) return false;
  *at += length;
  const int32_t name = PaddedStringLength(w, *at);
  if (name == 0 || !Step(w, *at, name)) return false;
  *at += name;
  return FormTail(w, at);
}

bool FixedBody(SwapWalker& w, int64_t* at, int32_t length, int16_t number) {
  if (!SwapByTemplate(w, *at, length, number)) return false;
  *at += length;
  return true;
}

// One run of objects, up to and including the object of a kind that ends it.
bool FormRun(SwapWalker& w, int64_t* at) {
  // The kind is the first byte of a two-byte head. Each body is walked with its own offset, and
  // the caller's moves on only when the whole object was converted.
  for (;;) {
    if (!Step(w, *at, 2)) return false;
    const uint8_t kind = w.Bytes()[*at];
    int64_t body = *at + 2;
    bool ok = true;
    switch (kind) {
      case kFormPlainA:
      case kFormPlainB:
      case kFormPlainC:
      case kFormPlainD: ok = FixedBody(w, &body, 34, 32); break;
      case kFormButton: ok = FixedBody(w, &body, 38, 24); break;
      case kFormLine: ok = FixedBody(w, &body, 48, 30); break;
      case kFormTextA:
      case kFormTextB: {
        ok = FixedBody(w, &body, 28, 28) && Step(w, body, 2);
        if (!ok) break;
        const int32_t length = w.Count16(body);
        body += 2;
        // The text itself is not converted, only stepped over with its padding: a length of 5
        // moves on by 6.
        ok = length >= 0 && Step(w, body, Even(length));
        body += Even(length);
        break;
      }
      case kFormGroup:
        ok = Step(w, body, 8);
        if (!ok) break;
        w.Shorts(body, body + 8);
        body += 8;
        // A group holds a run of its own, walked by recursion; the object that ends the inner run
        // is consumed there, and the outer run goes on after it.
        ok = FormRun(w, &body);
        break;
      case kFormPicture: {
        ok = Step(w, body, 12);
        if (!ok) break;
        w.Shorts(body, body + 8);
        const int32_t length = w.Count32(body + 8);
        body += 12;
        ok = length >= 0 && Step(w, body, Even(length));
        if (!ok) break;
        // At most the first 10 bytes of the picture are converted as shorts; the rest stays as
        // stored.
        w.Shorts(body, body + (length < 10 ? length : 10));
        body += Even(length);
        break;
      }
      case kFormTitled: ok = NamedBody(w, &body, 28, 29); break;
      case kFormField:
        // A field with 5 in byte 8 and 1 or 7 in byte 9 has its long at 10 converted here, before
        // the template goes over the 42-byte body.
        if (w.Fits(body + 8, 2) && w.Bytes()[body + 8] == 5 && (w.Bytes()[body + 9] == 1 || w.Bytes()[body + 9] == 7)) {
          ok = Step(w, body + 10, 4) && w.Long(body + 10);
        }
        ok = ok && NamedBody(w, &body, 42, 25);
        break;
      default:
        *at += 2;  // an object of any other kind ends the run
        return true;
    }
    if (!ok) return false;
    *at = body;
  }
}

}  // namespace

// False means only that the step does not fit. An overrun within the template marks the walker but
// still answers true, since callers advance by the given length and can carry on with what
// follows.
bool SwapByTemplate(SwapWalker& w, int64_t offset, int32_t length, int16_t number) {
  if (!Step(w, offset, length)) return false;
  void* record = w.Bytes() + offset;
  const int16_t result = w.ToHost() ? ByteSwapRecordByTemplate(number, record, 0, nullptr, length)
                                    : ByteSwapRecordByTemplateFromHost(number, record, 0, nullptr, length);
  if (result == kSwapOverrun) w.MarkOverrun();
  return true;
}

void SwapWholeByTemplate(SwapWalker& w, int16_t number) {
  if (w.Size() > 0) SwapByTemplate(w, 0, w.Size(), number);
}

// Only whole items are converted: 50 bytes in items of 16 make three, and the last 2 bytes stay as
// they are. The item size must not be 0.
void SwapItemsByTemplate(SwapWalker& w, int16_t number, int32_t itemSize) {
  const int32_t items = w.Size() / itemSize;
  for (int32_t i = 0; i < items; ++i) SwapByTemplate(w, int64_t(i) * itemSize, itemSize, number);
}

// Counts the length byte, the characters and the padding: length 4 gives 5, rounded to 6. An empty
// string gives 2, so 0 can only mean that the length byte lies outside the data.
int32_t PaddedStringLength(SwapWalker& w, int64_t offset) {
  if (!w.Fits(offset, 1)) {
    w.MarkOverrun();
    return 0;
  }
  return int32_t(Even(1 + int64_t(w.Bytes()[offset])));
}

void SwapFormResource(SwapWalker& w) {
  const char* bytes = reinterpret_cast<const char*>(w.Bytes());
  if (w.Size() >= 4 && (std::memcmp(bytes, "FORM", 4) == 0 || std::memcmp(bytes, "MROF", 4) == 0)) return;
  if (!Step(w, 0, 4)) return;
  // With both bytes equal, the first short reads the same in either byte order.
  w.Bytes()[1] = w.Bytes()[0];
  const int32_t runs = w.Count16(2);
  int64_t at = 4;
  for (int32_t i = 0; i < runs; ++i) {
    if (!FormRun(w, &at)) return;
  }
}

void SwapMethodCode(SwapWalker& w) {
  if (!Step(w, 0, 10)) return;
  w.Shorts(0, 8);
  int32_t entries = w.Count16(8);
  // The sign of the count does not matter for the walk: -3 stands for three entries.
  if (entries < 0) entries = -entries;
  int64_t at = 10;
  for (int32_t i = 0; i < entries; ++i) {
    if (!Step(w, at, 2)) return;
    const int32_t length = w.Count16(at);
    // An entry too short for its 16-byte code head is damaged.
    if (length < 16 || !Step(w, at + 2, length)) {
      w.MarkOverrun();
      return;
    }
    const int64_t head = at + 2;
    // Read before the template below converts the head that holds it.
    const int32_t codeLength = w.Fits(head + 2, 2) ? w.Peek16(head + 2) : 0;
    SwapByTemplate(w, head, length, 31);
    if (codeLength > 0) {
      // The code has to end within its own entry: an entry of 40 bytes has room for 24 after the
      // head.
      if (codeLength > length - 16) {
        w.MarkOverrun();
        return;
      }
      if (SwapTokenizedCode(w.ToHost() ? kSwapToHost : kSwapFromHost, codeLength, w.Bytes() + head + 16)) {
        w.MarkOverrun();
        return;
      }
    }
    at += 2 + length;
  }
}

void SwapStyleSheets(SwapWalker& w) {
  if (!Step(w, 0, 4)) return;
  const int32_t sheets = w.Count16(0);
  w.Short(2);
  const int32_t rest = w.Size() - 4;
  bool wide = rest % 376 == 0;
  // Both sizes divide the rest when it is a multiple of 44744 (119 sheets of 376 or 188 of 238).
  // Then the wide layout is taken only if every sheet has 5 in its short at 34.
  if (wide && rest % 238 == 0) {
    for (int32_t i = 0; i < rest / 376 && wide; ++i) wide = w.Peek16(4 + 376 * int64_t(i) + 34) == 5;
  }
  const int32_t stride = wide ? 376 : rest % 238 == 0 ? 238 : 0;
  // If neither size divides the rest, only the first four bytes have been converted.
  if (stride == 0) return;
  // The stored count is limited to the sheets that the data really holds.
  for (int32_t i = 0; i < sheets && i < rest / stride; ++i) {
    const int64_t sheet = 4 + int64_t(i) * stride;
    w.Short(sheet + 32);
    if (wide) w.Short(sheet + 34);
  }
}

// Two longs, a short and a long, with no padding before the one at 10.
void SwapCodeDescriptor(SwapWalker& w) {
  w.Longs(0, 8);
  w.Short(8);
  w.Long(10);
}
