// What the directives have said so far about the command being defined, and about its file.
#pragma once

#include "cli_private/grammar/command_token_data.h"
#include "platform/aaa/static_role.h"

#include <string>
#include <vector>

enum class awareness_t { unaware = 0, aware = 1, only = 2 };

/// Settings that a directive between commands makes the default of the file's later commands.
struct defaulted_values_t {
    awareness_t session_aware = awareness_t::unaware;
    awareness_t config_profile_aware = awareness_t::unaware;
    bool pp_aware = false;
    bool pp_redirect = false;
    bool sync_feature = false;
    unsigned redundancy = static_role::redundancy_bits;
};

/// What lasts from one command of a file to the next.
struct file_values_t {
    std::string file_name;
    std::string component;
    int feature_id = 0;
    std::vector<uint32_t> show_run_ids;
    unsigned file_scope = 0;
    defaulted_values_t file_defaults;
    bool interface_forward_reference = false; ///< interfaces need not exist unless they must
    int file_index = 0;                       ///< grows with every command
    command_info_c* cmd_info = nullptr;       ///< in the mode tree's memory
};

/// What belongs to one command.
struct command_values_t : defaulted_values_t {
    static constexpr int no_privilege = 99;

    bool is_open = false;      ///< between "command" and "end"
    bool trap = false;         ///< opened by "trap"
    bool lacks_memory = false; ///< some part of it could not be stored

    std::string mode;
    std::vector<std::string> further_modes;
    std::vector<std::string> statements; ///< to be run again for each further mode
    std::string chmode_mode;
    std::string chmode_tag;
    std::string verify_mode;
    std::string component_tag;
    std::string cmd_data_text;
    std::vector<std::string> notifiees;
    int privilege = no_privilege;
    unsigned scope = 0; ///< scope and permission bits of `static_role`
    attribute_set_t attributes;
    int nvgen_index = 0;
    int group_index = 0;
    int command_id = 0;

    handler_kind_t handler_kind = handler_kind_t::component;
    int handler_sap = 0;
    std::vector<uint32_t> sap_list; ///< the owner, then the SAPs
    bool args_legacy = false;
    std::string handler_function;
    std::string handler_library;
    std::string show_function;
    std::string show_function_library;
    std::string slot_token;
    std::string slot_parser;
    std::string validate_handler;
    int show_feature_sap = 0;
    int show_feature_index = 0;

    std::string xml_suffix;
    std::string proceed_question;
    int timeout = 0;
    int legacy_action = 0;
    int legacy_cmi_msg_type = 0;
    int legacy_internal_func_id = 0;
    int sync_feature_id = 0;
    int sync_dep_feature_ids[3] = {};
};

class cmd_data_c : public file_values_t, public command_values_t {
public:
    cmd_data_c() { reset(); }

    /// Forgets the command, and advances the file index.
    void reset();
    /// The same, and begins a new command with the file's defaults.
    void open();

    /// The open command's values; between commands, the file's defaults.
    defaulted_values_t& current_values() { return is_open ? *this : file_defaults; }
};
