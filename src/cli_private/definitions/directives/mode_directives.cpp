// The directives of the mode list.
#include "cli_private/definitions/directives/command_directives.h"
#include "cli_private/definitions/directives/statement_words.h"
#include "cli_private/definitions/reader_state.h"
#include "cli_private/modes/cli_iib_cache.h"
#include "cli_private/modes/cli_mode_tree.h"
#include "platform/values/text.h"

namespace {

uint8_t layer_given(const tlv_ptrs_c& args)
{
    if (args.has_keyword("switching"))
        return iib_layer::switched;
    return args.has_keyword("802.3ad") ? iib_layer::aggregated : iib_layer::routed;
}

void define_interface_mode(mode_tree_c& modes, mode_c& mode, const tlv_ptrs_c& args)
{
    mode.set_interface(true);
    mode.set_layer_mode(layer_given(args));
    if (args.has_keyword("sub-interface"))
        mode.set_sub_interface(true);
    if (args.has_keyword("member"))
        mode.set_member(true);
    if (int32_t encap = 0; args.get_integer("<encap-type>", &encap))
        mode.set_encap_type(static_cast<uint16_t>(encap));

    int32_t media = 0;
    if (!args.get_integer("<media-type>", &media))
        return;
    mode.set_media_type(static_cast<uint8_t>(media));
    mode.set_interface_type(static_cast<uint8_t>(args.integer_or("<interface-type>")));
    modes.add_mode_extra(modes.get_mode(mode_path::all_interfaces, 0), &mode);
    modes.get_interface_modes().add(&mode);
}

bool inherit_command_sets(mode_tree_c& modes, mode_c& mode, const tlv_ptrs_c& args)
{
    for (const char* path : all_texts(args, "<cmd-set-name>")) {
        mode_c* set = modes.get_mode(path, 0);
        if (!set) {
            cmdfile_error("Mode not found - %s", path);
            return false;
        }
        if (!modes.add_mode_extra(&mode, set)) {
            cmdfile_error("Error adding %s to mode %s", path, mode.get_fullname());
            return false;
        }
    }
    return true;
}

} // namespace

int command_set_processor(mode_tree_c& modes, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c&)
{
    const char* path = args.string_or("<command-set-name>");
    mode_c* set = modes.add_mode(path, text_format("(%s)", path).c_str());
    if (!set) {
        cmdfile_error("Error creating command-set %s\n", path);
        return 0;
    }
    if (args.has_keyword("interface"))
        set->set_interface(true);
    return 1;
}

int mode_def_processor(mode_tree_c& modes, parse_tree_c&, const tlv_ptrs_c& args, cmd_data_c&)
{
    mode_c* mode = modes.add_mode(args.string_or("<mode-name>"), args.string_or("<prompt>"));
    if (!mode)
        return 0;
    if (args.has_keyword("dont-sort"))
        mode->set_sorted(false);
    if (args.has_keyword("interface"))
        define_interface_mode(modes, *mode, args);
    if (args.has_keyword("cached"))
        mode->set_cached(true);
    if (args.has_keyword("confined"))
        mode->set_confined(true);
    if (args.has_keyword("send-negate"))
        mode->set_send_negate(true);
    mode->set_space_before(args.integer_or("<space-before>", mode->get_space_before()));
    mode->set_indent_offset(args.integer_or("<indent-offset>", mode->get_indent_offset()));
    return inherit_command_sets(modes, *mode, args);
}
