#include "cli_private/definitions/cmd_data.h"
#include "cli_private/definitions/directives/command_directives.h"
#include "platform/values/tlv.h"

namespace {

struct attribute_word_t {
    std::string_view word;
    attribute which;
    bool on = true;
};

// Of two words for one attribute, the later in this table wins. "can-no" and "has-output" are
// accepted and set nothing.
constexpr attribute_word_t attribute_words[] = {
    {"default-on", attribute::default_on},
    {"can-clear", attribute::can_clear},
    {"dont-store", attribute::dont_store},
    {"cmd-verify", attribute::cmd_verify},
    {"cmd-file-verify", attribute::cmd_file_verify},
    {"interactive", attribute::interactive},
    {"dont-sort", attribute::dont_sort},
    {"transient", attribute::transient},
    {"always-add", attribute::always_add},
    {"system", attribute::system},
    {"always-crypt", attribute::always_crypt},
    {"auto-switch", attribute::auto_switch},
    {"allow-duplicate", attribute::allow_duplicate},
    {"can-filter", attribute::can_filter},
    {"store-multiline", attribute::store_multiline},
    {"send-expunged", attribute::send_expunged},
    {"needs-children", attribute::needs_children},
    {"dont-fork", attribute::dont_fork},
    {"dont-restore-term", attribute::dont_restore_term},
    {"dont-paginate", attribute::dont_paginate},
    {"bootstrap-cmd", attribute::bootstrap_cmd},
    {"active-card-only", attribute::active_card_only},
    {"use-global-slot", attribute::use_global_slot},
    {"ha-sync", attribute::ha_sync},
    {"xml-invisible", attribute::xml_invisible},
    {"xml-visible", attribute::xml_visible},
    {"store-default", attribute::store_default},
    {"account", attribute::account},
    {"dont-account", attribute::dont_account},
    {"session-aware", attribute::session_aware},
    {"session-unaware", attribute::session_aware, false},
    {"rollback-explicit-remove", attribute::rollback_explicit_remove},
    {"show-func-run-always", attribute::show_func_run_always},
    {"is-alias", attribute::is_alias},
    {"rollback-replay", attribute::rollback_replay},
    {"pre-account", attribute::pre_account},
    {"pp-aware", attribute::pp_aware},
    {"pp-unaware", attribute::pp_aware, false},
    {"aaa-auth-bypass", attribute::aaa_auth_bypass},
    {"session-aware-dummy", attribute::session_aware_dummy},
    {"session-aware-dummy", attribute::session_aware},
    {"snmp-get-next-unaware", attribute::snmp_get_next_unaware},
    {"tri-state", attribute::tri_state},
    {"rollback-replace", attribute::rollback_replace},
    {"rollback-order-sensitive", attribute::rollback_order_sensitive},
    {"rollback-add-replace-remove", attribute::rollback_add_replace_remove},
    {"rollback-wyn-commit", attribute::rollback_wyn_commit},
    {"rollback-wyn-distribute", attribute::rollback_wyn_distribute},
    {"rollback-ignore", attribute::rollback_ignore},
    {"rollback-fragmented-cmd", attribute::rollback_fragmented_cmd},
    {"send-to-global-kvu", attribute::send_to_global_kvu},
    {"warn-during-issu", attribute::warn_during_issu},
};

} // namespace

int attribute_processor(mode_tree_c&, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c& command)
{
    for (const auto& entry : attribute_words)
        if (args.has_keyword(entry.word))
            command.attributes.set(entry.which, entry.on);
    if (args.has_keyword("session-aware-dummy"))
        command.session_aware = awareness_t::aware;
    return 1;
}
