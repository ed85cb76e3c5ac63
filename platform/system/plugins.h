// Plug-ins: sets of libraries that shells load at run time. Plug-in N is the directory
// /orva/plugin/N, which holds its libraries in lib/ and, while it runs, its name in the file
// "name".
#pragma once

#include <cstddef>
#include <string>

struct plugin_record_t {
    char swid[256]; // the name of its directory
    char name[256];
    char reserved[256];
};
static_assert(sizeof(plugin_record_t) == 768);

constexpr int max_running_plugins = 32;

// A path of the switch.
std::string plugin_directory(int id);

// Fills up to max_running_plugins records, in the order of the ids. Returns 0 or a status.
int get_running_plugins(plugin_record_t* records, int* count);

int plugin_swid_to_id(const plugin_record_t* record, int* id);

// Opens the plug-in's libraries for good, with their symbols visible to the whole process. Those
// that fail are noted in the debug history. Returns how many are open.
int dll_open_avail_libs(int id, const plugin_record_t* record);
