// What a definition says about a whole command: the record of its "<cr>" node.
#pragma once

#include <cstdint>

#include "cli_private/grammar/cli_token_data.h"

class mode_c;

/// Who carries a command out.
enum class handler_kind_t : std::int32_t {
    component = 0, ///< "tamber", the default: sent to the command's component
    function = 1,  ///< a function of a shared object
    sap = 2,       ///< "auto", "sap-list", "dynamic-sap": sent to an access point
    show_run = 3,
    script = 4,
};

/// The "cmd-info" of a command. The commands of a definition file share one.
class command_info_c : public token_data_c {
public:
    string_c email;
    string_c issue_tracker;
    string_c file_name;
    string_c notes;
};

/// A copy takes every text and list, and shares the four things that the record points to.
class command_token_data_c : public token_data_c {
public:
    bool has(attribute which) const { return attributes.has(which); }

    /// Whether `name` is null or empty, the command's component, or one of its notifiees.
    bool is_target(const char* name) const;

    string_c component;
    string_c command_name;
    string_c syntax;      ///< the text that the command was compiled from
    string_c chmode_mode; ///< the mode that it enters
    string_c chmode_tag;
    string_c verify_mode;
    string_c component_tag; ///< the label of the argument that names the component's instance
    string_c cmd_data_text;
    string_c mode_name;        ///< the mode that it belongs to
    void* processor = nullptr; ///< only in a tree of process memory: the directive grammar's
    string_array_c keys;
    string_array_c grade; ///< direction, version, format
    string_array_c additive;
    string_array_c notifiees;
    attribute_set_t attributes;
    std::int16_t nvgen_index = 0;
    std::int16_t group_index = 0;
    std::int16_t file_index = 0;
    int command_id = 0;
    int command_index = 0; ///< file index + (component index << 16)
    handler_kind_t handler_kind = handler_kind_t::component;
    int handler_sap = 0;
    bool args_legacy = false;
    bool prints_configuration = false; ///< its handler says so (common/configuration_printers.h)
    string_c handler_function;
    string_c handler_library;
    string_c show_function; ///< of a script handler, the script's name
    string_c show_library;
    string_c slot_token;
    string_c slot_parser; ///< of "dynamic-sap", its library and function
    string_c validate_handler;
    string_c xml_suffix;
    string_c proceed_question;
    int timeout = 0; ///< seconds
    int legacy_action = 0;
    int legacy_cmi_msg_type = 0;
    int legacy_internal_func_id = 0;
    int show_feature_sap = 0;
    int show_feature_index = 0;
    // The record does not own these four; they live as long as the tree's memory.
    std::uint32_t* sap_list = nullptr; ///< the number of words, the owner, then the SAPs
    mode_c* mode = nullptr;
    command_info_c* cmd_info = nullptr;
    std::uint32_t* show_run_ids = nullptr; ///< a count, then that many feature and show-run ids
    int sync_feature_id = 0;
    int sync_dep_feature_ids[3] = {};
};
