// A table-driven shift-reduce parser for expressions that are typed as one word. A grammar brings
// constant tables, a lexer and a context; the same tables tell help what may come next.
#pragma once

#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/grammar/parse_context.h"
#include "platform/values/help_label.h"

#include <memory>
#include <span>
#include <string_view>

class sr_parse_context_c;
class sr_parser_c;

/// Terminals with the same meaning in every grammar.
constexpr int SR_END = 0; ///< also a last word that is still being typed
constexpr int SR_INVALID = -1;

class action_c {
public:
    /// 0 when the action is allowed. While `checking`, it is only being considered.
    using constraint_t = int (*)(sr_parse_context_c* ctx, int terminal, lex_token_c& token,
                                 unsigned checking);

    constexpr explicit action_c(constraint_t constraint) : m_constraint(constraint) {}

    virtual int do_action(sr_parse_context_c* ctx) const = 0;
    virtual bool is_shifter() const { return false; }
    virtual bool is_reducer() const { return false; }
    bool is_acceptor() const;
    int validate_action(sr_parse_context_c* ctx, int terminal, lex_token_c& token) const;

protected:
    constraint_t m_constraint;
};

/// A shift, or in the goto table the state to go to.
class shifter_c final : public action_c {
public:
    constexpr explicit shifter_c(int state, constraint_t constraint = nullptr)
        : action_c(constraint), new_state(state)
    {
    }

    int do_action(sr_parse_context_c* ctx) const override;
    bool is_shifter() const override { return true; }

    const int new_state;
};

class reducer_c final : public action_c {
public:
    /// Replaces the nodes of a phrase by one, in the state that the goto table gives.
    using reduce_t = int (*)(sr_parse_context_c* ctx, int terminal, lex_token_c& token);

    constexpr explicit reducer_c(reduce_t reduce, constraint_t constraint = nullptr)
        : action_c(constraint), m_reduce(reduce)
    {
    }

    int do_action(sr_parse_context_c* ctx) const override;
    bool is_reducer() const override { return true; }

private:
    reduce_t m_reduce;
};

/// The entries ACCEPT and ERROR, which are known by their addresses. A null entry is ERROR too.
struct sr_parser_globals_c {
    static constexpr shifter_c acceptor_g{99};
    static constexpr shifter_c nil_g{99};
};

/// A shifted token, and the chain of those that were reduced with it.
struct sr_parse_node_c {
    sr_parse_node_c(int terminal, std::string_view words, int parser_state)
        : symbol(terminal), text(words), state(parser_state)
    {
        ++m_count;
    }
    ~sr_parse_node_c() { --m_count; }

    int symbol;
    std::string text;
    sr_parse_node_c* prev = nullptr;
    std::unique_ptr<sr_parse_node_c> next;
    int state;

    static inline int m_count = 0; ///< of the nodes alive
};
using sr_node_ptr = std::unique_ptr<sr_parse_node_c>;

/// How help shows a terminal. The labels "dynamic:NAME" and "enum:..." stand for the values of a
/// run-time token and for the items of the expression's own token.
struct sr_help_t {
    const char* label;
    const char* text;
    bool expandable;
};

/// The state of one parse, or one help request.
class sr_parse_context_c {
public:
    virtual ~sr_parse_context_c() = default;

    virtual const char* get_token_name(int terminal) const = 0;
    virtual const char* get_help_label(int terminal) const = 0;
    virtual const char* get_help_text(int terminal) const = 0;
    virtual bool is_expandable(int terminal) const = 0;
    /// Bit i is set once item i of the enumeration has been used.
    virtual unsigned get_bit_flags_mask() const { return 0; }

    void push(sr_node_ptr node) { stack.push_back(std::move(node)); }
    /// Null when the stack is empty.
    sr_node_ptr pop();
    sr_parse_node_c* top() const { return stack.empty() ? nullptr : stack.back().get(); }
    /// Pushes a reduced phrase in the state for its nonterminal; CLI_ERROR when there is none.
    int push_phrase(sr_node_ptr phrase, int nonterminal);
    /// Links `second` behind the chain of `first` and gives the node before it; else `first`.
    static sr_parse_node_c* chain_parse_nodes(sr_parse_node_c* first, sr_node_ptr second);

    /// The items of the expression's token; null when it has none.
    const enum_item_ptrs_c* get_enum_tokens() const;
    static bool is_dynamic(const char* label, const char*& name);
    static bool is_enumeration(const char* label);

    /// Appends the names of the terminals that may follow, quoted and joined by " | ".
    const char* get_follow(string_c& out);
    /// Offers what may follow the parsed text and fits `rest`; for an empty one, the last token.
    void add_help(help_label_ptrs_c& labels, const char* rest);
    void add_dynamic_help(help_label_ptrs_c& labels, const char* name, const char* prefix,
                          int terminal) const;
    void add_enumeration_help(help_label_ptrs_c& labels, const char* prefix, int terminal) const;

    std::vector<sr_node_ptr> stack;
    const sr_parser_c* parser = nullptr;
    lex_token_c lookahead; ///< its kind is the terminal; SR_END also while there is none
    lex_token_c* current = nullptr;
    parse_context_c* cli_context = nullptr;
    const pnode_c* token_node = nullptr;

private:
    std::vector<int> allowed_terminals();
};

class sr_lexer_c {
public:
    virtual ~sr_lexer_c() = default;
    virtual lex_token_c* get_next(sr_parse_context_c& ctx, lex_token_c* token) = 0;

    /// `start` when the span is decimal digits with nothing but blanks around them; else null.
    static const char* get_integer(const char* start, const char* end);
    /// Skips blanks and line continuations.
    static const char* skip_space(const char* text);

    lexer_c lexer;

protected:
    /// A terminal that is written out, such as "(" or "&&".
    struct mark_t {
        std::string_view text;
        int terminal;
        const char* complaint =
            nullptr; ///< when the text begins as it does and then goes otherwise
    };
    /// Skips blanks, then takes the end of the text as the terminal `end`, or one of the marks.
    /// Null, having moved behind the blanks only, when the text goes on with something else.
    lex_token_c* take_mark(lex_token_c* token, int end, std::span<const mark_t> marks);
    /// Makes the next `length` characters the token, and moves behind them.
    lex_token_c* take(lex_token_c* token, int terminal, size_t length);
    /// The rest of the text, being unfinished, counts as its end.
    lex_token_c* unfinished(lex_token_c* token) const;
    static lex_token_c* invalid(lex_token_c* token, const char* why = "Unexpected character!!.");
};

class sr_parser_c {
public:
    /// Each table has a row for each state.
    constexpr sr_parser_c(const action_c* const* actions, const action_c* const* gotos,
                          int terminals, int states, int nonterminals)
        : terminal_count(terminals), state_count(states), nonterminal_count(nonterminals),
          m_actions(actions), m_gotos(gotos)
    {
    }

    /// Null when no action applies.
    const action_c* get_action(int state, int terminal) const;
    /// The same for the top of the stack and the lookahead, which is read if need be.
    const action_c* get_action(sr_parse_context_c* ctx, sr_lexer_c& lexer) const;
    /// -1 when the goto table has none for the top of the stack.
    int get_new_state(const sr_parse_context_c* ctx, int nonterminal) const;

    /// CLI_OK, CLI_EXP_INCOMPLETE or CLI_ERROR, with `end` behind the last token shifted.
    int parse(sr_parse_context_c* ctx, sr_lexer_c& lexer, const char* text, const char*& end) const;
    /// Offers what may follow the text, or the end of the command when it is complete.
    void help(sr_parse_context_c* ctx, sr_lexer_c& lexer, const char* text,
              help_label_ptrs_c& labels) const;

    const int terminal_count;
    const int state_count;
    const int nonterminal_count;

private:
    const action_c* const* m_actions;
    const action_c* const* m_gotos;
};
