#include "platform/values/string.h"

#include "platform/values/text.h"

#include <atomic>
#include <utility>

namespace {

/// `head` and `tail` as one terminated text, in the memory of `owner`.
char* join(const malloc_c& owner, std::string_view head, std::string_view tail = {})
{
    auto* text =
        static_cast<char*>(owner.malloc(head.size() + tail.size() + 1, cli_mem_type_t::text));
    if (!text) {
        CLI_WARN_NO_MEMORY();
        return nullptr;
    }
    *std::ranges::copy(tail, std::ranges::copy(head, text).out).out = '\0';
    return text;
}

/// Puts `fresh` in the place of the text in `slot`, and only then releases that one. The fences
/// order the writes for a reader on another processor too.
void swap_in(char*& slot, char* fresh)
{
    std::atomic_thread_fence(std::memory_order_release);
    char* const released = std::exchange(slot, fresh);
    std::atomic_thread_fence(std::memory_order_release);
    malloc_c::free(released);
}

} // namespace

bool string_c::assign(std::string_view text)
{
    char* copy = text.empty() ? nullptr : join(*this, text);
    if (!copy && !text.empty())
        return false;
    // The new text is in place before the old one goes: a reader in another process, or one that
    // finds the segment after its writer was killed, never follows a released block.
    swap_in(m_text, copy);
    return true;
}

bool string_c::append(std::string_view text)
{
    if (text.empty())
        return true;
    char* joined = join(*this, view(), text);
    if (!joined)
        return false;
    swap_in(m_text, joined);
    return true;
}

bool string_c::format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const bool done = vformat(format, arguments);
    va_end(arguments);
    return done;
}

bool string_c::vformat(const char* format, va_list arguments)
{
    return assign(text_vformat(format, arguments));
}

void string_c::trim()
{
    if (const std::string_view trimmed = text_trim(view()); trimmed.size() != length())
        assign(trimmed);
}

void string_c::compress_white_spaces()
{
    if (!m_text)
        return;
    char* end = m_text + length();
    std::replace_if(m_text, end, is_space, ' ');
    *std::unique(m_text, end, [](char a, char b) { return a == ' ' && b == ' '; }) = '\0';
}

void fixed_string_c::lower()
{
    std::transform(m_text, m_text + length(), m_text, to_lower);
}

void fixed_string_c::upper()
{
    std::transform(m_text, m_text + length(), m_text, to_upper);
}

bool fixed_string_c::string_replace(std::string_view from, std::string_view to)
{
    if (from.empty())
        return true;
    std::string text;
    std::string_view rest = view();
    for (size_t at; (at = rest.find(from)) != rest.npos; rest.remove_prefix(at + from.size()))
        text.append(rest.substr(0, at)).append(to);
    return assign(text.append(rest));
}

string_array_c& string_array_c::operator=(const string_array_c& other)
{
    if (this != &other) {
        clear();
        for (const char* text : other)
            add(text);
    }
    return *this;
}

int string_array_c::add(std::string_view text)
{
    char* copy = join(*this, text);
    if (copy && array::add(copy))
        return 1;
    free(copy);
    return 0;
}

int string_array_c::push_front(std::string_view text)
{
    char* copy = join(*this, text);
    if (copy && insert(copy, 0))
        return 1;
    free(copy);
    return 0;
}

int string_array_c::tokenize(std::string_view text, std::string_view separators)
{
    return std::ranges::all_of(text_split(text, separators),
                               [this](std::string_view field) { return add(field) != 0; });
}

bool string_array_c::has_string(std::string_view text) const
{
    return std::find(begin(), end(), text) != end();
}

bool string_array_c::del(std::string_view text)
{
    char** found = std::find(begin(), end(), text);
    if (found == end())
        return false;
    del(static_cast<uint32_t>(found - begin()));
    return true;
}
