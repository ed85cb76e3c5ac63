// The processors of the directives that describe a command, a file or a mode.
#pragma once

#include "cli_private/definitions/directives/processor.h"

// Opening a command, and giving it its syntax and modes.
directive_processor_t command_processor, trap_processor, syntax_processor, mode_processor,
    chmode_processor;

// These name words of the syntax, and must follow the directives that define those.
directive_processor_t key_processor, additive_processor, grade_processor, hidden_processor,
    count_processor, obfuscate_log_processor, comp_tag_processor;

// Between commands these set the file's default, inside a command its own value.
directive_processor_t scope_processor, redundancy_processor, session_aware_processor,
    config_profile_aware_processor, pp_aware_processor, pp_redirect_processor,
    sync_feature_processor, nvgen_index_processor;

// These hold from there to the end of the file.
directive_processor_t component_processor, interface_forward_reference_processor,
    cmd_info_processor, file_index_processor, xsd_format_processor;

// A command's further values.
directive_processor_t attribute_processor, handler_processor, permission_processor,
    privilege_processor, group_index_processor, command_id_processor, zeq_opcode_processor,
    verifymode_processor, cmd_data_processor, validate_handler_processor, xml_suffix_processor,
    notifiee_processor, timeout_processor, legacy_processor, proceed_on_yes_processor;

// The mode list.
directive_processor_t command_set_processor, mode_def_processor;

/// For the directives that are meant for other tools: it accepts them and does nothing.
directive_processor_t ignoring_processor;
inline constexpr directive_processor_t &cs_aware_processor = ignoring_processor,
                                       &sp_aware_processor = ignoring_processor,
                                       &sp_redirect_processor = ignoring_processor,
                                       &preprov_unaware_processor = ignoring_processor,
                                       &snmp_index_in_processor = ignoring_processor,
                                       &snmp_index_out_processor = ignoring_processor,
                                       &depend_processor = ignoring_processor,
                                       &ruv_handler_processor = ignoring_processor,
                                       &ruv_property_processor = ignoring_processor,
                                       &meta_processor = ignoring_processor;
