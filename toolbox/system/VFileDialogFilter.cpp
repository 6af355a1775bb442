// VFileDialogFilter: the resources are read in host order (their resource file converts them on
// loading), except the flag word, which no conversion touches: bits 0 to 7 lie in its second byte.
// Every count read from a resource is bounded by the bytes it holds.
#include "toolbox/system/VFileDialogFilter.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VArrayString.h"

namespace {

constexpr TbTypeCode kAnyType = TbFourCC("????");
constexpr TbTypeCode kPictureFormatsType = TbFourCC("grip");
// Flag word 2, position 2 and 2, title 32, default filter 2 and filter count 2 bytes: 42 in all.
constexpr int32_t kHeaderSize = 42;
constexpr int32_t kNameSize = 32;
// A name of 32 bytes and three four-byte codes.
constexpr int32_t kSaveFilterSize = 44;
// A name of 32 bytes, the main type of 4 and the type count of 2; the types themselves follow, 4
// bytes each.
constexpr int32_t kOpenFilterHead = 38;

// Copied byte by byte because a field may lie at an address not aligned for its type.
int16_t Short(const uint8_t* p) {
  int16_t value;
  std::memcpy(&value, p, 2);
  return value;
}

TbTypeCode Long(const uint8_t* p) {
  TbTypeCode value;
  std::memcpy(&value, p, 4);
  return value;
}

// A length-prefixed name of the Macintosh set in a field of `size` bytes.
void TakeName(const uint8_t* p, int32_t size, VText& name) {
  unsigned char text[256];
  // The length byte comes from the resource and is held to the field: 40 in a 32-byte field
  // becomes 31, the most that fits after the length byte.
  const uint8_t length = p[0] < size ? p[0] : uint8_t(size - 1);
  text[0] = length;
  std::memcpy(text + 1, p + 1, length);
  name.FromPString(text, kCharSetMac);
}

std::string Utf8(const VString& text) {
  // Four bytes are the most UTF-8 needs for a character, so the buffer is large enough before it
  // is cut to the length really written.
  std::string out(size_t(text.GetLength()) * 4 + 4, '\0');
  out.resize(size_t(text.ToBuffer(out.data(), int32_t(out.size()), kCharSetUtf8)));
  return out;
}

// The characters of an extension code, from its most significant byte, up to the first zero.
std::string ExtensionText(TbTypeCode code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char((code >> shift) & 0xFF);
    if (c == 0) break;
    text += c;
  }
  return text;
}

// The pattern of one type; empty when the type has no extension. The dialogs show patterns in
// upper case whatever the map holds.
std::string TypePattern(TbTypeCode type) {
  if (!gVSystem) return {};
  const TbTypeCode extension = gVSystem->GetExtensionForType(type);
  // No extension and the any-type code both give an empty pattern; GetPatterns tells the two apart
  // by looking at the type itself.
  if (extension == 0 || extension == kAnyType) return {};
  std::string pattern = "*." + ExtensionText(extension);
  for (char& c : pattern)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return pattern;
}

}  // namespace

VFileDialogFilter::~VFileDialogFilter() = default;

void VFileDialogFilter::SetTitle(const VString& title) {
  fTitle.AssignString(title);
  fTitle.Truncate(kFileDialogTitleLength);
}

void VFileDialogFilter::SetDefaultName(const VString& name) {
  fDefaultName.AssignString(name);
  fDefaultName.Truncate(kFileDialogTitleLength);
}

void VFileDialogFilter::SetExtraButtonTitles(const VString* first, const VString* second) {
  const VString* titles[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    // Reset first, so a null title takes away the one set before.
    fExtraTitles[i].reset();
    if (!titles[i]) continue;
    fExtraTitles[i] = std::make_unique<VText>(*titles[i]);
    fExtraTitles[i]->Truncate(kFileDialogButtonTitleLength);
  }
}

const VText* VFileDialogFilter::GetExtraButtonTitle(int32_t which) const {
  // Titles are numbered from 1; other numbers give null.
  return which >= 1 && which <= 2 ? fExtraTitles[which - 1].get() : nullptr;
}

void VFileDialogFilter::AppendFilter(VFileFilter* filter) {
  // The filter list takes ownership of the object; a null is not added, so GetFilter gives null
  // for bad numbers alone.
  if (filter) fFilters.emplace_back(filter);
}

VFileFilter* VFileDialogFilter::GetFilter(int16_t number) const {
  return number >= 1 && number <= CountFilters() ? fFilters[size_t(number - 1)].get() : nullptr;
}

TbTypeCode VFileDialogFilter::GetCurrentMainType() const {
  // The filter chosen in the dialog comes before the default. If neither number names a filter,
  // the result is 0.
  const VFileFilter* filter = GetFilter(fChosenFilter > 0 ? fChosenFilter : fDefaultFilter);
  return filter ? filter->GetMainType() : 0;
}

TbTypeCode VFileDialogFilter::GetCurrentType() const {
  const VFileFilter* filter = GetFilter(fChosenFilter > 0 ? fChosenFilter : fDefaultFilter);
  return filter && filter->CountTypes() > 0 ? TbTypeCode(filter->GetTypes().GetLong(1)) : 0;
}

TbTypeCode VFileDialogFilter::GetCurrentCreator() const {
  const VFileFilter* filter = GetFilter(fChosenFilter > 0 ? fChosenFilter : fDefaultFilter);
  // The type count guards the read of the creators, as AppendType is given a type and its creator
  // together.
  return filter && filter->CountTypes() > 0 ? TbTypeCode(filter->GetCreators().GetLong(1)) : 0;
}

bool VFileDialogFilter::AcceptsType(TbTypeCode type) const {
  // Lets through any type at all, without a look at the accepted list.
  if (fAllTypes) return true;
  for (int32_t i = 1; i <= fAcceptedTypes.GetCount(); ++i)
    if (TbTypeCode(fAcceptedTypes.GetLong(i)) == type) return true;
  return false;
}

// Opening lists the patterns of all the filter's types, saving just that of the first, since a new
// file gets one extension. With types mapped to txt, to nothing and to rtf, opening gives
// "*.TXT;*.RTF" and saving "*.TXT". A missing filter or one without types gives "*.*".
std::string VFileDialogFilter::GetPatterns(int16_t number, bool forOpen) const {
  const VFileFilter* filter = GetFilter(number);
  if (!filter || filter->CountTypes() == 0) return "*.*";
  const VArrayLong& types = filter->GetTypes();
  const TbTypeCode first = TbTypeCode(types.GetLong(1));
  if (first == kAnyType && types.GetCount() == 1) return "*.*";
  // A first type without an extension opens the whole filter to every file, even if later types
  // have extensions. The any-type code in first place is let through, so that the types after it
  // can still supply patterns.
  if (TypePattern(first).empty() && first != kAnyType) return "*.*";
  std::string patterns;
  const int32_t count = forOpen ? types.GetCount() : 1;
  for (int32_t i = 1; i <= count; ++i) {
    const std::string pattern = TypePattern(TbTypeCode(types.GetLong(i)));
    if (pattern.empty()) continue;
    if (!patterns.empty()) patterns += ';';
    patterns += pattern;
  }
  // Reached with nothing collected when, for example, the any-type code comes first and the
  // request is for saving.
  return patterns.empty() ? "*.*" : patterns;
}

// Builds pairs of zero-terminated texts, a description and its patterns, with one more zero to end
// the list: "Text (*.TXT)", zero, "*.TXT", zero, zero. The zeros are part of the string, so it
// must be passed on by its size or as such a list.
std::string VFileDialogFilter::GetFilterText(bool forOpen) const {
  std::string text;
  for (int16_t number = 1; number <= CountFilters(); ++number) {
    const std::string patterns = GetPatterns(number, forOpen);
    text += Utf8(GetFilter(number)->GetName()) + " (" + patterns + ")";
    text += '\0';
    text += patterns;
    text += '\0';
  }
  text += '\0';
  return text;
}

FileDialogRequest VFileDialogFilter::MakeRequest(bool forOpen) const {
  FileDialogRequest request;
  for (int16_t number = 1; number <= CountFilters(); ++number) {
    const std::string patterns = GetPatterns(number, forOpen);
    FileDialogFilter filter;
    filter.description = Utf8(GetFilter(number)->GetName()) + " (" + patterns + ")";
    filter.type = GetFilter(number)->GetMainType();
    size_t start = 0;
    while (start < patterns.size()) {
      size_t end = patterns.find(';', start);
      if (end == std::string::npos) end = patterns.size();
      // For "*.TXT;*.RTF" the first round has start 0 and end 5 and takes "TXT"; the second has
      // start 6 and end 11 and takes "RTF". The step of 2 relies on GetPatterns beginning each
      // pattern with "*.".
      const std::string extension = patterns.substr(start + 2, end - start - 2);  // past "*."
      if (extension == "*") {
        filter.allFiles = true;
      } else if (filter.extension.empty()) {
        filter.extension = extension;
      } else {
        filter.moreExtensions.push_back(extension);
      }
      start = end + 1;
    }
    // A filter that shows all files carries no extensions, so the request never says both.
    if (filter.allFiles) {
      filter.extension.clear();
      filter.moreExtensions.clear();
    }
    request.filters.push_back(filter);
  }
  // A default outside the list is not passed on, and the request keeps its own initial value.
  if (fDefaultFilter >= 1 && fDefaultFilter <= CountFilters()) request.defaultFilter = fDefaultFilter;
  request.proposedName = Utf8(fDefaultName);
  if (fInitialFolder) {
    // Trailing slashes are removed, but a path that is just "/" keeps its one.
    request.initialFolder = fInitialFolder->GetNativePath();
    while (request.initialFolder.size() > 1 && request.initialFolder.back() == '/') request.initialFolder.pop_back();
  }
  request.prompt = Utf8(fTitle);
  request.parent = fOwner;
  if (fExtraTitles[0]) request.extraButton = Utf8(*fExtraTitles[0]);
  // Several files can be chosen when opening only, whatever the flag says for saving.
  request.severalFiles = forOpen && fMultipleChoice;
  request.keepShortcuts = fNoShortcutResolution;
  return request;
}

void VFileDialogFilter::TakeFlags(uint8_t flags) {
  fFlags = flags;
  fAllTypes = (flags & 0x02) != 0;
  fNoShortcutResolution = (flags & 0x10) != 0;
  fMultipleChoice = (flags & 0x80) != 0;
}

// Returns the filter count as the resource states it, 0 if that is negative and -1 if the header
// is incomplete. The callers' loops do not run for either, and they must still hold the count to
// the bytes that follow.
int32_t VFileDialogFilter::TakeHeader(const uint8_t* data, int32_t size, bool openForm) {
  if (size < kHeaderSize) return -1;
  const uint8_t flags = data[1];
  if (openForm) {
    TakeFlags(flags);
  } else {
    // The save form gives its bits another meaning: 0x04 sets fNinthFlag, and of the word itself
    // just bit 0 is kept. The shortcut and multiple-choice settings are left as they were.
    fAllTypes = (flags & 0x02) != 0;
    fNinthFlag = (flags & 0x04) != 0;
    fFlags = flags & 0x01;
  }
  SetPosition(Short(data + 2), Short(data + 4));
  TakeName(data + 6, kNameSize, fTitle);
  fDefaultFilter = Short(data + 38);
  const int16_t count = Short(data + 40);
  return count < 0 ? 0 : count;
}

TbTypeCode VFileDialogFilter::TypeForCode(TbTypeCode code, int16_t mode) {
  // The any-type code passes through in all modes, so it is never registered as a file type.
  if (mode == kFilterCodesAsGiven || code == kAnyType) return code;
  if (!gVSystem) return 0;
  if (mode == kFilterCodesAreExtensions) {
    VSystem::NormalizeExtension(&code);
    if (code == 0) return 0;
    // An extension that already has a type uses that one. Otherwise a new type is made and noted
    // through Registered, since RemoveRegistered takes the noted types out of the system again.
    const TbTypeCode known = gVSystem->GetTypeForExtension(code);
    if (known != 0) return known;
    const TbTypeCode fresh = gVSystem->NewFileTypeForExtension(code);
    Registered(fresh);
    return fresh;
  }
  if (code == 0) return 0;
  // Just types the system did not know are added and noted, so the later removal leaves those
  // known before alone.
  if (!gVSystem->IsKnownFileType(code)) {
    gVSystem->AddFileType(code, code, 0);
    Registered(code);
  }
  return code;
}

void VFileDialogFilter::TakeArrays(const VArrayString& names, const VArrayLong& codes, int16_t mode,
                                   TbTypeCode creator) {
  const int32_t count = names.GetCount();
  for (int32_t i = 1; i <= count; ++i) {
    VText name;
    names.GetString(name, nullptr, i);
    // The names set the number of filters: with 3 names and 2 codes the third filter gets code 0.
    // Surplus codes are ignored.
    const TbTypeCode code = i <= codes.GetCount() ? TbTypeCode(codes.GetLong(i)) : 0;
    auto* filter = new VFileFilter(name, 0, 0);
    const TbTypeCode type = TypeForCode(code, mode);
    filter->SetMainType(type);
    // A type of 0 is kept out of the list, so that GetPatterns does not find a type where there is
    // none.
    if (type != 0) filter->AppendType(type, creator);
    AppendFilter(filter);
  }
}

void VFileDialogFilter::RemoveRegistered() {
  // The system object may already be gone; the list is emptied in either case, so a second call
  // removes nothing twice.
  if (gVSystem)
    for (TbTypeCode type : fRegistered) gVSystem->RemoveFileType(type);
  fRegistered.clear();
}

namespace {

// The resource's bytes, or empty: read once and released.
std::vector<uint8_t> ResourceBytes(VResourceFile& file, TbTypeCode type, int16_t number) {
  // Set by GetResource and decides the ending: an owned handle is disposed of here, any other goes
  // back to the file.
  bool owned = false;
  TbHandle resource = file.GetResource(type, number, &owned);
  if (!resource) return {};
  std::vector<uint8_t> bytes;
  const int32_t size = file.GetResourceSize(resource);
  if (void* data = file.LockResourceData(resource)) {
    // The bytes are copied while the resource is locked, so the result does not depend on the
    // handle after its release.
    if (size > 0) bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    file.UnlockResourceData(resource);
  }
  if (owned) TbDisposeHandle(resource);
  else file.ReleaseResourceHandle(resource);
  return bytes;
}

}  // namespace

VGetFileDialogFilter::VGetFileDialogFilter(VResourceFile& file, int16_t number) {
  const std::vector<uint8_t> bytes = ResourceBytes(file, kFileDialogOpenResource, number);
  const int32_t size = int32_t(bytes.size());
  // With a missing resource the size is 0 and TakeHeader returns before it reads the data pointer.
  const int32_t count = TakeHeader(bytes.data(), size, true);
  int32_t at = kHeaderSize;
  // Entries vary in length, so each is checked as it is reached; an entry whose head is cut short
  // ends the reading.
  for (int32_t i = 0; i < count && at + kOpenFilterHead <= size; ++i) {
    VText name;
    TakeName(bytes.data() + at, kNameSize, name);
    const TbTypeCode mainType = Long(bytes.data() + at + 32);
    int16_t types = Short(bytes.data() + at + 36);
    at += kOpenFilterHead;
    if (types < 0) types = 0;
    // Held to the bytes left: in a resource of 100 bytes the first entry's types begin at 80, so
    // at most 5 are read.
    if (int32_t(types) > (size - at) / 4) types = int16_t((size - at) / 4);
    auto* filter = new VFileFilter(name, 0, 0);
    filter->SetMainType(mainType);
    // The picture formats add no types here, so that such a filter shows every file.
    if (mainType != kPictureFormatsType) {
      for (int16_t t = 0; t < types; ++t) {
        const TbTypeCode type = TypeForCode(Long(bytes.data() + at + 4 * t), kFilterCodesAreTypes);
        if (type != 0) filter->AppendType(type, 0);
      }
    }
    // Moves past the types even when they were not added, or the next entry would be read from the
    // wrong place.
    at += 4 * types;
    AppendFilter(filter);
  }
  // A default that names no filter becomes the first one. This has to wait until the filters are
  // in, as the count is needed.
  if (GetDefaultFilter() < 1 || GetDefaultFilter() > CountFilters()) SetDefaultFilter(1);
}

VGetFileDialogFilter::VGetFileDialogFilter(const VArrayString& names, const VArrayLong& codes, int16_t mode) {
  TakeArrays(names, codes, mode, 0);
}

VPutFileDialogFilter::VPutFileDialogFilter(VResourceFile& file, int16_t number) {
  const std::vector<uint8_t> bytes = ResourceBytes(file, kFileDialogSaveResource, number);
  const int32_t size = int32_t(bytes.size());
  int32_t count = TakeHeader(bytes.data(), size, false);
  // These entries all have the same size, so the count can be limited beforehand: 130 bytes hold
  // (130 - 42) / 44 = 2 filters.
  if (count > (size - kHeaderSize) / kSaveFilterSize) count = (size - kHeaderSize) / kSaveFilterSize;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* entry = bytes.data() + kHeaderSize + i * kSaveFilterSize;
    VText name;
    TakeName(entry, kNameSize, name);
    const TbTypeCode mainType = Long(entry + 32);
    // The codes go into the filter as they stand, without TypeForCode, so reading a save resource
    // registers no types.
    auto* filter = new VFileFilter(name, Long(entry + 36), Long(entry + 40));
    // A main type of 0 leaves the filter with the one its constructor gave it.
    if (mainType != 0) filter->SetMainType(mainType);
    AppendFilter(filter);
  }
  if (GetDefaultFilter() < 1 || GetDefaultFilter() > CountFilters()) SetDefaultFilter(1);
}

VPutFileDialogFilter::VPutFileDialogFilter(const VArrayString& names, const VArrayLong& codes, int16_t mode,
                                           TbTypeCode creator) {
  // Unlike the open form, which passes 0, the creator given here goes with each type that is
  // added.
  TakeArrays(names, codes, mode, creator);
}
