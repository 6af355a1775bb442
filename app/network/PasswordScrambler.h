// PasswordScrambler: the reversible form in which a password travels between client and server and
// is kept in a saved connection: each character (not the length byte) combined with a repeating key
// of the program's. Scrambling twice gives the text back. The key is a setting (Q9_PASSWORD_KEY,
// hexadecimal, read once), the same on both sides; it only hides a password from a glance and is
// no protection: a password travels over the secure layer when one is configured, and the server
// keeps a slow hash of it, never this form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The scrambled form of a length-prefixed password of up to 255 characters, into `out` (256 bytes).
void ScramblePassword(unsigned char* out, const unsigned char* password);
// The same over a plain string.
std::string ScrambledText(const std::string& text);

// The key of the users-and-groups resources and blocks (Q9_USERS_KEY, hexadecimal), as the
// bytes combined in turn; never empty.
const std::vector<uint8_t>& UsersAndGroupsKey();
// The bytes combined in place with the key (byte i with key byte i mod its length).
void CombineWithUsersKey(uint8_t* data, size_t length);

// A setting's hexadecimal text as bytes; the default when it is absent, empty or not hexadecimal.
std::vector<uint8_t> KeySetting(const char* name, const std::vector<uint8_t>& fallback);
