// SwapToolboxResource: one layout per type. Counts are read in host order, so that a count swapped
// into host order is read after its swap and one swapped out of it before; counted walks stop at the
// end of the data.
#include "toolbox/streams/SwapToolboxResource.h"

#include <initializer_list>

#include "toolbox/streams/SwapWalker.h"

namespace {

constexpr int32_t kKnown = 1;

void ViewHead(SwapWalker& w) {
  for (int offset = 0; offset <= 16; offset += 4) w.Long(offset);
}

void ShortsAt(SwapWalker& w, std::initializer_list<int> offsets) {
  for (int offset : offsets) w.Short(offset);
}

// Items of a fixed size from `first`, while they start inside the data.
template <typename Item>
void Items(SwapWalker& w, int64_t first, int32_t count, int32_t itemSize, Item convert) {
  for (int32_t i = 0; i < count; ++i) {
    const int64_t at = first + int64_t(i) * itemSize;
    if (at >= w.Size()) break;
    convert(at);
  }
}

void CharacterMap(SwapWalker& w, bool tableOnlyWhenDoubleByte) {
  w.Long(0);
  w.Short(6);
  const int32_t kind = w.Count16(8);
  w.Short(10);
  if (kind == 2) {
    w.Shorts(12, 12 + 2 * 65535);
  } else if (!tableOnlyWhenDoubleByte) {
    w.Shorts(12, 12 + 2 * 255);
  }
}

void ToUnicodeTable(SwapWalker& w) {
  const int32_t width = w.Count16(0);
  if (width == 1) {
    w.Shorts(2, 2 + 2 * 256);
    return;
  }
  const int32_t count = w.Count16(2);
  if (width < 0) return;  // entries of a negative width cannot be placed
  const int64_t entry = 2 + ((int64_t(width) + 1) & ~int64_t(1));
  int64_t at = 4;
  for (int32_t i = 0; i < count && at < w.Size(); ++i, at += entry) w.Short(at);
}

void FromUnicodeTable(SwapWalker& w) {
  const int64_t width = (int64_t(w.Count16(0)) + 1) & ~int64_t(1);
  const int32_t ranges = w.Count16(2);
  if (width < 0) return;
  int64_t at = 4;
  for (int32_t i = 0; i < ranges && at < w.Size(); ++i) {
    const int32_t first = w.Count16(at);
    const int32_t last = w.Count16(at + 2);
    const int64_t entries = last >= first ? int64_t(last) - first + 1 : 0;
    at += 4 + entries * width;
  }
}

}  // namespace

int32_t SwapToolboxResource(uint8_t direction, TbTypeCode type, int32_t size, void* data) {
  SwapWalker w(direction, data, size);
  switch (type) {
    case TbFourCC("XBUT"): ViewHead(w); ShortsAt(w, {52, 54}); break;
    case TbFourCC("XCCH"): ViewHead(w); ShortsAt(w, {20, 22, 24}); break;
    case TbFourCC("XCHK"):
    case TbFourCC("XRAD"): ViewHead(w); w.Short(52); break;
    case TbFourCC("XEDT"): ViewHead(w); ShortsAt(w, {52, 54, 56}); break;
    case TbFourCC("XTXT"): ViewHead(w); ShortsAt(w, {20, 22}); break;
    case TbFourCC("XICO"): ViewHead(w); w.Short(52); w.ShortsToEnd(54); break;
    case TbFourCC("XKLI"): ViewHead(w); w.Short(20); break;
    case TbFourCC("XMBU"): ViewHead(w); ShortsAt(w, {52, 54}); w.Long(56); w.Short(60); break;
    case TbFourCC("XDRE"): w.Long(0); w.Long(4); w.Short(8); break;
    case TbFourCC("XDRP"): {
      ViewHead(w);
      ShortsAt(w, {52, 54, 56});
      w.Long(58);
      Items(w, 66, w.Count16(64), 66, [&](int64_t at) { w.Short(at); });
      break;
    }
    case TbFourCC("XDLC"):
      Items(w, 2, w.Count16(0), 22, [&](int64_t at) {
        w.Long(at);
        w.Shorts(at + 4, at + 14);
        w.Long(at + 14);
        w.Long(at + 18);
      });
      break;
    case TbFourCC("XDLN"): {
      const int32_t count = w.Count16(0);
      int64_t at = 2;
      for (int32_t i = 0; i < count && at < w.Size(); ++i) {
        w.Long(at);
        at += 5 + w.Byte(at + 4);
      }
      break;
    }
    case TbFourCC("XBAR"):
    case TbFourCC("XMBA"): {
      const int64_t countAt = type == TbFourCC("XBAR") ? 42 : 106;
      w.Long(2);
      w.Long(6);
      Items(w, countAt + 2, w.Count16(countAt), 6, [&](int64_t at) {
        w.Long(at);
        w.Short(at + 4);
      });
      break;
    }
    case TbFourCC("XMBR"): w.ShortsToEnd(64); return 0;
    case TbFourCC("XMNU"):
      w.Long(32);
      Items(w, 38, w.Count16(36), 48, [&](int64_t at) {
        ShortsAt(w, {int(at + 32), int(at + 34)});
        w.Long(at + 36);
        w.Long(at + 40);
        w.Short(at + 46);
      });
      break;
    case TbFourCC("XTHM"):
      ShortsAt(w, {32, 34});
      Items(w, 38, w.Count16(36), 10, [&](int64_t at) {
        w.Long(at);
        w.Long(at + 4);
        w.Short(at + 8);
      });
      break;
    case TbFourCC("XPRF"):
      w.Long(0);
      Items(w, 6, w.Count16(4), 8, [&](int64_t at) {
        w.Long(at);
        w.Short(at + 4);
        w.Short(at + 6);
      });
      break;
    case TbFourCC("XPRO"): Items(w, 34, w.Count16(32), 4, [&](int64_t at) { w.Long(at); }); break;
    case TbFourCC("XCAT"): {
      const int32_t count = w.Count16(0);
      int64_t at = 2;
      for (int32_t i = 0; i < count && at < w.Size(); ++i) {
        const int32_t items = w.Count16(at + 32);
        Items(w, at + 34, items, 6, [&](int64_t item) {
          w.Long(item);
          w.Short(item + 4);
        });
        at += 34 + 6 * int64_t(items > 0 ? items : 0);
      }
      break;
    }
    case TbFourCC("XCOM"): Items(w, 2, w.Count16(0), 36, [&](int64_t at) { w.Long(at); }); break;
    case TbFourCC("XKEY"): Items(w, 2, w.Count16(0), 6, [&](int64_t at) { w.Long(at); }); break;
    case TbFourCC("XDVE"):
      if (size >= 4) w.Long(0);
      break;
    case TbFourCC("xVER"): w.Long(0); break;
    case TbFourCC("TIPS"): Items(w, 2, w.Count16(0), 4, [&](int64_t at) { w.Shorts(at, at + 4); }); break;
    case TbFourCC("BLFI"): Items(w, 2, w.Count16(0), 6, [&](int64_t at) { w.Long(at + 2); }); break;
    case TbFourCC("FMAP"): Items(w, 2, w.Count16(0), 14, [&](int64_t at) { w.Longs(at, at + 12); }); break;
    case TbFourCC("FGET"): {
      ShortsAt(w, {2, 4, 38});
      const int32_t count = w.Count16(40);
      int64_t at = 42;
      for (int32_t i = 0; i < count && at < w.Size(); ++i) {
        w.Long(at + 32);
        const int32_t types = w.Count16(at + 36);
        Items(w, at + 38, types, 4, [&](int64_t item) { w.Long(item); });
        at += 38 + 4 * int64_t(types > 0 ? types : 0);
      }
      break;
    }
    case TbFourCC("FPUT"):
      ShortsAt(w, {2, 4, 38});
      Items(w, 42, w.Count16(40), 44, [&](int64_t at) { w.Longs(at + 32, at + 44); });
      break;
    case TbFourCC("QSAM"): ShortsAt(w, {0, 2}); break;
    case TbFourCC("XDOK"):
    case TbFourCC("XIC#"):
    case TbFourCC("XTH#"):
    case TbFourCC("char"):
    case TbFourCC("diac"):
    case TbFourCC("lowr"):
    case TbFourCC("lwra"):
    case TbFourCC("lwrn"):
    case TbFourCC("sort"):
    case TbFourCC("uppr"):
    case TbFourCC("upra"):
    case TbFourCC("uprn"):
    case TbFourCC("uset"): w.ShortsToEnd(0); break;
    case TbFourCC("MACU"):
    case TbFourCC("WINU"): CharacterMap(w, false); break;
    case TbFourCC("UMAC"):
    case TbFourCC("UWIN"): CharacterMap(w, true); break;
    case TbFourCC("macu"):
    case TbFourCC("winu"): ToUnicodeTable(w); break;
    case TbFourCC("umac"):
    case TbFourCC("uwin"): FromUnicodeTable(w); break;
    case TbFourCC("DOCK"): break;
    default: return 0;
  }
  return kKnown;
}
