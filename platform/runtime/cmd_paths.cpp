#include "platform/runtime/cmd_paths.h"

#include "platform/runtime/component_index.h"
#include "platform/values/result_codes.h"

#include <cstdio>

int cmd_path_show(int component_index, int token_type, std::span<const cmd_path_t> arguments)
{
    if (*find_comp_name_from_index(component_index) == '\0') {
        std::printf("%% No such component\n");
        return CLI_ERROR;
    }
    for (const cmd_path_t& argument : arguments)
        if (argument.component_index == component_index &&
            (token_type == 0 || argument.token_type == token_type))
            std::printf("0x%08x type %-2d %s\n", argument.token_id, argument.token_type,
                        argument.path.c_str());
    return CLI_OK;
}
