#include "cli_private/dispatch/xml_input.h"

#include "cli_private/dispatch/command_traits.h"
#include "cli_private/dispatch/dispatch_switches.h"
#include "cli_private/dispatch/xml_library.h"
#include "cli_private/grammar/xml_names.h"
#include "cli_private/running_config/line_expansion.h"
#include "platform/runtime/cmd_frontend.h"
#include "platform/values/text.h"
#include "platform/values/xml_text.h"

#include <utility>

xmlDocPtr g_xmlin_doc = nullptr;
xmlNodePtr g_xmlin_root_node = nullptr;
xmlNodePtr g_xmlin_parent_node = nullptr;
xmlNodePtr g_xmlin_current_node = nullptr;
xmlNodePtr g_xmlin_config_root_node = nullptr;
xmlNsPtr g_xmlin_ns = nullptr;
xmlNsPtr g_xmlin_default_ns = nullptr;
xmlin_state_t g_xmlin_state = XMLIN_NONE;
int g_xmlin_num_mode_seen = 0;
std::vector<xmlin_config_level> g_xmlin_config_vector;
std::map<std::string, std::pair<int, xmlNsPtr>, std::less<>> g_xmlin_mode_to_ns_map;

namespace {

constexpr char configuration_suffix[] = "configure_";
/// The depth of the mode stack in configuration mode.
constexpr int configuration_depth = 2;

const xmlChar* xml(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

xmlNsPtr declare_namespace(std::string_view suffix, const char* prefix)
{
    std::string name = text_format("%s:%s", XML_DEVICE_NAMESPACE_BASE, cmd_get_sw_version());
    if (!suffix.empty())
        name.append(":").append(suffix);
    return libxml().xmlNewNs(g_xmlin_root_node, xml(name.c_str()), xml(prefix));
}

xmlNsPtr declare_mode_namespace(std::string_view mode, const char* prefix)
{
    fixed_string_c name;
    mode_name_2_xml_mode_name(std::string(mode).c_str(), name);
    return declare_namespace(name, prefix);
}

xmlNodePtr add_element(xmlNodePtr parent, xmlNsPtr ns, const char* name, const char* text = nullptr)
{
    // A character that XML cannot hold would leave the element empty, and the value lost.
    const std::string legal = text ? xml_legal_text(text) : std::string();
    // Without a namespace of its own, an element would take its parent's.
    g_xmlin_current_node = libxml().xmlNewTextChild(parent, ns ? ns : g_xmlin_default_ns, xml(name),
                                                    text ? xml(legal.c_str()) : nullptr);
    return g_xmlin_current_node;
}

/// Adds an element that the next ones go into.
xmlNodePtr open_element(xmlNsPtr ns, const char* name)
{
    return g_xmlin_parent_node = add_element(g_xmlin_parent_node, ns, name);
}

void open_subtree_filter()
{
    libxml().xmlNewProp(open_element(g_xmlin_ns, "filter"), xml("type"), xml("subtree"));
}

/// Adds "source" or "target", with the name of a configuration when there is one.
void add_datastore(const char* role, const char* name)
{
    xmlNodePtr element = add_element(g_xmlin_parent_node, g_xmlin_ns, role);
    if (name)
        add_element(element, g_xmlin_ns, name);
}

void begin(xmlin_state_t state, std::string_view suffix)
{
    build_xmlin_header(suffix);
    g_xmlin_state = state;
}

void add_opening_command(parse_context_c& context, std::string_view mode)
{
    g_xmlin_ns = declare_mode_namespace(mode, "m");
    print_pnode_to_xmlin_doc(context, g_xmlin_ns, 0);
    g_xmlin_config_root_node = g_xmlin_parent_node;
    g_xmlin_config_vector.push_back({configuration_depth, g_xmlin_config_root_node});
    g_xmlin_mode_to_ns_map[mode_path::configure] = {0, g_xmlin_default_ns};
}

bool is_configuring()
{
    return g_xmlin_state == XMLIN_CONFIG || g_xmlin_state == XMLIN_CONFIG_SESSION;
}

int refuse(const char* message)
{
    std::fputs(message, stdout);
    return CLI_ERROR;
}

int refuse_second_document()
{
    const std::string stars(56, '*');
    std::printf("%s\nPlease type \"end\" to finish and output the current XML document before "
                "building a new one.\n%s\n",
                stars.c_str(), stars.c_str());
    return CLI_ERROR;
}

void output_exec_command(std::string_view line)
{
    build_xmlin_exec_header();
    print_cmd_to_xmlin_exec_doc(line);
    output_xmlin_doc();
}

void open_configuration(parse_context_c& context, std::string_view mode, xmlin_state_t state)
{
    if (g_xmlin_state == state)
        return;
    const bool is_first = !is_configuring();
    if (!is_first)
        output_xmlin_doc();
    if (is_first && state == XMLIN_CONFIG && g_xmlin_get_config_mode)
        build_xmlin_config_get_header(context, mode, state, g_xmlin_get_config_mode & 0xff);
    else
        build_xmlin_config_header(context, mode, state);
}

int take_exec_command(parse_context_c& context, const xmlin_command_t& command)
{
    if (command.line == "configure" || command.line == "configure terminal") {
        open_configuration(context, command.mode, XMLIN_CONFIG);
    } else if (command.line.starts_with("configure session")) {
        open_configuration(context, command.mode, XMLIN_CONFIG_SESSION);
    } else if (is_configuring()) {
        return refuse_second_document();
    } else if (command.xml_invisible) {
        return refuse("This command does not support XML.\n");
    } else if (command.source != XMLIN_NO_SOURCE) {
        build_xmlin_get_config(command.source, context);
        output_xmlin_doc();
    } else if (!command.shows) {
        output_exec_command(command.line);
    } else {
        build_xmlin_get_header(command.component);
        print_pnode_to_xmlin_doc(context, g_xmlin_default_ns, 0);
        output_xmlin_doc();
    }
    return CLI_OK;
}

int take_command(parse_context_c& context, const xmlin_command_t& command)
{
    if (command.line == "end") {
        output_xmlin_doc();
    } else if (command.line == "exit") {
        // It adds nothing, but may be the way out of configuration mode.
    } else if (command.mode == mode_path::global) {
        if (is_configuring())
            return refuse_second_document();
        output_exec_command(command.line);
    } else if (is_exec_mode(command.mode)) {
        return take_exec_command(context, command);
    } else if (is_configuring()) {
        build_xmlin_doc_config(context, command.mode, command.depth);
    } else {
        return refuse("This command is not supported in XML\n");
    }
    return CLI_OK;
}

bool leaves_configuration(const xmlin_command_t& command)
{
    const bool in_configuration =
        command.mode == mode_path::configure || command.current_mode == mode_path::configure;
    return in_configuration && (command.target_mode == mode_path::exec ||
                                command.target_mode == mode_path::pop || command.line == "exit");
}

fixed_string_c element_name_of(const tlv_c& arg)
{
    fixed_string_c name;
    if (arg.node)
        get_xml_elem_name(arg.node, name);
    return name;
}

} // namespace

int xmlin_main(parse_context_c& context, const xmlin_command_t& command)
{
    // What is left of a request that was only built to be quoted in a reply.
    if (!is_configuring())
        reset_xmlin();
    const int result = take_command(context, command);
    if (leaves_configuration(command))
        output_xmlin_doc();
    return result;
}

void process_cmd_mode_name(const char* path, std::string& out)
{
    out.clear();
    for (const std::string_view component : text_split(path ? path : "", "/"))
        out.append("/").append(component);
}

std::string select_component_of(const command_token_data_c& command)
{
    char name[150] = "";
    cmd_set_comp_index(component_index_of(command));
    get_component_name(name, sizeof name);
    return name;
}

void build_xmlin_header(std::string_view suffix)
{
    reset_xmlin();
    g_xmlin_doc = libxml().xmlNewDoc(xml("1.0"));
    g_xmlin_root_node = libxml().xmlNewNode(nullptr, xml("rpc"));
    libxml().xmlDocSetRootElement(g_xmlin_doc, g_xmlin_root_node);
    g_xmlin_ns = libxml().xmlNewNs(g_xmlin_root_node, xml(XML_NETCONF_NAMESPACE), xml("nf"));
    libxml().xmlSetNs(g_xmlin_root_node, g_xmlin_ns);
    g_xmlin_default_ns = declare_namespace(suffix, nullptr);
    libxml().xmlNewProp(g_xmlin_root_node, xml("message-id"), xml("1"));
    g_xmlin_parent_node = g_xmlin_current_node = g_xmlin_root_node;
}

void build_xmlin_exec_header()
{
    begin(XMLIN_EXEC, "krel_operations");
    open_element(g_xmlin_default_ns, "exec-command");
}

void build_xmlin_get_header(std::string_view suffix)
{
    begin(XMLIN_GET, suffix);
    open_element(g_xmlin_ns, "get");
    open_subtree_filter();
}

void build_xmlin_get_config(int source, parse_context_c& context)
{
    constexpr unsigned words_of_listing = 2; // "show running-config"
    begin(XMLIN_GET_CONFIG, "get_config_elem");
    open_element(g_xmlin_ns, "get-config");
    add_datastore("source", source == XMLIN_RUNNING ? "running" : "startup");
    if (context.count() > words_of_listing) {
        open_subtree_filter();
        print_pnode_to_xmlin_doc(context, nullptr, words_of_listing);
    }
}

void build_xmlin_config_header(parse_context_c& context, std::string_view mode, xmlin_state_t state)
{
    begin(state, configuration_suffix);
    open_element(g_xmlin_ns, "edit-config");
    add_datastore("target", "running");
    open_element(g_xmlin_ns, "config");
    add_opening_command(context, mode);
}

void build_xmlin_config_get_header(parse_context_c& context, std::string_view mode,
                                   xmlin_state_t state, int source)
{
    begin(state, configuration_suffix);
    open_element(g_xmlin_ns, "get-config");
    const bool running = source == XMLIN_RUNNING || source == XMLIN_PENDING;
    add_datastore("source", running ? "running" : source == XMLIN_STARTUP ? "startup" : nullptr);
    open_element(g_xmlin_ns, "filter");
    add_opening_command(context, mode);
}

void print_cmd_to_xmlin_exec_doc(std::string_view line)
{
    add_element(g_xmlin_parent_node, g_xmlin_default_ns, "cmd", std::string(line).c_str());
}

void print_pnode_to_xmlin_doc(parse_context_c& context, xmlNsPtr ns, unsigned first)
{
    for (uint32_t i = first; i < context.count(); ++i) {
        const tlv_c& arg = *context[i];
        if (!arg.node) // a line continuation
            continue;
        xmlNodePtr element = open_element(ns, element_name_of(arg).c_str());
        if (!arg.node->is_keyword())
            add_element(element, ns, XML_VALUE_ELEMENT, arg.to_string().c_str());
    }
}

void build_xmlin_doc_config(parse_context_c& context, std::string_view mode, int depth)
{
    auto known = g_xmlin_mode_to_ns_map.find(mode);
    if (known == g_xmlin_mode_to_ns_map.end()) {
        const int number = ++g_xmlin_num_mode_seen;
        xmlNsPtr ns = declare_mode_namespace(mode, text_format("m%d", number).c_str());
        known = g_xmlin_mode_to_ns_map.emplace(mode, std::pair(number, ns)).first;
    }
    g_xmlin_ns = known->second.second;

    auto& levels = g_xmlin_config_vector;
    levels.erase(std::ranges::find_if(levels, [depth](auto open) { return open.level >= depth; }),
                 levels.end());
    g_xmlin_parent_node = levels.empty() ? g_xmlin_config_root_node : levels.back().node;
    print_pnode_to_xmlin_doc(context, g_xmlin_ns, 0);
    levels.push_back({depth, g_xmlin_parent_node});
}

void output_xmlin_doc()
{
    if (g_xmlin_doc) {
        libxml().xmlDocFormatDump(stdout, g_xmlin_doc, 1);
        std::printf("]]>]]>\n\n");
    }
    reset_xmlin();
}

void reset_xmlin()
{
    g_xmlin_config_vector.clear();
    g_xmlin_mode_to_ns_map.clear();
    g_xmlin_num_mode_seen = 0;
    g_xmlin_state = XMLIN_NONE;
    if (g_xmlin_doc)
        libxml().xmlFreeDoc(std::exchange(g_xmlin_doc, nullptr));
    g_xmlin_root_node = g_xmlin_parent_node = g_xmlin_current_node = nullptr;
    g_xmlin_config_root_node = nullptr;
    g_xmlin_ns = g_xmlin_default_ns = nullptr;
}

void print_ctx_m_args(parse_context_c& context)
{
    const std::string rule(34, '=');
    std::printf("%s\nm_args_pnode_size=%u, m_args_size=%u\n", rule.c_str(),
                context.matched_nodes.count(), context.count());
    for (uint32_t i = 0; i < context.count(); ++i) {
        const tlv_c& arg = *context[i];
        std::printf("%u : name: %s, value: %s, type: %d\n", i, element_name_of(arg).c_str(),
                    cli_is_secret(arg) ? CLI_MASK.data() : arg.to_string().c_str(),
                    arg.node ? static_cast<int>(arg.node->token_type) : 0);
    }
    std::printf("%s\n", rule.c_str());
}
