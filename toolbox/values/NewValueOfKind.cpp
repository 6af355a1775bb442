/*
 * Maps a kind code to a newly allocated value with fixed initial contents, which the caller then
 * owns. A code without a case gives a VEmpty, so a kind read from a stream still leads to an
 * object.
 */
#include "toolbox/values/NewValueOfKind.h"

#include "toolbox/values/VArrayBoolean.h"
#include "toolbox/values/VArrayDate.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VBigLong.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VEmpty.h"
#include "toolbox/values/VHour.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VWord.h"

namespace {
constexpr int32_t kBigIntegerWidth = 16;
constexpr int32_t kNewHourSeconds = -1;
}  // namespace

VValue* NewValueOfKind(int32_t kind) {
  switch (kind) {
    case kValueBoolean: return new VBoolean(false);
    case kValueWord: return new VWord(0);
    case kValueLong: return new VLong(0);
    case kValueBigInteger: return new VBigLong(kBigIntegerWidth, 0);
    case kValueReal: return new VReal(0.0);
    case kValueHour: return new VHour(kNewHourSeconds);
    case kValueDate: return new VDate();
    case kValueString: return new VStr<255>;
    // The array cases are offsets from kValueArrayFirst, so they move with that constant. They are
    // not a closed run: offset 3 has no case and falls to the default.
    case kValueArrayFirst: return new VArrayBoolean(0);
    case kValueArrayFirst + 1: return new VArrayWord(0);
    case kValueArrayFirst + 2: return new VArrayLong(0);
    case kValueArrayFirst + 4: return new VArrayReal(0);
    case kValueArrayFirst + 5: return new VArrayHour(0);
    case kValueArrayFirst + 6: return new VArrayDate(0);
    case kValueArrayFirst + 7: return new VArrayString(0);
    default: return new VEmpty;
  }
}
