// The form search's entries for 'LIST' groups and 'PROP' chunks: a FORM group inside lists is met as
// one at the top, property chunks are passed over, and an error inside a list ends the whole walk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/graphics/FormSearchChunks.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/values/ByteSwap.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

std::string BE32(int32_t v) {
  SwapBytes32(&v);
  return std::string(reinterpret_cast<const char*>(&v), 4);
}
// A group of the kind and subtype holding the bytes.
std::string Group(const char* kind, const char* subtype, const std::string& body) {
  return kind + BE32(int32_t(4 + body.size())) + subtype + body;
}
const std::string kForm = Group("FORM", "DEMO", "TEXT" + BE32(2) + "ab");
const std::string kProp = Group("PROP", "DEMO", "TEXT" + BE32(2) + "pp");

std::vector<int32_t> gForms;
int32_t gFormAnswer = 0;
int32_t OnForm(IFFContext* context) {
  gForms.push_back(context->subtype);
  return gFormAnswer;
}
int32_t OnCat(IFFContext*) { return 0; }

int32_t Walk(const std::string& bytes) {
  TbHandle h = NewMemHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  const IFFClient client{FormSearchListChunk, FormSearchPropChunk, OnForm, OnCat};
  const int32_t result = IFFWalkChunks(stream, &client);
  FreeChunkStream(stream);
  DisposeMemHandle(h);
  return result;
}

TEST(FormSearchChunks, FormsInsideListsAreMetAsAtTheTop) {
  struct Case {
    const char* what;
    std::string file;
    int32_t answer;
    size_t forms;
    int32_t result;
  } const kCases[] = {
      {"at the top", kForm, 0, 1, 0},
      {"in a list after its properties", Group("LIST", "DEMO", kProp + kForm), 0, 1, 0},
      {"two lists deep", Group("LIST", "DEMO", Group("LIST", "DEMO", kProp + kForm) + kForm), 0, 2, 0},
      {"an error two lists deep", Group("LIST", "DEMO", Group("LIST", "DEMO", kForm) + kForm), -7, 1, -7},
  };
  for (const Case& c : kCases) {
    gForms.clear();
    gFormAnswer = c.answer;
    EXPECT_EQ(Walk(c.file), c.result) << c.what;
    EXPECT_EQ(gForms.size(), c.forms) << c.what;
    for (int32_t subtype : gForms) EXPECT_EQ(subtype, int32_t(TbFourCC("DEMO"))) << c.what;
  }
}

}  // namespace
