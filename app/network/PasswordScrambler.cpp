/*
 * Combines bytes with repeating keys by exclusive or, so the same call scrambles and restores.
 * Each key is loaded on first use and kept in the shared network state, so a later change of the
 * environment has no effect.
 */
#include "app/network/PasswordScrambler.h"

#include <cstdlib>
#include <cstring>

#include "app/network/NetworkState.h"

namespace {

const std::vector<uint8_t>& PasswordKey() {
  std::vector<uint8_t>& key = TheNetworkState().passwordKey;
  // An empty key means not loaded yet. KeySetting gives at least one byte here, so the modulo by
  // the key's size never divides by zero.
  if (key.empty()) key = KeySetting("Q9_PASSWORD_KEY", {0x5A, 0x13, 0xC7, 0x2E, 0x91, 0x4B, 0xF0, 0x68, 0x3D, 0xA6, 0x1F});
  return key;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<uint8_t> KeySetting(const char* name, const std::vector<uint8_t>& fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  const size_t length = std::strlen(text);
  if (length % 2 != 0 || length > 512) return fallback;
  std::vector<uint8_t> key;
  for (size_t i = 0; i < length; i += 2) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    // One bad digit drops the whole setting for the fallback, not just its byte. The pair "5A"
    // gives 5 * 16 + 10 = 90.
    if (high < 0 || low < 0) return fallback;
    key.push_back(uint8_t(high * 16 + low));
  }
  return key;
}

void ScramblePassword(unsigned char* out, const unsigned char* password) {
  const std::vector<uint8_t>& key = PasswordKey();
  const uint8_t length = password[0];
  out[0] = length;
  for (int i = 0; i < length; ++i) out[i + 1] = uint8_t(password[i + 1] ^ key[size_t(i) % key.size()]);
}

std::string ScrambledText(const std::string& text) {
  unsigned char in[256], out[256];
  // The length must fit one byte, so a text of 300 characters is cut to 255.
  const size_t length = text.size() > 255 ? 255 : text.size();
  in[0] = uint8_t(length);
  std::memcpy(in + 1, text.data(), length);
  ScramblePassword(out, in);
  return std::string(reinterpret_cast<char*>(out + 1), length);
}

const std::vector<uint8_t>& UsersAndGroupsKey() {
  std::vector<uint8_t>& key = TheNetworkState().usersKey;
  if (key.empty()) key = KeySetting("Q9_USERS_KEY", {0xB4, 0x27, 0x6E, 0xD9, 0x03, 0x8C, 0x51, 0xFA, 0x3B, 0x96, 0x4D, 0xE2, 0x75});
  return key;
}

void CombineWithUsersKey(uint8_t* data, size_t length) {
  const std::vector<uint8_t>& key = UsersAndGroupsKey();
  // The key starts over at each call, so data combined in pieces must be restored with the same
  // pieces.
  for (size_t i = 0; i < length; ++i) data[i] ^= key[i % key.size()];
}
