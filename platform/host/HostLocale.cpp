// HostLocale: a table of the locales the system knows, language_TERRITORY against LCID. A name
// whose territory is unknown takes its language's first entry.
#include "platform/host/HostLocale.h"

#include <cstdlib>
#include <fstream>

namespace {

struct LocaleName {
  uint16_t lcid;
  const char* name;
};

// Order matters, because searches take the first match. The first entry of a language is its
// fallback, so "pt_AO" gives pt_BR, 0x0416; es_ES stands twice, and its name gives 0x040A, while
// both numbers give the name.
const LocaleName kLocales[] = {
    {0x0409, "en_US"}, {0x0809, "en_GB"}, {0x0C09, "en_AU"}, {0x1009, "en_CA"}, {0x1409, "en_NZ"},
    {0x1809, "en_IE"}, {0x1C09, "en_ZA"}, {0x2009, "en_JM"}, {0x2809, "en_BZ"}, {0x2C09, "en_TT"},
    {0x040C, "fr_FR"}, {0x080C, "fr_BE"}, {0x0C0C, "fr_CA"}, {0x100C, "fr_CH"}, {0x140C, "fr_LU"},
    {0x0407, "de_DE"}, {0x0807, "de_CH"}, {0x0C07, "de_AT"}, {0x1007, "de_LU"}, {0x1407, "de_LI"},
    {0x040A, "es_ES"}, {0x080A, "es_MX"}, {0x0C0A, "es_ES"}, {0x100A, "es_GT"}, {0x140A, "es_CR"},
    {0x180A, "es_PA"}, {0x1C0A, "es_DO"}, {0x200A, "es_VE"}, {0x240A, "es_CO"}, {0x280A, "es_PE"},
    {0x2C0A, "es_AR"}, {0x300A, "es_EC"}, {0x340A, "es_CL"}, {0x380A, "es_UY"}, {0x3C0A, "es_PY"},
    {0x400A, "es_BO"}, {0x440A, "es_SV"}, {0x480A, "es_HN"}, {0x4C0A, "es_NI"}, {0x500A, "es_PR"},
    {0x0410, "it_IT"}, {0x0810, "it_CH"}, {0x0413, "nl_NL"}, {0x0813, "nl_BE"}, {0x0416, "pt_BR"},
    {0x0816, "pt_PT"}, {0x0406, "da_DK"}, {0x0414, "nb_NO"}, {0x0814, "nn_NO"}, {0x041D, "sv_SE"},
    {0x081D, "sv_FI"}, {0x040B, "fi_FI"}, {0x040F, "is_IS"}, {0x0403, "ca_ES"}, {0x042D, "eu_ES"},
    {0x0436, "af_ZA"}, {0x041C, "sq_AL"}, {0x0421, "id_ID"}, {0x0438, "fo_FO"}, {0x0411, "ja_JP"},
    {0x0404, "zh_TW"}, {0x0C04, "zh_HK"}, {0x1004, "zh_SG"}, {0x0804, "zh_CN"}, {0x0412, "ko_KR"},
    {0x0401, "ar_SA"}, {0x0801, "ar_IQ"}, {0x0C01, "ar_EG"}, {0x1001, "ar_LY"}, {0x1401, "ar_DZ"},
    {0x1801, "ar_MA"}, {0x1C01, "ar_TN"}, {0x2001, "ar_OM"}, {0x2401, "ar_YE"}, {0x2801, "ar_SY"},
    {0x2C01, "ar_JO"}, {0x3001, "ar_LB"}, {0x3401, "ar_KW"}, {0x3801, "ar_AE"}, {0x3C01, "ar_BH"},
    {0x4001, "ar_QA"}, {0x0429, "fa_IR"}, {0x040D, "he_IL"}, {0x0408, "el_GR"}, {0x0402, "bg_BG"},
    {0x0419, "ru_RU"}, {0x0422, "uk_UA"}, {0x0423, "be_BY"}, {0x0C1A, "sr_RS"}, {0x081A, "sr_RS@latin"},
    {0x0405, "cs_CZ"}, {0x040E, "hu_HU"}, {0x0415, "pl_PL"}, {0x041B, "sk_SK"}, {0x0425, "et_EE"},
    {0x0426, "lv_LV"}, {0x0427, "lt_LT"}, {0x041A, "hr_HR"}, {0x0424, "sl_SI"}, {0x0418, "ro_RO"},
    {0x041E, "th_TH"}, {0x042A, "vi_VN"}, {0x041F, "tr_TR"}, {0x0439, "hi_IN"},
};

// Without an underscore find answers npos and the whole name is the language, so a bare "fr" still
// reaches fr_FR.
std::string LanguageOf(const std::string& name) { return name.substr(0, name.find('_')); }

// "de_CH.UTF-8@euro" -> "de_CH"; a "@latin" modifier is kept, it names another locale.
std::string StripEncoding(const std::string& name) {
  // Cuts at whichever of '.' and '@' comes first; "sr_RS.UTF-8@latin" becomes "sr_RS" and then
  // gets "@latin" back.
  std::string base = name.substr(0, name.find_first_of(".@"));
  size_t at = name.find('@');
  if (at != std::string::npos && name.compare(at, std::string::npos, "@latin") == 0) base += "@latin";
  return base;
}

// A variable set to an empty string counts as unset, as POSIX has it for locale variables, and the
// next one is tried.
std::string FirstSetting(std::initializer_list<const char*> variables) {
  for (const char* variable : variables) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

// Answers the first line that begins with "LANG=", so "#LANG=" and "LANGUAGE=" lines are passed
// over. A file that cannot be opened gives an empty string, which sends the caller to its next
// source.
std::string LangOfFile(const char* path) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("LANG=", 0) != 0) continue;
    std::string value = line.substr(5);
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

}  // namespace

// The exact name is tried over the whole table before the language alone, so "de_CH" is not caught
// by de_DE, which stands earlier.
int32_t HostLCIDForLocaleName(const std::string& name) {
  std::string base = StripEncoding(name);
  for (const LocaleName& entry : kLocales) {
    if (base == entry.name) return entry.lcid;
  }
  std::string language = LanguageOf(base);
  for (const LocaleName& entry : kLocales) {
    if (language == LanguageOf(entry.name)) return entry.lcid;
  }
  // Also the answer for an empty name, "C" and "POSIX", which match no entry.
  return 0x0409;
}

std::string HostLocaleNameForLCID(int32_t lcid) {
  for (const LocaleName& entry : kLocales) {
    if (entry.lcid == lcid) return entry.name;
  }
  // The low ten bits of an LCID are the primary language, and 0x400 is the default sub-language:
  // 0x2C0C gives 0x000C, then 0x040C, fr_FR. Higher bits, such as a sort order, drop out here too.
  int32_t primary = (lcid & 0x3FF) | 0x400;
  for (const LocaleName& entry : kLocales) {
    if (entry.lcid == primary) return entry.name;
  }
  return "en_US";
}

int32_t HostGetUserDefaultLCID() { return HostLCIDForLocaleName(FirstSetting({"LC_ALL", "LC_CTYPE", "LANG"})); }

// An empty LANG in one file falls through to the next source, just as a missing file does.
int32_t HostGetSystemDefaultLCID() {
  std::string lang = LangOfFile("/etc/default/locale");
  if (lang.empty()) lang = LangOfFile("/etc/locale.conf");
  if (lang.empty()) lang = FirstSetting({"LANG"});
  return HostLCIDForLocaleName(lang);
}
