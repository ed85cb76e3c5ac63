#include "platform/aaa/password.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include <crypt.h>
#include <fcntl.h>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include "platform/system/root.h"

// A reversible text is a tag and the clear text under a key stream. The tag is a keyed hash of the
// clear text and also the stream's nonce, so it both authenticates and needs no randomness.

namespace {

using bytes_t = std::vector<unsigned char>;

constexpr size_t tag_size = 16;
constexpr int base64_variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

struct secret_key_t {
    std::array<unsigned char, crypto_kdf_KEYBYTES> bytes;
    ~secret_key_t() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool sodium_ready()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool read_key(const std::string& path, secret_key_t& key)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const ssize_t size = read(fd, key.bytes.data(), key.bytes.size());
    close(fd);
    return size == static_cast<ssize_t>(key.bytes.size());
}

// The key appears whole or not at all, and the first of two racing processes wins.
void create_key(const std::string& path)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    secret_key_t key;
    randombytes_buf(key.bytes.data(), key.bytes.size());
    const bool whole =
        write(fd, key.bytes.data(), key.bytes.size()) == static_cast<ssize_t>(key.bytes.size());
    if (whole && fsync(fd) == 0)
        std::ignore = link(temporary.c_str(), path.c_str());
    close(fd);
    unlink(temporary.c_str());
}

class cipher_c {
public:
    // Only encryption makes a missing key.
    bool load(int type, bool create)
    {
        if (!sodium_ready() || (type != DREFT_CRYPT_REVERSIBLE && type != DREFT_CRYPT_TYPE_7))
            return false;
        const std::string path = cli_host_path(DREFT_KEY_FILE);
        secret_key_t master;
        if (!read_key(path, master)) {
            if (!create || geteuid() != cli_service_uid())
                return false;
            create_key(path);
            if (!read_key(path, master))
                return false;
        }
        derive(m_tag_key, master, type, "pw-tag--");
        derive(m_stream_key, master, type, "pw-strm-");
        return true;
    }

    void make_tag(const unsigned char* clear, size_t size, unsigned char* tag) const
    {
        crypto_generichash(tag, tag_size, clear, size, m_tag_key.bytes.data(),
                           m_tag_key.bytes.size());
    }

    // Encrypts or decrypts what follows the tag.
    void apply_stream(bytes_t& sealed) const
    {
        unsigned char nonce[crypto_stream_xchacha20_NONCEBYTES] = {};
        std::copy_n(sealed.begin(), tag_size, nonce);
        unsigned char* const body = sealed.data() + tag_size;
        crypto_stream_xchacha20_xor(body, body, sealed.size() - tag_size, nonce,
                                    m_stream_key.bytes.data());
    }

private:
    static void derive(secret_key_t& key, const secret_key_t& master, int type, const char* use)
    {
        crypto_kdf_derive_from_key(key.bytes.data(), key.bytes.size(), static_cast<uint64_t>(type),
                                   use, master.bytes.data());
    }

    secret_key_t m_tag_key;
    secret_key_t m_stream_key;
};

std::string encode(const bytes_t& bytes, int type)
{
    std::vector<char> text(bytes.size() * 2 + 1);
    return type == DREFT_CRYPT_TYPE_7
               ? sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size())
               : sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                                   base64_variant);
}

// Empty for a text that is not of the type's alphabet.
bytes_t decode(std::string_view text, int type)
{
    bytes_t bytes(text.size() + 1);
    size_t size = 0;
    const int result = type == DREFT_CRYPT_TYPE_7
                           ? sodium_hex2bin(bytes.data(), bytes.size(), text.data(), text.size(),
                                            nullptr, &size, nullptr)
                           : sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(),
                                               nullptr, &size, nullptr, base64_variant);
    bytes.resize(result == 0 ? size : 0);
    return bytes;
}

// Keeps a terminal from echoing. Ctrl-C then only ends the line, so that no signal leaves it mute.
class echo_off_c {
public:
    explicit echo_off_c(int fd) : m_fd(fd), m_is_terminal(tcgetattr(fd, &m_saved) == 0)
    {
        if (!m_is_terminal)
            return;
        termios quiet = m_saved;
        quiet.c_lflag = (quiet.c_lflag | ICANON) & ~tcflag_t{ECHO | ISIG};
        quiet.c_iflag |= ICRNL;
        quiet.c_cc[VEOL] = m_saved.c_cc[VINTR];
        tcsetattr(fd, TCSADRAIN, &quiet);
    }
    ~echo_off_c()
    {
        if (m_is_terminal)
            tcsetattr(m_fd, TCSADRAIN, &m_saved);
    }
    echo_off_c(const echo_off_c&) = delete;
    echo_off_c& operator=(const echo_off_c&) = delete;

    bool is_interrupt(char c) const
    {
        return m_is_terminal && static_cast<cc_t>(c) == m_saved.c_cc[VINTR];
    }

    /// At a terminal, a key that came while the line editor had it ends a line with a carriage
    /// return.
    bool ends_line(char c) const { return c == '\n' || (m_is_terminal && c == '\r'); }

private:
    int m_fd;
    termios m_saved{};
    bool m_is_terminal;
};

} // namespace

std::optional<std::string> dreft_crypt(std::string_view clear, int type)
{
    cipher_c cipher;
    if (!cipher.load(type, true))
        return std::nullopt;
    bytes_t sealed(tag_size + clear.size());
    std::copy(clear.begin(), clear.end(), sealed.begin() + tag_size);
    cipher.make_tag(sealed.data() + tag_size, clear.size(), sealed.data());
    cipher.apply_stream(sealed);

    std::string text = encode(sealed, type);
    if (text.size() > DREFT_MAX_ENCRYPTED_LENGTH)
        return std::nullopt;
    return text;
}

std::optional<std::string> dreft_decrypt(std::string_view encrypted, int type)
{
    cipher_c cipher;
    if (encrypted.empty() || !cipher.load(type, false))
        return std::nullopt;
    bytes_t sealed = decode(encrypted, type);
    if (sealed.size() < tag_size)
        return std::nullopt;
    cipher.apply_stream(sealed);

    unsigned char tag[tag_size];
    cipher.make_tag(sealed.data() + tag_size, sealed.size() - tag_size, tag);
    if (sodium_memcmp(tag, sealed.data(), tag_size) != 0)
        return std::nullopt;
    return std::string(sealed.begin() + tag_size, sealed.end());
}

std::optional<std::string> dreft_crypt_with_salt(std::string_view clear, uint32_t salt)
{
    char setting[16];
    snprintf(setting, sizeof setting, "$5$%08x$", salt);
    const auto work = std::make_unique<crypt_data>();
    const char* const hash =
        crypt_rn(std::string(clear).c_str(), setting, work.get(), sizeof *work);
    if (!hash)
        return std::nullopt;
    return hash;
}

void dreft_random(void* buffer, size_t size)
{
    sodium_ready();
    randombytes_buf(buffer, size);
}

std::optional<std::string> dreft_getpass(const char* prompt)
{
    const echo_off_c terminal(STDIN_FILENO);
    fflush(stdout);
    fputs(prompt, stderr);

    // Byte by byte: what follows the line belongs to whoever reads next.
    std::string password;
    char c = 0;
    ssize_t size = 0;
    while ((size = read(STDIN_FILENO, &c, 1)) == 1 && !terminal.ends_line(c) &&
           !terminal.is_interrupt(c))
        password += c;
    fputs("\n", stderr);
    if (size == 1 ? !terminal.ends_line(c) : size < 0 || password.empty())
        return std::nullopt;
    return password;
}
