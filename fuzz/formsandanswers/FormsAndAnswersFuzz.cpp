// FormsAndAnswersFuzz: the same bytes as a posted form (urlencoded pairs, and multipart parts under the
// boundary their first line gives) and as an HTTP answer the web-service client reads: its head, a
// status 100, a body by length, in chunks or to the end, within a small limit.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "services/web/WebMethods.h"
#include "services/xml/HttpClient.h"

namespace {

constexpr int64_t kFuzzAnswerLimit = 1 << 20;

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  auto seed = [](const char* name, const std::string& text) {
    return FuzzSeed{name, std::vector<uint8_t>(text.begin(), text.end())};
  };
  return {
      seed("urlencoded", "Q9Field-1-2=Hopper+%26+Co&Q9Var.vName=caf%C3%A9&accept=OK&=&x"),
      seed("multipart", "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--b\r\nContent-Disposition: "
                        "form-data; name=\"f\"; filename=\"x.txt\"\r\n\r\nbytes\r\n--b--\r\n"),
      seed("length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"),
      seed("chunked", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                      "5\r\nhello\r\n1a;x\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n"),
      seed("redirect", "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/x\r\nContent-Length: 0\r\n\r\n"),
  };
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  (void)DecodeFormData(bytes);
  std::string boundary;
  if (bytes.rfind("--", 0) == 0) boundary = bytes.substr(2, std::min(bytes.find("\r\n"), size_t(257)) - 2);
  DecodeRequestData(bytes, boundary, [](const std::string&, const std::string&, bool) {});

  // The answer arrives in pieces of varying size, as a socket hands them over.
  size_t at = 0;
  const HttpByteSource source = [&](uint8_t* out, int32_t most) -> int32_t {
    if (at >= bytes.size()) return 0;
    const size_t piece = std::min<size_t>({size_t(most), bytes.size() - at, size_t(1 + (at * 7) % 13)});
    std::copy(bytes.begin() + long(at), bytes.begin() + long(at + piece), out);
    at += piece;
    return int32_t(piece);
  };
  HttpAnswer answer;
  if (ReadHttpAnswer(source, kFuzzAnswerLimit, &answer) == kHttpDone) {
    std::string value;
    (void)HttpStatusCode(answer.head);
    (void)HttpHeaderValue(answer.head, "Location", &value);
  }
}
