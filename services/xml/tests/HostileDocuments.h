// HostileDocuments: what the XML tests feed the parsers to see them refuse it, and a peer for the
// outside places such documents name.
#pragma once

#include <string>

#include "services/xml/tests/CannedPeer.h"
#include "tests/LoopbackPort.h"

namespace hostile_documents {

// Twelve levels of entities, each ten of the one below: a thousand million "ha" when expanded.
inline std::string EntitiesOfEntities() {
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY l0 \"ha\">";
  for (int i = 1; i <= 12; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  return laughs + "]><l>&l12;</l>";
}

// A peer that would hand out a secret to whoever asks; its Requests() tell whether anyone did.
struct SecretPeer {
  CannedPeer peer{{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nSECRET-43"}, FreeLoopbackPort()};
  const std::string address = "http://127.0.0.1:" + std::to_string(peer.Port()) + "/e";
};

}  // namespace hostile_documents
