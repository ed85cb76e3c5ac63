#include "cli_tirel/uri/dir_stack.h"
#include "cli_tirel/uri/shell_uri.h"
#include "platform/log/debug.h"
#include "platform/uri/locations.h"

#include <glib.h>

namespace {

uri_match_t* new_match(const char* name, const char* help)
{
    uri_match_t* match = g_new(uri_match_t, 1);
    *match = {g_strdup(name ? name : ""), g_strdup(help ? help : "")};
    return match;
}

void free_match(void* data)
{
    auto* match = static_cast<uri_match_t*>(data);
    g_free(match->name);
    g_free(match->help);
    g_free(match);
}

} // namespace

GSList* add_match_uri(GSList* matches, const char* name, const char* help)
{
    return g_slist_append(matches, new_match(name, help));
}

void clear_match_list(GSList* matches)
{
    g_slist_free_full(matches, free_match);
}

GSList* tirel_uri_scheme_matches_get(const char* text, uint32_t allowed)
{
    tirel_init_uri_param_dont_reset();
    GSList* matches = nullptr;
    for (int i = 0; text && i < tirel_uri_table_size; ++i) {
        const tirel_uri_entry_t& row = tirel_uri_table[i];
        CLI_TRACE(trace_bit::parsing, "i %d %x [%s] [%s] [%s] %d %d allow %x", i, row.mask,
                  row.scheme, row.scheme_prefix, row.help_text, int(row.platform_valid),
                  int(row.remote), allowed);
        CLI_TRACE(trace_bit::parsing, "uri tbl %s <> [%s]\n uri tbl %x <> %x mask %x",
                  row.scheme_prefix, text, row.mask, allowed, row.mask & allowed);
        if (!(row.mask & allowed) || !row.platform_valid)
            CLI_TRACE(trace_bit::parsing, "%s mask did not match %x != %x allow %d", row.scheme,
                      row.mask, allowed, int(row.platform_valid));
        else if (std::string_view(row.scheme_prefix).starts_with(text))
            matches = add_match_uri(matches, row.scheme_prefix, row.help_text);
    }
    return matches;
}

GSList* tirel_uri_completion_get(const char* text, const char*, const char*)
{
    // Built backwards, since appending walks the list and a directory may be large.
    GSList* matches = nullptr;
    for (const std::string& completion : uriutil_complete(text))
        matches = g_slist_prepend(matches, new_match(completion.c_str(), ""));
    return g_slist_reverse(matches);
}

int tirel_uri_cmd_matches_get(const char* text, uint32_t allowed, GSList** matches)
{
    *matches = nullptr;
    uri_info_t uri{};
    if (*text && qel_xml_parse_uri(&uri, text) != 0)
        return -1;
    if (!uri.scheme[0]) {
        *matches = tirel_uri_scheme_matches_get(text, allowed);
        return 0;
    }

    const int index = tirel_uri_table_get_entry_by_scheme(uri.scheme);
    if (index < 0)
        return -1;
    const tirel_uri_entry_t& row = tirel_uri_table[index];
    if (!(row.mask & allowed))
        return 0;
    if (row.remote)
        *matches = add_match_uri(nullptr, row.scheme_prefix, row.help_text);
    else if (tirel_uri_path_check(uri.scheme, uri.path) == 0)
        *matches = tirel_uri_completion_get(text, uri.scheme, uri.path);
    return *matches ? 0 : -1;
}
