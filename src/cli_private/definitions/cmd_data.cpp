#include "cli_private/definitions/cmd_data.h"

#include "cli_private/definitions/reader_state.h"

void cmd_data_c::reset()
{
    static_cast<command_values_t&>(*this) = {};
    nvgen_index = file_nv_gen_index;
    ++file_index;
}

void cmd_data_c::open()
{
    reset();
    is_open = true;
    current_values() = file_defaults;
}
