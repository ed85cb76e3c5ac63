// The grammar:
//
//     line     = item { item }  |  RUN_SCRIPT URI argument { argument }
//     item     = WORD | PUNCT | URI | VARIABLE
//     argument = WORD EQ ( LITERAL | PREDEF_VALUE )
#include "cli_tirel/variables/line_parser.h"

#include "cli_private/common/session_seam.h"
#include "cli_tirel/aliases/aliases.h"
#include "cli_tirel/session/memory.h"
#include "cli_tirel/session/session.h"
#include "cli_tirel/variables/line_scanner.h"
#include "cli_tirel/variables/variables.h"
#include "platform/values/text.h"

char g_cli_var_cmd_line[2048];
char* g_cli_yyploc = g_cli_var_cmd_line;
char g_cli_var_head_cmd[6];
int g_cli_var_cmd;
const char* const var_cmds[] = {"QEL_VAR_CMD_NONE", "QEL_VAR_SUBSTITUTION",
                                "QEL_VAR_RUN_SCRIPT_LINE"};
int g_cli_yyerr_pos;
int g_cli_yycolumn;
int g_cli_yytoken_count;
int g_cli_yystatus;
char g_cli_yacc_error[64];
const char* g_cli_parsed_line;

namespace {

using enum var_token_t;

class line_parser_c {
public:
    explicit line_parser_c(std::string_view line) : m_scanner(line) {}

    // False when the grammar does not accept the line.
    bool parse()
    {
        advance();
        if (m_token == RUN_SCRIPT ? parse_run_script() : parse_items())
            return true;
        robust_strncpy(g_cli_yacc_error, "parse error");
        g_cli_yyerr_pos = m_token == END ? 0 : token_column();
        return false;
    }

private:
    var_token_t advance()
    {
        m_token = m_scanner.next();
        g_cli_yycolumn = static_cast<int>(m_scanner.column());
        g_cli_yytoken_count += m_token != END;
        if (tirel_debug_yacc && m_token != END)
            std::printf(">Token %d [%s]\n", static_cast<int>(m_token), token_text().c_str());
        return m_token;
    }

    std::string token_text() const { return std::string(m_scanner.text()); }
    int token_column() const { return g_cli_yycolumn - static_cast<int>(m_scanner.text().size()); }

    void note_failure() const
    {
        if (g_cli_yyerr_pos == 0)
            g_cli_yyerr_pos = token_column();
    }

    bool parse_items()
    {
        do {
            if (m_token == VARIABLE) {
                g_cli_var_cmd = QEL_VAR_SUBSTITUTION;
                if (tirel_var_expand_variable(token_text().c_str()) != 0)
                    note_failure();
            } else if (m_token != WORD && m_token != PUNCT && m_token != URI) {
                return false;
            }
        } while (advance() != END);
        return true;
    }

    bool parse_run_script()
    {
        if (advance() != URI)
            return false;
        advance();
        do {
            if (!parse_argument())
                return false;
        } while (advance() != END);
        g_cli_var_cmd = QEL_VAR_RUN_SCRIPT_LINE;
        return true;
    }

    bool parse_argument()
    {
        const std::string_view name = m_scanner.text();
        if (m_token != WORD)
            return false;
        set_text_field(g_cli_var_id, name);
        if (advance() != EQ || (advance() != LITERAL && m_token != PREDEF_VALUE))
            return false;

        if (name.size() > max_variable_name) {
            g_cli_yyerr = QEL_VAR_NAME_TOO_LONG;
            note_failure();
        } else if (tirel_var_add_argument_entry(token_text().c_str(), m_token == LITERAL) != 0) {
            note_failure();
        }
        return true;
    }

    var_scanner_c m_scanner;
    var_token_t m_token = END;
};

// Any other line runs as it is, whatever the grammar would make of it.
bool needs_parsing(const char* line)
{
    return std::strstr(line, "$(") || std::strncmp(line, "ru", 2) == 0 || tirel_debug_yacc;
}

int result_of_parse()
{
    if (g_cli_yystatus != 0) {
        if (g_cli_var_cmd == QEL_VAR_CMD_NONE)
            return 0;
        g_cli_yyerr = QEL_VAR_PARSER_ERROR;
        return -1;
    }
    if (g_cli_var_cmd == QEL_VAR_RUN_SCRIPT_LINE)
        return g_cli_yyerr == QEL_VAR_EXISTS ? -1 : 0;
    return g_cli_yyerr != QEL_VAR_NO_ERROR ? -1 : tirel_var_process_command();
}

void print_caret(size_t column)
{
    std::fprintf(stderr, "%*s^\n", static_cast<int>(column), "");
}

// `line` may be the result of the last parse.
void start_parse(const char* line)
{
    g_cli_yyerr_pos = g_cli_yycolumn = g_cli_yystatus = g_cli_yytoken_count = 0;
    g_cli_var_cmd = QEL_VAR_CMD_NONE;
    g_cli_yyerr = QEL_VAR_NO_ERROR;
    robust_strncpy(g_cli_var_cmd_line, line);
    robust_strncpy(g_cli_var_head_cmd, g_cli_var_cmd_line);
    g_cli_yyploc = g_cli_var_cmd_line;
    tirel_var_clear_nv_pair();
    tirel_var_free_args();
}

} // namespace

void tirel_var_reset()
{
    start_parse("");
}

int tirel_var_process_command()
{
    return g_cli_yyerr == QEL_VAR_NO_ERROR && g_cli_var_cmd == QEL_VAR_SUBSTITUTION;
}

int tirel_var_expand_variable(const char* reference)
{
    char* place = std::strstr(g_cli_yyploc, reference);
    if (!place)
        return 0;
    if (tirel_var_populate_predefined_value(reference) == QEL_VAR_NOT_FOUND)
        return -1;

    const std::string_view value = g_cli_var_value;
    const std::string_view tail = place + std::strlen(reference);
    if (value.size() + tail.size() >= size_t(std::end(g_cli_var_cmd_line) - place)) {
        g_cli_yyerr = QEL_VAR_VALUE_TOO_LONG;
        return -1;
    }
    g_cli_yyploc = place + value.size();
    std::memmove(g_cli_yyploc, tail.data(), tail.size() + 1);
    value.copy(place, value.size());
    return 0;
}

int tirel_var_yyparse_cmd_line(const char* line)
{
    line += std::strspn(line, " ");
    if (!needs_parsing(line)) {
        start_parse(line);
        return 0;
    }

    const std::string typed = line;
    start_parse(line);
    g_cli_yystatus = line_parser_c(typed).parse() ? 0 : 1;
    if (g_cli_var_cmd == QEL_VAR_SUBSTITUTION && typed.size() >= sizeof g_cli_var_cmd_line)
        g_cli_yyerr = QEL_VAR_VALUE_TOO_LONG;
    if (tirel_debug_yacc)
        tirel_var_yyparse_print_result();
    return result_of_parse();
}

void tirel_var_print_yyerr(const char* text)
{
    const bool interactive = g_cli_execution_mode == 0;
    const auto prompt_length = [] { return std::strlen(qel_tamber_get_prompt()); };
    std::fflush(stdout);

    if (g_cli_yyerr == QEL_VAR_PARSER_ERROR) {
        if (!interactive) {
            std::fprintf(stderr, "*** %s ***\n", g_cli_yacc_error);
            return;
        }
        print_caret(prompt_length() + (g_cli_yyerr_pos ? g_cli_yyerr_pos : std::strlen(text)));
        std::fprintf(stderr, "Error: %s at '^' marker\n", g_cli_yacc_error);
        return;
    }

    const bool has_position =
        g_cli_yyerr == QEL_VAR_UNKNOWN ||
        (g_cli_yyerr == QEL_VAR_EXISTS && g_cli_var_cmd == QEL_VAR_RUN_SCRIPT_LINE);
    if (interactive && has_position) {
        // After an alias, the line on the screen is not the one that was parsed.
        if (g_cli_alias_found)
            std::fprintf(stderr, "%s\n", g_cli_parsed_line ? g_cli_parsed_line : "");
        print_caret((g_cli_alias_found ? 0 : prompt_length()) + g_cli_yyerr_pos);
    }
    std::fprintf(stderr, "Error: %s\n", g_cli_yyerrstr[g_cli_yyerr]);
}

void tirel_var_yyparse_print_result()
{
    std::printf("-----\nyyparse() result:\n {\n   (operation, %s),\n   (name, %s),\n"
                "   (value, [%s]),\n   (return, %d)\n   (error %d)\n   (errpos %d)\n"
                "   (#tokens %d)\n }\n",
                var_cmds[g_cli_var_cmd], g_cli_var_id, g_cli_var_value, g_cli_yystatus, g_cli_yyerr,
                g_cli_yyerr_pos, g_cli_yytoken_count);
}
