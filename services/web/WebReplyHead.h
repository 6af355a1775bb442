// WebReplyHead: reply heads written field by field, as the SOAP server sends its replies and the web
// server its refusals of SOAP requests: the status line (its text from a table when none is given),
// the server, date, realm, length and type lines unless the extra fields name them, the extra
// fields, and the empty line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VHTTPHeader;

// The version codes of the status line: 144 HTTP/0.9, 256 HTTP/1.0, any other HTTP/1.1.
enum : int16_t {
  kReplyVersion09 = 144,
  kReplyVersion10 = 256,
  kReplyVersion11 = 272,
};

// The status line's text for a status when the caller gives none ("Arg." for one it does not know).
const char* StatusLineText(int32_t status);
// The status line; the status stored in the reply record when one is given.
void WriteStatusLine(std::string& out, int16_t version, int32_t status, const char* text, VHTTPHeader* reply);
// The reply's fields and the empty line that ends them; the length stored in the reply record when
// one is given. names and values go together (both or neither); a field with no name is skipped.
void WriteReplyHeaders(std::string& out, int32_t status, int64_t length, const std::vector<std::string>* names,
                       const std::vector<std::string>* values, VHTTPHeader* reply);
void WriteReplyHead(std::string& out, int16_t version, int32_t status, const char* text, int64_t length,
                    const std::vector<std::string>* names, const std::vector<std::string>* values, VHTTPHeader* reply);
