// The database as text: the listing, the listing with exits, and the dump.

#include "cli_private/common/config_lines.h"
#include "cli_private/modes/server_state.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_private/running_config/nv_parsed_line.h"
#include "platform/runtime/component.h"
#include "platform/values/fq.h"

namespace {

constexpr int max_indent = 30;
constexpr size_t piece_size = 16384;
constexpr int no_index = -1;

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// Looks only above the record, not at it. Null when no interface is there, which is_shut_down
// takes as not shut.
nv_rec_c* interface_of(nv_rec_c& rec)
{
    nv_rec_c* above = rec.get_parent();
    while (above && above->get_cmd_data()->command_name != "_cli_im_interface_cmd")
        above = above->get_parent();
    return above;
}

bool is_shut_down(nv_rec_c* interface)
{
    // A stored "no shutdown" does not count, as the line has to start with "shutdown".
    return interface && std::ranges::any_of(interface->children(), [](const auto& child) {
               return contains(child->get_cmd_data()->command_name, "config_if_shut") &&
                      child->get_cmd_line().starts_with("shutdown");
           });
}

// Collects lines in m_text and hands them to m_out once piece_size is reached, with the remainder
// at the end of `run`. When m_out returns false, m_wanted stays false and the walks stop early.
// The output is held by reference and has to outlive the listing.
class listing_c {
public:
    listing_c(nv_db_c& db, const nv_output_t& out) : m_db(db), m_out(out) {}

    bool masked = false;
    /// For the listing with exits: the database that it is to be replayed over.
    nv_db_c* destination = nullptr;

    /// Finds where to start, and has `write(record, is_root)` write from there.
    template <typename write_t>
    int run(const char* fq, write_t write)
    {
        // No path, or one of at most one character, means the whole database. A null `start`
        // therefore comes only from a failed look-up, and `fq` is not null in the message below.
        const char* conf = fq ? cli_fq_get_conf(fq) : nullptr;
        nv_rec_c* start =
            conf && std::strlen(conf) > 1 ? m_db.find_single_cmd(conf) : &m_db.get_root();
        if (start)
            write(*start, start == &m_db.get_root());
        else
            put_line(std::string("% Couldn't find command \"") + cli_fq_get_command(fq) + '"');
        // 1 if the output took everything, otherwise 0. An unknown command also gives 1 once its
        // message is written.
        return m_wanted && (m_text.empty() || m_out(m_text));
    }

    int run_indented(const char* fq)
    {
        return run(fq, [this](nv_rec_c& start, bool is_root) {
            if (!is_root)
                put_line(shown_line(start));
            write_rec(start, is_root ? 0 : 1);
        });
    }

    // Each line carries the full path of its parent, so it can be placed without indent or the
    // lines before it.
    void write_fq_rec(nv_rec_c& parent)
    {
        const std::string prefix = CLI_FQ_SEPARATOR + parent.get_fq_cmd() + CLI_FQ_SEPARATOR;
        for (const auto& child : parent.children()) {
            if (!child->comment.empty())
                put_line(child->comment);
            m_text += prefix;
            if (!put_line(child->get_cmd_line()))
                return;
            if (child->has_children())
                write_fq_rec(*child);
        }
    }

    /// False once no more is wanted.
    bool put_line(std::string_view line, int indent = 0)
    {
        cli_append_config_line(m_text, line, indent);
        if (m_text.size() >= piece_size) {
            // After a refusal m_out is not called again; the text is just discarded whenever it
            // reaches piece_size.
            m_wanted = m_wanted && m_out(m_text);
            m_text.clear();
        }
        return m_wanted;
    }

private:
    // The view may point into m_masked_line, so it holds only until the next call.
    std::string_view shown_line(const nv_rec_c& rec)
    {
        if (!masked || !rec.get_cmd_data()->has(attribute::has_password))
            return rec.get_cmd_line();
        nv_parsed_line_t parsed(m_db.get_clis(), rec.get_cmd_line());
        if (parsed.parse(rec.get_cmd_data()->mode_name.c_str()))
            nv_format_password_line(m_masked_line, parsed.args, NV_PASSWORDS_MASKED);
        else
            m_masked_line = parsed.for_log();
        return m_masked_line;
    }

    void write_rec(nv_rec_c& parent, int indent)
    {
        indent = std::min(indent, max_indent);
        int previous_index = no_index;
        for (const auto& child : parent.children()) {
            if (!m_wanted)
                return;
            // The listing with exits still has the records marked `skip`.
            if (child->skip && !destination)
                continue;
            const char* mode_name = child->chmode_name();
            const mode_c* mode = *mode_name ? m_db.get_clis()->get_mode(mode_name, 1) : nullptr;
            const int index = child->get_cmd_data()->nvgen_index;

            for (int blank = mode ? mode->get_space_before() : 0; blank > 0; --blank)
                put_line("");
            if (!child->comment.empty())
                put_line(child->comment);
            else if (indent == 0 && (index != previous_index || (mode && mode->is_interface())))
                put_line("!");
            if (destination)
                put_replayable_line(*child, indent);
            else
                put_line(shown_line(*child), indent);

            // A record with children resets the index, so the next top-level line gets a "!" even
            // with the same index. Top-level indexes 5, 5, 7 without children, comments or
            // interfaces put one before the first and the third; if the first 5 has children, the
            // second gets one too.
            previous_index = child->has_children() ? no_index : index;
            if (!child->has_children())
                continue;
            // At indent 3, a mode with offset 2 puts the children at 5; without a given offset
            // they go to 4.
            const int offset = mode ? mode->get_indent_offset() : mode_c::not_given;
            write_rec(*child, indent + (offset == mode_c::not_given ? 1 : offset));
            // Leaves the child's mode, so that the next line is replayed in the parent's.
            if (destination)
                put_line("exit ");
        }
    }

    void put_replayable_line(nv_rec_c& rec, int indent)
    {
        // A port takes this line only while it is down.
        const bool needs_port_down = contains(rec.get_cmd_line(), "lacp suspend-individual");
        // This database decides whether "shutdown" comes first, the destination whether "no
        // shutdown" follows. For a port that is up in both, "shutdown", the line and "no shutdown"
        // are written. An interface that the destination lacks counts as up.
        nv_rec_c* interface = needs_port_down ? interface_of(rec) : nullptr;
        if (needs_port_down && !is_shut_down(interface))
            put_line("shutdown", indent);
        put_line(shown_line(rec), indent);
        if (needs_port_down && !(interface && is_shut_down(destination->get_root().find_sub_cmd(
                                                  interface->get_cmd_line()))))
            put_line("no shutdown", indent);

        // Written before the children's lines, which write_rec adds after this call.
        if (contains(rec.chmode_name(), "zun") && !contains(rec.chmode_name(), "device-group"))
            put_line("shut");
    }

    nv_db_c& m_db;
    const nv_output_t& m_out;
    std::string m_text;
    std::string m_masked_line;
    bool m_wanted = true;
};

nv_output_t output_of(_cli_data_t* data)
{
    // The pointer is captured, so `data` has to outlive the returned function. A failed write ends
    // the listing just as a reader who wants no more does.
    return [data](std::string_view text) {
        return cli_cmd_write(data, text) >= 0 && cli_more_output(data);
    };
}

} // namespace

int nv_db_c::write_db(const nv_output_t& out, const char* fq, unsigned masked)
{
    listing_c listing(*this, out);
    listing.masked = masked;
    return listing.run_indented(fq);
}

int nv_db_c::write_db_with_exit(const nv_output_t& out, nv_db_c& destination, const char* fq,
                                unsigned masked)
{
    listing_c listing(*this, out);
    listing.masked = masked;
    listing.destination = &destination;
    return listing.run_indented(fq);
}

int nv_db_c::write_fq_db(const nv_output_t& out, const char* fq)
{
    listing_c listing(*this, out);
    return listing.run(fq, [&](nv_rec_c& start, bool is_root) {
        if (!is_root)
            listing.put_line(start.get_fq_cmd());
        listing.write_fq_rec(start);
    });
}

int nv_db_c::write_db(_cli_data_t* out, const char* fq, unsigned masked)
{
    return write_db(output_of(out), fq, masked);
}

int nv_db_c::write_db_with_exit(_cli_data_t* out, nv_db_c& destination, const char* fq,
                                unsigned masked)
{
    return write_db_with_exit(output_of(out), destination, fq, masked);
}

int nv_db_c::write_fq_db(_cli_data_t* out, const char* fq)
{
    return write_fq_db(output_of(out), fq);
}
