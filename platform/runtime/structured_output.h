#pragma once

// Output that a user can have as text, XML or JSON. A handler prints each value under a name, with
// the words that surround it in text, and says how the values are grouped:
//
//     const cli_output_list_c users(data, "users");
//     for (const auto& user : all) {
//         const cli_output_record_c record(data, "user");
//         cli_cmd_value(data, "name", user.name, "User {}\n");
//     }
//
// When the shell prints XML, the values travel as fields of the reply, and the shell hands them to
// its XML printer. What a handler prints as plain text then becomes one value, "text".

#include "platform/runtime/component.h"

namespace field {
/// In a command: its sender is going to print the reply as XML.
constexpr std::string_view structured_output = "_CLI_STRUCTURED_OUTPUT_FIELD";
} // namespace field

/// Besides named values, an XML printer is given TLVs of these types.
namespace output_mark {
constexpr tlv_type record = tlv_type::keyword;    ///< opens a group of differently named values
constexpr tlv_type list = tlv_type::bit_flags;    ///< opens a group of like members
constexpr tlv_type end = tlv_type::continuation;  ///< closes the innermost group
constexpr tlv_type error = tlv_type::legacy_text; ///< the command failed, and this text says why
} // namespace output_mark

bool cli_output_is_structured(const _cli_data_t* data);

/// `layout` is the text form, in which "{}" stands for the value.
void cli_cmd_value(_cli_data_t* data, std::string_view name, std::string_view value,
                   std::string_view layout);
void cli_cmd_value(_cli_data_t* data, std::string_view name, int32_t value,
                   std::string_view layout);

/// Groups what is printed during its life. It leaves no trace in text.
template <tlv_type Kind>
class cli_output_group_c {
public:
    cli_output_group_c(_cli_data_t* data, std::string_view name);
    ~cli_output_group_c();
    cli_output_group_c(const cli_output_group_c&) = delete;
    cli_output_group_c& operator=(const cli_output_group_c&) = delete;

private:
    _cli_data_t* m_data;
};
using cli_output_record_c = cli_output_group_c<output_mark::record>;
using cli_output_list_c = cli_output_group_c<output_mark::list>;

/// Prints a command's reply as one XML document. `text` is the plain text that came with it.
void cli_print_structured_reply(const tlv_ptrs_c& reply, int result, std::string_view text);
