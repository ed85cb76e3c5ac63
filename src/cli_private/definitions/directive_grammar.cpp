/*
 * Recognises statements of the definition language by matching them against one parse tree made
 * from the directive table. init_directive_parse_tree compiles each directive's syntax in a
 * scratch tree, gives the words token types by their labels and merges the result into
 * direct_pt_g. match_statement looks the text up among the remembered statements first; failing
 * that, it builds the tree if need be and searches it, and the record found leads back to the
 * directive. A statement whose hash turns up again is stored with its words, until the store fills
 * up or forget_matched_statements empties it.
 */
#include "cli_private/definitions/directive_grammar.h"

#include "cli_private/common/scoped_value.h"
#include "cli_private/common/switches.h"
#include "cli_private/grammar/cli_parse_tree.h"
#include "cli_private/grammar/definition_state.h"
#include "cli_private/grammar/parse_context.h"
#include "cli_private/tokens/interfaces/media_types.h"
#include "platform/aaa/static_role.h"

#include <limits>
#include <unordered_map>

parse_tree_c* direct_pt_g;

namespace {

// A label means the same in every directive. Those not listed, or treated below, are plain words.
constexpr std::string_view quoted_labels[] = {
    "<anti-pattern>", "<cmd-set-name>",      "<command-name>", "<command-set-name>",
    "<component>",    "<dynamic-str>",       "<enum-help>",    "<flag-help>",
    "<help>",         "<mode-name>",         "<mode>",         "<pattern>",
    "<prompt>",       "<separator-pattern>",
};
// These accept any integer, since define_integer gets the range 0 to -1 for them. The lists are
// searched from end to end, so their order is free. A new numeric label has to be entered in one
// of them, or it is read as a string.
constexpr std::string_view integer_labels[] = {
    "<action>",
    "<after-seconds>",
    "<cid>",
    "<cmi-msg-type>",
    "<command-id>",
    "<count>",
    "<enum-value>",
    "<feature-id>",
    "<feature-id1>",
    "<feature-id2>",
    "<feature-id3>",
    "<flag-value>",
    "<flags>",
    "<index>",
    "<internal-func-id>",
    "<key-level>",
    "<length>",
    "<level>",
    "<max>",
    "<min>",
    "<nb-bits>",
    "<nb-decimals>",
    "<nb-octets>",
    "<opcode>",
    "<owner-sap>",
    "<sap-nos>",
    "<sap>",
    "<seconds>",
    "<show-feature-index>",
    "<show-feature-sap>",
    "<show-run-id>",
    "<snmp-value>",
    "<tid>",
};
constexpr std::string_view unsigned_labels[] = {"<as-max>", "<as-min>", "<value-max>",
                                                "<value-min>"};
// The type of these depends on the directive: `<lower>` is a hex token in "hex" but a longlong one
// in "longlong".
constexpr std::string_view bound_labels[] = {"<lower>", "<upper>"};
constexpr std::string_view layout_labels[] = {"<space-before>", "<indent-offset>"};

struct interface_type_t {
    const char* name;
    int value;
};
constexpr interface_type_t interface_types[] = {
    {"dont-care", 0}, {"broadcast", 8}, {"nbma", 4}, {"p2p", 2}};

bool is_among(std::span<const std::string_view> labels, std::string_view label)
{
    return std::ranges::find(labels, label) != labels.end();
}

// The graph of one directive, while its words are given their token types.
class directive_parse_tree_c : public parse_tree_c {
public:
    // Parses the syntax, then binds token data to the leaves that still lack it. The directive's
    // address goes along as the processor of the command record, so the directive must outlive
    // every tree that the record is merged into.
    void compile(const directive_t& directive)
    {
        parse_syntax(directive.full_syntax().c_str(), const_cast<directive_t*>(&directive));
        pnode_ptrs_c leaves;
        get_all_nodes(leaves);
        for (const pnode_c* leaf : leaves) {
            // A refused word gets no data and so never matches: "permission read-access" finds no
            // directive, although the syntax of "permission" contains the word.
            if (leaf->data || (directive.refused_word && leaf->is_named(directive.refused_word)))
                continue;
            if (leaf->name.view().starts_with('<'))
                define_argument(leaf->name.c_str(), directive.options);
            else
                define_keyword(leaf->name.c_str());
        }
    }

private:
    // The options matter only for the bounds and `<default>`; other labels are typed by name
    // alone. One that no branch knows, such as `<version>` in "grade", ends up as an unquoted
    // string.
    void define_argument(const char* label, unsigned options)
    {
        const std::string_view name = label;
        if (is_among(bound_labels, name))
            define_bound(label, options);
        else if (is_among(integer_labels, name))
            define_integer(label, 0, -1);
        else if (is_among(layout_labels, name))
            define_integer(label, 1, 4);
        else if (is_among(unsigned_labels, name))
            define<uinteger_token_data_c>(label, token_type_t::uinteger);
        else if (name == "<media-type>")
            define_media_type(label);
        else if (name == "<interface-type>")
            define_interface_type(label);
        else if (name == "<encap-type>") // no encapsulation has a name yet, so it never matches
            define<enum_token_data_c>(label, token_type_t::enumeration);
        else if (name == "<default>")
            define_string(label, options & directive_option::quoted_default);
        else
            define_string(label, is_among(quoted_labels, name));
    }

    // The first option that is set decides. "hex-range" sets unsigned_bounds, so its bounds are
    // uinteger tokens, while those of "hex" are hex tokens from 0 to 4294967295. With none of the
    // options, as for "integer", a bound is an integer of any value.
    void define_bound(const char* label, unsigned options)
    {
        if (options & directive_option::unsigned_bounds) {
            define<uinteger_token_data_c>(label, token_type_t::uinteger);
        } else if (options & directive_option::hex_bounds) {
            if (auto* data = define<uinteger_token_data_c>(label, token_type_t::hex))
                data->set_range(0, std::numeric_limits<uint32_t>::max());
        } else if (options & directive_option::long_bounds) {
            define<longlong_token_data_c>(label, token_type_t::longlong);
        } else {
            define_integer(label, 0, -1);
        }
    }

    void define_keyword(const char* label)
    {
        if (auto* data = define<keyword_token_data_c>(label, token_type_t::keyword))
            data->keyword = label;
    }

    void define_string(const char* label, bool quoted)
    {
        if (auto* data = define<string_token_data_c>(label, token_type_t::string)) {
            data->set_allow_reserved(true);
            if (quoted)
                data->set_quoted(true);
            else
                data->set_quote_check(false);
        }
    }

    // Reversed bounds admit any value.
    void define_integer(const char* label, int lower, int upper)
    {
        if (auto* data = define<integer_token_data_c>(label, token_type_t::integer))
            data->set_range(lower, upper);
    }

    void define_media_type(const char* label)
    {
        const char* const* names = nullptr;
        const int count = qel_get_media_str(&names);
        // Entry 0 of the names is passed over, and the others get their index as value: a count of
        // 3 adds names[1] as 1 and names[2] as 2.
        if (auto* data = define<enum_token_data_c>(label, token_type_t::enumeration))
            for (int media = 1; media < count; ++media)
                data->add_enum(names[media], media, "");
    }

    void define_interface_type(const char* label)
    {
        if (auto* data = define<enum_token_data_c>(label, token_type_t::enumeration))
            for (const auto& type : interface_types)
                data->add_enum(type.name, type.value, "");
    }

    // Without memory the word stays undefined, and never matches.
    template <typename Data>
    Data* define(const char* label, token_type_t type)
    {
        auto* data = new (this, cli_mem_type_t::token_data) Data;
        if (data)
            define_token_data(label, type, data);
        else
            CLI_WARN_NO_MEMORY();
        // The record is already tied to its label here. Callers set its keyword, range or
        // enumerators through this pointer afterwards, and must test it for null first.
        return data;
    }
};

struct matched_statement_t {
    const directive_t* directive;
    tlv_ptrs_c args;
};

// Together with std::equal_to<>, is_transparent lets find take a string_view, so a lookup builds
// no std::string.
struct text_hash_t : std::hash<std::string_view> {
    using is_transparent = void;
};

// Used twice: as the number of hash slots in is_repeated and as the number of statements at which
// the store is emptied.
constexpr size_t max_remembered_statements = 16384;
std::unordered_map<std::string, matched_statement_t, text_hash_t, std::equal_to<>> remembered;

// Most statements occur once. One is remembered only when its hash has been seen before.
bool is_repeated(std::string_view statement)
{
    static size_t seen[max_remembered_statements];
    const size_t hash = text_hash_t()(statement);
    // The slot keeps only the latest hash, so hashes 5 and 16389, which share slot 5, push each
    // other out. Normally the first "end" gives false, the second gives true and is stored, and
    // the third is found in the store. Two texts with equal hashes merely get stored sooner, as
    // the map compares whole strings.
    return std::exchange(seen[hash % std::size(seen)], hash) == hash;
}

} // namespace

void init_directive_parse_tree()
{
    if (direct_pt_g)
        return;
    // If this fails the pointer stays null, so the next statement that is not remembered tries
    // again.
    direct_pt_g = new (placement::heap, cli_mem_type_t::parse_node) parse_tree_c;
    if (!direct_pt_g)
        return CLI_WARN_NO_MEMORY();

    // The first file may be read to take its commands out, or for a schema.
    const scoped_value_c adding(g_merge_in, 1);
    const scoped_value_c whole(g_xsd, 0);
    directive_parse_tree_c scratch;
    for (const directive_t& directive : all_directives()) {
        scratch.compile(directive);
        direct_pt_g->merge(scratch);
    }
}

statement_match_t match_statement(const char* statement)
{
    if (const auto known = remembered.find(std::string_view(statement)); known != remembered.end())
        return {known->second.directive, &known->second.args};

    init_directive_parse_tree();
    if (!direct_pt_g)
        return {};
    // A session's roles and modes of work have no say in what a directive is.
    const scoped_value_c no_roles(g_cli_role_security_mode, 0);
    const scoped_value_c no_verifying(g_cli_verify_mode, 0);
    const scoped_value_c no_profile(g_config_profile_mode, 0);
    // Static because the result points to the words in it, which have to outlive this call. The
    // next search resets it.
    static parse_context_c context(false, false, false);
    context.reset(statement);
    const command_token_data_c* found = direct_pt_g->get_command(context, statement);
    // The error position lies within `statement`, so the difference is the number of characters
    // before it.
    if (!found)
        return {.error_offset = static_cast<size_t>(context.error_position - statement)};

    const auto* directive = static_cast<const directive_t*>(found->processor);
    if (is_repeated(statement)) {
        // The store is dropped whole, and with it the words behind results that earlier calls took
        // from it. The present result is unaffected, as it points to the context.
        if (remembered.size() == max_remembered_statements)
            remembered.clear();
        remembered.try_emplace(statement, matched_statement_t{directive, context});
    }
    return {directive, &context};
}

// The hashes in is_repeated stay, so a statement met before can be stored again at its next
// search.
void forget_matched_statements()
{
    remembered.clear();
}
