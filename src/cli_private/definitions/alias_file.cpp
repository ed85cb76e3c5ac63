#include "cli_private/definitions/alias_file.h"

#include "cli_private/definitions/reader_state.h"
#include "cli_private/definitions/statements.h"
#include "cli_private/grammar/cli_alias_map.h"
#include "cli_private/grammar/cli_lexer.h"
#include "platform/log/debug.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/wrq.h"
#include "platform/values/text.h"

namespace {

class record_reader_c {
public:
    explicit record_reader_c(const char* record) : m_lexer(record) {}

    // False when the record is incomplete, or memory ran out.
    bool add_to(alias_map_ptrs_c& maps)
    {
        if (!next_word())
            return false;
        // Without a number the alias is for administrators only.
        int level = default_level;
        std::from_chars(m_word.text, m_word.text + m_word.view().size(), level);
        int first_flag = 1;
        int second_flag = 0;
        if (!next_word() || !read_flag(first_flag) || !read_flag(second_flag))
            return false;

        const std::string name(unquoted());
        alias_map_c* map = nullptr;
        while (next_value()) {
            map = maps.add_map_item(name.c_str(), std::string(unquoted()).c_str());
            if (!map)
                return false;
            map->privilege = level;
            map->first_flag = first_flag;
            map->second_flag = second_flag;
        }
        return map != nullptr;
    }

private:
    static constexpr int default_level = 15;

    bool next_word() { return m_lexer.get_next(&m_word) && m_word.kind != lex_kind::end; }

    bool next_value()
    {
        m_lexer.cursor += std::strspn(m_lexer.cursor, "; \t");
        return m_lexer.get_next(&m_word, ";") && m_word.kind != lex_kind::end;
    }

    // Takes the current word when it is a flag. False when no word is left then.
    bool read_flag(int& flag)
    {
        if (m_word.view() != "true" && m_word.view() != "false")
            return true;
        flag = m_word.view() == "true";
        return next_word();
    }

    std::string_view unquoted() const
    {
        const auto text = m_word.view();
        return m_word.quoted ? text.substr(1, text.size() - 2) : text;
    }

    simple_lexer_c m_lexer;
    lex_token_c m_word;
};

bool add_record(const std::string& record, alias_map_ptrs_c& maps)
{
    const auto text = text_trim(record);
    return text.empty() || text.starts_with('#') || text.starts_with('/') ||
           record_reader_c(record.c_str()).add_to(maps);
}

} // namespace

int process_alias_file(const char* path, alias_map_ptrs_c* maps)
{
    const auto contents = cli_read_file(path);
    if (!contents) {
        cli_debug_history("sys: Can't open file %s", path);
        return 0;
    }

    std::string record;
    int lines_read = 0;
    const auto finish_record = [&] {
        const bool added = add_record(std::exchange(record, {}), *maps);
        if (!added)
            cmdfile_set_position(cli_switch_path(path), lines_read);
        return added;
    };
    for (std::string_view rest = *contents; !rest.empty(); ++lines_read) {
        const auto line = take_line(rest);
        if (!line.empty() && !is_space(line[0]) && !finish_record())
            return 0;
        record += line;
        wrq_sched_may_yield();
    }
    return finish_record();
}
