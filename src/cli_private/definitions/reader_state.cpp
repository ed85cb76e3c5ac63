#include "cli_private/definitions/reader_state.h"

#include "cli_private/common/switches.h"
#include "cli_private/definitions/statements.h"
#include "cli_private/grammar/definition_state.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <cstdlib>

cmdfile_handler_t error_handler_g;
string_array_c g_cli_loaded_files;
int file_nv_gen_index = DEFAULT_NV_GEN_INDEX;
int g_echo_counter;
int g_merge_only_cfgmode_cmds;
int g_prepend_tirel;
int g_prepend_quon;
int g_added_tirel_keyword;
int g_escape_prepend_quon;
int g_xsd_dont_rem_hidden;
unsigned g_xsd_format;
int g_xmlify_list;
int g_xmlify_publish;

namespace {

constexpr int tolerated_errors = 20;
int error_count;

void report(const char* kind, const char* format, va_list arguments)
{
    cmdfile_deliver(text_format("%s:%d: %s%s", src_file_g.c_str(), src_line_g, kind,
                                text_vformat(format, arguments).c_str()));
}

} // namespace

void cmdfile_deliver(const std::string& line)
{
    if (error_handler_g)
        error_handler_g("%s", line.c_str());
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void cmdfile_error(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    report("", format, arguments);
    va_end(arguments);
    if (++error_count > tolerated_errors && !g_cli_context_server)
        std::exit(-1);
}

int cmdfile_error_count()
{
    return error_count;
}

void cmdfile_warning(const char* format, ...)
{
    if (g_xmlify_context || g_cli_context_server)
        return;
    va_list arguments;
    va_start(arguments, format);
    report("warning: ", format, arguments);
    va_end(arguments);
}

void cli_out_of_shmem_msg()
{
    cli_syslog(LOG_CRIT, "clis out of mem");
    cmdfile_error("Out of Memory\n");
}

void cmdfile_set_position(std::string_view file, int line)
{
    src_file_g = file.substr(0, source_name_size - 1);
    src_line_g = line;
}

int printf_lfp(const char* text)
{
    FILE* trace = std::fopen(cli_host_path("/tmp/a").c_str(), "ae");
    if (!trace)
        return 0;
    std::fputs(text, trace);
    return std::fclose(trace);
}
