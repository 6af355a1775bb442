/*
 * Supplies the standard name comparison and sends CompareNames through whichever one is installed.
 */
#include "toolbox/system/NameComparison.h"

namespace {

// Folds ASCII letters only; accented characters compare by their byte values.
uint8_t Fold(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }

int16_t CompareFoldedBytes(const unsigned char* a, const unsigned char* b) {
  int la = a[0], lb = b[0];
  for (int i = 1; i <= la && i <= lb; ++i) {
    uint8_t ca = Fold(a[i]), cb = Fold(b[i]);
    if (ca != cb) return ca > cb ? 1 : 2;
  }
  // Equal up to the shorter length, the longer name sorts after: "AB" against "abc" gives 2.
  if (la == lb) return 0;
  return la > lb ? 1 : 2;
}

}  // namespace

template <>
const NameComparisonServices ServiceHook<NameComparisonServices>::kStandard = {.compareNames = CompareFoldedBytes};

int16_t CompareNames(const unsigned char* a, const unsigned char* b) {
  return Installed<NameComparisonServices>().compareNames(a, b);
}
