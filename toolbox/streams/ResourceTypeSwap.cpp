// ResourceTypeSwap: the porting layer's conversion by type. Each type has one rule; the toolbox's
// own types go to SwapToolboxResource, the application's to the shell's conversion, and the
// design types shared with the structure to the layouts both converters walk.
#include "toolbox/streams/ResourceTypeSwap.h"

#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/SwapLayouts.h"
#include "toolbox/streams/SwapToolboxResource.h"
#include "toolbox/streams/SwapWalker.h"
#include "platform/porting/TbResources.h"

// The converter receives a position in this list rather than a type code: position 0 is Micn,
// position 3 is LANG. Inserting or removing an entry shifts the later positions, which works
// because the array registered is also the one indexed. QBNX stands at two positions; both lead to
// one rule, since the look-up goes by type. The 0 at the end closes the list and is not counted.
const TbTypeCode kConvertedResourceTypes[] = {
    TbFourCC("Micn"), TbFourCC("Byte"), TbFourCC("TEST"), TbFourCC("LANG"), TbFourCC("FOQ9"), TbFourCC("CCQ9"), 
    TbFourCC("ICN*"), TbFourCC("CODE"), TbFourCC("CUST"), TbFourCC("INTQ"), TbFourCC("TRIC"), TbFourCC("TRI2"), 
    TbFourCC("TRI#"), TbFourCC("Q9TR"), TbFourCC("TR2#"), TbFourCC("UPdt"), TbFourCC("INQ9"), TbFourCC("COM#"), 
    TbFourCC("QRec"), TbFourCC("Cach"), TbFourCC("SYNT"), TbFourCC("QSTK"), TbFourCC("COL#"), TbFourCC("FON#"), 
    TbFourCC("THM#"), TbFourCC("ISO "), TbFourCC("w2mT"), TbFourCC("ExtW"), TbFourCC("WEDD"), TbFourCC("QBNX"), 
    TbFourCC("BBOX"), TbFourCC("itl1"), TbFourCC("Q9TY"), TbFourCC("Q9Q9"), TbFourCC("nCom"), TbFourCC("RCTX"), 
    TbFourCC("TLIC"), TbFourCC("Swap"), TbFourCC("Look"), TbFourCC("snd "), TbFourCC("xxxx"), 0x8B5896BF, 
    TbFourCC("CALC"), TbFourCC("CLAC"), TbFourCC("Styl"), TbFourCC("STyl"), TbFourCC("Stl#"), TbFourCC("Q9K#"), 
    TbFourCC("HEQ9"), TbFourCC("ENQ9"), TbFourCC("STIP"), TbFourCC("WNDX"), TbFourCC("StyS"), TbFourCC("TAB#"), 
    TbFourCC("SCD#"), TbFourCC("FGps"), TbFourCC("FGls"), TbFourCC("FGpp"), TbFourCC("FGlp"), TbFourCC("FGdl"), 
    TbFourCC("FGS#"), TbFourCC("FGb#"), TbFourCC("FGa#"), TbFourCC("FSt#"), TbFourCC("ccq9"), TbFourCC("vers"), 
    TbFourCC("TFLT"), TbFourCC("SPC#"), TbFourCC("SP2#"), TbFourCC("Q9TE"), TbFourCC("Q9te"), TbFourCC("Q9EX"), 
    TbFourCC("Q9PX"), TbFourCC("QBND"), TbFourCC("QBNX"), TbFourCC("CFLT"), TbFourCC("FLT2"), TbFourCC("FLTR"), 
    TbFourCC("FLTX"), TbFourCC("Oblk"), TbFourCC("C_PR"), TbFourCC("C_Pm"), TbFourCC("C_mn"), TbFourCC("@FNT"), 
    TbFourCC("APRM"), TbFourCC("EPRM"), TbFourCC("MMBR"), TbFourCC("MITM"), TbFourCC("xPRM"), TbFourCC("WNDD"), 
    TbFourCC("PREF"), TbFourCC("EMap"), TbFourCC("#GRP"), TbFourCC("#MOD"), TbFourCC("#GMO"), TbFourCC("moQ9"), 
    TbFourCC("Comm"), TbFourCC("cdQ9"), TbFourCC("NUM#"), TbFourCC("Tmpl"), TbFourCC("CHR#"), TbFourCC("MSTL"), 
    TbFourCC("DPRF"), TbFourCC("dLST"), TbFourCC("xMAP"), TbFourCC("EtiQ"), TbFourCC("mem!"), TbFourCC("offs"), 
    TbFourCC("tim!"), TbFourCC("expl"), TbFourCC("Html"), TbFourCC("TBar"), TbFourCC("TXT#"), TbFourCC("WQCA"), 
    TbFourCC("WQTA"), TbFourCC("uset"), TbFourCC("char"), TbFourCC("lowr"), TbFourCC("uppr"), TbFourCC("sort"), 
    TbFourCC("diac"), TbFourCC("uprn"), TbFourCC("lwrn"), TbFourCC("upra"), TbFourCC("lwra"), TbFourCC("uwin"), 
    TbFourCC("winu"), TbFourCC("umac"), TbFourCC("macu"), TbFourCC("TIPS"), TbFourCC("FPUT"), TbFourCC("FGET"), 
    TbFourCC("FMAP"), TbFourCC("XPRF"), TbFourCC("BLFI"), TbFourCC("XCAT"), TbFourCC("XCOM"), TbFourCC("XKEY"), 
    TbFourCC("DOCK"), TbFourCC("XDOK"), TbFourCC("XBAR"), TbFourCC("XMBA"), TbFourCC("XMBU"), TbFourCC("XKLI"), 
    TbFourCC("XTXT"), TbFourCC("XBUT"), TbFourCC("XEDT"), TbFourCC("XDRP"), TbFourCC("XMNU"), TbFourCC("XICO"), 
    TbFourCC("XCCH"), TbFourCC("XCHK"), TbFourCC("XRAD"), TbFourCC("XDLN"), TbFourCC("XDLC"), TbFourCC("XDRE"), 
    TbFourCC("XTH#"), TbFourCC("XTHM"), TbFourCC("XPRO"), TbFourCC("bprf"), TbFourCC("x001"), TbFourCC("Q9T5"), 
    TbFourCC("PRLA"), TbFourCC("fnum"), TbFourCC("fsiz"), TbFourCC("TOOL"), TbFourCC("MBQ9"), TbFourCC("MMQ9"), 
    TbFourCC("Q9SH"), TbFourCC("VEQ9"), TbFourCC("euro"), TbFourCC("QZI*"), TbFourCC("PDM*"), TbFourCC("BROM"), 
    TbFourCC("RegR"), TbFourCC("RegI"), TbFourCC("RegS"), TbFourCC("RegF"), TbFourCC("RegA"), TbFourCC("erka"), 
    TbFourCC("erko"), TbFourCC("SCSS"), TbFourCC("Stlx"), TbFourCC("MeP#"), TbFourCC("MENQ"), TbFourCC("DOCH"), 
    TbFourCC("XTDE"), TbFourCC("BLDA"), TbFourCC("MEGA"), TbFourCC("GRAM"), TbFourCC("LPME"), TbFourCC("MEPL"), 
    TbFourCC("PSQ9"), TbFourCC("LiHe"), TbFourCC("CERT"), TbFourCC("PKEY"), TbFourCC("KOpt"), TbFourCC("WFSH"), 
    TbFourCC("PRPG"), TbFourCC("ZRNT"), TbFourCC("DICS"), TbFourCC("SHDT"), TbFourCC("KEYS"), TbFourCC("DLKy"), 
    TbFourCC("Xsyn"), TbFourCC("XTV#"), TbFourCC("FOpt"), TbFourCC("XDOM"), TbFourCC("TPQ9"), TbFourCC("PFPG"), 
    TbFourCC("EnCm"), TbFourCC("ope#"), TbFourCC("FSF#"), TbFourCC("TBa2"), TbFourCC("BKBK"), TbFourCC("BKDP"), 
    TbFourCC("BKSP"), TbFourCC("fnam"), TbFourCC("RTXQ"), TbFourCC("BKBP"), TbFourCC("ndel"),
    0,
};
// One element more than the count, for the closing 0. A new type therefore needs the constant
// raised with it, or the build stops here.
static_assert(sizeof kConvertedResourceTypes / sizeof kConvertedResourceTypes[0] == kConvertedResourceTypeCount + 1);

namespace {

enum Rule : uint8_t {
  kRuleNothing,
  kRuleShorts,
  kRuleLongs,
  kRuleFirstShort,
  kRuleFirstLong,
  // The number in this and the next two names counts bytes, not shorts: 2, 6 and 16 bytes are one,
  // three and eight shorts.
  kRuleShorts2,
  kRuleShorts6,
  kRuleShorts16,
  kRuleToolbox,
  kRuleApplication,
  // Stands in no entry of kRules; RuleOf answers it for a type the table lacks.
  kRuleOwn,
};

struct TypeRule {
  TbTypeCode type;
  Rule rule;
};

// One entry gives one type its rule, and the first match wins. A type listed here never reaches
// SwapOwnLayout, so a type with a layout of its own must stay out of the table.
constexpr TypeRule kRules[] = {
    {TbFourCC("Q9TE"), kRuleNothing},
    {TbFourCC("Q9T5"), kRuleNothing},
    {TbFourCC("Q9te"), kRuleNothing},
    {TbFourCC("BBOX"), kRuleNothing},
    {TbFourCC("QZI*"), kRuleNothing},
    {TbFourCC("BLDA"), kRuleNothing},
    {TbFourCC("BKBK"), kRuleNothing},
    {TbFourCC("BKDP"), kRuleNothing},
    {TbFourCC("BKSP"), kRuleNothing},
    {TbFourCC("BKBP"), kRuleNothing},
    {TbFourCC("Byte"), kRuleNothing},
    {TbFourCC("CODE"), kRuleNothing},
    {TbFourCC("CALC"), kRuleNothing},
    {TbFourCC("CFLT"), kRuleNothing},
    {TbFourCC("BROM"), kRuleNothing},
    {TbFourCC("CERT"), kRuleNothing},
    {TbFourCC("COM#"), kRuleNothing},
    {TbFourCC("DPRF"), kRuleNothing},
    {TbFourCC("DOCH"), kRuleNothing},
    {TbFourCC("DLKy"), kRuleNothing},
    {TbFourCC("TRIC"), kRuleNothing},
    {TbFourCC("UPdt"), kRuleNothing},
    {TbFourCC("w2mT"), kRuleNothing},
    {TbFourCC("WEDD"), kRuleNothing},
    {TbFourCC("RCTX"), kRuleNothing},
    {TbFourCC("TLIC"), kRuleNothing},
    {TbFourCC("Swap"), kRuleNothing},
    {TbFourCC("Look"), kRuleNothing},
    {TbFourCC("xxxx"), kRuleNothing},
    {TbFourCC("Q9EX"), kRuleNothing},
    {TbFourCC("Q9PX"), kRuleNothing},
    {TbFourCC("Oblk"), kRuleNothing},
    {TbFourCC("C_mn"), kRuleNothing},
    {TbFourCC("xPRM"), kRuleNothing},
    {TbFourCC("moQ9"), kRuleNothing},
    {TbFourCC("Comm"), kRuleNothing},
    {TbFourCC("NUM#"), kRuleNothing},
    {TbFourCC("Tmpl"), kRuleNothing},
    {TbFourCC("xMAP"), kRuleNothing},
    {TbFourCC("bprf"), kRuleNothing},
    {TbFourCC("PRLA"), kRuleNothing},
    {TbFourCC("PDM*"), kRuleNothing},
    {TbFourCC("MeP#"), kRuleNothing},
    {TbFourCC("MEGA"), kRuleNothing},
    {TbFourCC("LPME"), kRuleNothing},
    {TbFourCC("MEPL"), kRuleNothing},
    {TbFourCC("PSQ9"), kRuleNothing},
    {TbFourCC("LiHe"), kRuleNothing},
    {TbFourCC("PKEY"), kRuleNothing},
    {TbFourCC("WFSH"), kRuleNothing},
    {TbFourCC("PRPG"), kRuleNothing},
    {TbFourCC("ope#"), kRuleNothing},
    {TbFourCC("FON#"), kRuleNothing},
    {TbFourCC("FOpt"), kRuleNothing},
    {TbFourCC("ICN*"), kRuleNothing},
    {TbFourCC("ISO "), kRuleNothing},
    {TbFourCC("HEQ9"), kRuleNothing},
    {TbFourCC("FSt#"), kRuleNothing},
    {TbFourCC("Html"), kRuleNothing},
    {TbFourCC("GRAM"), kRuleNothing},
    {TbFourCC("FSF#"), kRuleNothing},
    {TbFourCC("KOpt"), kRuleNothing},
    {TbFourCC("STIP"), kRuleNothing},
    {TbFourCC("SPC#"), kRuleNothing},
    {TbFourCC("SP2#"), kRuleNothing},
    {TbFourCC("SCSS"), kRuleNothing},
    {TbFourCC("TEST"), kRuleNothing},
    {TbFourCC("TFLT"), kRuleNothing},
    {TbFourCC("TRI#"), kRuleNothing},
    {TbFourCC("XDOM"), kRuleNothing},
    {TbFourCC("XTDE"), kRuleNothing},
    {TbFourCC("dLST"), kRuleNothing},
    {TbFourCC("erka"), kRuleNothing},
    {TbFourCC("erko"), kRuleNothing},
    {TbFourCC("fnam"), kRuleNothing},
    {TbFourCC("itl1"), kRuleNothing},
    {TbFourCC("Micn"), kRuleShorts},
    {TbFourCC("LANG"), kRuleShorts},
    {TbFourCC("INTQ"), kRuleShorts},
    {TbFourCC("Q9TR"), kRuleShorts},
    {TbFourCC("INQ9"), kRuleShorts},
    {TbFourCC("QRec"), kRuleShorts},
    {TbFourCC("COL#"), kRuleShorts},
    {TbFourCC("nCom"), kRuleShorts},
    {0x8B5896BF, kRuleShorts},
    {TbFourCC("WNDX"), kRuleShorts},
    {TbFourCC("C_PR"), kRuleShorts},
    {TbFourCC("C_Pm"), kRuleShorts},
    {TbFourCC("@FNT"), kRuleShorts},
    {TbFourCC("APRM"), kRuleShorts},
    {TbFourCC("EPRM"), kRuleShorts},
    {TbFourCC("WNDD"), kRuleShorts},
    {TbFourCC("EMap"), kRuleShorts},
    {TbFourCC("#GRP"), kRuleShorts},
    {TbFourCC("#MOD"), kRuleShorts},
    {TbFourCC("#GMO"), kRuleShorts},
    {TbFourCC("expl"), kRuleShorts},
    {TbFourCC("x001"), kRuleShorts},
    {TbFourCC("MBQ9"), kRuleShorts},
    {TbFourCC("RegA"), kRuleShorts},
    {TbFourCC("ZRNT"), kRuleShorts},
    {TbFourCC("DICS"), kRuleShorts},
    {TbFourCC("SHDT"), kRuleShorts},
    {TbFourCC("KEYS"), kRuleShorts},
    {TbFourCC("EnCm"), kRuleShorts},
    {TbFourCC("TRI2"), kRuleShorts},
    {TbFourCC("TR2#"), kRuleShorts},
    {TbFourCC("ndel"), kRuleShorts},
    {TbFourCC("Cach"), kRuleLongs},
    {TbFourCC("Q9TY"), kRuleLongs},
    {TbFourCC("Q9Q9"), kRuleLongs},
    {TbFourCC("mem!"), kRuleLongs},
    {TbFourCC("offs"), kRuleLongs},
    {TbFourCC("tim!"), kRuleLongs},
    {TbFourCC("TBar"), kRuleLongs},
    {TbFourCC("Xsyn"), kRuleLongs},
    {TbFourCC("XTV#"), kRuleLongs},
    {TbFourCC("TBa2"), kRuleLongs},
    {TbFourCC("RTXQ"), kRuleLongs},
    {TbFourCC("RegR"), kRuleLongs},
    {TbFourCC("RegI"), kRuleLongs},
    {TbFourCC("RegF"), kRuleLongs},
    {TbFourCC("THM#"), kRuleFirstShort},
    {TbFourCC("CHR#"), kRuleFirstShort},
    {TbFourCC("TXT#"), kRuleFirstShort},
    {TbFourCC("Q9K#"), kRuleFirstShort},
    {TbFourCC("PFPG"), kRuleFirstShort},
    {TbFourCC("QSTK"), kRuleFirstLong},
    {TbFourCC("fnum"), kRuleFirstLong},
    {TbFourCC("fsiz"), kRuleFirstLong},
    {TbFourCC("Q9SH"), kRuleFirstLong},
    {TbFourCC("FLT2"), kRuleShorts2},
    {TbFourCC("FLTR"), kRuleShorts2},
    {TbFourCC("FLTX"), kRuleShorts2},
    {TbFourCC("vers"), kRuleShorts6},
    {TbFourCC("PREF"), kRuleShorts6},
    {TbFourCC("EtiQ"), kRuleShorts16},
    {TbFourCC("uset"), kRuleToolbox},
    {TbFourCC("char"), kRuleToolbox},
    {TbFourCC("lowr"), kRuleToolbox},
    {TbFourCC("uppr"), kRuleToolbox},
    {TbFourCC("sort"), kRuleToolbox},
    {TbFourCC("diac"), kRuleToolbox},
    {TbFourCC("uprn"), kRuleToolbox},
    {TbFourCC("lwrn"), kRuleToolbox},
    {TbFourCC("upra"), kRuleToolbox},
    {TbFourCC("lwra"), kRuleToolbox},
    {TbFourCC("uwin"), kRuleToolbox},
    {TbFourCC("winu"), kRuleToolbox},
    {TbFourCC("umac"), kRuleToolbox},
    {TbFourCC("macu"), kRuleToolbox},
    {TbFourCC("TIPS"), kRuleToolbox},
    {TbFourCC("FPUT"), kRuleToolbox},
    {TbFourCC("FGET"), kRuleToolbox},
    {TbFourCC("FMAP"), kRuleToolbox},
    {TbFourCC("XPRF"), kRuleToolbox},
    {TbFourCC("BLFI"), kRuleToolbox},
    {TbFourCC("XCAT"), kRuleToolbox},
    {TbFourCC("XCOM"), kRuleToolbox},
    {TbFourCC("XKEY"), kRuleToolbox},
    {TbFourCC("DOCK"), kRuleToolbox},
    {TbFourCC("XDOK"), kRuleToolbox},
    {TbFourCC("XBAR"), kRuleToolbox},
    {TbFourCC("XMBA"), kRuleToolbox},
    {TbFourCC("XMBU"), kRuleToolbox},
    {TbFourCC("XKLI"), kRuleToolbox},
    {TbFourCC("XTXT"), kRuleToolbox},
    {TbFourCC("XBUT"), kRuleToolbox},
    {TbFourCC("XEDT"), kRuleToolbox},
    {TbFourCC("XDRP"), kRuleToolbox},
    {TbFourCC("XMNU"), kRuleToolbox},
    {TbFourCC("XICO"), kRuleToolbox},
    {TbFourCC("XCCH"), kRuleToolbox},
    {TbFourCC("XCHK"), kRuleToolbox},
    {TbFourCC("XRAD"), kRuleToolbox},
    {TbFourCC("XDLN"), kRuleToolbox},
    {TbFourCC("XDLC"), kRuleToolbox},
    {TbFourCC("XDRE"), kRuleToolbox},
    {TbFourCC("XTH#"), kRuleToolbox},
    {TbFourCC("XTHM"), kRuleToolbox},
    {TbFourCC("XPRO"), kRuleToolbox},
    {TbFourCC("CLAC"), kRuleApplication},
    {TbFourCC("ENQ9"), kRuleApplication},
    {TbFourCC("StyS"), kRuleApplication},
    {TbFourCC("TAB#"), kRuleApplication},
    {TbFourCC("SCD#"), kRuleApplication},
    {TbFourCC("FGps"), kRuleApplication},
    {TbFourCC("FGls"), kRuleApplication},
    {TbFourCC("FGpp"), kRuleApplication},
    {TbFourCC("FGlp"), kRuleApplication},
    {TbFourCC("FGdl"), kRuleApplication},
    {TbFourCC("FGS#"), kRuleApplication},
    {TbFourCC("FGb#"), kRuleApplication},
    {TbFourCC("FGa#"), kRuleApplication},
    {TbFourCC("MENQ"), kRuleApplication},
    {TbFourCC("SYNT"), kRuleApplication},
};

Rule RuleOf(TbTypeCode type) {
  for (const TypeRule& entry : kRules) {
    if (entry.type == type) return entry.rule;
  }
  // QBND, for example, is not in kRules and reaches SwapCounted8 through SwapOwnLayout; a code
  // with no case there either comes through unchanged.
  return kRuleOwn;
}

// A count, then entries of 8 bytes from offset 2: a long and two shorts. Entry 1 starts at 2 + 8 =
// 10, with its long at 10 and its shorts at 14 and 16.
void SwapCounted8(SwapWalker& w) {
  const int32_t count = w.Count16(0);
  // The count comes from the data, so the size bounds the loop too. With 18 bytes and a count of
  // 5, entries 0 and 1 are converted and entry 2, which would start at 18, ends the loop.
  for (int32_t i = 0; i < count && 2 + 8 * int64_t(i) < w.Size(); ++i) {
    const int64_t at = 2 + 8 * int64_t(i);
    w.Long(at);
    w.Short(at + 4);
    w.Short(at + 6);
  }
}

// Two length-prefixed strings padded to even, 8 bytes, three shorts (the third a count), the
// counted shorts.
void SwapMenuItem(SwapWalker& w) {
  int64_t at = 0;
  for (int i = 0; i < 2; ++i) {
    const int32_t span = PaddedStringLength(w, at);
    // A span of 0 gives no place for the next field, so the rest of the block is left alone.
    if (span == 0) return;
    at += span;
  }
  // These 8 bytes are stepped over unconverted. With string spans of 6 and 4 they lie at 10, the
  // two shorts at 18 and 20, the count at 22 and the counted shorts from 24.
  at += 8;
  w.Short(at);
  w.Short(at + 2);
  const int32_t count = w.Count16(at + 4);
  at += 6;
  if (count > 0) w.Shorts(at, at + 2 * int64_t(count));
}

// Converts a header of a short and an entry count, then entries of varying length: a short, a
// padded string, an item count and that many shorts. Each entry has to be measured to find the
// next one.
void SwapMenuBar(SwapWalker& w) {
  w.Short(0);
  const int32_t entries = w.Count16(2);
  // Outside 1 to 32766 only the header has been converted and the entries are left.
  if (entries < 1 || entries > 32766) return;
  int64_t at = 4;
  for (int32_t i = 0; i < entries && at < w.Size(); ++i) {
    w.Short(at);
    // The string follows the entry's short, hence the offset of 2. A span of 0 ends the whole
    // walk, since no later entry can be found without it.
    const int32_t span = PaddedStringLength(w, at + 2);
    if (span == 0) return;
    // For an entry at 4 with a string span of 8, the item count is at 14 and the shorts start at
    // 16; three items run to 22, where the next entry begins.
    at += 2 + span;
    const int32_t items = w.Count16(at);
    at += 2;
    if (items > 0) {
      w.Shorts(at, at + 2 * int64_t(items));
      at += 2 * int64_t(items);
    }
  }
}

// Ten longs, a count at 40, a long at 44, then records of 268 bytes from 48, of which the first 12
// bytes are converted. Record 1 starts at 48 + 268 = 316, and its three longs end at 328.
void SwapRegistration(SwapWalker& w) {
  w.Longs(0, 40);
  const int32_t count = w.Count32(40);
  w.Long(44);
  for (int32_t i = 0; i < count; ++i) {
    const int64_t at = 48 + 268 * int64_t(i);
    // A count larger than the data ends the loop at the first record that would start at or past
    // the end.
    if (at >= w.Size()) break;
    w.Longs(at, at + 12);
  }
}

// Layouts that fit no common rule, mostly written as offsets. The end of a range is not included,
// so Shorts(0, 40) is twenty shorts.
void SwapOwnLayout(SwapWalker& w, TbTypeCode type) {
  const int32_t n = w.Size();
  switch (type) {
    case TbFourCC("CUST"): w.Shorts(0, 40); w.Longs(40, 48); w.ShortsToEnd(48); break;
    case TbFourCC("ExtW"):
      // Goes back from the end in steps of 40 and converts the first long of each record. For 100
      // bytes these are at 60 and 20; the 20 bytes in front are not touched, and fewer than 40
      // bytes give no step at all.
      for (int64_t at = int64_t(n) - 40; at >= 0; at -= 40) w.Long(at);
      break;
    case TbFourCC("TOOL"):
      w.Short(0);
      // Six longs at 2, 6, 10, 14, 18 and 22, directly after the short and so not on multiples of
      // 4.
      for (int at = 2; at <= 22; at += 4) w.Long(at);
      break;
    case TbFourCC("WQCA"): w.ShortsToEnd(288); break;
    case TbFourCC("WQTA"): {
      w.Short(354);
      w.Short(356);
      // Read as unsigned, so a count above 32767 does not turn negative and end the loop at once.
      const int32_t count = w.UnsignedCount16(358);
      for (int32_t i = 0; i < count && 360 + 42 * int64_t(i) < n; ++i) {
        const int64_t at = 360 + 42 * int64_t(i);
        // Four shorts near the end of a 42-byte record; its other bytes stay. For record 1, which
        // starts at 402, they run from 434 to 442.
        w.Shorts(at + 32, at + 40);
      }
      break;
    }
    case TbFourCC("cdQ9"): SwapCodeDescriptor(w); break;
    case TbFourCC("snd "): w.Shorts(0, 6); w.Long(6); w.Shorts(10, 16); w.Long(16); w.Shorts(20, 42); break;
    case TbFourCC("euro"): {
      const int16_t values = int16_t(n / 8);
      // Whole 8-byte values only: 20 bytes hold two, at 0 and 8, and the last 4 bytes are left.
      for (int32_t i = 0; i < values; ++i) w.Reverse(8 * int64_t(i), 8);
      break;
    }
    case TbFourCC("RegS"): SwapRegistration(w); break;
    case TbFourCC("MSTL"): w.Shorts(0, 12); break;
    case TbFourCC("VEQ9"): w.Short(0); w.Short(2); break;
    // Type codes distinguish case: Styl converts two shorts, at 32 and 34, STyl only the one at
    // 32.
    case TbFourCC("Styl"): w.Shorts(32, 36); break;
    case TbFourCC("STyl"):
    case TbFourCC("MMQ9"): w.Short(32); break;
    case TbFourCC("QBND"):
    case TbFourCC("QBNX"): SwapCounted8(w); break;
    case TbFourCC("MITM"): SwapMenuItem(w); break;
    case TbFourCC("MMBR"): SwapMenuBar(w); break;
    case TbFourCC("FOQ9"): SwapFormResource(w); break;
    case TbFourCC("CCQ9"):
    case TbFourCC("ccq9"): SwapMethodCode(w); break;
    case TbFourCC("Stl#"):
    case TbFourCC("Stlx"): SwapStyleSheets(w); break;
    case TbFourCC("TPQ9"): SwapItemsByTemplate(w, 16, 44); break;
    default: break;
  }
}

}  // namespace

// Converts one resource in place by its type's rule. The result is true in every case; an overrun
// the walker reports shows only in SwapOverrunFlag, which a caller has to read before the next
// conversion clears it.
bool SwapResourceByType(uint8_t direction, TbTypeCode type, int32_t size, void* data) {
  SwapOverrunFlag = false;
  SwapWalker w(direction, data, size);
  switch (RuleOf(type)) {
    case kRuleNothing: break;
    case kRuleShorts: w.ShortsToEnd(0); break;
    case kRuleLongs: w.LongsToEnd(0); break;
    case kRuleFirstShort: w.Short(0); break;
    case kRuleFirstLong: w.Long(0); break;
    case kRuleShorts2: w.Shorts(0, 2); break;
    case kRuleShorts6: w.Shorts(0, 6); break;
    case kRuleShorts16: w.Shorts(0, 16); break;
    // This rule and the next pass the raw block on and do not use the walker, so its overrun test
    // below says nothing about them.
    case kRuleToolbox: SwapToolboxResource(direction, type, size, data); break;
    case kRuleApplication: ConvertApplicationResource(direction, type, size, data); break;
    case kRuleOwn: SwapOwnLayout(w, type); break;
  }
  // Raises the flag but does not lower it, so a value set by one of the converters called above
  // would be kept.
  if (w.Overrun()) SwapOverrunFlag = true;
  return true;
}

// The form the porting layer calls: it names the type by position in kConvertedResourceTypes, and
// direction, size and data go through unchanged.
uint8_t SwapResourceCallback(uint8_t direction, int16_t position, int32_t size, void* data) {
  // A position outside the list is answered as done, with the data untouched. The count leaves out
  // the closing 0, so that element is never taken for a type.
  if (position < 0 || position >= kConvertedResourceTypeCount) return true;
  return SwapResourceByType(direction, kConvertedResourceTypes[position], size, data);
}

// Hands over the call-back together with the list its positions refer to; the two belong together.
// The array has static storage, so its address stays valid after this call returns.
void InstallResourceTypeConversion() { TbSetResourceTypeConverter(SwapResourceCallback, kConvertedResourceTypes); }
