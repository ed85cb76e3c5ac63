/*
 * Splits a location text into the fields of a uri_info_t and sets its type from the scheme table.
 * The scheme is settled first, then the optional authority, then the type, which depends on the
 * server, and last the path. The helpers write straight into the caller's record, so a failed
 * parse can leave it partly filled. Parts that do not fit their field are refused.
 */
#include "platform/system/syserr.h"
#include "platform/uri/locations.h"
#include "platform/uri/schemes.h"
#include "platform/values/text.h"

#include <cerrno>

namespace {

constexpr auto npos = std::string_view::npos;

template <size_t Size>
bool store(char (&field)[Size], std::string_view text)
{
    // The field is written even when the text is too long. One byte stays for the terminator: a
    // field of 8 takes at most 7 characters.
    set_text_field(field, text);
    return text.size() < Size;
}

// These names end up as arguments of copy programs, which must not take them for options.
bool is_plain_name(std::string_view name, std::string_view punctuation)
{
    // An empty name passes, so a location may leave out its server.
    return !name.starts_with('-') && std::ranges::all_of(name, [&](char c) {
        return is_letter(c) || is_digit(c) || punctuation.find(c) != npos;
    });
}

// "[user[:password]@]server[:port]", where an IPv6 address stands in brackets.
bool parse_authority(uri_info_t& uri, std::string_view text)
{
    // The last '@' ends the user part, so a password may contain one: "bob:p@ss@host:22" gives
    // user "bob", password "p@ss" and leaves "host:22". A colon beyond the '@' belongs to the
    // port, hence the minimum.
    if (const size_t at = text.rfind('@'); at != npos) {
        const size_t colon = std::min(text.find(':'), at);
        if (!store(uri.username, text.substr(0, colon)) || !is_plain_name(uri.username, "._-@\\"))
            return false;
        if (colon < at && !store(uri.password, text.substr(colon + 1, at - colon - 1)))
            return false;
        text.remove_prefix(at + 1);
    }

    const bool bracketed = text.starts_with('[');
    // Searching from the bracket skips the address's own colons: "[fe80::1]:69" gives server
    // "[fe80::1]" and port 69. Without a closing bracket nothing is found, and the check below
    // refuses the whole text.
    const size_t colon = text.find(':', bracketed ? text.find(']') : 0);
    const std::string_view server = text.substr(0, colon);
    if (bracketed ? !server.ends_with(']') || !is_plain_name(server, "[]:.%")
                  : !is_plain_name(server, "._-"))
        return false;
    if (colon != npos) {
        // Port 0 in the record means that none was given, so an explicit 0 is refused like a text
        // that is no number.
        uri.port = text_to_number<uint16_t>(text.substr(colon + 1)).value_or(0);
        if (uri.port == 0)
            return false;
    }
    if (!store(uri.server, server))
        return false;
    set_text_field(uri.authority, uri_authority(uri));
    return true;
}

int parse_path(uri_info_t& uri, const uri_scheme_t& scheme, std::string_view text)
{
    std::optional<std::string> path(text);
    // Resolving against an empty top refuses a ".." that climbs out, with EACCES. Paths of other
    // schemes keep their dots and merely gain a leading slash: "image" becomes "/image", while an
    // empty path stays empty.
    if (scheme.directory)
        path = uri_map_targetfs_path_cat("", text);
    else if (!text.empty() && !text.starts_with('/'))
        path->insert(0, 1, '/');
    if (!path)
        return syserr_status(EACCES);
    return store(uri.path, *path) ? 0 : syserr_status(ENAMETOOLONG);
}

uint32_t type_of(const uri_scheme_t& scheme, std::string_view server)
{
    const bool own_bootflash = scheme.type == URI_BOOTFLASH && scheme.is_here(server);
    return own_bootflash ? URI_BOOTFLASH | URI_BOOTFLASH_LOCAL : scheme.type;
}

} // namespace

int qel_xml_parse_uri2(uri_info_t* uri, const char* text, const char* current_scheme)
{
    *uri = {};
    std::string_view rest = text ? text : "";
    // The record has been cleared by now, so neither text may point into it. Bytes are compared as
    // unsigned, or those from 0x80 up could count as negative and be refused.
    if (rest.empty() || std::ranges::any_of(rest, [](unsigned char c) { return c < ' '; }))
        return syserr_status(EINVAL);

    const size_t colon = rest.find(':');
    // A colon after the first slash is part of a path: "/dir/a:b" has no scheme. With no colon at
    // all, npos is never less, so the text is a bare path.
    const bool has_scheme = colon < rest.find('/');
    const uri_scheme_t* scheme =
        uri_scheme_find(has_scheme                          ? rest.substr(0, colon)
                        : current_scheme && *current_scheme ? current_scheme
                                                            : "bootflash");
    if (!scheme)
        return syserr_status(EPROTONOSUPPORT);
    if (!has_scheme) {
        uri->type = type_of(*scheme, "");
        // A bare path is kept as typed, with no slash added and no ".." resolved.
        return store(uri->path, rest) ? 0 : syserr_status(ENAMETOOLONG);
    }

    set_text_field(uri->scheme, scheme->name);
    rest.remove_prefix(colon + 1);
    if (rest.starts_with("//")) {
        // Without a path the authority runs to the end and the path is empty. "//bob@host/a" gives
        // "bob@host" and leaves "/a".
        const size_t end = std::min(rest.find('/', 2), rest.size());
        if (!parse_authority(*uri, rest.substr(2, end - 2)))
            return syserr_status(EINVAL);
        rest.remove_prefix(end);
    }
    // Must follow the authority, since the server decides whether the bootflash is this
    // supervisor's own.
    uri->type = type_of(*scheme, uri->server);
    return parse_path(*uri, *scheme, rest);
}

int qel_xml_parse_uri(uri_info_t* uri, const char* text)
{
    return qel_xml_parse_uri2(uri, text, nullptr);
}

// Does none of the parser's checks on names, ports or paths, and reports nothing; the caller
// answers for the values.
void qel_uri_info_populate(uri_info_t* uri, const char* scheme, const char* username,
                           const char* password, const char* authority, const char* server,
                           int port, const char* path)
{
    // Through a copy, since the texts may be the record's own.
    uri_info_t filled = *uri;
    set_text_field(filled.scheme, scheme ? scheme : "");
    set_text_field(filled.username, username ? username : "");
    set_text_field(filled.password, password ? password : "");
    set_text_field(filled.authority, authority ? authority : "");
    set_text_field(filled.server, server ? server : "");
    set_text_field(filled.path, path ? path : "");
    filled.port = port;
    *uri = filled;
}
