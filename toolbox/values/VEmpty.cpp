/*
 * Gives the empty value its fixed answers: SetNull does nothing, so the null flag set by the
 * constructor stays, and streams carry at most the kind code.
 */
#include "toolbox/values/VEmpty.h"

#include "toolbox/values/VStream.h"

VValue* VEmpty::Clone() const { return new VEmpty; }

bool VEmpty::IsConvertible() const { return false; }

void VEmpty::SetNull(bool, int32_t) {}

int32_t VEmpty::GetValueKind() const { return kValueEmpty; }

int32_t VEmpty::CompareTo(const VValue&, int32_t, int32_t) const { return kCompareImpossible; }

int32_t VEmpty::ReadFromStream(VStream& stream, int32_t) { return stream.GetError(); }

// Under another tag nothing is written.
int32_t VEmpty::WriteToStream(VStream& stream, int32_t tag) const {
  if (tag == kValueTag) stream.PutLong(kValueEmpty);
  return stream.GetError();
}
