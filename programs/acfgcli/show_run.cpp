// The handler of commands defined with `handler show-run sap SAP [index N]`, which list one
// feature's part of the running configuration.
//
// With the CLI server's access point, those are the sections that begin with the words after
// "show running-config". Any other access point is asked for its own listing, as command N.
#include "platform/runtime/cmd_request.h"
#include "platform/runtime/error_text.h"
#include "platform/runtime/server_requests.h"
#include "platform/runtime/slots.h"
#include "platform/values/text.h"

namespace {

constexpr size_t words_before_feature = 2;

int print_sections(std::string_view line)
{
    std::string listing;
    if (const int result = cli_get_running_config(listing); result < 0) {
        std::printf("%% The listing %s\n", cli_get_error_string(result));
        return 1;
    }
    std::vector<std::string_view> wanted = text_split(line, " ");
    wanted.erase(wanted.begin(), wanted.begin() + std::min(wanted.size(), words_before_feature));

    bool inside = false;
    std::string comments; // they belong to the line after them
    for (const std::string_view entry : text_split(listing, "\n")) {
        if (entry.starts_with("!!"))
            comments.append(entry).append("\n");
        if (entry.starts_with('!'))
            continue;
        if (!is_space(entry[0]))
            inside = std::ranges::mismatch(wanted, text_split(entry, " ")).in1 == wanted.end();
        if (inside)
            std::printf("%s%.*s\n", comments.c_str(), static_cast<int>(entry.size()), entry.data());
        comments.clear();
    }
    return 0;
}

} // namespace

extern "C" int acfg_cli_run_cfg_gen_feature(param_info_cpp_* block)
{
    if (block->show_feature_sap == ZEQ_SAP_CLI_SERVER)
        return print_sections(block->command_line);

    block->command_id = block->show_feature_index;
    const cmd_destination_t destination{cmd_node::local, block->show_feature_sap};
    const cmd_send_descriptor_t descriptor{};
    return cmd_send_paraminfo_as_tlv(block, &destination, nullptr, nullptr, &descriptor) != 0;
}
