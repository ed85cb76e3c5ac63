/*
 * Keeps the applied commands as a tree of records below a root bound to the command "conf t". An
 * executed command enters through `handle_single_cmd`, which splits off the parent's fq, finds or
 * creates that parent, parses the last line in its mode, updates the interface cache and then
 * stores or removes a record as `nv_is_addition` decides. `add_command` and the deleting methods
 * act on the records an fq names without asking that question. `init` has to succeed first: a null
 * `m_mode_tree` makes the storing methods refuse work.
 */
#include "cli_private/running_config/cli_nv_db.h"

#include "cli_private/common/comment_lines.h"
#include "cli_private/common/switches.h"
#include "cli_private/common/token_seam.h"
#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/modes/mode_names.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_private/running_config/nv_parsed_line.h"
#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/values/fq.h"

namespace {

/// Where a line of an interface is looked for when the interface's present mode lacks it.
constexpr struct {
    const char* mode;
    uint8_t layer;
} interface_alternates[] = {
    {"/exec/configure/if-switching", iib_layer::switched},
    {"/exec/configure/if-ethernet-switch", iib_layer::switched},
    {"/exec/configure/if-eth-port-channel-switch", iib_layer::switched},
    {"/exec/configure/if-routing", iib_layer::routed},
    {"/exec/configure/if-ethernet", iib_layer::routed},
    {"/exec/configure/if-eth-port-channel", iib_layer::routed},
};
constexpr char last_interface_resort[] = "/exec/configure/if-ethernet-p2p";

bool starts_with_word(const std::string& line, const char* word)
{
    return simple_lexer_c::starts_with(line.c_str(), word);
}

bool is_keyword(const tlv_c* arg)
{
    return arg->type == tlv_type::keyword;
}

/// Whether the line has values, and all are their tokens' defaults.
bool restates_defaults(const nv_parsed_line_t& parsed)
{
    if (parsed.command->has(attribute::store_default))
        return false;
    // Stays false for a line of keywords alone, which therefore never counts as restating
    // defaults.
    bool any = false;
    for (const tlv_c* arg : parsed.args) {
        if (!arg->node || arg->node->is_keyword())
            continue;
        const token_data_c* data = arg->node->data;
        if (!data || !data->has_default ||
            data->default_value != std::string_view(arg->to_string()))
            return false;
        any = true;
    }
    return any;
}

std::string masked_fq(std::string_view fq)
{
    // Only the first word goes to the log, since a later one may be a password.
    return cli_first_word(cli_fq_get_command(fq));
}

} // namespace

// Decides between storing and removing. `always_add` wins over everything, even a "no" form or a
// restated default.
bool nv_is_addition(const nv_parsed_line_t& parsed, bool force_add, bool skip_default_check)
{
    const command_token_data_c& command = *parsed.command;
    if (command.has(attribute::always_add))
        return true;

    const auto is_plain = [&](const tlv_c* arg) {
        return is_keyword(arg) || command.component_tag == arg->label_view();
    };
    bool adds = false;
    // A tri-state command stores its "no" form as a state of its own, and only "default" removes
    // it. A default-on command is implied when given by keywords alone, so it is stored only when
    // negated or when it carries some other argument. For the remaining commands "no" removes.
    if (command.has(attribute::tri_state))
        adds = !starts_with_word(parsed.line, "default");
    else if (command.has(attribute::default_on))
        adds = starts_with_word(parsed.line, "no") || !std::ranges::all_of(parsed.args, is_plain);
    else
        adds = !starts_with_word(parsed.line, "no");
    // `force_add` overrides the form of the line but not the check for defaults; a line that
    // restates them is stored only with `skip_default_check` as well.
    return (adds || force_add) && (skip_default_check || !restates_defaults(parsed));
}

nv_db_c::nv_db_c() : m_root(*this, nullptr)
{
    m_root.m_children.set_sorted(true);
}

// Defined here, where `iib_cache_c` is a complete type, as deleting `m_own_iib_cache` requires.
// `m_root` is declared last and so is destroyed first, while the index and the orphans still
// exist.
nv_db_c::~nv_db_c() = default;

bool nv_db_c::init(clis_c* server)
{
    if (!server) {
        cli_debug_history("log: nv_db_c::init() clis is null");
        return false;
    }
    m_clis = server;
    m_mode_tree = server->get_mode_tree();
    m_loaded = false;
    set_load_file_order_sensitive_option(0);
    if (!g_cli_context_server && !m_own_iib_cache)
        m_own_iib_cache.reset(new iib_cache_c);
    m_iib_cache = g_cli_context_server ? &server->iib_cache : m_own_iib_cache.get();
    if (bind_root())
        return true;
    cli_debug_history("log: Couldn't get configure mode");
    // Marks the database as unbound, which `handle_single_cmd`, `add_command` and
    // `update_cmd_data` test before they work.
    m_mode_tree = nullptr;
    return false;
}

bool nv_db_c::bind_root()
{
    nv_parsed_line_t parsed(m_clis, "conf t");
    // The command may be one for users at a terminal only.
    parsed.args.interactive = true;
    if (!parsed.parse(mode_path::exec))
        return false;
    // The new reference is taken before the old one is given up: on a rebind both may be the same
    // command, whose count must not drop to nothing in between.
    incr_ref_count(parsed.command);
    decr_ref_count(m_root.get_cmd_data());
    m_root.m_line = "conf term";
    m_root.m_chmode = mode_path::configure;
    m_root.m_keys = nv_keys_c(parsed.command, parsed.args);
    return true;
}

void nv_db_c::set_load_file_order_sensitive_option(unsigned on)
{
    if (m_index.is_order_sensitive() == (on != 0))
        return;
    // The index depends on this option, so the records already stored are indexed anew after the
    // switch.
    m_index.set_order_sensitive(on != 0);
    m_root.index_descendants();
}

nv_rec_c::placement nv_db_c::placement() const
{
    return m_index.is_order_sensitive() ? nv_rec_c::placement::appended
                                        : nv_rec_c::placement::sorted;
}

int nv_db_c::flush_updated_entry(nv_rec_c*, unsigned)
{
    return 0;
}

void nv_db_c::incr_ref_count(command_token_data_c* command) const
{
    // Counts taken here are given back by `decr_ref_count`, so switching the counting on midway
    // would release references that were never taken.
    if (m_counts_references && command)
        ++command->use_count;
}

void nv_db_c::decr_ref_count(command_token_data_c* command) const
{
    if (m_counts_references)
        clip_token_data_release(token_type_t::command_end, command);
}

void nv_db_c::set_layer_mode(const std::string& ifname, unsigned layer)
{
    if (iib_rec_c* block =
            m_iib_cache && !ifname.empty() ? m_iib_cache->get_iib(ifname.c_str()) : nullptr)
        block->layer_mode = layer;
}

bool nv_db_c::get_cmd_for_if_mode_change(std::string_view mode, nv_parsed_line_t& parsed,
                                         const std::string& ifname)
{
    if (mode.find(mode_path::interface_prefix) == std::string_view::npos)
        return false;
    // The first mode that accepts the line wins, so the table's order matters: a line valid in
    // both a switched and a routed mode marks the interface as switched.
    for (const auto& alternate : interface_alternates) {
        if (parsed.parse(alternate.mode)) {
            set_layer_mode(ifname, alternate.layer);
            return true;
        }
    }
    return false;
}

nv_rec_c* nv_db_c::find_record(std::string_view fq)
{
    // Both start at the root, so the first command is looked up among its children. A command that
    // isn't found ends the loop with null. Going up is refused, as the fq must describe a single
    // branch.
    nv_rec_c* parent = &m_root;
    nv_rec_c* found = &m_root;
    for (fq_lexer_c lexer(fq); found;) {
        switch (lexer.get_next()) {
        case fq_lexer_c::down:
            parent = found;
            break;
        case fq_lexer_c::command:
            found = parent->find_sub_cmd(lexer.text());
            break;
        case fq_lexer_c::end:
            return found;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

nv_rec_c* nv_db_c::find_single_cmd(const char* fq)
{
    // An fq that names configuration mode itself has an empty remainder and means the root, just
    // like a null or empty one.
    const auto conf = fq ? cli_fq_get_conf(std::string_view(fq)) : std::nullopt;
    if (!fq || !*fq || (conf && conf->empty()))
        return &m_root;
    if (cli_fq_is_single(fq))
        return find_record(fq);
    std::string single;
    return cli_fq_mult_to_single(fq, single) ? find_record(single) : nullptr;
}

bool nv_db_c::find_command(const char* name, const char* parent_name, const char* vrf)
{
    return m_root.find_command(name, parent_name, vrf, false);
}

nv_rec_c* nv_db_c::find_or_create_parent(std::string_view parent_fq, const char* comment,
                                         unsigned crypt, unsigned force_add,
                                         unsigned skip_default_check)
{
    const auto conf = cli_fq_get_conf(parent_fq);
    if (!conf || conf->empty())
        return &m_root;
    if (nv_rec_c* parent = find_record(*conf))
        return parent;

    cli_debug_history("nv:  Parent doesn't exist - creating parent for cmd:(%s)",
                      masked_fq(parent_fq).c_str());
    // Recurses through `handle_single_cmd`, which in turn looks for the parent of this parent;
    // each round drops one line, until an existing record or the root is reached.
    handle_single_cmd(std::string(*conf).c_str(), comment, crypt, force_add, skip_default_check);
    // Searched again because the call above reports nothing and may have stored nothing, for
    // example when the parent's line failed to parse. The result is then null.
    return find_record(*conf);
}

bool nv_db_c::parse_executed(nv_rec_c& parent, std::string_view fq, nv_parsed_line_t& parsed)
{
    if (parent.parse_sub_cmd(parsed, true))
        return true;
    std::string interface;
    // Tried only when the parent's own parsing has failed and the fq lies within an interface.
    // Success also records that interface as switched.
    if (!cli_fq_get_interface(fq, interface) || !parsed.parse(last_interface_resort))
        return false;
    set_layer_mode(interface, iib_layer::switched);
    return true;
}

void nv_db_c::update_interface_cache(nv_rec_c& parent, nv_parsed_line_t& parsed)
{
    if (!m_iib_cache)
        return;
    std::string name;
    if (parsed.command->chmode_mode == mode_path::interface_autochange) {
        m_iib_cache->update_iib("", parsed.args);
    } else if (parsed.command->has(attribute::auto_switch) &&
               cli_get_interface_name(parent.m_line, name)) {
        m_iib_cache->update_iib(name.c_str(), parsed.args);
        if (const auto layer = nv_layer_set_by(parsed.line))
            set_layer_mode(name, *layer);
        // Told last, when the cache already holds the new layer.
        parent.follow_interface_mode(false);
    }
}

void nv_db_c::handle_single_cmd(const char* fq, const char* comment, unsigned crypt,
                                unsigned force_add, unsigned skip_default_check)
{
    if (!m_mode_tree)
        return cli_debug_history("log: m_mode_tree is null");
    std::string_view parent_fq;
    std::string_view line;
    if (!fq || !cli_fq_split(fq, parent_fq, line))
        return cli_debug_history("log: Invalid fq command %s", masked_fq(fq ? fq : "").c_str());

    nv_parsed_line_t parsed(m_clis, line);
    // The comment belongs to the command itself, so parents created on the way get none.
    nv_rec_c* parent =
        find_or_create_parent(parent_fq, nullptr, crypt, force_add, skip_default_check);
    if (!parent)
        return cli_debug_history("nv:  Couldn't create parent '%s' (for cmd %s)",
                                 masked_fq(parent_fq).c_str(), parsed.for_log().c_str());
    if (!parse_executed(*parent, fq, parsed))
        return cli_debug_history("nv:  %s: Couldn't add command '%s' (to mode %s)", __func__,
                                 parsed.for_log().c_str(), parent->chmode_name());

    // Runs before the `dont_store` test, so that the cache also learns from commands that leave no
    // record.
    update_interface_cache(*parent, parsed);
    if (parsed.command->has(attribute::dont_store))
        return;
    // Without `crypt` no encryption is attempted. A failure blocks only storing, further down; a
    // removal still goes ahead.
    const bool is_safe = !crypt || parsed.encrypt_passwords();

    bool adds = nv_is_addition(parsed, force_add, skip_default_check);
    if (!m_clis->inherit_modes.empty() &&
        m_clis->inherit_modes.has_mode(parent->get_cli_fq_cmd().c_str())) {
        // Here a negation stays, to override what is inherited.
        nv_rec_c* overridden = adds ? nullptr : parent->find_rec(parsed.command, parsed.args);
        // In an inheriting mode only "default" still removes. A "no" line thus turns from a
        // removal into a stored record, and the record it negates loses its children first.
        adds = !starts_with_word(parsed.line, "default");
        if (overridden)
            overridden->del_children(nullptr);
    }
    if (adds && !is_safe)
        return cli_syslog(LOG_ERR, "Not recorded, as its password cannot be encrypted: %s",
                          parsed.for_log().c_str());
    if (adds) {
        CLI_TRACE(trace_bit::general, "%s: add/update command '%s'", __func__,
                  parsed.for_log().c_str());
        store_executed(*parent, parsed, comment);
    } else {
        CLI_TRACE(trace_bit::general, "%s: delete the command from nvdb/sdb '%s'", __func__,
                  parsed.for_log().c_str());
        // A positive line can arrive here too, such as one that restates defaults. It names no
        // values to take out, so null is passed instead of the line.
        const bool is_negation =
            starts_with_word(parsed.line, "no") || starts_with_word(parsed.line, "default");
        parent->del_sub_rec(parent->find_rec(parsed.command, parsed.args),
                            is_negation ? parsed.line.c_str() : nullptr, false);
    }
    m_changed = true;
}

void nv_db_c::store_executed(nv_rec_c& parent, nv_parsed_line_t& parsed, const char* comment)
{
    nv_rec_c* rec = parent.store(parsed, placement());
    if (rec && comment)
        cli_apply_comment(rec->comment, comment);
    // Storing a record also rescues its ancestors, up to the root, from a pending deletion.
    for (; rec; rec = rec->m_parent)
        rec->m_pending_delete = false;
}

int nv_db_c::add_command(const char* fq, const char* comment, unsigned flags)
{
    if (!m_mode_tree || !fq || !cli_fq_is_multi(fq))
        return 0;
    nv_rec_c* parent = &m_root;
    nv_rec_c* current = &m_root;
    int count = 0;
    for (fq_lexer_c lexer(fq); current;) {
        switch (lexer.get_next()) {
        case fq_lexer_c::command:
            // A known record is reused unless it awaits deletion; reused records count in the
            // result like new ones.
            if (nv_rec_c* known = m_index.find_mode(parent, lexer.text());
                known && !known->m_pending_delete)
                current = known;
            else
                current = m_index.is_order_sensitive() ? parent->append_sub_cmd(lexer.text())
                                                       : parent->add_sub_cmd(lexer.text());
            count += current != nullptr;
            break;
        case fq_lexer_c::down:
            parent = current;
            break;
        case fq_lexer_c::up:
            // For A, down, B, up, C: B is stored below A, going up makes A current and the root
            // the parent again, and C lands beside A, for a count of 3. At the root, going up
            // stays there.
            current = parent;
            parent = parent->m_parent ? parent->m_parent : parent;
            break;
        case fq_lexer_c::end:
            // Comment and flags go to the record that is current at the end, not to the others on
            // the way.
            if (comment)
                cli_apply_comment(current->comment, comment);
            current->flags = flags;
            return count;
        case fq_lexer_c::invalid:
            cli_debug_history("log: Invalid fq command %s", masked_fq(fq).c_str());
            // What was stored before the bad part stays and is counted.
            return count;
        }
    }
    return count;
}

int nv_db_c::del_command(const char* fq)
{
    if (!fq || !cli_fq_is_multi(fq))
        return 0;
    int count = 0;
    for (const std::string& single : cli_fq_mult_to_single_array(fq)) {
        nv_rec_c* rec = find_record(single);
        // An earlier branch may have taken this record along, and the root has no parent to be
        // removed from; both are skipped.
        if (!rec || !rec->m_parent)
            continue;
        // Only a negation names the values to take out of an additive line.
        const char* line = cli_fq_get_command(single.c_str());
        count +=
            rec->m_parent->del_sub_rec(rec, starts_with_word(line, "no") ? line : nullptr, false);
    }
    return count;
}

int nv_db_c::del_single_command(const char* fq)
{
    nv_rec_c* rec = find_single_cmd(fq);
    // The root, which an empty fq finds, can't be removed and gives 0 rather than -1.
    return !rec ? -1 : rec->m_parent && rec->m_parent->del_sub_rec(rec, nullptr, true);
}

void nv_db_c::del_command_children(const char* fq)
{
    // The record itself stays. An empty fq finds the root, so everything below it goes.
    if (nv_rec_c* rec = find_single_cmd(fq))
        rec->remove_if([](const nv_rec_c&) { return true; }, false);
}

int nv_db_c::del_command_name(const char* parent_fq, const char* name, const char* key_label,
                              const char* key_value)
{
    if (parent_fq && std::string_view(parent_fq) == CLI_FQ_EXEC_ROOT)
        return m_root.del_children(name);
    nv_rec_c* parent = find_single_cmd(parent_fq);
    return parent && (key_label ? parent->del_sub_name_key(name, key_label, key_value)
                                : parent->del_sub_name(name));
}

int nv_db_c::del_mode(const char* chmode, const char* label, const char* value)
{
    m_root.remove_if(
        [&](const nv_rec_c& rec) {
            return rec.get_cmd_data()->chmode_mode == chmode &&
                   (!label || rec.has_key(label, value));
        },
        true);
    return 1;
}

int nv_db_c::del_single_comment(const char* fq, const char* line)
{
    if (!fq || !cli_fq_is_multi(fq))
        return 0;
    // The innermost match wins: the same line in an outer mode keeps its comment.
    for (nv_rec_c* mode = find_single_cmd(fq); mode; mode = mode->m_parent) {
        if (nv_rec_c* rec = mode->find_sub_cmd(line)) {
            rec->comment.clear();
            return 1;
        }
    }
    cli_debug_history("nv:  Couldn't delete comment for %s", cli_first_word(line).c_str());
    return 0;
}

void nv_db_c::remove_inherit_noed(const char* fq, unsigned descend)
{
    const auto is_override = [](const nv_rec_c& rec) {
        // For an ordinary command the override is the "no" line. For a default-on command the
        // roles swap: "no" is regular content and the positive line is the override.
        return starts_with_word(rec.get_cmd_line(), "no") !=
               rec.get_cmd_data()->has(attribute::default_on);
    };
    // The second condition ends the loop at once when the fq names no record.
    for (std::vector stack{find_single_cmd(fq)}; !stack.empty() && stack.back();) {
        nv_rec_c* rec = stack.back();
        stack.pop_back();
        // A mode that still inherits keeps its overrides, yet its children are visited all the
        // same. Removing comes before the push, so no removed child gets onto the stack.
        if (!m_clis->inherit_modes.has_mode(rec->get_cli_fq_cmd().c_str()))
            rec->remove_if(is_override, false);
        for (const auto& child : rec->children())
            if (descend && *child->chmode_name())
                stack.push_back(child.get());
    }
}

void nv_db_c::update_cmd_data()
{
    if (!m_mode_tree || !bind_root())
        return;
    // Reached only when the root is bound to the new definitions; otherwise index and records stay
    // as they were.
    m_index.clear();
    m_root.rebind_children();
}

int nv_db_c::crypt_db()
{
    // Remains true when encryption is switched off, so that case reports success.
    bool complete = true;
    if (m_clis && m_clis->encrypt_passwords)
        m_root.crypt_children(complete);
    return complete;
}

int nv_db_recorder_c::add_command(const char* fq_command, const char* comment, unsigned flags)
{
    const char* conf = m_db && m_db->get_clis() ? cli_fq_get_conf(fq_command) : nullptr;
    if (!conf || !*conf)
        return 0;
    // Either the caller's flags or the server's setting turns encryption on.
    m_db->handle_single_cmd(conf, comment, flags || m_db->get_clis()->encrypt_passwords,
                            m_force_add, 0);
    // Says that the command was handed on, not that it was stored, as `handle_single_cmd` returns
    // nothing.
    return 1;
}
