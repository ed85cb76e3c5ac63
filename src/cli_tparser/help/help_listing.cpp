#include "cli_tparser/help/help.h"
#include "cli_tparser/session/clic.h"
#include "cli_tparser/shell_api/shell_api.h"
#include "platform/values/help_label.h"

namespace {

constexpr int margins = 4;
constexpr int unlimited_width = 99999;

std::string_view without_leading_blanks(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

class listing_c {
public:
    listing_c(int name_width, int text_width) : m_name_width(name_width), m_text_width(text_width)
    {
    }

    /// Prints a name and a text wrapped beside it. False when the user has stopped the listing.
    bool print(std::string_view name, std::string_view text)
    {
        text = m_text_width < 1 ? "" : without_leading_blanks(text);
        do {
            const std::string_view piece = first_piece(text);
            const int name_length = std::min(static_cast<int>(name.size()), m_name_width);
            std::printf("  %-*.*s  %.*s\n", m_name_width, name_length, name.data(),
                        static_cast<int>(piece.size()), piece.data());
            if (clic_pause_help(m_lines))
                return false;
            name = "";
            text = without_leading_blanks(text.substr(piece.size()));
        } while (!text.empty());
        return true;
    }

private:
    std::string_view first_piece(std::string_view text) const
    {
        if (static_cast<int>(text.size()) <= m_text_width || text.empty())
            return text;
        const std::string_view fitting = text.substr(0, static_cast<size_t>(m_text_width));
        return fitting.substr(0, fitting.rfind(' '));
    }

    int m_name_width;
    int m_text_width;
    int m_lines = 0;
};

} // namespace

void clic_print_token_help(help_label_ptrs_c& labels)
{
    qel_tamber_follow_window();
    const int width = clic_g.terminal.width > 0 ? clic_g.terminal.width : unlimited_width;
    if (labels.count() == 0) {
        std::printf("%% Unrecognized command");
        return;
    }
    labels.sort();
    int name_width = 0;
    for (const help_label_c* label : labels)
        name_width = std::max(name_width, static_cast<int>(label->name.size()));
    name_width = std::min(name_width, width);
    const int text_width = width - name_width - margins;

    if (labels.found_mode) {
        // A mode goes by the last part of its path.
        const std::string_view path = *labels.found_mode;
        const std::string name(path.substr(path.rfind('/') + 1));
        std::printf("*** No matching command found in current mode, matching in %s mode ***\n",
                    name.empty() ? "(exec)" : name.c_str());
    }
    listing_c listing(name_width, text_width);
    for (const help_label_c* label : labels) {
        if (labels.count() > 1 && label->name.starts_with(".."))
            continue;
        if (!listing.print(without_leading_blanks(label->name), label->help))
            return;
        if (!label->default_text.empty() && text_width >= 1 &&
            !listing.print("", "*Default value is " + label->default_text))
            return;
    }
    if (text_width < 1)
        std::printf("Warning, terminal width(%d) not big enough to display help\n", width);
}
