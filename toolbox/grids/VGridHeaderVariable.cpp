// A header's variable mirrors its column's sort mark both ways: the grid writes the mark it shows, and a
// value the methods put there is shown at the next look. The bridge gives no change counter, so the value
// last seen stands for it.
#include <cmath>

#include <cstring>
#include "toolbox/grids/VGridView.h"
#include "toolbox/values/LangValue.h"

namespace {

// The header's binding as a variable record, resolved from its name; false when it has no name.
bool HeaderVariable(const VGridHeader& header, VGridVarData& out) {
  if (header.variableText.GetLength() == 0 || header.GetVariableScope() == VGridVarData::kScopeNone) return false;
  out.SetName(header.variableText, header.GetVariableScope());
  out.ResolveFromNameText();
  return true;
}

int64_t StampOf(const LangValue& value) {
  switch (value.tag) {
    case kLangLong: return value.longValue;
    case kLangInteger: return value.integer;
    case kLangReal: {
      int64_t bits = 0;
      static_assert(sizeof bits == sizeof value.real);
      std::memcpy(&bits, &value.real, sizeof bits);
      return bits ^ (int64_t(1) << 62);
    }
    default: return -2 - int64_t(value.tag);
  }
}

uint8_t SortStateOf(int64_t value) { return value >= 0 && value <= 2 ? uint8_t(value) : 0; }

}  // namespace

void VGridHeader::SetVariableName(const VString& name, int32_t defaultScope) {
  const int32_t scope = ParseVariableName(variableText, name, defaultScope);
  variableScope = variableText.GetLength() == 0 ? uint8_t(VGridVarData::kScopeNone) : uint8_t(scope);
  sortStamp = -1;
}

void VGridHeader::GetVariableName(VString& name) const {
  name.Empty(false);
  if (variableScope == VGridVarData::kScopeInterprocess) name.AppendCString("<>", kCharSetMac);
  name.AppendString(variableText);
}

void VGridColumn::SetSortState(uint8_t state, bool reread) {
  if (state > 2) state = 0;
  if (state == sortState) return;
  sortState = state;
  VGridVarData variable;
  LangValue value;
  if (!HeaderVariable(fHeader, variable) || !variable.ReadArray(value)) return;
  switch (value.tag) {
    case kLangReal: value.real = state; break;
    case kLangInteger: value.integer = state; break;
    case kLangLong: value.longValue = state; break;
    default: break;  // another type is written back as it is
  }
  variable.WriteArray(value);
  if (reread && variable.ReadArray(value)) fHeader.sortStamp = StampOf(value);
}

bool VGridColumn::RefreshSortState() {
  VGridVarData variable;
  if (!HeaderVariable(fHeader, variable)) return false;
  LangValue value;
  if (!variable.ReadArray(value)) {
    LangValue zero;
    zero.tag = kLangLong;
    zero.longValue = 0;
    variable.WriteArray(zero);
    return false;
  }
  const int64_t stamp = StampOf(value);
  if (stamp == fHeader.sortStamp) return false;
  fHeader.sortStamp = stamp;
  switch (value.tag) {
    case kLangReal:
      if (std::isfinite(value.real)) sortState = SortStateOf(int64_t(std::trunc(value.real)));
      break;
    case kLangInteger: sortState = SortStateOf(value.integer); break;
    case kLangLong: sortState = SortStateOf(value.longValue); break;
    default: break;
  }
  return true;
}

void VGridColumn::EnsureHeaderVariable() {
  VGridVarData variable;
  LangValue value;
  if (HeaderVariable(fHeader, variable) && !variable.ReadArray(value)) {
    LangValue zero;
    zero.tag = kLangLong;
    zero.longValue = 0;
    variable.WriteArray(zero);
  }
  // A header that shows a picture variable gets an empty picture while the variable is undefined.
  if (fHeader.pictureSource != kPictureVariable || fHeader.pictureReference.GetLength() == 0 ||
      fHeader.pictureScope == VGridVarData::kScopeNone)
    return;
  VGridVarData picture;
  picture.SetName(fHeader.pictureReference, fHeader.pictureScope);
  picture.ResolveFromNameText();
  LangValue held;
  if (picture.ReadArray(held)) return;
  LangValue empty;
  empty.tag = kLangPicture;
  empty.sized = LangSizedPayload{0, nullptr};
  picture.WriteArray(empty);
}

void VGridColumn::EnsureVariables() {
  EnsureHeaderVariable();
  if (fData) fData->EnsureVariable();
}

void VGridColumn::CopyHeaderFrom(const VGridColumn& other) {
  const VStr<63> name = fHeader.objectName;
  fHeader = other.fHeader;
  fHeader.objectName = name;
  fHeader.sortStamp = -1;
  fTitle = other.fTitle;
  fHeaderFont.CopyFrom(other.fHeaderFont, -1);
}
