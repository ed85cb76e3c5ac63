// Fully qualified commands ("fq"): a command together with the lines that entered its modes.
//
// With | standing for the separator byte, one command can be written in three forms:
//
//   full form            |ex|conf|interface ethernet1/1|shutdown
//   configuration part   |interface ethernet1/1|shutdown
//   dump form            || |interface ethernet1/1|shutdown    (one leading | per level, a blank)
//
// Every function reads all three. One separator between two commands goes down a level. An fq may
// also hold several branches: two separators stay on the level, and each further one goes up.
//
// Results that are views or pointers lie inside the argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr char CLI_FQ_SEPARATOR = '\x19';
constexpr char CLI_FQ_EXEC_ROOT[] = "\031ex";
constexpr char CLI_FQ_CONFIG_ROOT[] = "\031ex\031conf";

// Sets `out` to the fq of `command` typed in the mode `parent`. Neither may lie inside `out`.
void cli_fq_append_cmd(std::string_view parent, std::string_view command, std::string& out);

// Splits off the last element; `parent` is empty for the first. False when there is no element.
bool cli_fq_split(std::string_view fq, std::string_view& parent, std::string_view& command);

// The last element; a text without separator is its own. Null gives "".
std::string_view cli_fq_get_command(std::string_view fq);
const char* cli_fq_get_command(const char* fq);

// The configuration part: empty for configuration mode itself, none (null) outside it.
std::optional<std::string_view> cli_fq_get_conf(std::string_view fq);
const char* cli_fq_get_conf(const char* fq);

// Whether the fq is well formed and holds at least one configuration command.
bool cli_fq_is_multi(std::string_view fq);
// Whether it is well formed and has no second branch.
bool cli_fq_is_single(std::string_view fq);
// The configuration part of the last branch; false unless cli_fq_is_multi.
bool cli_fq_mult_to_single(std::string_view fq, std::string& out);
// The configuration part of every branch, in order.
std::vector<std::string> cli_fq_mult_to_single_array(std::string_view fq);

// What the first element of a kind names. Each is false, with `out` untouched, without one.
// "interface ethernet1/1" or "interface ethernet 1/1" gives "ethernet1/1".
bool cli_fq_get_interface(std::string_view fq, std::string& out);
// "vlan 10" gives 10.
bool cli_fq_get_vlan_id(std::string_view fq, unsigned& out);
// "gax domain 3" gives 3.
bool cli_fq_get_gax_id(std::string_view fq, unsigned& out);
// "router ospf 1" gives "ospf-1", the full name of that component instance; "router rip" "rip".
bool cli_fq_get_router_fullname(std::string_view fq, std::string& out);
// "port-profile type port-channel NAME" gives "port-channel"; without a type it is "ethernet".
bool cli_fq_get_profile_type(std::string_view fq, std::string& out);

// The interface that one line enters, named as by cli_fq_get_interface.
bool cli_get_interface_name(std::string_view line, std::string& name);

// Walks the configuration commands of an fq and the moves between them.
class fq_lexer_c {
public:
    enum field_t { invalid = -1, end = 0, down = 1, up = 2, command = 3 };

    explicit fq_lexer_c(std::string_view fq);

    field_t get_next();
    // The text of the last `command` field.
    std::string_view text() const { return m_text; }

private:
    std::string_view m_rest;
    std::string_view m_text;
    unsigned m_depth = 0; // of the last command; 0 before the first
    unsigned m_ups_due = 0;
    bool m_at_command = false; // the separators before the next command have been read
    bool m_valid = true;
};
