// The URLs of file transfers, and the questions for what they leave out.
#pragma once

#include <string>
#include <string_view>

/// The most characters in any part of a location.
constexpr size_t CLIC_TRANSFER_FIELD_MAX = 255;

enum class transfer_protocol_t { scp, tftp, ftp };

struct transfer_scheme_t {
    std::string_view prefix;
    transfer_protocol_t protocol;
    bool ipv6;
};

/// Null for a text that begins with none of the schemes, in whatever case.
const transfer_scheme_t* clic_find_transfer_scheme(std::string_view text);
/// Whether a text begins with a scheme, known or not, rather than being a local path.
bool clic_has_scheme(std::string_view text);

struct remote_file_t {
    const transfer_scheme_t& scheme;
    std::string user = {};
    std::string password = {};
    std::string host = {}; ///< without brackets
    std::string path = {};

    /// The whole location, without the password.
    std::string display_name() const;
};

namespace transfer_field {
constexpr unsigned host = 0x1;
constexpr unsigned user = 0x2;
constexpr unsigned password = 0x4;
constexpr unsigned path = 0x8;
} // namespace transfer_field

/// Asks for the fields, in the order above. CLI_ERROR when the user gives up.
int clic_copy_prompt_field(remote_file_t& file, unsigned fields);

// Each fills `file` from a URL of its scheme and from the terminal. After CLI_OK no user or host
// can be taken for an option. A malformed ftp URL gives CLI_ERROR_TOK_AMBIGUOUS.
int clic_parse_scp_url(std::string_view url, remote_file_t& file);
int clic_parse_tftp_url(std::string_view url, remote_file_t& file);
int clic_parse_ftp_url(std::string_view url, remote_file_t& file, std::string_view session_user);
