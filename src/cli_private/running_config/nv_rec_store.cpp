// Storing lines below a record, and changing a record's line.

#include "cli_private/common/as_list.h"
#include "cli_private/common/host_util.h"
#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/modes/mode_names.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_private/running_config/line_expansion.h"
#include "cli_private/running_config/nv_parsed_line.h"
#include "cli_private/running_config/range_lists.h"
#include "platform/log/debug.h"
#include "platform/values/fq.h"

namespace {

/// How the list of modes of the port-profile command begins.
constexpr std::string_view port_profile_modes = "/exec/configure/wpx-ethernet /exec/configure/wpx-";

bool enters_interface(const command_token_data_c& command)
{
    return command.chmode_mode == mode_path::interface_autochange;
}

/// A stored interface is in the mode that its block says, whatever the switch's port is in now.
const char* mode_of_interface(mode_tree_c& modes, const iib_rec_c* block, const std::string& name)
{
    const scoped_value_c by_block(g_cli_context_server, true);
    return modes.get_interface_mode_name(block, name.c_str(), 1);
}

std::vector<std::string> parse_conditions_of(const parse_context_c& args)
{
    std::vector<std::string> conditions;
    for (const pnode_c* node : args.matched_nodes) {
        const auto* keyword = node->is_keyword() ? node->data_as<keyword_token_data_c>() : nullptr;
        if (!keyword || keyword->dynamic_function.empty())
            continue;
        // The test for empty above is needed, as substr(1) of an empty view throws; the first
        // character is not part of the condition's name.
        std::string name(keyword->dynamic_function.view().substr(1));
        if (cli_is_parse_condition(name.c_str()))
            conditions.push_back(std::move(name));
    }
    return conditions;
}

// Null unless the value is a list whose own size agrees with the argument's length. The count is
// held against the length before size() is asked, so a count that is too large is turned away
// first.
const cli_asn_list_t* as_list_of(const tlv_c* tlv)
{
    const auto* list = tlv && tlv->type == tlv_type::asn ? tlv->as<cli_asn_list_t>() : nullptr;
    return list && list->count <= tlv->length() && list->size() == tlv->length() ? list : nullptr;
}

/// Makes `tlv` hold a list that has just been built, and releases that.
bool take_as_list(tlv_c& tlv, cli_asn_list_t* list)
{
    if (list)
        tlv.replace_val(list, list->size());
    cli_free(list);
    return list != nullptr;
}

/// The arguments of a line from position `first` up to its first additive one.
tlv_ptrs_c leading_args(const command_token_data_c& command, const tlv_ptrs_c& args, uint32_t first)
{
    // Everything from the first additive argument on is left out, even a plain one behind it: of
    // a, b, x, c with x additive and `first` 1, only b is returned.
    tlv_ptrs_c leading;
    for (uint32_t i = first;
         i < args.count() && !command.additive.has_string(args[i]->label_view()); ++i)
        leading.add(*args[i]);
    return leading;
}

std::string line_of(tlv_ptrs_c& args)
{
    std::string line;
    nv_format_password_line(line, args, 0);
    return line;
}

/// The stored arguments `kept` joined by those of a line; with `into_lists`, the members of a list
/// argument join the stored list.
tlv_ptrs_c additive_args(const command_token_data_c& command, const tlv_ptrs_c& kept,
                         const tlv_ptrs_c& args, bool into_lists)
{
    // The result follows the order of the command's additive labels, not that of the typed line:
    // first the leading arguments of the new line, then for each label the stored values and after
    // them the new ones.
    tlv_ptrs_c merged = leading_args(command, args, 0);
    for (const std::string_view label : command.additive) {
        const tlv_c* given = args.find(label);
        // Once the new line gives an argument of this kind, its stored values are dropped.
        const bool replaces = given && command.has(attribute::additive_once);
        bool absorbed = false;
        for (const tlv_c* old : kept) {
            if (replaces || old->label_view() != label || !merged.add(*old))
                continue;
            // AS lists are merged on either setting of `into_lists`, which matters only for range
            // lists. With x 1-3 stored and x 5 given, the result has two x arguments without it,
            // and with it one that covers 1-3 and 5.
            if (as_list_of(old) && as_list_of(given))
                absorbed = take_as_list(*merged.back(),
                                        cli_merge_aslists(as_list_of(old), as_list_of(given)));
            else if (into_lists && given && !absorbed)
                absorbed = cli_join_range_list(*merged.back(), *given);
        }
        for (const tlv_c* arg : args)
            if (arg->label_view() == label && !(absorbed && arg == given) &&
                merged.count(*arg) == 0)
                merged.add(*arg);
    }
    return merged;
}

} // namespace

nv_rec_c* nv_rec_c::add_sub_cmd(std::string_view line)
{
    nv_parsed_line_t parsed(m_db.m_clis, line);
    return add_sub_cmd(parsed);
}

nv_rec_c* nv_rec_c::add_sub_cmd(nv_parsed_line_t& parsed)
{
    parsed.args.clear_errors();
    if (parse_sub_cmd(parsed, true))
        return store(parsed, placement::sorted);
    log_unparsed(__func__, parsed);
    return nullptr;
}

nv_rec_c* nv_rec_c::append_sub_cmd(std::string_view line)
{
    nv_parsed_line_t parsed(m_db.m_clis, line);
    if (parsed.parse(chmode_name()))
        return store(parsed, placement::appended);
    log_unparsed(__func__, parsed);
    return nullptr;
}

// Puts a parsed line below this record: a child with the same keys is changed, otherwise a new one
// is created. With allow_duplicate there is no look-up, so the same line can be stored twice. Null
// means that the flush failed; the child is then erased, even if it was stored before this call.
nv_rec_c* nv_rec_c::store(nv_parsed_line_t& parsed, placement where)
{
    nv_keys_c keys(parsed.command, parsed.args);
    nv_rec_c* rec = parsed.command->has(attribute::allow_duplicate) ? nullptr : find_rec(keys);
    if (!rec)
        return create_child(parsed, std::move(keys), where);

    // Storing the line again calls off a deletion that was still pending.
    rec->m_pending_delete = false;
    bool flushed = false;
    if (parsed.command->additive.empty()) {
        flushed = rec->replace_line(parsed, where);
    } else {
        // A merge that fails is only logged: the record keeps its old line, and that is what gets
        // flushed.
        rec->merge_additive(*parsed.command, parsed.args);
        flushed = m_db.flush_updated_entry(rec, 0) == 0;
    }
    if (flushed)
        return rec;
    erase_child(*rec);
    return nullptr;
}

nv_rec_c* nv_rec_c::create_child(nv_parsed_line_t& parsed, nv_keys_c keys, placement where)
{
    auto child = std::make_unique<nv_rec_c>(m_db, this);
    nv_rec_c& rec = *child;
    if (parsed.command->has(attribute::dont_sort))
        rec.m_ordinal = m_db.get_next_ordinal();
    rec.parse_conditions = parse_conditions_of(parsed.args);
    // A child that finds no memory goes with the exception, so the index must not keep it; the
    // list of children has room for it before it is indexed.
    m_children.reserve_one(where == placement::appended);
    rec.set_cmd_line(parsed, std::move(keys));
    try {
        rec.choose_chmode(parsed);
    } catch (...) {
        m_db.m_index.remove(rec);
        throw;
    }

    if (where == placement::appended)
        m_children.append(std::move(child));
    else
        m_children.add(std::move(child));
    // The child is in the index and in the list by now, so a failed flush has to be undone by
    // erase_child, after which `rec` must not be used.
    if (m_db.flush_updated_entry(&rec, 0) == 0)
        return &rec;
    erase_child(rec);
    return nullptr;
}

bool nv_rec_c::replace_line(nv_parsed_line_t& parsed, placement where)
{
    if (m_line == parsed.line)
        return true;
    // The old entry is flushed as gone while m_line still holds the old text, which set_cmd_line
    // overwrites.
    if (m_db.flush_updated_entry(this, 1) != 0)
        return false;
    // Children are flushed as gone under the old line and again under the new one; when the line
    // is appended they are left alone.
    const bool with_children = where == placement::sorted && has_children();
    if (with_children) {
        updated_mark = true;
        flush_updated_children(true, true);
    }
    set_cmd_line(parsed);
    choose_chmode(parsed);
    if (m_db.flush_updated_entry(this, 0) != 0)
        return false;
    if (with_children)
        flush_updated_children(false, false);
    return true;
}

void nv_rec_c::set_cmd_line(const nv_parsed_line_t& parsed)
{
    set_cmd_line(parsed, nv_keys_c(parsed.command, parsed.args));
}

void nv_rec_c::set_cmd_line(const nv_parsed_line_t& parsed, nv_keys_c keys)
{
    // What may find no memory comes first: a record is never left out of the index.
    std::string line = parsed.line;
    m_db.m_index.reserve_one();
    // Null for a record without keys, such as a new child or one whose keys rebind_children has
    // cleared; the removal from the index is then skipped.
    command_token_data_c* before = get_cmd_data();
    // The record leaves the index before its line and keys change and goes back in after, so that
    // it is not left there under its old keys.
    if (before)
        m_db.m_index.remove(*this);
    m_line.swap(line);
    m_keys = std::move(keys);
    m_db.m_index.add(*this);
    // Raised before the other is lowered: if both are the same command, its count does not touch
    // zero in between.
    m_db.incr_ref_count(parsed.command);
    m_db.decr_ref_count(before);
}

// Sets the mode of the record's children. An interface's mode comes from its block and a port
// profile's from its line; the other commands, and those for which nothing was found, take the
// first entry of the blank-separated targets, so "/m/a /m/b" gives "/m/a".
void nv_rec_c::choose_chmode(nv_parsed_line_t& parsed)
{
    const std::string_view targets = parsed.command->chmode_mode;
    const char* chosen = nullptr;
    if (enters_interface(*parsed.command)) {
        std::string name;
        cli_get_interface_name(m_line, name);
        iib_cache_c* cache = m_db.m_iib_cache;
        const iib_rec_c* block =
            cache ? cache->get_iib(cache->update_iib("", parsed.args)) : nullptr;
        chosen = mode_of_interface(*m_db.m_mode_tree, block, name);
        CLI_TRACE(trace_bit::general, "nv:  %s: set chmode to '%s' for '%s'", __func__,
                  chosen ? chosen : "", name.c_str());
    } else if (targets.starts_with(port_profile_modes)) {
        chosen = m_db.m_mode_tree->get_port_profile_mode(m_line.c_str());
    }

    const size_t blank = targets.find(' ');
    m_chmode = chosen ? chosen : blank == std::string_view::npos ? "" : targets.substr(0, blank);
    follow_mode_sorting();
}

// With an empty or unknown mode the list keeps the sorting it had.
void nv_rec_c::follow_mode_sorting()
{
    if (const mode_c* mode =
            *chmode_name() ? m_db.m_mode_tree->get_mode(chmode_name(), 1) : nullptr)
        m_children.set_sorted(mode->is_sorted());
}

// The line belongs to the parent's mode, so the parent parses it, and a record without a parent
// cannot be updated. When parsing fails nothing has been changed, which merge_additive relies on
// for its second try.
bool nv_rec_c::update_record(std::string_view line, bool mark)
{
    nv_parsed_line_t parsed(m_db.m_clis, line);
    if (!m_parent || !m_parent->parse_sub_cmd(parsed, false))
        return false;
    const nv_keys_c before = m_keys;
    set_cmd_line(parsed);
    if (nv_cmp_keys(before, m_keys) != 0)
        m_parent->m_children.reorder();
    follow_interface_mode(mark);
    return true;
}

/// False when the record is no interface's, or its mode stays.
bool nv_rec_c::follow_interface_mode(bool mark)
{
    std::string name;
    if (!m_parent || !enters_interface(*get_cmd_data()) || !cli_get_interface_name(m_line, name))
        return false;
    const iib_rec_c* block = m_db.m_iib_cache ? m_db.m_iib_cache->get_iib(name.c_str()) : nullptr;
    if (!block) {
        cli_debug_history("log: Couldn't find iib rec");
        return false;
    }
    const char* mode = mode_of_interface(*m_db.m_mode_tree, block, name);
    if (!mode || m_chmode == mode)
        return false;

    CLI_TRACE(trace_bit::general, "nv:  %s: set chmode to '%s' for '%s'", __func__, mode,
              name.c_str());
    // mark_children_for_delete compares m_chmode with the new mode and does nothing if they agree,
    // so it has to run before the assignment. update_children_for_new_mode reads the new mode from
    // the record, so it has to run after. The first only marks children, the second removes them.
    if (mark)
        mark_children_for_delete(name.c_str());
    m_chmode = mode;
    follow_mode_sorting();
    if (!mark)
        update_children_for_new_mode();
    return true;
}

void nv_rec_c::update_children_for_new_mode()
{
    const char* mode = chmode_name();
    if (!m_db.m_mode_tree->get_mode(mode, 1))
        return cli_debug_history("nv:  Couldn't find mode %s", mode);
    remove_if(
        [&](const nv_rec_c& child) {
            return !nv_parsed_line_t(m_db.m_clis, child.m_line).parse(mode);
        },
        false);
}

void nv_rec_c::mark_children_for_delete(const char* ifname)
{
    const iib_rec_c* block = m_db.m_iib_cache ? m_db.m_iib_cache->get_iib(ifname) : nullptr;
    if (!block)
        return cli_debug_history("nv:  mark_children_for_delete::Couldn't find iib entry for %s",
                                 ifname);
    const char* mode = mode_of_interface(*m_db.m_mode_tree, block, ifname);
    if (!mode || m_chmode == mode)
        return;
    if (!m_db.m_mode_tree->get_mode(mode, 1))
        return cli_debug_history("mod: Couldn't find mode %s", mode);
    // The mark is written either way, so one left from before is cleared if the line parses in the
    // new mode.
    for (const auto& child : children())
        child->delete_mark = !nv_parsed_line_t(m_db.m_clis, child->m_line).parse(mode);
}

void nv_rec_c::merge_additive(const command_token_data_c& command, const tlv_ptrs_c& args)
{
    // Where the syntax takes an argument once, a list takes the new members; where it may repeat
    // the argument, the new values follow the stored ones as words of their own.
    for (const bool into_lists : {false, true}) {
        tlv_ptrs_c merged = additive_args(command, m_keys.args(), args, into_lists);
        if (update_record(line_of(merged), false))
            return;
    }
    std::string added;
    cli_expand_command_line_log(added, args, 1);
    cli_debug_history("nv:  %s: Couldn't join '%s' to '%s'", __func__, added.c_str(),
                      m_line.c_str());
}

// Takes single values away from an additive record, for a line with "no". False means that the
// record's line was not changed here: the command has no additive arguments, the line names none,
// nothing would remain, or the rest does not parse. A line that cannot be parsed is logged and
// gives true. The record must have a parent.
bool nv_rec_c::subtract_additive(std::string_view line)
{
    if (get_cmd_data()->additive.empty())
        return false;
    nv_parsed_line_t parsed(m_db.m_clis, line);
    if (!m_parent->parse_sub_cmd(parsed, false)) {
        cli_debug_history("nv:  Couldn't delete cmd  %s", parsed.for_log().c_str());
        return true;
    }
    const command_token_data_c& command = *parsed.command;
    const auto is_additive = [&](const tlv_c* arg) {
        return command.additive.has_string(arg->label_view());
    };
    if (std::ranges::none_of(parsed.args, is_additive))
        return false;

    // The first word is the "no".
    tlv_ptrs_c rest = leading_args(command, parsed.args, 1);
    // The rest must outgrow this count to be stored. For "no cmd x 3" with only x 3 stored, cmd
    // makes it 1, x 3 is dropped, and 1 > 1 is false.
    const uint32_t leading = rest.count();
    for (tlv_c* old : m_keys.args()) {
        if (!is_additive(old))
            continue;
        const tlv_c* named = parsed.args.find(old->label_view());
        const cli_asn_list_t* removed = as_list_of(named);
        if (as_list_of(old) && removed) {
            take_as_list(*old,
                         cli_prune_aslist(static_cast<cli_asn_list_t*>(old->value()), removed));
            if (as_list_of(old)->count > 0)
                rest.add(*old);
        } else if (named && cli_leave_range_list(*old, *named)) {
            // Taking 3 from 1-5 leaves a list that is kept; taking 3 from 3 leaves an empty one,
            // which is dropped.
            if (!cli_range_list_is_empty(*old))
                rest.add(*old);
        } else if (parsed.args.count(*old) == 0) {
            rest.add(*old);
        }
    }
    return rest.count() > leading && update_record(line_of(rest), false);
}

// Depth first: a child's descendants are flushed before the child itself, and the first failure
// stops the walk. `mark` can set updated_mark but not clear it.
bool nv_rec_c::flush_updated_children(bool gone, bool mark)
{
    for (const auto& child : children()) {
        if (!child->flush_updated_children(gone, mark) ||
            m_db.flush_updated_entry(child.get(), gone) != 0)
            return false;
        child->updated_mark = child->updated_mark || mark;
    }
    return true;
}

void nv_rec_c::index_descendants()
{
    for (const auto& child : children()) {
        m_db.m_index.add(*child);
        child->index_descendants();
    }
}

// Parses the stored lines again under the present syntax, top down: a child has its new command
// and mode before its own children are tried.
void nv_rec_c::rebind_children()
{
    // A snapshot, because detach_child takes records out during the loop.
    for (nv_rec_c* child : m_children.snapshot()) {
        nv_parsed_line_t parsed(m_db.m_clis, child->m_line);
        if (parse_sub_cmd(parsed, false)) {
            // The old definition may be gone, so the record is not looked up by it.
            m_db.decr_ref_count(child->get_cmd_data());
            // Empty keys make set_cmd_line see no earlier command, so the count lowered above is
            // not lowered a second time.
            child->m_keys = {};
            child->set_cmd_line(parsed);
            child->choose_chmode(parsed);
            child->rebind_children();
            continue;
        }
        cli_debug_history("nv:  Couldn't re-parse: %s", parsed.for_log().c_str());
        cli_syslog(LOG_CRIT, "Couldn't re-parse: %s", parsed.for_log().c_str());
        detach_child(*child);
    }
    m_children.reorder();
}

// `complete` is only ever lowered, so the caller has to start it at true. A record whose line
// cannot be parsed or encrypted keeps its text, and the walk goes on.
void nv_rec_c::crypt_children(bool& complete)
{
    for (nv_rec_c* child : m_children.snapshot()) {
        if (child->get_cmd_data()->has(attribute::has_password)) {
            nv_parsed_line_t parsed(m_db.m_clis, child->m_line);
            if (parsed.parse(child->get_cmd_data()->mode_name.c_str()) &&
                parsed.encrypt_passwords())
                child->set_cmd_line(parsed);
            else
                complete = false;
        }
        child->crypt_children(complete);
    }
}
