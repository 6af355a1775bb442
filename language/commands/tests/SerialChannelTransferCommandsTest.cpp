// Texts and variables through the channel: what goes out on the pseudo-terminal standing for COM1
// is read on its other side and sent back; documents in the test's folder carry the same forms
// as they are.
#include <fstream>
#include <sstream>
#include <string>

#include "language/commands/tests/SerialChannelFixture.h"
#include "platform/porting/tests/PseudoSerialLine.h"

namespace {

// Each method that uses the port starts with this line: a channel belongs to the process that
// chose it, and a later process without one gets error -28.
const std::string kOpenCom1 = "%SET CHANNEL%(101;19466)";

class SerialChannelTransferCommandsTest : public SerialChannelFixture {
 protected:
  // Binary mode and the stream buffer bring the zero bytes of lengths and longs back unchanged. A
  // file that cannot be opened gives an empty string.
  std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(SerialChannelTransferCommandsTest, VariablesGoOutInTheNibbleFormAndComeBack) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  const std::vector<std::string> kValues = {"t:=\"abcd\"",     "l:=-70000", "r:=2.5", "d:=!24/12/2026!", "b:=(1=1)",
                                            "h:=?01:01:01?", "s:=\"\""};
  std::vector<std::string> lines = {kOpenCom1};
  lines.insert(lines.end(), kValues.begin(), kValues.end());
  // The transfer form carries a kind, a length and data but no variable name, so the receiving
  // method must list its variables in this same order.
  lines.push_back("%SEND VARIABLES%(t;l;r;d;b;h;s)");
  Outcome o = RunLines(lines, {"OK"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["OK"], "1");
  // 13 characters are the whole first variable: 1 for the kind, 4 for the length and 8 for the
  // data. The length 8 is 0x0008, sent as "@@@H", and "a" is 0x61, sent as "FA".
  const std::string sent = line.Receive(13);
  // A 4-character text: kind 4 as it is, the 16-bit length 8 as four characters, 8 characters.
  EXPECT_EQ(sent.substr(0, 13), "\x04@@@HFAFBFCFD");
  // 200 is more than the other six variables take; a long, for example, is 1 + 4 + 8 = 13
  // characters.
  std::string all = sent + line.Receive(200);
  ASSERT_TRUE(line.Send(all));
  o = RunWaiting({kOpenCom1, "%RECEIVE VARIABLES%(t;l;r;d;b;h;s)"}, {"OK", "t", "l", "r", "d", "b", "h", "s"});
  EXPECT_EQ(o.error, 0);
  // The receiving process assigns none of these itself, so the values can come from the line
  // alone. The hour is compared in seconds, 3600 + 60 + 1 = 3661, and the empty text arrives as an
  // empty value, not as "undefined".
  const std::pair<const char*, const char*> kExpected[] = {{"OK", "1"}, {"t", "abcd"},       {"l", "-70000"}, {"r", "2.5"},
                                                           {"d", "24/12/2026"}, {"b", "true"}, {"h", "3661"}, {"s", ""}};
  for (const auto& [name, value] : kExpected) EXPECT_EQ(o.values[name], value) << name;
}

TEST_F(SerialChannelTransferCommandsTest, VariablesGoThroughADocumentAsTheyAre) {
  const std::string path = fFolder / "sent.txt";
  // Choosing the document again with 13 makes reading start at its first byte. Both variables are
  // emptied before that, or their old values would pass for received ones.
  Outcome o = RunLines({"%SET CHANNEL%(12;\"" + path + "\")", "t:=\"abc\"", "l:=7", "%SEND VARIABLES%(t;l)",
                        "%SET CHANNEL%(13;\"" + path + "\")", "t:=\"\"", "l:=0", "%RECEIVE VARIABLES%(t;l)", "got:=OK",
                        "%SET CHANNEL%(11)"},
                       {"got", "t", "l"});
  EXPECT_EQ(o.error, 0);
  // Plain lengths and data: 1 + 2 + 3 bytes for the text and 1 + 2 + 4 for the long make 13. The
  // size is given because the bytes hold zeros, and the literal is split after \x03 because "abc"
  // would be read as further hex digits.
  EXPECT_EQ(FileText(path), std::string("\x04\x00\x03" "abc\x07\x00\x04\x00\x00\x00\x07", 13));
  EXPECT_EQ(o.values["got"], "1");
  EXPECT_EQ(o.values["t"], "abc");
  EXPECT_EQ(o.values["l"], "7");
}

TEST_F(SerialChannelTransferCommandsTest, TextsGoOutAndComeInByCountOrUpToAStopText) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  Outcome o = RunLines({kOpenCom1, "%SEND TEXT%(\"hello\")", "one:=OK", "%SEND TEXT%(\"\")", "empty:=OK"}, {"one", "empty"});
  EXPECT_EQ(line.Receive(5), "hello");
  EXPECT_EQ(o.values["one"], "1");
  EXPECT_EQ(o.values["empty"], "1");
  ASSERT_TRUE(line.Send("first line\rsecond"));
  // The three receives share one stream. The first takes the stop character off the line without
  // storing it, so the count of 3 starts at "second" and gives "sec".
  o = RunWaiting({kOpenCom1, "%RECEIVE TEXT%(a;\"\r\")", "%RECEIVE TEXT%(b;3)", "%RECEIVE TEXT%(c;\"\")", "got:=OK"},
                 {"a", "b", "c", "got"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["a"], "first line");
  EXPECT_EQ(o.values["b"], "sec");
  EXPECT_EQ(o.values["c"], "") << "an empty stop text reads nothing";
  EXPECT_EQ(o.values["got"], "1");
  // Without a channel nothing is sent and nothing awaited.
  o = RunLines({"OK:=7", "%SEND TEXT%(\"lost\")"}, {"OK"});
  EXPECT_EQ(o.error, -28);
  EXPECT_EQ(o.values["OK"], "0");
  o = RunLines({"OK:=7", "%RECEIVE TEXT%(a;4)"}, {"OK"});
  EXPECT_EQ(o.error, -28);
}

TEST_F(SerialChannelTransferCommandsTest, TextsFromADocument) {
  const std::string path = fFolder / "text.txt";
  // The stop text stands after 33,000 characters, beyond the 32,000 a text can hold, so the limit
  // is reached before it is found.
  const std::string big = fFolder / "big.txt";
  { std::ofstream(path, std::ios::binary) << "one;two"; }
  { std::ofstream(big, std::ios::binary) << std::string(33000, 'x') << ";"; }
  struct Case {
    std::string document;
    // The second argument as the method writes it: a quoted stop text or a bare byte count.
    std::string form;
    std::string text;
    std::string ok;
    int16_t error;
  } const kCases[] = {
      {path, "\";\"", "one", "1", 0},
      {path, "4", "one;", "1", 0},
      {path, "100", "one;two", "1", 0},                    // the bytes actually read
      {path, "\"|\"", "one;two", "0", 0},                  // the stop text never came: what came is kept
      {big, "\";\"", std::string(32000, 'x'), "0", -108},  // the 32,000-byte limit
  };
  for (const Case& c : kCases) {
    // An error ends the method: OK is then read as the command left it.
    Outcome o = RunLines({"%SET CHANNEL%(13;\"" + c.document + "\")", "%RECEIVE TEXT%(t;" + c.form + ")", "got:=OK"},
                         {"got", "t", "OK"});
    EXPECT_EQ(o.error, c.error) << c.form;
    EXPECT_EQ(c.error == 0 ? o.values["got"] : o.values["OK"], c.ok) << c.form;
    // Values are compared on their first 255 characters, so for the big document this shows the
    // start of the text and not its full length.
    EXPECT_EQ(o.values["t"], c.text.substr(0, 255)) << c.form;
  }
  // What the limit kept.
  Outcome o = RunLines({"%SET CHANNEL%(13;\"" + big + "\")", "%RECEIVE TEXT%(t;\";\")"}, {"t"});
  EXPECT_EQ(o.error, -108);
  // The length is measured with the count form, because error -108 of the stop-text form would end
  // the method before n is set. Asking for 32,001 gives 32,000 and the method goes on.
  o = RunLines({"%SET CHANNEL%(13;\"" + big + "\")", "%SET CHANNEL TIMEOUT%(0)", "%RECEIVE TEXT%(t;32001)", "n:=%LENGTH%(t)"},
               {"n"});
  EXPECT_EQ(o.values["n"], "32000") << "a text holds 32,000 characters";
}

TEST_F(SerialChannelTransferCommandsTest, CharacterMapsTranslateWhatGoesAndComes) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  const std::string map = fFolder / "upper.FILT";
  {
    std::string table(256, '\0');
    // The byte to translate is the position in the table and the entry is its replacement:
    // position 97 ("a") holds 65 ("A"), while bytes outside a to z map to themselves.
    for (int i = 0; i < 256; ++i) table[size_t(i)] = char(i >= 'a' && i <= 'z' ? i - 32 : i);
    std::ofstream(map, std::ios::binary) << table;
  }
  const std::string shortMap = fFolder / "short.FILT";
  { std::ofstream(shortMap, std::ios::binary) << "abc"; }
  ASSERT_TRUE(line.Send("incoming"));
  // Without a second argument the map applies to what is sent, with 1 to what is received, and *
  // takes the map of that direction away. The two directions are set and cleared apart from each
  // other.
  Outcome o = RunWaiting({kOpenCom1, "%LOAD CHARACTER MAP%(\"" + map + "\")", "out:=OK", "%SEND TEXT%(\"quiet\")",
                          "%LOAD CHARACTER MAP%(\"" + map + "\";1)", "%RECEIVE TEXT%(in;4)", "%LOAD CHARACTER MAP%(*;1)",
                          "%RECEIVE TEXT%(rest;4)", "%LOAD CHARACTER MAP%(*)", "%SEND TEXT%(\"again\")"},
                         {"out", "in", "rest"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["out"], "1");
  EXPECT_EQ(line.Receive(10), "QUIETagain");
  EXPECT_EQ(o.values["in"], "INCO");
  // Only the four bytes taken while the map was loaded are translated; the rest of "incoming" is
  // read after its removal and stays in lower case.
  EXPECT_EQ(o.values["rest"], "ming");
  o = RunLines({"OK:=7", "%LOAD CHARACTER MAP%(\"" + shortMap + "\")"}, {"OK"});
  EXPECT_EQ(o.values["OK"], "0") << "a map shorter than 256 bytes";
  EXPECT_EQ(o.error, -39);
}

}  // namespace
