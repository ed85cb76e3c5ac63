// A line on its way into or out of the database.
#pragma once

#include "cli_private/grammar/command_token_data.h"
#include "cli_private/grammar/parse_context.h"

struct nv_parsed_line_t {
    nv_parsed_line_t(clis_c* server, std::string_view text)
        : line(text), args(server), m_server(server)
    {
    }

    /// Parses the line in a mode, without asking any component about its values.
    bool parse(const char* mode);
    /// The line as it may be logged: with its secrets masked or, unparsed, only its first word.
    std::string for_log() const;
    /// Rewrites the parsed line without clear passwords. False when one cannot be encrypted.
    bool encrypt_passwords();

    std::string line;
    parse_context_c args;
    command_token_data_c* command = nullptr;

private:
    clis_c* m_server;
};

/// Whether an executed line is to be stored, as opposed to removing what is stored.
bool nv_is_addition(const nv_parsed_line_t& parsed, bool force_add, bool skip_default_check);

/// The mode of `nv_format_password_line` that hides every password.
constexpr unsigned NV_PASSWORDS_MASKED = 255;

/// Rebuilds a line from its arguments. In any other non-zero `mode`, clear passwords are encrypted,
/// in `args` too.
void nv_format_password_line(std::string& out, tlv_ptrs_c& args, unsigned mode);

/// The `iib_layer` that a line puts its interface in; nothing for most lines.
std::optional<uint8_t> nv_layer_set_by(std::string_view line);
