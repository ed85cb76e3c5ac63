// Hashed and reversibly encrypted passwords. Every encoded form is one word of a command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Encryption types, as typed before a password.
constexpr int DREFT_CRYPT_CLEAR = 0;
constexpr int DREFT_CRYPT_REVERSIBLE = 3;
constexpr int DREFT_CRYPT_HASHED = 5;
constexpr int DREFT_CRYPT_TYPE_7 = 7; // also reversible, in hexadecimal

// The longest encrypted text: it must fit a password record. Type 3 then takes 176 clear bytes.
constexpr size_t DREFT_MAX_ENCRYPTED_LENGTH = 256;

// The key of the reversible types: made on first use, readable by the root's owner alone.
constexpr char DREFT_KEY_FILE[] = "/orva/etc/password.key";

// Encrypts with a reversible type. Under one root a text always gives the same result, so that
// configurations can be compared. Nothing when the text is too long or the key cannot be read, as
// in the shell of any user but the owner: such a shell leaves the encryption to the server.
std::optional<std::string> dreft_crypt(std::string_view clear, int type = DREFT_CRYPT_REVERSIBLE);

// The clear text; nothing when `encrypted` was not made by dreft_crypt with this type and key.
std::optional<std::string> dreft_decrypt(std::string_view encrypted, int type);

// Hashes as DREFT_CRYPT_HASHED, in the format of crypt(3).
std::optional<std::string> dreft_crypt_with_salt(std::string_view clear, uint32_t salt);

// Fills the buffer with unpredictable bytes.
void dreft_random(void* buffer, size_t size);

// Prints the prompt and reads a line from standard input without echo.
// Nothing at the end of input or when interrupted.
std::optional<std::string> dreft_getpass(const char* prompt);
