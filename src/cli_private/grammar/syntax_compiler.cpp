/*
 * Compiles a command's syntax text into a parse graph with a shift-reduce parser. Each token
 * becomes a node on a stack, and the stack's reduce rules fold finished nodes into sequences,
 * groups, optional parts and selects until one node is left; a command end is then chained behind
 * it. Leaves and '+' start out complete, while brackets, braces and bars stay pending until a rule
 * closes them, and the rules tell their cases apart by that flag. Failure gives null, and the
 * stack destroys the nodes it still holds.
 */
#include "cli_private/grammar/syntax_compiler.h"

#include "cli_private/grammar/cli_lexer.h"
#include "platform/log/debug.h"
#include "platform/values/text.h"

namespace {

using enum pnode_type_t;

/// Graphs are walked recursively; no command needs anything near this many tokens.
constexpr int max_tokens = 4096;
constexpr char out_of_memory[] = "Out of Memory\n";

// Accepts null, so that the rules can probe below the top without checking the stack's depth
// first.
bool is_complete(const pnode_c* node)
{
    return node && node->is_complete();
}

bool is_pending(const pnode_c* node, pnode_type_t type)
{
    return node && !node->is_complete() && node->type == type;
}

// Follows single successors to the tail and links `added` there. A node with several successors
// has no single tail, so the call fails and changes nothing.
bool append_to_next_chain(pnode_c* node, pnode_c* added)
{
    while (node->next.count() == 1)
        node = node->next[0];
    if (node->next.empty())
        return node->add_next(added);
    cli_debug_history("par: Invalid next list %s", node->name.c_str());
    return false;
}

pnode_type_t type_of(const lex_token_c& token)
{
    switch (token.kind) {
    case '[':
        return open_bracket;
    case ']':
        return close_bracket;
    case '{':
        return open_brace;
    case '}':
        return close_brace;
    case '|':
        return pnode_type_t::select;
    case '+':
        return plus;
    default:
        return leaf;
    }
}

class syntax_compiler_c {
public:
    syntax_compiler_c(const void* memory, std::string& problem)
        : m_memory(memory), m_problem(problem)
    {
    }

    pnode_c* compile(const char* syntax)
    {
        lexer_c lexer(syntax);
        lex_token_c token;
        // The count starts at 0, so max_tokens tokens are shifted and the next one fails.
        for (int count = 0; lexer.get_next(&token) && token.kind != lex_kind::end; ++count)
            if (!(count < max_tokens ? shift(token) : fail("Syntax too long\n")))
                return nullptr;
        if (token.kind == lex_kind::error) {
            fail(text_format("Error from lex.get_next(), %s\n", token.text));
            return nullptr;
        }
        return reduce_all() && append_command_end(syntax) ? m_stack.pop() : nullptr;
    }

private:
    bool fail(const std::string& message)
    {
        m_problem += message;
        return false;
    }

    pnode_c* make_node(pnode_type_t type, std::string_view name) const
    {
        auto* node = new (m_memory, cli_mem_type_t::parse_node) pnode_c(type, nullptr);
        if (node && node->name.assign(name)) {
            node->set_complete(type == leaf || type == plus);
            return node;
        }
        delete node;
        return nullptr;
    }

    bool shift(const lex_token_c& token)
    {
        const pnode_type_t type = type_of(token);
        // Catches a closer that comes before its opener. Brackets and braces are counted apart, so
        // a crossed pair such as "{ a [ b } c ]" passes here, but it never reduces to a single
        // node and reduce_all rejects it.
        m_open_brackets += (type == open_bracket) - (type == close_bracket);
        m_open_braces += (type == open_brace) - (type == close_brace);
        if (m_open_brackets < 0 || m_open_braces < 0)
            return fail(text_format("Unmatched '%s'", token.text));

        // An alternative goes on until something ends it; only then may its select be reduced.
        const bool ends_alternative =
            type == close_bracket || type == close_brace || type == pnode_type_t::select;
        // In "a b | c d" the bar first folds a and b into one sequence. c and d then stay
        // unreduced behind the open bar; were "a | c" folded when d arrives, d would follow both
        // alternatives instead of c alone.
        while ((ends_alternative || !m_stack.in_open_select()) && m_stack.reduce()) {
        }
        if (type == plus && !is_complete(m_stack.top()))
            return fail("Nothing to repeat before '+'\n");

        std::string_view name = token.view();
        if (token.quoted)
            name = name.substr(1, name.size() - 2);
        pnode_c* node = make_node(type, name);
        if (node && m_stack.append(node))
            return true;
        // The stack did not take the node, so it still belongs to this function; null is harmless
        // here.
        delete node;
        return fail(out_of_memory);
    }

    bool reduce_all()
    {
        while (m_stack.reduce()) {
        }
        if (m_open_braces > 0)
            fail("Unbalanced '{'\n");
        if (m_open_brackets > 0)
            fail("Unbalanced '['\n");
        // Empty syntax leaves no node and so fails here too.
        return m_stack.count() == 1 && is_complete(m_stack.top());
    }

    bool append_command_end(const char* syntax)
    {
        pnode_c* end = make_node(leaf, pnode_name::command_end);
        auto* command =
            end ? new (m_memory, cli_mem_type_t::token_data) command_token_data_c : nullptr;
        if (command)
            end->bind(token_type_t::command_end, command);
        // The end goes behind the top node's whole chain. For "a | b" the top node is the select,
        // so both alternatives share one end.
        if (command && command->syntax.assign(syntax) && append_to_next_chain(m_stack.top(), end))
            return true;
        delete end;
        CLI_WARN_NO_MEMORY();
        return fail(out_of_memory);
    }

    const void* m_memory;
    std::string& m_problem;
    pnode_stack_c m_stack;
    int m_open_brackets = 0;
    int m_open_braces = 0;
};

} // namespace

pnode_stack_c::~pnode_stack_c()
{
    std::ranges::for_each(*this, pnode_c::destroy);
}

bool pnode_stack_c::in_open_select() const
{
    uint32_t depth = 0;
    // Skips the finished parts of the current alternative; a pending bar right below them means
    // that it is still growing.
    while (is_complete(top(depth)))
        ++depth;
    return is_pending(top(depth), pnode_type_t::select);
}

bool pnode_stack_c::reduce_next()
{
    // The upper node is now linked behind the lower one, so it is popped but not deleted: [a b]
    // becomes [a] with b as its successor.
    return is_complete(top()) && is_complete(top(1)) && append_to_next_chain(top(1), top()) &&
           pop();
}

bool pnode_stack_c::reduce_enclosed(pnode_type_t opening, pnode_type_t closing, pnode_type_t result)
{
    // add_sub comes last, so the graph changes only when the three nodes on top fit the pattern.
    if (!is_pending(top(), closing) || !is_complete(top(1)) || !is_pending(top(2), opening) ||
        !top(2)->add_sub(top(1)))
        return false;
    // The closer has served its purpose and is deleted. The body now hangs below the opener, so it
    // is only popped, and the opener itself turns into the result.
    delete pop();
    pop();
    top()->type = result;
    top()->set_complete(true);
    return true;
}

bool pnode_stack_c::reduce_group()
{
    return reduce_enclosed(open_brace, close_brace, group);
}

bool pnode_stack_c::reduce_optional()
{
    return reduce_enclosed(open_bracket, close_bracket, optional);
}

bool pnode_stack_c::reduce_select()
{
    if (!is_complete(top()) || !is_pending(top(1), pnode_type_t::select) || !is_complete(top(2)))
        return false;
    pnode_c* bar = top(1);
    pnode_c* first = top(2);
    // Keeps alternatives flat: in "a | b | c" the first bar already holds a and b, so c joins it
    // and the second bar is deleted. A select in braces has become a group by then and is not
    // merged.
    if (first->type == pnode_type_t::select) {
        if (!first->add_sub(top()))
            return false;
        truncate(count() - 2);
        delete bar;
        return true;
    }
    // With room for both, neither addition can fail.
    if (!bar->sub.resize(2))
        return false;
    bar->add_sub(first);
    bar->add_sub(top());
    bar->set_complete(true);
    // Drops the bar and the second alternative from the stack, then puts the bar in the slot of
    // the first, which it now holds.
    truncate(count() - 2);
    (*this)[count() - 1] = bar;
    return true;
}

// The caller takes over the returned graph. Messages are appended to `problem`, which is not
// cleared first.
pnode_c* compile_syntax(const char* syntax, const void* memory, std::string& problem)
{
    return syntax_compiler_c(memory, problem).compile(syntax);
}
