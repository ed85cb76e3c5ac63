/*
 * Collects the comment lines waiting for a command and then hands them to the stored line, with
 * the no-comment marker travelling as an ordinary comment value until it is applied.
 */
#include "cli_private/common/comment_lines.h"

bool cli_take_comment_line(std::string& comment, std::string_view line)
{
    if (line == CLI_NO_COMMENT_LINE) {
        comment = CLI_NO_COMMENT_LINE;
        return true;
    }
    if (!line.starts_with("!!"))
        return false;
    // A real comment line after the marker replaces it, or the marker would become part of the
    // comment.
    if (comment == CLI_NO_COMMENT_LINE)
        comment.clear();
    comment.append(comment.empty() ? "" : "\n").append(line);
    return true;
}

void cli_apply_comment(std::string& kept, std::string_view comment)
{
    if (comment == CLI_NO_COMMENT_LINE)
        kept.clear();
    else if (!comment.empty())
        kept = comment;
}
