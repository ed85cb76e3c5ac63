/*
 * Carries out store requests: each record is checked, its sender's permission tested, the daemon's
 * state changed and the sessions told. apply() picks the handler by the header's item. Handlers
 * return EINVAL for malformed input before they look at permission, and announce only after the
 * state has accepted the change. Raised events are the exception, as they touch no state and are
 * just passed on to the subscribers.
 */
#include "programs/qeld/changes.h"

#include "cli_tirel/variables/variables.h"
#include "platform/system/root.h"
#include "platform/values/text.h"
#include "programs/qeld/access.h"

#include <cerrno>

namespace {

using table_t = daemon_state_c::table_t;

// Ties a numeric setting to its field in the settings, to the opcode that announces it and to the
// least value it takes. Rows that leave out the last two get the general update opcode and 0.
struct number_setting_t {
    qeld_setting_t setting;
    int32_t qel_cfg_info_t::*field;
    uint32_t notification = QEL_STATE_CHANGE_UPDATE;
    int32_t least = 0;
};

// A setting without a row here is refused with EINVAL. The syslog level alone may be -1; for
// vty_timeout, say, 0 is accepted and -1 is not.
constexpr number_setting_t number_settings[] = {
    {qeld_setting_t::syslog_level, &qel_cfg_info_t::syslog_level, QEL_STATE_CHANGE_UPDATE, -1},
    {qeld_setting_t::sup_state, &qel_cfg_info_t::sup_state},
    {qeld_setting_t::user_mode, &qel_cfg_info_t::user_mode},
    {qeld_setting_t::console_timeout, &qel_cfg_info_t::console_timeout},
    {qeld_setting_t::vty_timeout, &qel_cfg_info_t::vty_timeout},
    {qeld_setting_t::max_concurrent_sessions, &qel_cfg_info_t::max_concurrent_sessions},
    {qeld_setting_t::abs_timeout, &qel_cfg_info_t::abs_timeout, ZEQ_OPC_QEL_ABS_TIMEOUT},
    {qeld_setting_t::logout_warning, &qel_cfg_info_t::logout_warning, ZEQ_OPC_QEL_LOGOUT_WARNING},
    {qeld_setting_t::log_all, &qel_cfg_info_t::log_all},
};

// These texts end up in every user's prompt and command lines.
template <size_t Size>
bool is_printable(const char (&field)[Size])
{
    // Taking each character as unsigned keeps bytes above 127, as in UTF-8 text, from comparing as
    // negative and so being refused as control characters.
    return qeld_is_terminated(field) &&
           std::ranges::none_of(get_text_field(field), [](unsigned char c) { return c < ' '; });
}

template <size_t Size>
bool is_word(const char (&field)[Size])
{
    // Names are put into the command line that permission is checked for, where a space would make
    // one name look like several words. The printable test comes first because strchr() needs a
    // terminated string.
    return is_printable(field) && field[0] && !std::strchr(field, ' ');
}

template <typename Change>
std::optional<Change> take_entry_change(std::string_view body)
{
    const auto change = qeld_take<Change>(body);
    return change && is_word(change->name) && is_printable(change->text) ? change : std::nullopt;
}

} // namespace

int change_request_c::apply(std::string_view record)
{
    const auto header = qeld_take<qeld_request_header_t>(record);
    // The length has to match exactly, so a record that is cut short or has extra bytes is refused
    // before a handler sees it.
    if (!header || header->length != record.size())
        return EINVAL;
    switch (header->item) {
    case qeld_item_t::store_alias:
        return change_alias(record);
    case qeld_item_t::store_variable:
        return change_variable(record);
    case qeld_item_t::store_privilege:
        return change_privilege(record);
    case qeld_item_t::store_setting:
        return change_setting(record);
    case qeld_item_t::raise_event:
        return raise_event(record);
    default:
        return EINVAL;
    }
}

template <typename Change>
int change_request_c::change_entry(table_t table, qeld_update_t kind, const Change& change)
{
    // A removal is passed to the state as no text at all, which keeps it apart from storing an
    // empty text.
    const auto text = change.remove ? std::nullopt : std::optional(get_text_field(change.text));
    const int error = m_state.set_entry(table, change.name, text);
    // The sessions get the change just as it was requested, removal flag included, and only once
    // the state has taken it.
    if (error == 0)
        announce_update(kind, zeq_bytes(change));
    return error;
}

int change_request_c::change_alias(std::string_view body)
{
    const auto change = take_entry_change<qeld_alias_change_t>(body);
    // An alias must stand for something unless it is being removed; a variable, by contrast, may
    // be set to an empty text.
    if (!change || (!change->remove && !change->text[0]))
        return EINVAL;
    // The check is made for the command the user would have typed, name included: removing or
    // defining "ll" both need the right to "cli alias name ll".
    if (!may_run_config_command(m_user, text_format("cli alias name %s", change->name)))
        return EACCES;
    return change_entry(table_t::aliases, qeld_update_t::alias, *change);
}

int change_request_c::change_variable(std::string_view body)
{
    const auto change = take_entry_change<qeld_variable_change_t>(body);
    if (!change || std::strlen(change->text) > max_variable_value)
        return EINVAL;
    if (!may_run_config_command(m_user, text_format("cli var name %s", change->name)))
        return EACCES;
    // Sessions never overwrite a variable, so of two that define one at once the later must lose.
    const auto* defined = m_state.find(table_t::variables, change->name);
    // Repeating a definition with the same text succeeds. Once x is "1", setting it to "2" gives
    // EEXIST until x has been removed.
    if (defined && !change->remove && defined->text != change->text)
        return EEXIST;
    return change_entry(table_t::variables, qeld_update_t::variable, *change);
}

int change_request_c::change_privilege(std::string_view body)
{
    const auto change = qeld_take<qeld_privilege_change_t>(body);
    if (!change)
        return EINVAL;
    if (!cli_is_service_user(m_user))
        return EACCES;
    // The request says whether to disable, while the state holds whether it is enabled, so the
    // flag is inverted here; the announcement keeps the request's sense.
    const int error = m_state.set_privilege(!change->disable);
    if (error == 0)
        announce_update(qeld_update_t::privilege, zeq_bytes(*change));
    return error;
}

int change_request_c::change_setting(std::string_view body)
{
    const auto change = qeld_take<qeld_setting_change_t>(body);
    if (!change)
        return EINVAL;
    // The change is made on a copy, so every early return below leaves the daemon's settings as
    // they were.
    qel_cfg_info_t settings = m_state.settings();
    uint32_t notification = QEL_STATE_CHANGE_UPDATE;

    if (change->setting == qeld_setting_t::hostname) {
        if (!is_word(change->text))
            return EINVAL;
        if (!may_run_config_command(m_user, text_format("hostname %s", change->text)))
            return EACCES;
        set_text_field(settings.hostname, change->text);
    } else {
        const auto* row =
            std::ranges::find(number_settings, change->setting, &number_setting_t::setting);
        if (row == std::end(number_settings) || change->number < row->least)
            return EINVAL;
        // Numeric settings are open to service users only, whereas a hostname needs just the right
        // to the matching configuration command.
        if (!cli_is_service_user(m_user))
            return EACCES;
        settings.*row->field = change->number;
        notification = row->notification;
    }

    const int error = m_state.set_settings(settings);
    // The general update carries no payload. Settings with an opcode of their own, such as
    // abs_timeout, send the new number along.
    if (error == 0)
        announce(notification,
                 notification != QEL_STATE_CHANGE_UPDATE ? zeq_bytes(change->number) : "");
    return error;
}

int change_request_c::raise_event(std::string_view body)
{
    const auto opcode = qeld_take<uint32_t>(body);
    // Only opcodes listed in qeld_notifications can be raised, so a sender cannot have the daemon
    // broadcast arbitrary ones.
    if (!opcode || std::ranges::count(qeld_notifications, *opcode) == 0)
        return EINVAL;
    if (!cli_is_service_user(m_user))
        return EACCES;
    announce(*opcode, body);
    return 0;
}

void change_request_c::announce(uint32_t opcode, std::string_view payload) const
{
    zeq_send(m_handle, ZEQ_SAP_SUBSCRIBERS, opcode, payload.data(), payload.size(), nullptr);
}

void change_request_c::announce_update(qeld_update_t kind, std::string_view change) const
{
    // All kinds of entry update share one opcode, so this header gives the kind and the size of
    // the change that follows it.
    const qeld_update_header_t header{kind, static_cast<uint32_t>(change.size())};
    announce(ALIAS_UPDATE, std::string(zeq_bytes(header)).append(change));
}
