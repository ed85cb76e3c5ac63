/*
 * Compiles command definitions into a server state and runs lines against it as a session would.
 * Loading writes the text to a file under the temporary root, reads it back through the real
 * reader and prepares the modes for search. Matching, help and completion each begin a request,
 * which replaces the stored line and parse context. The accessors for arguments, errors and the
 * caret read that context, so a request must come before them.
 */
#include "tests/support/definitions_fixture.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/definitions/cli_read_commands_file.h"
#include "cli_private/grammar/token_id.h"
#include "platform/runtime/component_index.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/values/text.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

std::string reported;

// The reader takes a plain function as its callback, so messages gather in a file-wide string
// until the load hands them over.
void collect_error(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    reported += text_vformat(format, arguments) + '\n';
    va_end(arguments);
}

// Runs in the member initializers, after `root` is built. The segment must exist before the state
// is created, and a failure throws because the result is bound to a reference.
clis_c& make_server(size_t segment_size)
{
    clis_c* server = cli_smalloc_create(segment_size) ? clis_c::create() : nullptr;
    if (!server)
        throw std::runtime_error("no segment for the server state");
    return *server;
}

} // namespace

test_mode_stack_c::test_mode_stack_c(std::string_view path)
{
    // Each entry extends the one before it, so "/exec/configure" gives "/exec" and then
    // "/exec/configure".
    for (const auto name : text_split(path, "/"))
        modes.push_back((modes.empty() ? "" : modes.back()) + '/' + std::string(name));
}

definitions_fixture_c::definitions_fixture_c(size_t segment_size)
    : server(make_server(segment_size)), modes(server.mode_tree)
{
    // This list is global and outlives a fixture, so names left by an earlier one are dropped
    // before the first load.
    g_cli_loaded_files.clear();
    load_shipped("modes.cfg");
    server.parse_tree_ready = 1;
}

definitions_fixture_c::~definitions_fixture_c()
{
    // The context holds a pointer to the server, so it goes before the segment is closed; left to
    // the member destructors, it would go after.
    m_context.reset();
    error_handler_g = nullptr;
    cli_smalloc_close();
}

bool definitions_fixture_c::try_load(std::string_view text, std::string name)
{
    // The counter rises first, so the first unnamed text is test1.cli. Named loads do not advance
    // it.
    if (name.empty())
        name = text_format("test%u.cli", ++m_files);
    const std::string path = std::string(CLI_DEFINITION_DIR) + '/' + name;
    root.write(path, text);

    // Only the server goes on after any number of errors.
    const scoped_value_c as_server(g_cli_context_server, true);
    // The component is the name up to its first dot, "test1" for test1.cli. It is added to the
    // index before it is selected by name.
    add_comp_index(name.substr(0, name.find('.')));
    cli_set_comp_index_from_name(name.substr(0, name.find('.')).c_str());
    const int result = cli_read_commands_file(modes, cli_host_path(path).c_str(), collect_error);
    // As the server's loader leaves them.
    modes.prepare_search();
    // Taking the messages also empties the collector, so `errors` covers this load alone.
    errors = std::exchange(reported, {});
    return result == 0;
}

void definitions_fixture_c::load(std::string_view text, std::string name)
{
    // The messages are streamed only after the condition has failed, so they belong to this load.
    // The expectation is not fatal: the test goes on.
    EXPECT_TRUE(try_load(text, std::move(name))) << errors << cmdfile_silent_failure();
}

void definitions_fixture_c::load_shipped(const std::string& name)
{
    load(cli_read_file(test_data_path("../definitions/" + name)).value(), name);
}

void definitions_fixture_c::define(std::string_view syntax, std::string_view directives,
                                   std::string_view mode)
{
    load(definition(syntax, directives, mode));
}

// For "mtu <n>" this writes a command named mtu, the mode, the syntax, a line `keyword mtu "About
// mtu";` and then the caller's directives.
std::string definitions_fixture_c::definition(std::string_view syntax, std::string_view directives,
                                              std::string_view mode)
{
    std::string name;
    std::string keywords;
    std::set<std::string_view> seen;
    // Arguments in angle brackets are left to the caller, and a repeated word gets one directive
    // only.
    for (const auto word : text_split(syntax, " {}[]|+")) {
        if (word.starts_with('<') || !seen.insert(word).second)
            continue;
        // A leading "no" does not name the command, but it still gets its keyword directive.
        if (name.empty() && word != "no")
            name = word;
        // The trailing space keeps a directive for "ipv6" from passing as one for "ip".
        const std::string directive = "keyword " + std::string(word) + ' ';
        if (directives.find(directive) == std::string_view::npos)
            keywords += directive + "\"About " + std::string(word) + "\";\n";
    }
    return "command \"" + name + "\";\nmode \"" + std::string(mode) + "\";\nsyntax \"" +
           std::string(syntax) + "\";\n" + keywords + std::string(directives) + ";\nend;\n";
}

// The line is copied into a member because the context and the caret use pointers into it.
// `help_kind` is a null character for a plain match, '?' for help and a tab for completion.
void definitions_fixture_c::begin_request(std::string_view line, char help_kind)
{
    m_line = line;
    m_context = std::make_unique<parse_context_c>(&server);
    m_context->reset(m_line.c_str());
    m_context->interactive = true;
    m_context->privilege = privilege;
    m_context->help_kind = help_kind;
}

command_token_data_c* definitions_fixture_c::match(std::string_view line, const char* mode)
{
    begin_request(line, '\0');
    return modes.get_command(*m_context, mode, m_line.c_str());
}

std::string definitions_fixture_c::name_of(std::string_view line, const char* mode)
{
    const command_token_data_c* command = match(line, mode);
    return command ? command->command_name.c_str() : "";
}

std::string definitions_fixture_c::arg(std::string_view label) const
{
    const tlv_c* value = m_context->find(label);
    return value ? value->to_string() : "";
}

std::string definitions_fixture_c::error() const
{
    const char* message = m_context->errors.get_error(0);
    return message ? message : "";
}

size_t definitions_fixture_c::caret() const
{
    return static_cast<size_t>(m_context->error_position - m_line.c_str());
}

// `labels` is refilled for each request, and sorted so that tests need not know the order of the
// search.
void definitions_fixture_c::collect_labels(mode_stack_view_c& stack)
{
    labels.clear();
    modes.get_command_complete(*m_context, stack, m_line.c_str(), labels);
    labels.sort();
}

std::vector<std::string> definitions_fixture_c::help(std::string_view line, const char* mode)
{
    test_mode_stack_c stack(mode);
    return help(line, stack);
}

std::vector<std::string> definitions_fixture_c::help(std::string_view line,
                                                     mode_stack_view_c& stack)
{
    begin_request(line, '?');
    collect_labels(stack);
    std::vector<std::string> names;
    for (const help_label_c* label : labels)
        names.push_back(label->name);
    return names;
}

// `labels` still holds the candidates that are left out of the result here.
std::vector<std::string> definitions_fixture_c::complete(std::string_view line, const char* mode)
{
    begin_request(line, '\t');
    test_mode_stack_c stack(mode);
    collect_labels(stack);
    std::vector<std::string> names;
    for (const help_label_c* label : labels)
        if (label->completable)
            names.push_back(label->name);
    return names;
}
