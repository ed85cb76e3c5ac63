#include "programs/cdiff/difference.h"

#include "cli_private/common/comment_lines.h"
#include "cli_private/common/config_lines.h"
#include "cli_private/running_config/nv_parsed_line.h"
#include "programs/cdiff/config_text.h"

#include <unordered_set>

namespace {

bool has(const nv_rec_c& rec, attribute which)
{
    return rec.get_cmd_data()->has(which);
}

/// Pairs the wanted lines of one mode with the present ones that can stay, or be changed in place.
class pairing_c {
public:
    pairing_c(nv_rec_c* present, nv_rec_c& wanted) : m_present(present)
    {
        if (!present)
            return;
        std::vector<nv_rec_c*> ordered;
        for (const auto& rec : wanted.children()) {
            if (is_order_sensitive(*rec))
                ordered.push_back(rec.get());
            else if (nv_rec_c* const old = counterpart(*rec))
                keep(*old, *rec);
        }
        pair_ordered(ordered);
    }

    nv_rec_c* present_for(const nv_rec_c& wanted) const
    {
        const auto found = m_pairs.find(&wanted);
        return found == m_pairs.end() ? nullptr : found->second;
    }

    bool stays(const nv_rec_c& present) const { return m_kept.contains(&present); }

private:
    nv_rec_c* counterpart(const nv_rec_c& wanted) const
    {
        nv_rec_c* const old = m_present->find_rec(wanted.get_keys());
        // Entering an additive line would add to the present values, not replace them.
        const bool replaces = wanted.get_cmd_data()->additive.empty();
        return old && (replaces || old->get_cmd_line() == wanted.get_cmd_line()) ? old : nullptr;
    }

    // A line can only be added at the end of its list. So the longest beginning of the wanted list
    // that the present one has in that order stays, and the rest is entered anew.
    void pair_ordered(const std::vector<nv_rec_c*>& wanted)
    {
        auto next = wanted.begin();
        bool skipped = false;
        for (const auto& old : m_present->children()) {
            if (next == wanted.end())
                return;
            if (!is_order_sensitive(*old))
                continue;
            // A removal takes the newest of equal lines, so none can stay behind a removed one.
            const bool same = has(**next, attribute::allow_duplicate)
                                  ? !skipped && old->get_cmd_line() == (*next)->get_cmd_line()
                                  : counterpart(**next) == old.get();
            if (same)
                keep(*old, **next++);
            else
                skipped = true;
        }
    }

    void keep(nv_rec_c& present, const nv_rec_c& wanted)
    {
        m_pairs.emplace(&wanted, &present);
        m_kept.insert(&present);
    }

    nv_rec_c* m_present;
    std::unordered_map<const nv_rec_c*, nv_rec_c*> m_pairs;
    std::unordered_set<const nv_rec_c*> m_kept;
};

class difference_c {
public:
    difference_c(clis_c& server, configuration_c& from, configuration_c& to)
        : m_server(server), m_from(from), m_to(to)
    {
    }

    /// `room` is about as long as the commands may get. Untouched room costs nothing.
    std::string write(size_t room) &&
    {
        m_text.reserve(room);
        write_mode(&m_from.root(), m_to.root(), 0);
        return std::move(m_text);
    }

private:
    // Lines that switch an interface to another mode come between the lines of the old mode and
    // those of the new one.
    void write_mode(nv_rec_c* present, nv_rec_c& wanted, size_t depth)
    {
        const pairing_c pairing(present, wanted);
        for (const bool switching : {false, true}) {
            if (!present)
                break;
            const auto lines = present->children();
            for (auto old = lines.rbegin(); old != lines.rend(); ++old)
                if (has(**old, attribute::auto_switch) == switching && !pairing.stays(**old))
                    put(removal_of(**old), depth);
        }
        for (const bool switching : {true, false})
            for (const auto& rec : wanted.children())
                if (has(*rec, attribute::auto_switch) == switching)
                    write_record(pairing.present_for(*rec), *rec, depth);

        // The shell that runs them says what is wrong with them, if it doesn't know them either.
        if (m_to.unknown_lines(&wanted) != m_from.unknown_lines(present))
            for (const std::string& line : m_to.unknown_lines(&wanted))
                put(line, depth);
    }

    void write_record(nv_rec_c* present, nv_rec_c& wanted, size_t depth)
    {
        // Entering a line again that may stand twice would add it, not change its comment.
        const bool comment_changes = present && present->comment != wanted.comment &&
                                     !has(wanted, attribute::allow_duplicate);
        const bool new_comment = !wanted.comment.empty() && (!present || comment_changes);
        // A line entered without a comment keeps the one it has.
        const bool comment_goes = comment_changes && wanted.comment.empty();
        const bool changed = !present || new_comment || comment_goes ||
                             present->get_cmd_line() != wanted.get_cmd_line();
        const bool enters_mode = *wanted.chmode_name() && !wanted.get_cmd_line().starts_with("no ");

        const size_t start = m_text.size();
        if (new_comment)
            put(wanted.comment, 0);
        else if (comment_goes)
            put(CLI_NO_COMMENT_LINE, depth);
        put(wanted.get_cmd_line(), depth);
        const size_t inside = m_text.size();
        if (enters_mode)
            write_mode(present, wanted, depth + 1);
        if (!changed && m_text.size() == inside)
            m_text.resize(start);
        else if (enters_mode)
            put("exit", depth + 1);
    }

    // The definition decides how a line is taken back: by "no", by "default" or, where the stored
    // line is the negation, by the plain form; and it may want fewer words than the line has.
    std::string removal_of(const nv_rec_c& rec) const
    {
        std::string_view plain = rec.get_cmd_line();
        if (plain.starts_with("no "))
            plain.remove_prefix(3);
        for (std::string_view words = plain; !words.empty(); words = without_last_word(words))
            for (const char* prefix : {"no ", "default ", ""})
                if (std::string line = prefix + std::string(words); removes(line, rec))
                    return line;
        return (plain == rec.get_cmd_line() ? "no " : "") + std::string(plain);
    }

    bool removes(const std::string& line, const nv_rec_c& rec) const
    {
        nv_parsed_line_t& parsed = m_trial;
        parsed.line = line;
        parsed.args.clear_errors();
        return (parsed.parse(rec.get_parent()->chmode_name()) ||
                parsed.parse(rec.get_cmd_data()->mode_name.c_str())) &&
               !nv_is_addition(parsed, false, false) &&
               nv_cmp_keys(nv_keys_c(parsed.command, parsed.args), rec.get_keys()) == 0;
    }

    static std::string_view without_last_word(std::string_view words)
    {
        const size_t blank = words.rfind(' ');
        return words.substr(0, blank == words.npos ? 0 : blank);
    }

    void put(std::string_view line, size_t depth) { cli_append_config_line(m_text, line, depth); }

    clis_c& m_server;
    /// Made once for every line that is tried as a removal.
    mutable nv_parsed_line_t m_trial{&m_server, ""};
    configuration_c& m_from;
    configuration_c& m_to;
    std::string m_text;
};

/// Whether a line after the first begins with a blank. What goes on behind a backslash is no line.
bool is_indented(std::string_view text)
{
    if (text.find("\n ") == text.npos && text.find("\n\t") == text.npos)
        return false;
    take_line(text);
    while (!text.empty())
        if (const std::string_view line = take_line(text);
            line.starts_with(' ') || line.starts_with('\t'))
            return true;
    return false;
}

} // namespace

comparison_c::comparison_c(clis_c& server, std::string_view from, std::string_view to)
    : m_server(server), m_text_size(from.size() + to.size())
{
    const auto from_blocks = split_blocks(from);
    const auto to_blocks = split_blocks(to);

    // Most of two configurations is usually the same, and need not be parsed.
    auto from_rest = from_blocks;
    auto to_rest = to_blocks;
    if (!from_blocks.empty() && !to_blocks.empty() && drop_shared_blocks(from_rest, to_rest) &&
        to_rest.size() < to_blocks.size()) {
        m_present.emplace(server, from_rest, is_indented(from));
        m_wanted.emplace(server, to_rest, is_indented(to));
        if (!m_present->blocks_interact() && !m_wanted->blocks_interact())
            return;
        m_present.reset();
        m_wanted.reset();
    }
    m_present.emplace(server, from_blocks, is_indented(from));
    m_wanted.emplace(server, to_blocks, is_indented(to));
}

comparison_c::~comparison_c() = default;

std::string comparison_c::commands()
{
    // Taking a line back adds a word to it, and leaving a mode adds a line.
    return difference_c(m_server, *m_present, *m_wanted).write(2 * m_text_size);
}

std::string config_difference(clis_c& server, std::string_view from, std::string_view to)
{
    return comparison_c(server, from, to).commands();
}
