// Turns commands into the NETCONF requests that would perform them. A show command becomes a "get",
// any other exec command an "exec-command", and a stay in configuration mode one "edit-config".
// There is one document at a time in a process; beginning one discards an unfinished one.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class command_token_data_c;
class parse_context_c;
struct _xmlDoc;
struct _xmlNode;
struct _xmlNs;

constexpr char XML_NETCONF_NAMESPACE[] = "urn:ietf:params:xml:ns:netconf:base:1.0";
/// Every name space of the switch begins with this.
constexpr char XML_DEVICE_NAMESPACE_BASE[] = "urn:orva:qel";
/// Inside an argument's element, the one that holds its value.
constexpr char XML_VALUE_ELEMENT[] = "__XML__value";

enum xmlin_state_t : int {
    XMLIN_NONE,
    XMLIN_GET,
    XMLIN_GET_CONFIG,
    XMLIN_EXEC,
    XMLIN_CONFIG,         ///< opened by "configure" or "configure terminal"
    XMLIN_CONFIG_SESSION, ///< opened by "configure session"
};

/// The configuration that a "get-config" asks for.
enum xmlin_source_t : int { XMLIN_NO_SOURCE, XMLIN_RUNNING, XMLIN_STARTUP, XMLIN_PENDING };

/// A command under whose last element deeper commands go, and the depth of its mode.
struct xmlin_config_level {
    int level;
    _xmlNode* node;
};

extern _xmlDoc* g_xmlin_doc; ///< null while there is none
extern _xmlNode* g_xmlin_root_node;
extern _xmlNode* g_xmlin_parent_node;  ///< where the next element goes
extern _xmlNode* g_xmlin_current_node; ///< the element added last
extern _xmlNode* g_xmlin_config_root_node;
extern _xmlNs* g_xmlin_ns; ///< of the next elements
extern _xmlNs* g_xmlin_default_ns;
extern xmlin_state_t g_xmlin_state;
extern int g_xmlin_num_mode_seen;
extern std::vector<xmlin_config_level> g_xmlin_config_vector;
/// For each mode met, the number of its prefix and its namespace.
extern std::map<std::string, std::pair<int, _xmlNs*>, std::less<>> g_xmlin_mode_to_ns_map;

struct xmlin_command_t {
    std::string_view line = {};
    std::string_view component = {};
    std::string_view mode = {}; ///< the command's own, without empty components
    std::string_view target_mode = {};
    int depth = 1; ///< of the mode stack
    std::string_view current_mode = {};
    bool shows = false; ///< a component answers it with data
    int source = XMLIN_NO_SOURCE;
    bool xml_invisible = false;
};

/// Takes in one parsed line, and prints the document when that completes it. CLI_ERROR, after a
/// message, for a line that has no place in it.
int xmlin_main(parse_context_c& context, const xmlin_command_t& command);

/// Sets `out` to a mode's path without empty components.
void process_cmd_mode_name(const char* path, std::string& out);

/// Makes the command's component the platform's current one, and gives its name.
std::string select_component_of(const command_token_data_c& command);

// Each begins a document. `suffix` ends the name of its default namespace.
void build_xmlin_header(std::string_view suffix);
void build_xmlin_exec_header();
void build_xmlin_get_header(std::string_view suffix);
void build_xmlin_get_config(int source, parse_context_c& context);
void build_xmlin_config_header(parse_context_c& context, std::string_view mode,
                               xmlin_state_t state);
void build_xmlin_config_get_header(parse_context_c& context, std::string_view mode,
                                   xmlin_state_t state, int source);

// Each adds a command to the document.
void print_cmd_to_xmlin_exec_doc(std::string_view line);
/// The arguments from `first` on, each inside the one before.
void print_pnode_to_xmlin_doc(parse_context_c& context, _xmlNs* ns, unsigned first);
void build_xmlin_doc_config(parse_context_c& context, std::string_view mode, int depth);

/// Prints the document, if there is one, and the end-of-message marker; then resets.
void output_xmlin_doc();
void reset_xmlin();

/// Lists the arguments on standard output, for debugging.
void print_ctx_m_args(parse_context_c& context);
