#include "cli_private/common/switches.h"
#include "cli_private/tokens/role_attributes.h"
#include "cli_private/tokens/runtime/match_dynamic.h"
#include "cli_private/tokens/word_match.h"
#include "cli_private/tokens/words/patterns.h"
#include "cli_private/tokens/words/siblings.h"
#include "cli_private/tokens/words/text_handlers.h"
#include "platform/log/debug.h"
#include "platform/parsers/language_text.h"
#include "platform/system/process_ids.h"

namespace {

constexpr char token_name[] = "string_token";

/// Takes a word through the tests of a string token. A stage that settles the match gives its
/// result; one that gives nothing lets the next go on.
class string_match_c {
public:
    explicit string_match_c(const word_match_t& match)
        : m_match(match), m_ctx(match.ctx), m_data(*match.node.data_as<string_token_data_c>()),
          m_value(match.text())
    {
    }

    int run()
    {
        using self = string_match_c;
        for (const auto stage :
             {&self::unquote, &self::check_reserved, &self::cut_at_separator, &self::check_length,
              &self::check_patterns, &self::find_run_time_value, &self::find_alias,
              &self::check_secure})
            if (const verdict_t verdict = (this->*stage)())
                return *verdict;
        return accept();
    }

private:
    using verdict_t = std::optional<int>;
    static constexpr std::nullopt_t go_on = std::nullopt;

    /// For a value that is not the word itself. Either way it stays terminated.
    void set_value(std::string_view value) { m_value = m_storage = value; }

    verdict_t unquote()
    {
        const bool quoted = m_match.word.quoted;
        const bool checked = m_data.has(string_flag::quote_check);
        const bool demanded = checked && m_data.has(string_flag::quoted);
        if (m_ctx.last_word && (m_value.empty() || (demanded && m_value[0] == '"')))
            return 1;

        if (checked && quoted != demanded)
            return m_match.refuse(0, quoted ? "%% Quoted string not allowed\n"
                                            : "%% Expecting a quoted string\n");
        if (!checked && !quoted && !m_ctx.last_word && str_is_quote(m_match.word.text[0]))
            return m_match.refuse(m_value.size() - 1, "%% Expecting closing quote\n");
        if (quoted) {
            m_spelling = m_value;
            set_value(m_value.substr(1, m_value.size() - 2));
        }
        return go_on;
    }

    verdict_t check_reserved()
    {
        if (m_data.has(string_flag::allow_reserved) || m_match.word.quoted)
            return go_on;
        // These bytes separate the levels and the fields of stored commands.
        const size_t at = m_value.starts_with('(') ? 1 : std::strcspn(text(), "\x19\x1e\x1f");
        if (m_value.starts_with('(') || at < m_value.size())
            return m_match.refuse(at, "%% String can not use reserved character\n");
        return go_on;
    }

    /// With a separator pattern the value runs on over blanks, up to the separator.
    verdict_t cut_at_separator()
    {
        if (m_data.separator_pattern.empty() || m_match.word.quoted)
            return go_on;
        const std::string_view rest = m_match.rest();
        const auto found =
            run_pattern(m_data.separator_pattern, rest.data(), token_name, "pattern");
        if (!found)
            return m_match.refuse(0);
        if (found->reach() == 0) {
            set_value(str_trim_end(rest));
            m_match.resume_after(m_value.size());
        } else {
            m_spelling = rest.substr(0, found->reach());
            set_value(m_spelling.substr(0, m_spelling.size() - 1));
            m_match.resume_after(m_spelling.size());
        }
        return go_on;
    }

    verdict_t check_length()
    {
        const int limit = m_data.max_length;
        if (limit > 0 && m_value.size() > static_cast<size_t>(limit))
            return m_match.refuse(limit + (m_data.has(string_flag::quoted) ? 1 : 0),
                                  long_string_message, limit);
        if (m_ctx.last_word && m_value.empty())
            return m_match.accept_text(m_value);
        return go_on;
    }

    verdict_t check_patterns()
    {
        if (m_ctx.last_word)
            return go_on;
        if (!m_data.pattern.empty()) {
            const auto found = run_pattern(m_data.pattern, text(), token_name, "pattern");
            if (!found)
                return m_match.refuse(0);
            if (!found->covers(m_value.size()))
                return m_match.refuse(found->start == 0 ? found->reach() : 0,
                                      "%% String failed to match token pattern\n");
        }
        if (!m_data.anti_pattern.empty()) {
            const auto found = run_pattern(m_data.anti_pattern, text(), token_name, "anti-pattern");
            if (!found)
                return m_match.refuse(0);
            if (found->covers(m_value.size()))
                return m_match.refuse(found->reach(), forbidden_string_message, text(), "string");
        }
        return go_on;
    }

    verdict_t find_run_time_value()
    {
        if (!m_data.has(string_flag::dynamic) || g_cli_verify_mode)
            return go_on;
        const auto pid = static_cast<unsigned>(dreft_get_thread_pid());
        const match_dynamic_data_c query{
            .name = run_time_token_name(m_match.node),
            .text = text(),
            .pid = m_data.has(string_flag::per_process) ? pid : 0,
            .must_exist = m_data.has(string_flag::must_exist),
            .can_miss = m_data.has(string_flag::can_miss),
        };
        cli_debug_history("[%u]: \nfunc:%s dynamic_string:%s token: %s\n", pid, __func__,
                          query.name, query.text);

        unsigned agreeing = 0;
        const int found = clip_match_dynamic(m_ctx, query, m_entry, m_match.word, &agreeing);
        if (found == DYNAMIC_REFUSED)
            return m_match.refuse(agreeing);
        if (m_ctx.last_word)
            return found == DYNAMIC_BEGUN ? verdict_t(1) : go_on;
        if (m_ctx.match_mark != match_mark_t::none)
            return m_match.refuse_ambiguous(agreeing, "%% Ambiguous token");
        // An empty text in quotes begins every value and names none.
        return found == DYNAMIC_BEGUN && !m_entry ? verdict_t(m_match.refuse(0)) : go_on;
    }

    verdict_t find_alias()
    {
        if (!m_ctx.interactive || !m_data.has(string_flag::alias_map))
            return go_on;
        unsigned best = 0;
        unsigned count = 0;
        const alias_lookup_t found = string_alias_map_lookup(m_ctx, text(), &best, &count);
        if (found == ALIAS_NONE)
            return m_match.refuse(best);
        if (m_ctx.last_word)
            return found == ALIAS_BEGUN ? verdict_t(1) : go_on;
        if (count > 1)
            return m_match.refuse(best);

        for (const pnode_c* sibling : siblings_of(m_ctx)) {
            if (sibling == &m_match.node)
                continue;
            if (is_rival_keyword(m_ctx, *sibling, text())) {
                const auto& keyword = *sibling->data_as<keyword_token_data_c>();
                if (keyword.keyword.length() == m_value.size() ||
                    keyword.tiebreaker != keyword_token_data_c::no_tiebreaker)
                    return m_match.refuse(best);
                if (found == ALIAS_BEGUN)
                    return refuse_as_ambiguous_alias();
            } else if (is_alias_map_string(*sibling)) {
                return refuse_as_ambiguous_alias();
            }
        }
        return go_on;
    }

    int refuse_as_ambiguous_alias() const
    {
        return m_data.hidden ? 0 : m_match.refuse_ambiguous(m_value.size(), "%% Ambiguous keyword");
    }

    verdict_t check_secure()
    {
        if (!m_data.has(string_flag::secure))
            return go_on;
        const size_t at = m_value.find_first_of(";&$()`%!~");
        if (at != std::string_view::npos)
            return m_match.refuse(at + (m_match.word.quoted ? 1 : 0), "invalid character");
        return go_on;
    }

    int accept() const
    {
        const bool grep = m_data.has(string_flag::grep_exp);
        const std::string_view value = m_entry && !grep ? m_entry : m_value;
        // The role check must see the very name that the component will get.
        if (!m_ctx.last_word && m_data.subtype == token_subtype::vrf)
            set_string_attr_in_ctx_holder(&m_ctx.role_attributes, value, m_data.subtype);
        return m_match.accept_text(value, grep ? tlv_type::implied_text : tlv_type::text,
                                   m_spelling);
    }

    const char* text() const { return m_value.data(); }

    const word_match_t& m_match;
    parse_context_c& m_ctx;
    const string_token_data_c& m_data;
    std::string_view m_value;
    std::string m_storage;
    std::string_view m_spelling;   ///< the value with its quotes or its separator
    const char* m_entry = nullptr; ///< the run-time value that the word stands for
};

} // namespace

int string_token_handler_c::match(parse_context_c& ctx, pnode_c& node, lex_token_c& word,
                                  tlv_c* tlv)
{
    const word_match_t match{ctx, node, word, tlv};
    return node.data ? string_match_c(match).run() : 0;
}
