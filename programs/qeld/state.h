// What the shell daemon keeps. Every change reaches the store before it takes effect, and gives 0
// or an errno value.
#pragma once

#include "cli_tirel/session/shared_settings.h"
#include "platform/store/rvd2.h"

#include <map>
#include <optional>
#include <string>

class daemon_state_c {
public:
    struct entry_t {
        std::string name;
        std::string text;
    };
    // The letter that begins the keys of the table's entries in the store.
    enum class table_t : char { aliases = 'a', variables = 'v' };
    using entries_t = std::map<std::string, entry_t>;

    daemon_state_c();
    ~daemon_state_c();
    daemon_state_c(const daemon_state_c&) = delete;
    daemon_state_c& operator=(const daemon_state_c&) = delete;

    int load();

    const qel_cfg_info_t& settings() const { return m_settings; }
    int set_settings(const qel_cfg_info_t& settings);

    bool privilege() const { return m_privilege; }
    int set_privilege(bool enabled);

    const entries_t& entries(table_t table) { return m_tables[table]; }
    const entry_t* find(table_t table, std::string_view name);
    // Without a text, removes the entry.
    int set_entry(table_t table, std::string_view name, std::optional<std::string_view> text);

private:
    int write(std::string key, std::string value);
    void restore(std::string_view key, std::string_view value);

    rvd2_handle_t m_store = RVD2_NO_HANDLE;
    qel_cfg_info_t m_settings{};
    bool m_privilege = false;
    std::map<table_t, entries_t> m_tables; // each by the entries' keys
};
