// Removing records, at once or with their last reference.

#include "cli_private/common/switches.h"
#include "cli_private/grammar/command_token_data.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "platform/log/debug.h"

void nv_rec_c::refcount_decr()
{
    if (--m_references > 0 || !m_pending_delete)
        return;
    if (m_parent)
        m_parent->del_sub_rec(this, nullptr, true);
    else
        m_db.m_orphans.remove(*this);
}

/// Destroys a child and what is below it.
void nv_rec_c::erase_child(nv_rec_c& child)
{
    for (nv_rec_c* below : child.m_children.snapshot())
        child.erase_child(*below);
    m_db.m_index.remove(child);
    detach_child(child);
}

/// The same for records that are not in the index. Referenced ones live on without a parent.
void nv_rec_c::detach_child(nv_rec_c& child)
{
    for (nv_rec_c* below : child.m_children.snapshot())
        child.detach_child(*below);
    std::unique_ptr<nv_rec_c> removed = m_children.remove(child);
    if (child.m_references > 0) {
        child.m_parent = nullptr;
        child.m_pending_delete = true;
        m_db.m_orphans.add(std::move(removed));
    }
}

bool nv_rec_c::del_sub_rec(nv_rec_c* child, const char* line, bool no_mode_update)
{
    if (!child || child->m_parent != this)
        return false;
    if (line && child->subtract_additive(line))
        return true;

    const command_token_data_c& command = *child->get_cmd_data();
    const bool switches_mode = !no_mode_update && command.has(attribute::auto_switch);
    const bool marks = command.has(attribute::send_expunged);
    if (child->m_references > 0) {
        child->m_pending_delete = true;
    } else {
        // Only the server can write the list, and only its database has inherited modes.
        inherit_modes_c& inherited = m_db.m_clis->inherit_modes;
        if (g_cli_context_server && !inherited.empty())
            inherited.del_mode_submodes(child->get_cli_fq_cmd().c_str());
        erase_child(*child);
    }
    if (switches_mode)
        follow_interface_mode(marks);
    return true;
}

bool nv_rec_c::remove_if(const std::function<bool(const nv_rec_c&)>& unwanted, bool deep)
{
    bool removed = false;
    for (nv_rec_c* child : m_children.snapshot()) {
        if (deep && child->remove_if(unwanted, true))
            removed = true;
        if (unwanted(*child))
            removed = del_sub_rec(child, nullptr, true) || removed;
    }
    return removed;
}

bool nv_rec_c::del_children(const char* name)
{
    return remove_if(
        [name](const nv_rec_c& rec) { return !name || rec.get_cmd_data()->command_name == name; },
        true);
}

bool nv_rec_c::del_sub_name(const char* name)
{
    return remove_if(
        [name](const nv_rec_c& rec) { return rec.get_cmd_data()->command_name == name; }, false);
}

bool nv_rec_c::has_key(const char* label, const char* value) const
{
    const tlv_ptrs_c args = m_keys.args();
    const tlv_c* key = args.find(label);
    return key && value && key->to_string() == value;
}

bool nv_rec_c::del_sub_name_key(const char* name, const char* key_label, const char* key_value)
{
    const auto is_named = [name](const nv_rec_c& rec) {
        return rec.get_cmd_data()->command_name == name;
    };
    for (const auto& child : children()) {
        if (is_named(*child) && !child->m_keys.args().find(key_label)) {
            cli_debug_history("nv:  Invalid key in search %s", key_label);
            return false;
        }
    }
    return remove_if(
        [&](const nv_rec_c& rec) { return is_named(rec) && rec.has_key(key_label, key_value); },
        false);
}

void nv_rec_c::mark_all_children_for_delete(const char* prefix)
{
    for (const auto& child : children()) {
        if (prefix && child->m_line.starts_with(prefix))
            continue;
        child->delete_mark = true;
        child->mark_all_children_for_delete(nullptr);
    }
}

void nv_rec_c::mark_all_children_for_delete(int owner)
{
    for (const auto& child : children()) {
        if (!child->store_keys.empty() && child->store_keys.front().owner == owner)
            continue;
        child->delete_mark = true;
        child->mark_all_children_for_delete(owner);
    }
}
