// Locations as command arguments: the schemes, parsing, and completion.
#pragma once

#include "cli_tirel/glib_types.h"
#include "qel/uri.h"

#include <cstdint>

struct tirel_uri_entry_t {
    uint32_t mask;
    char scheme[32];
    char scheme_prefix[32]; // with the colon
    char help_text[64];
    uint32_t platform_valid;
    uint32_t remote; // its paths are not completed
};

extern tirel_uri_entry_t tirel_uri_table[18];
extern int tirel_uri_table_size;

// The data of each cell of a match list.
struct uri_match_t {
    char* name;
    char* help;
};

extern "C" {

// Takes the scheme names, and which can be used, from the platform. The first form also puts the
// current directory at the root of bootflash.
void tirel_init_uri_param();
void tirel_init_uri_param_dont_reset();

// A row's index, or -1.
int tirel_uri_table_get_entry_by_scheme(const char* scheme);
int tirel_uri_table_get_entry_by_scheme_suffix(const char* suffix, const char* name);
int tirel_uri_table_get_entry_by_mask(uint32_t mask);

// A record from malloc, with a bare path resolved against the current directory. Null for a text
// that is no location of an `allowed` scheme, leaves the scheme's root or does not fit.
uri_info_t* tirel_parse_uri(const char* text, uint32_t allowed);

uri_info_t* tirel_uri_info_create(uint32_t mask, const char* scheme, const char* username,
                                  const char* password, const char* authority, const char* server,
                                  int port, const char* path);

// Asks for the server of a scheme that needs one, when `*server` is null; the caller frees it.
int tirel_uri_check_server(uint32_t mask, char** server, const char* name);

// -1 when the scheme, server or user name is too long, else 0.
int tirel_uri_bounds_check(const uri_info_t* uri);
int tirel_uri_platform_validate(const char* scheme);
int tirel_uri_is_local_server(const uri_info_t* uri);

// What can follow `text`: schemes, or the entries of a directory. Returns 0, or -1 and no list.
int tirel_uri_cmd_matches_get(const char* text, uint32_t allowed, GSList** matches);
GSList* tirel_uri_scheme_matches_get(const char* text, uint32_t allowed);
GSList* tirel_uri_completion_get(const char* text, const char* scheme, const char* path);
GSList* add_match_uri(GSList* matches, const char* name, const char* help);
void clear_match_list(GSList* matches);
}
