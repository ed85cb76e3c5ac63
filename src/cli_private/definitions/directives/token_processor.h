// What all token-type directives have in common.
#pragma once

#include "cli_private/definitions/cmd_data.h"
#include "cli_private/definitions/directives/statement_words.h"
#include "cli_private/definitions/directives/token_directives.h"
#include "cli_private/grammar/definition_state.h"
#include "cli_private/modes/cli_mode_tree.h"

#include <memory>

/// Fills a new record from the options that every token type has, and binds it to the nodes of
/// <label>. After a failure the record is still the caller's, and command_file_error_is_warning
/// says whether the only fault is that no node took it.
bool define_token_from_tlvs(parse_tree_c& graph, token_type_t type, token_data_c* data,
                            const tlv_ptrs_c& args);

/// The record type that an option reader fills. A reader gives false to refuse its options.
template <typename Data>
Data record_read_by(bool (*reader)(Data&, const tlv_ptrs_c&, cmd_data_c&));

/// The processor of the token type whose own options `ReadOptions` reads.
template <token_type_t Type, auto ReadOptions>
int token_processor(mode_tree_c& modes, parse_tree_c& graph, const tlv_ptrs_c& args,
                    cmd_data_c& command)
{
    using data_t = decltype(record_read_by(ReadOptions));
    std::unique_ptr<data_t> data(new (&modes, cli_mem_type_t::token_data) data_t);
    if (!define_token_from_tlvs(graph, Type, data.get(), args))
        return command_file_error_is_warning;
    return ReadOptions(*data.release(), args, command);
}

template <typename Data>
bool read_no_options(Data&, const tlv_ptrs_c&, cmd_data_c&)
{
    return true;
}

/// The processor of a token type that has no options of its own.
template <token_type_t Type, typename Data = token_data_c>
constexpr directive_processor_t& simple_token_processor =
    token_processor<Type, &read_no_options<Data>>;
