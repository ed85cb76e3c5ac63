#include "programs/qeld/state.h"

#include "cli_tirel/daemon/protocol.h"
#include "cli_tirel/session/session.h"
#include "platform/transport/zeq.h"
#include "platform/values/text.h"

#include <cerrno>

namespace {

using table_t = daemon_state_c::table_t;

constexpr char store_name[] = "qeld";
constexpr char settings_key[] = "settings";
constexpr char privilege_key[] = "privilege";

// Aliases are the same in any letter case; variables are not.
std::string key_of(table_t table, std::string_view name)
{
    return static_cast<char>(table) +
           (table == table_t::aliases ? text_upper(name) : std::string(name));
}

rvd2_datum_t datum(std::string& bytes)
{
    return {bytes.data(), static_cast<uint32_t>(bytes.size())};
}

} // namespace

daemon_state_c::daemon_state_c()
{
    set_text_field(m_settings.hostname, qeld_default_hostname);
    m_settings.syslog_level = -1;
    m_settings.sup_state = sup_state_active;
    m_settings.user_mode = user_mode_normal;
    m_settings.log_all = 1;
}

daemon_state_c::~daemon_state_c()
{
    if (m_store != RVD2_NO_HANDLE)
        rvd2_close(m_store);
}

int daemon_state_c::load()
{
    int error = 0;
    m_store = rvd2_open(store_name, RVD2_OPEN_CREATE, &error);
    if (m_store == RVD2_NO_HANDLE)
        return error;

    char key[64];
    char value[sizeof(qeld_alias_entry_t)];
    for (error = rvd2_move2location(m_store, rvd2_location::first); error == 0;
         error = rvd2_move2location(m_store, rvd2_location::next)) {
        rvd2_datum_t key_read{key, sizeof key};
        rvd2_datum_t value_read{value, sizeof value};
        if (rvd2_getkey(m_store, &key_read) == 0 && rvd2_getvalue(m_store, &value_read) == 0)
            restore({key, key_read.length}, {value, value_read.length});
    }
    return error == ENOENT ? 0 : error;
}

void daemon_state_c::restore(std::string_view key, std::string_view value)
{
    if (key == privilege_key) {
        m_privilege = value == "1";
    } else if (key == settings_key) {
        m_settings = qeld_take<qel_cfg_info_t>(value).value_or(m_settings);
        // These two describe the run of the switch that has ended.
        m_settings.sup_state = sup_state_active;
        m_settings.user_mode = user_mode_normal;
    } else if (const size_t end = value.find('\0'); end != value.npos) {
        m_tables[static_cast<table_t>(key.front())][std::string(key)] = {
            std::string(value.substr(0, end)), std::string(value.substr(end + 1))};
    }
}

int daemon_state_c::write(std::string key, std::string value)
{
    return rvd2_store(m_store, datum(key), datum(value));
}

int daemon_state_c::set_settings(const qel_cfg_info_t& settings)
{
    const int error = write(settings_key, std::string(zeq_bytes(settings)));
    if (error == 0)
        m_settings = settings;
    return error;
}

int daemon_state_c::set_privilege(bool enabled)
{
    const int error = write(privilege_key, enabled ? "1" : "0");
    if (error == 0)
        m_privilege = enabled;
    return error;
}

const daemon_state_c::entry_t* daemon_state_c::find(table_t table, std::string_view name)
{
    const entries_t& entries = m_tables[table];
    const auto found = entries.find(key_of(table, name));
    return found != entries.end() ? &found->second : nullptr;
}

int daemon_state_c::set_entry(table_t table, std::string_view name,
                              std::optional<std::string_view> text)
{
    std::string key = key_of(table, name);
    const int error = text ? write(key, std::string(name).append(1, '\0').append(*text))
                           : rvd2_delete(m_store, datum(key), 1);
    if (error != 0)
        return error;
    if (text)
        m_tables[table][key] = {std::string(name), std::string(*text)};
    else
        m_tables[table].erase(key);
    return 0;
}
