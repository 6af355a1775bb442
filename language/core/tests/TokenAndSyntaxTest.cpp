/*
 * Checks how tokenised code lines are read and extended, how whole methods are loaded, and how a
 * textual syntax list becomes binary tables. The token tests assemble a line, copy it into a
 * memory handle, sometimes damage or shorten it, and then step a position through it with one of
 * the readers. The syntax tests feed a list through a stream to an analyser and pick the resulting
 * bytes apart by fixed offsets, so a change of those layouts has to be followed in the helpers
 * here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "language/core/CommandSyntax.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/SyntaxListAnalyser.h"
#include "language/core/TokenReader.h"
#include "language/core/tests/MethodAssembler.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/ByteSwap.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// The handle is exactly as large as the bytes given, so shortening the vector beforehand yields a
// line whose last token is cut. The caller disposes the handle.
TbHandle LineHandle(const std::vector<uint8_t>& bytes) {
  TbHandle h = NewMemHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// A real constant's stored 80-bit form is read back as the double it was made of, whole numbers,
// fractions, the smallest and largest, zeros, infinities and numbers below the normal range alike.
TEST(Tokens, RealConstantsReadBackAsTheDoublesTheyWereMadeOf) {
  // The fixed seed produces the same numbers on each run, so a failure can be repeated.
  std::mt19937_64 random(61);
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 619.0, 1000003.0, 0.1, 1e300, -1e-300,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  // Each round adds a random bit pattern, which reaches very large and very small exponents, and a
  // whole number from -1000000 to 1000000. Patterns that are not a number are left out.
  for (int i = 0; i < 5000; ++i) {
    uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isnan(d)) values.push_back(d);
    values.push_back(double(int64_t(random() % 2000001) - 1000000));
  }
  for (double d : values) {
    // Four bytes of token head come first; the 80-bit number starts at byte 4.
    uint8_t token[kRealTokenSize] = {kTokenConstant, 0, kConstantReal, 0};
    DoubleToExtended80(&d, token + 4);
    const double back = *ExtendedConstantToDouble(token);
    // The bytes are compared rather than the values, since 0.0 == -0.0 would hide a lost sign.
    EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0) << d << " read back as " << back;
  }
}

TEST(Tokens, ReadingStopsAtTheEndOfTheLine) {
  TbHandle line = LineHandle(AssembleLine("a:=1"));
  int16_t position = 0;
  const uint8_t* t;
  ReadToken(line, &t, &position);
  EXPECT_EQ(t[0], kTokenProcessVariable);
  ReadToken(line, &t, &position);
  EXPECT_EQ(t[0], kTokenAssign);
  ReadToken(line, &t, &position);
  EXPECT_EQ(t[0], kTokenConstant);
  int16_t end = position;
  // Past the last token the reader keeps handing out the shared end token and leaves the position
  // alone, so a caller may ask again without harm.
  for (int i = 0; i < 3; ++i) {
    ReadToken(line, &t, &position);
    EXPECT_EQ(t, EndOfLineToken());
    EXPECT_EQ(position, end) << "the reader never reads past the line";
  }
  DisposeMemHandle(line);
}

TEST(Tokens, DamagedAndCutTokensReadAsUntokenisableText) {
  // The line's header takes 16 bytes, so index 16 is where the first token begins. Positions
  // passed to the readers count from behind that header.
  std::vector<uint8_t> bytes = AssembleLine("abc:=1");
  bytes[16] = 10;  // the first token's kind, invalid
  TbHandle damaged = LineHandle(bytes);
  int16_t position = 0;
  const uint8_t* t;
  ReadToken(damaged, &t, &position);
  EXPECT_EQ(t, DamagedToken());
  EXPECT_EQ(t[0], kTokenUntokenised);
  ReadToken(damaged, &t, &position);
  EXPECT_EQ(t, EndOfLineToken()) << "the rest of the line is passed over";
  std::vector<uint8_t> cut = AssembleLine("\"a long text constant\"");
  // The token still states its full length, but the last 6 bytes of the line are gone.
  cut.resize(cut.size() - 6);
  TbHandle short_ = LineHandle(cut);
  position = 0;
  ReadToken(short_, &t, &position);
  EXPECT_EQ(t, DamagedToken()) << "a token that runs past the end of the line";
  uint8_t copy[kTokenCopySize];
  // The buffer is filled with 0xEE first, so the 0 found at byte 4 must have been written by the
  // copy and cannot be left over.
  std::memset(copy, 0xEE, sizeof copy);
  position = 0;
  ReadTokenCopy(damaged, copy, &position);
  EXPECT_EQ(copy[0], kTokenUntokenised);
  EXPECT_EQ(copy[4], 0) << "the copy of a damaged token is an empty text";
  EXPECT_EQ(TokenSize(DamagedToken(), kTokenCopySize), 6);
  DisposeMemHandle(damaged);
  DisposeMemHandle(short_);
}

// The in-place reader points into the line's own block, a real constant as stored; the end, an
// unknown kind and a cut token read as the end of the line, and it never passes the line's end.
TEST(Tokens, ReadingInPlacePointsIntoTheLine) {
  TbHandle line = LineHandle(AssembleLine("a:=1.5"));
  const int16_t end = LineTokenBytes(line);
  int16_t position = 0;
  const uint8_t* t = nullptr;
  ReadNextTokenInPlace(line, &t, &position);
  EXPECT_EQ(t, reinterpret_cast<const uint8_t*>(*line) + kCodeLineHeaderSize);
  EXPECT_EQ(t[0], kTokenProcessVariable);
  ReadNextTokenInPlace(line, &t, &position);
  EXPECT_EQ(t[0], kTokenAssign);
  // The offset is kept before the read because the call moves the position past the constant; the
  // expected address is the block's start plus the header plus this offset.
  const int16_t at = position;
  ReadNextTokenInPlace(line, &t, &position);
  EXPECT_EQ(t, reinterpret_cast<const uint8_t*>(*line) + kCodeLineHeaderSize + at) << "the stored constant, not a copy";
  EXPECT_EQ(t[2], kConstantReal);
  EXPECT_EQ(position, end);
  ReadNextTokenInPlace(line, &t, &position);
  EXPECT_EQ(t, EndOfLineToken());
  EXPECT_EQ(position, end);
  std::vector<uint8_t> bytes = AssembleLine("abc:=1");
  // This reader differs from ReadToken on unknown kinds: it answers with the end token instead of
  // the damaged one, and moves on by 2 bytes instead of passing over the whole line.
  for (uint8_t unknown : {uint8_t(10), uint8_t(37), uint8_t(200)}) {
    bytes[16] = unknown;
    TbHandle damaged = LineHandle(bytes);
    position = 0;
    ReadNextTokenInPlace(damaged, &t, &position);
    EXPECT_EQ(t, EndOfLineToken()) << int(unknown);
    EXPECT_EQ(position, 2) << "an unknown kind is passed by two bytes";
    DisposeMemHandle(damaged);
  }
  std::vector<uint8_t> cut = AssembleLine("\"a long text constant\"");
  cut.resize(cut.size() - 6);
  TbHandle short_ = LineHandle(cut);
  position = 0;
  ReadNextTokenInPlace(short_, &t, &position);
  EXPECT_EQ(t, EndOfLineToken()) << "a token that runs past the end of the line";
  // A cut token, unlike an unknown kind, sends the position to the line's end.
  EXPECT_EQ(position, LineTokenBytes(short_));
  DisposeMemHandle(line);
  DisposeMemHandle(short_);
}

// ReadToken hands out a real constant as a double in a shared slot, not in the line itself. The
// pointer therefore holds its number for just 15 further reads of real constants; a caller that
// needs it longer must copy it.
TEST(Tokens, RealConstantsComeBackAsDoublesFromARingOfSixteen) {
  TbHandle line = LineHandle(AssembleLine("1.5"));
  const uint8_t* first = nullptr;
  for (int i = 0; i < 17; ++i) {
    int16_t position = 0;
    const uint8_t* t;
    ReadToken(line, &t, &position);
    double x;
    // The double sits at byte 4 of the returned token and is copied out bytewise, which needs no
    // particular alignment.
    std::memcpy(&x, t + 4, 8);
    EXPECT_EQ(x, 1.5);
    if (i == 0) first = t;
    if (i == 16) {
      EXPECT_EQ(t, first) << "the seventeenth reuses the first slot";
    }
  }
  DisposeMemHandle(line);
}

// AppendToken expects a real constant in the form the reader delivers, with a double at byte 4.
// The assembler produces the stored form, so its number is overwritten with a double before the
// token is appended.
TEST(Tokens, AppendedTokensGrowTheLine) {
  TbHandle line = LineHandle(AssembleLine(""));
  std::vector<uint8_t> constant = AssembleTokens("2.25");
  double value = 2.25;
  std::memcpy(constant.data() + 4, &value, 8);
  AppendToken(line, constant.data());
  int16_t position = 0;
  const uint8_t* t;
  ReadToken(line, &t, &position);
  double back;
  std::memcpy(&back, t + 4, 8);
  EXPECT_EQ(back, 2.25) << "stored as an extended real, read back as a double";
  DisposeMemHandle(line);
}

TEST(MethodCode, ReadingRefusesDamagedLines) {
  // The method starts with 8 bytes of header, the line count at bytes 8 and 9, and the first
  // line's length at bytes 10 and 11. The changes below aim at these places.
  std::vector<uint8_t> good = AssembleMethod({"a:=1", "b:=2"});
  int16_t count = 0;
  int32_t header[2];
  TbHandle code = nullptr;
  EXPECT_TRUE(ReadMethodCode(reinterpret_cast<const char*>(good.data()), int32_t(good.size()), &code, &count, header));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(count, -2) << "a negative count: the structured form";
  // Disposing also resets the array and its count, so the same variables can go into the next
  // read.
  DisposeHandleArray(&code, &count);
  EXPECT_EQ(code, nullptr);
  EXPECT_EQ(count, 0);
  // Three bytes are missing from the last line, after the first line could already be read. The
  // array must still come back null, so a failed read leaves the caller nothing to release.
  std::vector<uint8_t> cut(good.begin(), good.end() - 3);
  EXPECT_FALSE(ReadMethodCode(reinterpret_cast<const char*>(cut.data()), int32_t(cut.size()), &code, &count, header));
  EXPECT_EQ(code, nullptr);
  EXPECT_EQ(LastMemError, -1);
  std::vector<uint8_t> zero = good;
  zero[10] = 0;
  zero[11] = 0;
  EXPECT_FALSE(ReadMethodCode(reinterpret_cast<const char*>(zero.data()), int32_t(zero.size()), &code, &count, header));
  EXPECT_EQ(code, nullptr) << "a line length of 0";
  EXPECT_EQ(count, 0);
  // Ten bytes are the smallest complete method: the header and a count, here set to 0. It succeeds
  // with a null array, so callers must go by the returned flag and not by the pointer. With 9
  // bytes the count itself is cut and the read fails.
  std::vector<uint8_t> none(good.begin(), good.begin() + 10);
  none[8] = none[9] = 0;
  EXPECT_TRUE(ReadMethodCode(reinterpret_cast<const char*>(none.data()), int32_t(none.size()), &code, &count, header))
      << "no lines is code, not damage";
  EXPECT_EQ(code, nullptr);
  EXPECT_FALSE(ReadMethodCode(reinterpret_cast<const char*>(none.data()), 9, &code, &count, header)) << "shorter than its head";
}

// Builds the table inside the return statement, while the stream and the list it reads from still
// exist; the result is a vector of its own.
std::vector<uint8_t> Synt(const std::string& list) {
  VPtrStream stream(list.data(), int32_t(list.size()));
  stream.OpenReading();
  return VMakeSYNT(&stream).Build();
}

// Nodes are copied out of the table, so an entry stays usable when the table it came from was a
// temporary, as in EntryOf(Synt(...), 1).
struct Entry {
  std::vector<SyntaxNode> nodes;
};

// The table opens with a 32-bit count, followed by a 32-bit offset for each command, so command
// n's offset lies at byte 4 x n. At the offset stand a 16-bit node count, 2 more bytes, and nodes
// of 12 bytes: the second node begins 16 bytes in. The command must lie between 1 and CountOf, as
// nothing is checked here.
Entry EntryOf(const std::vector<uint8_t>& synt, int32_t command) {
  Entry e;
  int32_t offset;
  std::memcpy(&offset, synt.data() + 4 * command, 4);
  int16_t count;
  std::memcpy(&count, synt.data() + offset, 2);
  for (int16_t i = 0; i < count; ++i) {
    SyntaxNode n;
    std::memcpy(&n, synt.data() + offset + 4 + 12 * i, 12);
    e.nodes.push_back(n);
  }
  return e;
}

int32_t CountOf(const std::vector<uint8_t>& synt) {
  int32_t n;
  std::memcpy(&n, synt.data(), 4);
  return n;
}

// Links between nodes are node numbers counted from 1, with -1 for none, while the vector counts
// from 0. In "L;A'" the first node's next is therefore 2, meaning nodes[1]. In "L|A" the 2 stands
// in the alternative field instead.
TEST(SyntaxResources, ParametersAlternativesAndComments) {
  std::vector<uint8_t> synt = Synt("NONE:\rTWO: L;A'\rEITHER: L|A\rONE: L  // a comment: X\r");
  ASSERT_EQ(CountOf(synt), 4);
  EXPECT_TRUE(EntryOf(synt, 1).nodes.empty());
  Entry two = EntryOf(synt, 2);
  ASSERT_EQ(two.nodes.size(), 2u);
  EXPECT_EQ(two.nodes[0].kind, kSyntaxNumber);
  EXPECT_EQ(two.nodes[0].next, 2);
  EXPECT_EQ(two.nodes[0].alternative, -1);
  EXPECT_EQ(two.nodes[1].kind, kSyntaxText);
  EXPECT_EQ(two.nodes[1].optional, 1);
  EXPECT_EQ(two.nodes[1].next, -1);
  Entry either = EntryOf(synt, 3);
  ASSERT_EQ(either.nodes.size(), 2u);
  EXPECT_EQ(either.nodes[0].alternative, 2);
  EXPECT_EQ(EntryOf(synt, 4).nodes.size(), 1u) << "the comment is no part of the syntax";
}

// A group of one links back to itself: mode 3 and otherNext 1. In {L;A} the first node has mode 1
// and the exit from the group, here -1 because nothing follows, and the last has mode 2 and leads
// back to node 1.
TEST(SyntaxResources, RepeatableGroups) {
  Entry one = EntryOf(Synt("R: {e}\r"), 1);
  ASSERT_EQ(one.nodes.size(), 1u);
  EXPECT_EQ(one.nodes[0].linkMode, 3) << "a single repeated node";
  EXPECT_EQ(one.nodes[0].otherNext, 1);
  Entry pair = EntryOf(Synt("R: {L;A}\r"), 1);
  ASSERT_EQ(pair.nodes.size(), 2u);
  EXPECT_EQ(pair.nodes[0].linkMode, 1);
  EXPECT_EQ(pair.nodes[0].otherNext, -1) << "the node after the group";
  EXPECT_EQ(pair.nodes[1].linkMode, 2);
  EXPECT_EQ(pair.nodes[1].otherNext, 1) << "the repetition";
}

// Whichever alternative a round ends with, the next round follows: a sign between two arrays does
// not end the list.
TEST(SyntaxResources, EveryAlternativeOfARepeatedGroupGoesRound) {
  // Node 1 is the V before the group and nodes 2 to 4 are the alternatives. The two signs, at
  // indexes 2 and 3, must both lead back to node 2, where the group begins.
  Entry signs = EntryOf(Synt("S: V;{V|>|<}\r"), 1);
  ASSERT_EQ(signs.nodes.size(), 4u);
  for (size_t i : {size_t(2), size_t(3)}) {
    EXPECT_EQ(signs.nodes[i].linkMode, 2) << "alternative " << i;
    EXPECT_EQ(signs.nodes[i].otherNext, 2) << "alternative " << i;
  }
  EXPECT_EQ(signs.nodes[1].linkMode, 1) << "the first alternative repeats by itself";
}

TEST(SyntaxResources, EveryLineEndCountsOnceWhateverItsForm) {
  // If a carriage return and line feed counted as two ends, blank lines would slip in between and
  // C would become command 5 instead of 3.
  const std::string lines[] = {"A: L\rB: A\rC: V\r", "A: L\nB: A\nC: V\n", "A: L\r\nB: A\r\nC: V\r\n"};
  for (const std::string& list : lines) {
    std::vector<uint8_t> synt = Synt(list);
    ASSERT_EQ(CountOf(synt), 3) << "a carriage return and line feed pair ends one line";
    EXPECT_EQ(EntryOf(synt, 3).nodes[0].kind, kSyntaxVariable) << "command 3 stays command 3";
  }
  EXPECT_EQ(CountOf(Synt("A: L\rB: A")), 1) << "a last line without its end is not read";
}

TEST(SyntaxResources, TheCompilersFormHasResultsAndFlags) {
  // The part before "<" states the result: L a long, a12 a fixed string of 12. NOTHING has no such
  // part.
  const std::string list = "L<COUNT: L;A'\ra12<NAME: e\rNOTHING: X\r";
  VPtrStream stream(list.data(), int32_t(list.size()));
  stream.OpenReading();
  std::vector<uint8_t> gram = VMakeGRAM(&stream).Build();
  int16_t count;
  std::memcpy(&count, gram.data() + 2, 2);
  ASSERT_EQ(count, 3);
  int16_t head[3];
  std::memcpy(head, gram.data() + 4, 6);
  EXPECT_EQ(head[0], 2);
  EXPECT_EQ(head[1], 4) << "a long result";
  // Entries start at byte 4 with a head of three 16-bit words, followed by nodes of 8 bytes. 4 + 6
  // + 6 is byte 6 of the first node, which holds its flags.
  uint8_t firstFlags = gram[4 + 6 + 6];
  EXPECT_EQ(firstFlags & 0x40, 0x40) << "separator check";
  EXPECT_EQ(firstFlags & 0x20, 0) << "the list can end after the optional text";
  // This form is walked entry by entry: the first one takes 6 bytes of head and 2 x 8 bytes of
  // nodes, so the second starts at 4 + 6 + 16 = 26.
  std::memcpy(head, gram.data() + 4 + 6 + 16, 6);
  EXPECT_EQ(head[1], 13) << "a fixed string of 12";
  EXPECT_EQ(head[2], 12);
}

// Works on the loaded resource instead of a list made here. Command numbers start at 1, and a
// number outside the table gives null, which callers have to test for.
TEST(SyntaxResources, TheProgramReadsTheBuiltFile) {
  ASSERT_NE(CommandSyntaxResource(), nullptr);
  SyntaxEntryHead* sum = FindSyntaxEntry(1);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->nodeCount, 2);
  EXPECT_EQ(FindSyntaxEntry(0), nullptr);
  EXPECT_EQ(FindSyntaxEntry(30000), nullptr);
}

}  // namespace
