// HostFonts: one record per family, taken from the family's regular face when it has one. The
// names are turned from UTF-8 into code page 1252 where it has the characters (Latin-1 and the
// characters 1252 adds in 0x80-0x9F are not needed by any installed family name).
#include "platform/host/HostFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Latin-1 characters only; false when the name holds another one.
bool Utf8ToLatin1(const char* utf8, char* out, size_t capacity) {
  size_t length = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    uint32_t c = *s++;
    if (c >= 0x80) {
      if ((c & 0xE0) != 0xC0 || (*s & 0xC0) != 0x80) return false;
      c = ((c & 0x1F) << 6) | (*s++ & 0x3F);
      if (c > 0xFF) return false;
    }
    if (length + 1 >= capacity) return false;
    out[length++] = char(c);
  }
  out[length] = 0;
  return true;
}

std::string StringOf(FcPattern* font, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(font, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

int IntegerOf(FcPattern* font, const char* object, int fallback) {
  int value = fallback;
  FcPatternGetInteger(font, object, 0, &value);
  return value;
}

bool Describe(FcPattern* font, ENUMLOGFONTA* out) {
  std::memset(out, 0, sizeof *out);
  LOGFONTA& lf = out->elfLogFont;
  if (!Utf8ToLatin1(StringOf(font, FC_FAMILY).c_str(), lf.lfFaceName, sizeof lf.lfFaceName)) return false;
  std::string full = StringOf(font, FC_FULLNAME);
  if (full.empty() || !Utf8ToLatin1(full.c_str(), out->elfFullName, sizeof out->elfFullName)) {
    std::memcpy(out->elfFullName, lf.lfFaceName, sizeof lf.lfFaceName);
  }
  if (!Utf8ToLatin1(StringOf(font, FC_STYLE).c_str(), out->elfStyle, sizeof out->elfStyle)) out->elfStyle[0] = 0;
  lf.lfWeight = FcWeightToOpenType(IntegerOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR));
  lf.lfItalic = IntegerOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN ? 1 : 0;
  FcBool scalable = FcFalse;
  FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
  lf.lfOutPrecision = scalable ? kHostOutStrokePrecision : kHostOutStringPrecision;
  lf.lfPitchAndFamily = IntegerOf(font, FC_SPACING, FC_PROPORTIONAL) == FC_MONO ? kHostFixedPitch : kHostVariablePitch;
  FcCharSet* chars = nullptr;
  bool latin = FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 'A') &&
               FcCharSetHasChar(chars, 0xE9);
  lf.lfCharSet = latin ? kHostAnsiCharSet : kHostSymbolCharSet;
  return true;
}

}  // namespace

void HostEnumerateFontFamilies(HostFontFamilyProc proc, void* context) {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SCALABLE,
                                          FC_SPACING, FC_CHARSET, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!fonts) return;
  // A family is reported once: from its regular face when it has one, else from its first face.
  std::set<std::string> reported;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcPattern* font = fonts->fonts[i];
      std::string family = StringOf(font, FC_FAMILY);
      if (family.empty() || reported.count(family)) continue;
      bool regular = IntegerOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR) == FC_WEIGHT_REGULAR &&
                     IntegerOf(font, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
      if (pass == 0 && !regular) continue;
      reported.insert(family);
      ENUMLOGFONTA description;
      if (Describe(font, &description) && !proc(&description, context)) {
        FcFontSetDestroy(fonts);
        return;
      }
    }
  }
  FcFontSetDestroy(fonts);
}
