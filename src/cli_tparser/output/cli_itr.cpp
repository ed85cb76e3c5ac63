#include "cli_tparser/output/cli_itr.h"

#include "platform/log/syslog.h"
#include "platform/runtime/component.h"
#include "platform/system/wrq.h"
#include "platform/values/text.h"

#include <cstddef>

static_assert(sizeof(cli_itr_format_t) == 16 && offsetof(cli_itr_format_t, width) == 4 &&
              offsetof(cli_itr_format_t, type) == 8);

namespace {

void cli_itr_cmd_printf(void* channel, const char* format, va_list arguments)
{
    cli_cmd_write(static_cast<_cli_data_t*>(channel), text_vformat(format, arguments));
}

bool cli_itr_more_printf(void* channel)
{
    cli_flush(static_cast<_cli_data_t*>(channel));
    return cli_more_output(static_cast<_cli_data_t*>(channel));
}

void cli_itr_printf(void* stream, const char* format, va_list arguments)
{
    std::vfprintf(static_cast<FILE*>(stream), format, arguments);
}

void cli_itr_close(void* stream)
{
    if (stream != stdout)
        std::fclose(static_cast<FILE*>(stream));
}

bool cli_itr_flush(void* stream)
{
    const bool flushed = std::fflush(static_cast<FILE*>(stream)) == 0;
    wrq_sched_may_yield();
    return flushed;
}

/// Where a run's output goes.
struct output_t {
    void* target;
    void (*vprint)(void* target, const char* format, va_list arguments);
    void (*close)(void* target);
    bool (*flush)(void* target); ///< false when nobody reads any more

    void print(const char* format, ...) const CLI_PRINTF(2, 3)
    {
        va_list arguments;
        va_start(arguments, format);
        vprint(target, format, arguments);
        va_end(arguments);
    }
};

std::optional<output_t> cli_itr_prtf_init(const cli_itr_t& itr)
{
    if (itr.channel)
        return output_t{itr.channel, cli_itr_cmd_printf, [](void*) {}, cli_itr_more_printf};
    if (FILE* stream = itr.fd == 0 ? stdout : fdopen(itr.fd, "w"))
        return output_t{stream, cli_itr_printf, cli_itr_close, cli_itr_flush};
    cli_syslog(LOG_CRIT, "%s: Failed to open desc %d\n", __func__, itr.fd);
    return {};
}

void make_default_formats(cli_itr_t& itr)
{
    if (itr.formats || itr.column_count <= 0)
        return;
    auto* formats = new (std::nothrow) cli_itr_format_t[itr.column_count];
    if (!formats)
        return;
    std::fill_n(formats, itr.column_count,
                cli_itr_format_t{'l', CLI_ITR_SCREEN_WIDTH / itr.column_count - 1, 't', 0});
    itr.formats = formats;
    itr.formats_owned = 1;
}

size_t width_of(const cli_itr_format_t& format)
{
    return std::max(format.width, 0);
}

bool cli_itr_sanitize(const cli_itr_t& itr)
{
    const auto warn = [](const char* complaint) {
        cli_syslog(LOG_WARNING, "cli_itr_sanitize: %s", complaint);
        return false;
    };
    if (itr.single_entry && !itr.get)
        return warn("No get() provided \n");
    if (!itr.single_entry && !itr.next)
        return warn("No next() provided \n");
    if (!itr.headers)
        warn("No Headers given, Proceeding...\n");
    if (!itr.formats)
        return warn("No Field Format given, bailing..\n");

    long long sum = 0;
    for (int column = 0; column < itr.column_count && !itr.detail; ++column)
        sum += static_cast<long long>(width_of(itr.formats[column])) + 1;
    return sum <= CLI_ITR_SCREEN_WIDTH ||
           warn(text_format("Sum of widths(%lld) > 80", sum).c_str());
}

/// Fills the iterator's line. Once a piece does not fit, no further one is taken.
class line_c {
public:
    explicit line_c(cli_itr_t& itr) : m_text(itr.line) { *m_text = '\0'; }

    void append(std::string_view piece)
    {
        m_full |= piece.size() >= CLI_ITR_LINE_SIZE - m_length;
        if (m_full)
            return;
        m_length += piece.copy(m_text + m_length, piece.size());
        m_text[m_length] = '\0';
    }

    void append_cell(std::string_view text, const cli_itr_format_t& format)
    {
        std::string cell(text.substr(0, width_of(format)));
        const bool left = format.alignment == 'l' || format.alignment == 'L';
        cell.insert(left ? cell.size() : 0, width_of(format) - cell.size(), ' ');
        append(cell + ' ');
    }

    void append_wrapped(std::string_view text, size_t width)
    {
        const std::string continuation = '\n' + std::string(m_length, ' ');
        for (size_t start = 0; width > 0 && start < text.size(); start += width) {
            if (start > 0)
                append(continuation);
            append(text.substr(start, width));
        }
    }

private:
    char* m_text;
    size_t m_length = 0;
    bool m_full = false;
};

const char* or_empty(const char* text)
{
    return text ? text : "";
}

const char* build_header_line(cli_itr_t& itr)
{
    line_c line(itr);
    for (int column = 0; column < itr.column_count; ++column)
        line.append_cell(or_empty(itr.headers[column]), itr.formats[column]);
    return itr.line;
}

const char* build_entry_line(cli_itr_t& itr, const void* entry)
{
    const int mode = itr.detail ? CLI_ITR_DETAIL : CLI_ITR_CELL;
    line_c line(itr);
    for (int column = 0; column < itr.column_count; ++column) {
        const char* text = or_empty(itr.field ? itr.field(column, entry, mode) : nullptr);
        const cli_itr_format_t& format = itr.formats[column];
        if (itr.detail) {
            line.append(column > 0 ? "  " : "");
            line.append(text_format("%s : ", or_empty(itr.headers ? itr.headers[column] : "")));
            line.append(text_format("%s\n", text));
        } else if (column == itr.column_count - 1 && format.type == 'w') {
            line.append_wrapped(text, width_of(format));
        } else {
            line.append_cell(text, format);
        }
    }
    return itr.line;
}

void print_all_entries(cli_itr_t& itr, const output_t& output)
{
    for (const void* entry = nullptr; (entry = itr.next(&itr, entry));) {
        output.print("\n%s%s", build_entry_line(itr, entry), itr.detail ? "\n" : "");
        if (itr.flush && !output.flush(output.target))
            break;
    }
    output.print("\n");
}

void print_records(cli_itr_t& itr, const output_t& output)
{
    itr.line[0] = '\0';
    if (itr.pre && !itr.pre(&itr, itr.line)) {
        output.print("%.*s\n", CLI_ITR_LINE_SIZE, itr.line);
        cli_syslog(LOG_WARNING, "%s: Preinitialization Error", "cli_itr_run");
        return;
    }
    if (!itr.detail && itr.headers)
        output.print("\n%s", build_header_line(itr));

    if (!itr.single_entry)
        print_all_entries(itr, output);
    else if (const void* entry = itr.get(&itr))
        output.print("\n%s\n", build_entry_line(itr, entry));
    else
        output.print("No entries found matching your query\n");
    if (itr.post)
        itr.post(&itr);
}

} // namespace

cli_itr_t* cli_itr_init(cli_itr_t* itr)
{
    std::memset(itr, 0, sizeof *itr);
    return itr;
}

void cli_itr_run(cli_itr_t* itr)
{
    if (!itr->text)
        make_default_formats(*itr);
    const bool runnable = itr->text || cli_itr_sanitize(*itr);
    if (const auto output = runnable ? cli_itr_prtf_init(*itr) : std::nullopt) {
        if (itr->text)
            output->print("%s", or_empty(itr->text(itr)));
        else
            print_records(*itr, *output);
        output->close(output->target);
    }
    cli_itr_cleanup(itr);
}

void cli_itr_cleanup(cli_itr_t* itr)
{
    if (!itr->formats_owned)
        return;
    delete[] itr->formats;
    itr->formats = nullptr;
    itr->formats_owned = 0;
}
