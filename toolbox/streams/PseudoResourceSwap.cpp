// PseudoResourceSwap: the conversion of the design resources kept in the structure and sent between
// client and server. Types of the tables first, then the own layouts, then the rules by first
// character and size. The users-and-groups resource is walked as it stands once unscrambled: the
// unscrambling belongs to the users subsystem, whose table is not part of this layer.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/SwapLayouts.h"
#include "toolbox/streams/SwapWalker.h"
#include "toolbox/streams/UsersResourceServices.h"

namespace {

// How a type is converted when a uniform rule is enough: not at all, as words to the end, as longs
// to the end, the first long alone, or the five words in the first ten bytes.
enum Rule : uint8_t {
  kRuleNothing,
  kRuleShorts,
  kRuleLongs,
  kRuleFirstLong,
  kRuleShorts10,
};

// The lookup stops at the first match, so a second entry for the same type would have no effect.
struct TypeRule {
  TbTypeCode type;
  Rule rule;
};

// A kRuleNothing entry still does something: it makes the type known, so the call returns true and
// later lookups are skipped. A 48-byte fnam, for example, is left alone and never reaches the test
// for a leading f in SwapByFirstCharacter.
constexpr TypeRule kRules[] = {
    {TbFourCC("****"), kRuleNothing},
    {TbFourCC("ALDN"), kRuleNothing},
    {TbFourCC("BKBK"), kRuleNothing},
    {TbFourCC("BKBP"), kRuleNothing},
    {TbFourCC("BKDP"), kRuleNothing},
    {TbFourCC("BKSP"), kRuleNothing},
    {TbFourCC("BLDA"), kRuleNothing},
    {TbFourCC("BXPP"), kRuleNothing},
    {TbFourCC("CERT"), kRuleNothing},
    {TbFourCC("CMN#"), kRuleNothing},
    {TbFourCC("DOCH"), kRuleNothing},
    {TbFourCC("FOQU"), kRuleNothing},
    {TbFourCC("HEQ9"), kRuleNothing},
    {TbFourCC("HTad"), kRuleNothing},
    {TbFourCC("IOth"), kRuleNothing},
    {TbFourCC("KOpt"), kRuleNothing},
    {TbFourCC("LBKP"), kRuleNothing},
    {TbFourCC("LCKM"), kRuleNothing},
    {TbFourCC("LPME"), kRuleNothing},
    {TbFourCC("List"), kRuleNothing},
    {TbFourCC("Look"), kRuleNothing},
    {TbFourCC("M68K"), kRuleNothing},
    {TbFourCC("MAPQ"), kRuleNothing},
    {TbFourCC("MEGA"), kRuleNothing},
    {TbFourCC("MEPL"), kRuleNothing},
    {TbFourCC("MNFG"), kRuleNothing},
    {TbFourCC("MODQ"), kRuleNothing},
    {TbFourCC("MPPC"), kRuleNothing},
    {TbFourCC("MX86"), kRuleNothing},
    {TbFourCC("PBNM"), kRuleNothing},
    {TbFourCC("PKEY"), kRuleNothing},
    {TbFourCC("PRPG"), kRuleNothing},
    {TbFourCC("PSQ9"), kRuleNothing},
    {TbFourCC("PrTo"), kRuleNothing},
    {TbFourCC("QATZ"), kRuleNothing},
    {TbFourCC("SENM"), kRuleNothing},
    {TbFourCC("SGAN"), kRuleNothing},
    {TbFourCC("SGGA"), kRuleNothing},
    {TbFourCC("SHCW"), kRuleNothing},
    {TbFourCC("SOna"), kRuleNothing},
    {TbFourCC("SOpr"), kRuleNothing},
    {TbFourCC("SOse"), kRuleNothing},
    {TbFourCC("STR "), kRuleNothing},
    {TbFourCC("UUID"), kRuleNothing},
    {TbFourCC("VART"), kRuleNothing},
    {TbFourCC("VLFG"), kRuleNothing},
    {TbFourCC("WEDD"), kRuleNothing},
    {TbFourCC("WFSH"), kRuleNothing},
    {TbFourCC("WNQ9"), kRuleNothing},
    {TbFourCC("Webf"), kRuleNothing},
    {TbFourCC("XTDE"), kRuleNothing},
    {TbFourCC("XXQ9"), kRuleNothing},
    {TbFourCC("atbl"), kRuleNothing},
    {TbFourCC("brkl"), kRuleNothing},
    {TbFourCC("brkp"), kRuleNothing},
    {TbFourCC("comp"), kRuleNothing},
    {TbFourCC("dbpr"), kRuleNothing},
    {TbFourCC("dbws"), kRuleNothing},
    {TbFourCC("fnam"), kRuleNothing},
    {TbFourCC("form"), kRuleNothing},
    {TbFourCC("hmpg"), kRuleNothing},
    {TbFourCC("moQ9"), kRuleNothing},
    {TbFourCC("path"), kRuleNothing},
    {TbFourCC("tmpf"), kRuleNothing},
    {TbFourCC("webl"), kRuleNothing},
    {TbFourCC("xmd@"), kRuleNothing},
    {TbFourCC("#GMO"), kRuleShorts},
    {TbFourCC("#GRP"), kRuleShorts},
    {TbFourCC("#MOD"), kRuleShorts},
    {TbFourCC("Q9TR"), kRuleShorts},
    {TbFourCC("CRCM"), kRuleShorts},
    {TbFourCC("DBPR"), kRuleShorts},
    {TbFourCC("DICS"), kRuleShorts},
    {TbFourCC("DTPT"), kRuleShorts},
    {TbFourCC("FGdf"), kRuleShorts},
    {TbFourCC("FOR#"), kRuleShorts},
    {TbFourCC("KEYS"), kRuleShorts},
    {TbFourCC("LAYc"), kRuleShorts},
    {TbFourCC("LIBA"), kRuleShorts},
    {TbFourCC("POSW"), kRuleShorts},
    {TbFourCC("PRO#"), kRuleShorts},
    {TbFourCC("SHDT"), kRuleShorts},
    {TbFourCC("TRI2"), kRuleShorts},
    {TbFourCC("VEQ9"), kRuleShorts},
    {TbFourCC("ZRNT"), kRuleShorts},
    {TbFourCC("enu "), kRuleShorts},
    {TbFourCC("expl"), kRuleShorts},
    {TbFourCC("exru"), kRuleShorts},
    {TbFourCC("pass"), kRuleShorts},
    {TbFourCC("proc"), kRuleShorts},
    {TbFourCC("rex1"), kRuleShorts},
    {TbFourCC("schd"), kRuleShorts},
    {TbFourCC("stru"), kRuleShorts},
    {TbFourCC("x001"), kRuleShorts},
    {TbFourCC("xfon"), kRuleShorts},
    {TbFourCC("fbo_"), kRuleShorts},
    {TbFourCC("Q9Q9"), kRuleLongs},
    {TbFourCC("DPrt"), kRuleLongs},
    {TbFourCC("TBa2"), kRuleLongs},
    {TbFourCC("TBar"), kRuleLongs},
    {TbFourCC("XCXC"), kRuleLongs},
    {TbFourCC("grac"), kRuleLongs},
    {TbFourCC("mem!"), kRuleLongs},
    {TbFourCC("offs"), kRuleLongs},
    {TbFourCC("tim!"), kRuleLongs},
    {TbFourCC("RegI"), kRuleLongs},
    {TbFourCC("RegR"), kRuleLongs},
    {TbFourCC("RegS"), kRuleLongs},
    {TbFourCC("Q9Co"), kRuleFirstLong},
    {TbFourCC("AUre"), kRuleFirstLong},
    {TbFourCC("CPEL"), kRuleFirstLong},
    {TbFourCC("CrSh"), kRuleFirstLong},
    {TbFourCC("HTpo"), kRuleFirstLong},
    {TbFourCC("HTpr"), kRuleFirstLong},
    {TbFourCC("PUBL"), kRuleFirstLong},
    {TbFourCC("RWDB"), kRuleFirstLong},
    {TbFourCC("RtoL"), kRuleFirstLong},
    {TbFourCC("SEpo"), kRuleFirstLong},
    {TbFourCC("SOOK"), kRuleFirstLong},
    {TbFourCC("TRHE"), kRuleFirstLong},
    {TbFourCC("afgn"), kRuleFirstLong},
    {TbFourCC("cmps"), kRuleFirstLong},
    {TbFourCC("cook"), kRuleFirstLong},
    {TbFourCC("creg"), kRuleFirstLong},
    {TbFourCC("cset"), kRuleFirstLong},
    {TbFourCC("dusr"), kRuleFirstLong},
    {TbFourCC("eSSL"), kRuleFirstLong},
    {TbFourCC("fnum"), kRuleFirstLong},
    {TbFourCC("fsiz"), kRuleFirstLong},
    {TbFourCC("rmax"), kRuleFirstLong},
    {TbFourCC("shpr"), kRuleFirstLong},
    {TbFourCC("tmpm"), kRuleFirstLong},
    {TbFourCC("umod"), kRuleFirstLong},
    {TbFourCC("wasw"), kRuleFirstLong},
    {TbFourCC("wcgi"), kRuleFirstLong},
    {TbFourCC("wcon"), kRuleFirstLong},
    {TbFourCC("wcpt"), kRuleFirstLong},
    {TbFourCC("wgen"), kRuleFirstLong},
    {TbFourCC("wjsc"), kRuleFirstLong},
    {TbFourCC("wlog"), kRuleFirstLong},
    {TbFourCC("wpas"), kRuleFirstLong},
    {TbFourCC("wpgc"), kRuleFirstLong},
    {TbFourCC("wpgo"), kRuleFirstLong},
    {TbFourCC("wprs"), kRuleFirstLong},
    {TbFourCC("wvar"), kRuleFirstLong},
    {TbFourCC("xchr"), kRuleFirstLong},
    {TbFourCC("keAl"), kRuleFirstLong},
    {TbFourCC("keMR"), kRuleFirstLong},
    {TbFourCC("keTI"), kRuleFirstLong},
    {TbFourCC("pver"), kRuleFirstLong},
    {TbFourCC("sslP"), kRuleFirstLong},
    {TbFourCC("wePR"), kRuleFirstLong},
    {TbFourCC("wsla"), kRuleFirstLong},
    {TbFourCC("MEPI"), kRuleShorts10},
    {TbFourCC("PICT"), kRuleShorts10},
};

struct TypeTemplate {
  TbTypeCode type;
  int16_t number;
};

constexpr TypeTemplate kWholeTemplates[] = {
    {TbFourCC("ENQ9"), 21},  {TbFourCC("FGS#"), 125}, {TbFourCC("FGb#"), 134}, {TbFourCC("FGa#"), 137},
    {TbFourCC("FGlp"), 128}, {TbFourCC("FGdl"), 129}, {TbFourCC("FGls"), 126}, {TbFourCC("FGpp"), 127},
    {TbFourCC("FGps"), 123}, {TbFourCC("FIQ9"), 13},  {TbFourCC("LEQ9"), 19},  {TbFourCC("MENQ"), 35},
    {TbFourCC("SCD#"), 118}, {TbFourCC("STQ9"), 43},  {TbFourCC("StyS"), 116}, {TbFourCC("TAB#"), 120},
    {TbFourCC("TFQ9"), 15},  {TbFourCC("WLQ9"), 23},  {TbFourCC("BAQ9"), 37},
};
// Kept out of kWholeTemplates because of its minimum: at size 8 nothing is converted and the type
// still counts as known, at size 10 the template is applied.
constexpr TbTypeCode kTypeStructure = TbFourCC("PRQ9");
constexpr int16_t kStructureTemplate = 11;
constexpr int32_t kStructureMinimum = 10;

// These types share SwapHelp, which tells its two forms apart by the data and not by the type.
constexpr TbTypeCode kHelpTypes[] = {TbFourCC("Q9HE"), TbFourCC("BAHE"), TbFourCC("CCHE"), TbFourCC("FIHE"),
                                     TbFourCC("FOHE"), TbFourCC("GRHE"), TbFourCC("IHHE"), TbFourCC("MEHE")};

// Both bytes are equal, so the mark reads the same before and after conversion and can be tested
// in either direction.
constexpr uint16_t kNewUsersMark = 0xA0A0;
constexpr int16_t kUserTemplate = 38, kOldUserTemplate = 107, kGroupTemplate = 40;
// The walk steps by these sizes, so each must agree with its template: 112 bytes with template 38,
// 96 with template 107.
constexpr int32_t kUserSize = 112, kOldUserSize = 96;

// Rounds up to an even offset: 5 gives 6, and 6 stays 6. The 64-bit type keeps a length near the
// 32-bit maximum from overflowing.
int64_t Even(int64_t n) { return (n + 1) & ~int64_t(1); }

bool IsHelpType(TbTypeCode type) {
  for (TbTypeCode help : kHelpTypes) {
    if (help == type) return true;
  }
  return false;
}

// Count calls both return a field in host order and convert it in place, so each field may be
// visited only once; a second visit would turn it back. The same holds for the other walks below.
void SwapHelp(SwapWalker& w) {
  const int32_t head = w.Count32(0);
  // Only the low byte of the first long picks the form.
  const uint8_t kind = uint8_t(head);
  if (kind == 'H' || kind == 'O') {
    w.Long(4);
    w.Long(8);
    const int32_t count = w.Count16(12);
    int64_t at = 14;
    // Two records cover bytes 14 to 53 and leave the closing long at 54. The size test ends the
    // loop when the count promises more than the data holds.
    for (int32_t i = 0; i < count && at < w.Size(); ++i, at += 20) {
      w.Long(at);
      w.Shorts(at + 4, at + 20);
    }
    w.Long(at);
    return;
  }
  const int32_t text = w.Count32(4);
  // The text is stepped over with its pad byte: a length of 5 puts the block length at 8 + 6 = 14
  // and the block at 18. A negative length counts as none.
  int64_t at = 8 + Even(text > 0 ? text : 0);
  const int32_t blockLength = w.Count32(at);
  const int64_t block = at + 4;
  const int32_t c = w.Count16(block);
  const int32_t v = w.Count16(block + 2);
  w.Longs(block + 4, block + 20);
  // Two words follow the 20-byte block head for each unit of the first count, so a count of 3
  // makes 20 + 12 = 32 bytes.
  const int64_t content = 20 + 4 * int64_t(c > 0 ? c : 0);
  if (c > 0) w.Shorts(block + 20, block + content);
  if (blockLength < content) {  // a block shorter than what it holds: the rest cannot be placed
    w.MarkOverrun();
    return;
  }
  // The stated block length leads to the next part, so bytes beyond the content are skipped
  // unconverted.
  at = block + blockLength;
  // Called for its conversion alone; the number of records comes from the second count in the
  // block head.
  w.Count32(at);
  for (int32_t i = 0; i < v && at + 4 + 18 * int64_t(i) < w.Size(); ++i) {
    const int64_t item = at + 4 + 18 * int64_t(i);
    // Each 18-byte record is four words, two bytes left as they are, and four more words.
    w.Shorts(item, item + 8);
    w.Shorts(item + 10, item + 18);
  }
}

void SwapFontList(SwapWalker& w) {
  const int32_t count = w.Count16(0);
  int64_t at = 2;
  for (int32_t i = 0; i < count && at < w.Size(); ++i) {
    w.Short(at);
    const int32_t span = PaddedStringLength(w, at + 2);
    // Entries vary in length and are found by measuring the string before them, so a span of zero
    // leaves no way to the next one.
    if (span == 0) return;
    at += 2 + span;
  }
}

void SwapPictureList(SwapWalker& w) {
  const int32_t count = w.Count16(0);
  // The size must match exactly before a record is touched: 3 records need 2 + 3 * 34 = 104 bytes.
  // Otherwise only the count has been converted.
  if (count < 0 || w.Size() != 2 + 34 * int64_t(count)) return;
  for (int32_t i = 0; i < count; ++i) w.Short(2 + 34 * int64_t(i) + 32);
}

// Each list has an 8-byte head, whose second long is its item count, and then 34-byte items that
// begin with a word. A list starts where the items of the one before it end, so the item counts
// steer the whole walk.
void SwapNameLists(SwapWalker& w) {
  const int32_t count = w.Count32(0);
  int64_t at = 4;
  for (int32_t i = 0; i < count && at < w.Size(); ++i) {
    w.Long(at);
    const int32_t items = w.Count32(at + 4);
    at += 8;
    for (int32_t k = 0; k < items && at < w.Size(); ++k, at += 34) w.Short(at);
  }
}

void SwapColourTable(SwapWalker& w) {
  w.Long(0);
  w.Short(4);
  const int32_t last = w.Count16(6);
  // The field holds the index of the last entry, not a count: 255 means 256 entries of four words,
  // ending at 8 + 2048 = 2056, and -1 means an empty table.
  for (int32_t i = 0; i <= last && 8 + 8 * int64_t(i) < w.Size(); ++i) w.Shorts(8 + 8 * int64_t(i), 16 + 8 * int64_t(i));
}

// The walk must end exactly on the last byte. SwapUsersAndGroups depends on that strictness to
// tell the right form from the wrong one. A failed walk leaves its data partly converted, so it
// has to run on a copy.
void WalkUsersAndGroups(SwapWalker& w) {
  if (w.Size() < 6) {
    w.MarkOverrun();
    return;
  }
  // Peek16 reads without converting, because these two bytes may be the user count instead of a
  // mark.
  const bool marked = uint16_t(w.Peek16(0)) == kNewUsersMark;
  if (marked) w.Short(0);
  const int64_t headAt = marked ? 2 : 0;
  const int32_t users = w.Count16(headAt);
  const int32_t groups = w.Count16(headAt + 2);
  int64_t at = headAt + 4;
  const int32_t userSize = marked ? kUserSize : kOldUserSize;
  for (int32_t i = 0; i < users; ++i, at += userSize) {
    if (!SwapByTemplate(w, at, userSize, marked ? kUserTemplate : kOldUserTemplate)) return;
  }
  for (int32_t i = 0; i < groups; ++i) {
    // A group without members takes 38 bytes; they must be present before the second member count
    // at offset 34 is read.
    if (!w.Fits(at, 38)) {
      w.MarkOverrun();
      return;
    }
    const int32_t members = w.Count16(at);
    // The member count is stored twice, and the second copy is only peeked at because the group
    // template converts it later. With 3 members the group needs 6 + 38 = 44 bytes.
    if (members != w.Peek16(at + 34) || !w.Fits(at, 2 * int64_t(members) + 38)) {
      w.MarkOverrun();
      return;
    }
    int32_t converted = 0;
    // The leading count word is already converted, so the template starts after it: 3 members
    // leave 42 of the 44 bytes.
    const int32_t length = 2 * members + 36;
    uint8_t* record = w.Bytes() + at + 2;
    if (w.ToHost()) {
      ByteSwapRecordByTemplate(kGroupTemplate, record, 0, &converted, length);
    } else {
      ByteSwapRecordByTemplateFromHost(kGroupTemplate, record, 0, &converted, length);
    }
    at += converted + 2;
  }
  if (at != w.Size()) w.MarkOverrun();
}

// The records are walked in the resource's plain form: combined with the users key (a newer
// structure's, or an older one's of at most 32767 bytes) or as it is (an older one's larger lists,
// a new structure's empty ones). Whichever walks to the exact end is converted and kept in the form
// it came in; when neither does, nothing changes and the walk is overrun.
void SwapUsersAndGroups(SwapWalker& w) {
  const auto combine = Installed<UsersResourceServices>().combineWithUsersKey;
  const std::vector<uint8_t> stored(w.Bytes(), w.Bytes() + w.Size());
  // Each try starts from a fresh copy, since a failed walk may have converted part of the last
  // one.
  for (const bool combined : {true, false}) {
    std::vector<uint8_t> plain = stored;
    if (combined) combine(plain.data(), plain.size());
    SwapWalker trial(w.ToHost() ? kSwapToHost : kSwapFromHost, plain.data(), int32_t(plain.size()));
    WalkUsersAndGroups(trial);
    if (trial.Overrun()) continue;
    // Relies on a second combining to undo the first, which puts the converted records back into
    // their stored form.
    if (combined) combine(plain.data(), plain.size());
    // The first write to the caller's data. A failed trial marks only its own walker, not the
    // caller's.
    std::copy(plain.begin(), plain.end(), w.Bytes());
    return;
  }
  w.MarkOverrun();
}

void SwapQuickTimeDescription(SwapWalker& w) {
  for (int at : {0, 4, 8, 12, 16}) w.Long(at);
  w.Short(20);
  for (int at : {22, 26, 30, 34}) w.Long(at);
}

// The own layouts; false when the type has none.
bool SwapOwnLayout(SwapWalker& w, TbTypeCode type) {
  if (IsHelpType(type)) {
    SwapHelp(w);
    return true;
  }
  // The first two characters decide, whatever the other two are.
  if ((type >> 16) == ((TbTypeCode('Q') << 8) | 'T')) {
    SwapQuickTimeDescription(w);
    return true;
  }
  switch (type) {
    case TbFourCC("FOQ9"): SwapFormResource(w); return true;
    case TbFourCC("FON#"): SwapFontList(w); return true;
    case TbFourCC("PAQ9"): SwapUsersAndGroups(w); return true;
    case TbFourCC("NAM#"): SwapNameLists(w); return true;
    case TbFourCC("PIC#"): SwapPictureList(w); return true;
    case TbFourCC("PIWZ"): w.Long(0); w.Long(4); w.Shorts(8, 16); return true;
    case TbFourCC("plpr"): w.Long(0); w.Short(4); w.Short(6); w.Long(8); w.Long(12); return true;
    case TbFourCC("clut"): SwapColourTable(w); return true;
    case TbFourCC("cdQ9"): SwapCodeDescriptor(w); return true;
    case TbFourCC("CCQ9"):
    case TbFourCC("ccq9"): SwapMethodCode(w); return true;
    case TbFourCC("Styl"):
    case TbFourCC("Stlx"): SwapStyleSheets(w); return true;
    case TbFourCC("TPQ9"): SwapItemsByTemplate(w, 16, 44); return true;
    case TbFourCC("LiHe"): SwapItemsByTemplate(w, 17, 18); return true;
    default: return false;
  }
}

// True means that the type was found; whether the data was long enough is left to the walker's
// overrun mark.
bool SwapByTableTemplate(SwapWalker& w, TbTypeCode type) {
  for (const TypeTemplate& entry : kWholeTemplates) {
    if (entry.type == type) {
      SwapWholeByTemplate(w, entry.number);
      return true;
    }
  }
  return false;
}

// Types no list names, by their first character and size.
bool SwapByFirstCharacter(SwapWalker& w, TbTypeCode type, bool toHost) {
  const char first = char(type >> 24);
  const char second = char(type >> 16);
  // Nothing is converted here. To host the type is accepted as it comes; from host only when the
  // data is exactly one Pascal string, such as 6 bytes that start with a length of 5.
  if (first == 'F' && second == 'i') return toHost || (w.Size() >= 1 && w.Size() == w.Bytes()[0] + 1);
  if (first == 'f' && w.Size() == 48) {
    SwapWholeByTemplate(w, 33);
    return true;
  }
  // Seven words for l, four for m or x. With another size the type stays unknown and the data
  // unchanged.
  if ((first == 'l' && w.Size() == 14) || ((first == 'm' || first == 'x') && w.Size() == 8)) {
    w.ShortsToEnd(0);
    return true;
  }
  return false;
}

// Looks a type up from the specific to the general. The guess by character and size must stay
// last, or it would catch types that have a layout of their own. The result says whether the type
// was recognised; SwapOverrunFlag says separately whether a walk ran past the data.
bool SwapPseudoResource(uint8_t direction, uint8_t needsConversion, TbTypeCode type, int32_t size, void* data) {
  // Cleared before the early return too, so the flag does not carry over from an earlier call.
  SwapOverrunFlag = false;
  if (needsConversion == 0) return true;
  SwapWalker w(direction, data, size);
  bool known = true;
  bool ruled = false;  // named by one of the tables of simple rules
  for (const TypeRule& entry : kRules) {
    if (entry.type != type) continue;
    ruled = true;
    switch (entry.rule) {
      case kRuleNothing: break;
      case kRuleShorts: w.ShortsToEnd(0); break;
      case kRuleLongs: w.LongsToEnd(0); break;
      case kRuleFirstLong: w.Long(0); break;
      // For PICT these ten bytes are the size word and the four words of the frame.
      case kRuleShorts10: w.Shorts(0, 10); break;
    }
    break;
  }
  if (!ruled && !SwapByTableTemplate(w, type)) {
    if (type == kTypeStructure) {
      if (size >= kStructureMinimum) SwapWholeByTemplate(w, kStructureTemplate);
    } else if (type == TbFourCC("SYNT")) {
      ConvertApplicationResource(direction, type, size, data);
    } else if (!SwapOwnLayout(w, type)) {
      known = SwapByFirstCharacter(w, type, direction == kSwapToHost);
    }
  }
  if (w.Overrun()) SwapOverrunFlag = true;
  return known;
}

}  // namespace

// With needsConversion at zero the result is true for an unlisted type as well, since no lookup
// takes place.
bool SwapPseudoResourceToHost(uint8_t needsConversion, TbTypeCode type, int32_t size, void* data) {
  return SwapPseudoResource(kSwapToHost, needsConversion, type, size, data);
}

// Counts that steer the walks are in host order before this conversion, but only after it in the
// other direction, so the walker has to know which way it goes.
bool SwapPseudoResourceFromHost(uint8_t needsConversion, TbTypeCode type, int32_t size, void* data) {
  return SwapPseudoResource(kSwapFromHost, needsConversion, type, size, data);
}
