#pragma once

#include "platform/values/printf_check.h"
#include "quon/cli_array.h"

#include <cstdarg>
#include <string>
#include <string_view>

/// A text that can live in a segment: one pointer, null while empty, to storage in the memory that
/// the object itself lies in. A bool result is false when memory ran out; the text is then as it
/// was. Every argument may point into the text itself.
class string_c : public malloc_c {
public:
    string_c() = default;
    string_c(const char* text) { assign(text); }
    explicit string_c(std::string_view text) { assign(text); }
    string_c(const string_c& other) : malloc_c() { assign(other.view()); }
    ~string_c() { free(m_text); }

    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): assign copies before it frees
    string_c& operator=(const string_c& other) { return assign(other.view()), *this; }
    string_c& operator=(const char* text) { return assign(text), *this; }
    string_c& operator=(std::string_view text) { return assign(text), *this; }
    string_c& operator+=(std::string_view text) { return append(text), *this; }
    string_c& operator+=(char c) { return append({&c, 1}), *this; }

    /// Never null.
    const char* c_str() const { return m_text ? m_text : ""; }
    std::string_view view() const { return c_str(); }
    operator std::string_view() const { return view(); }
    bool empty() const { return !m_text; }
    size_t length() const { return view().size(); }

    bool operator==(std::string_view text) const { return view() == text; }
    bool operator==(const char* text) const { return std::strcmp(c_str(), text ? text : "") == 0; }
    bool operator==(const string_c& other) const { return *this == other.c_str(); }

    bool assign(std::string_view text);
    bool assign(const char* text) { return assign(std::string_view(text ? text : "")); }
    bool copy(const char* begin, const char* end) { return assign(std::string_view(begin, end)); }
    bool append(std::string_view text);
    /// Replaces the text by a formatted one.
    bool format(const char* format, ...) CLI_PRINTF(2, 3);
    bool vformat(const char* format, va_list arguments) CLI_PRINTF(2, 0);
    void reset() { assign(nullptr); }

    /// -1 when not found.
    int index_of(char c) const { return static_cast<int>(view().find(c)); }
    int index_of(std::string_view text) const { return static_cast<int>(view().find(text)); }
    int last_index_of(char c) const { return static_cast<int>(view().rfind(c)); }
    int last_index_of(std::string_view text) const { return static_cast<int>(view().rfind(text)); }

    /// Removes white space from both ends.
    void trim();
    /// Turns each run of white space into one blank.
    void compress_white_spaces();

protected:
    char* m_text = nullptr;
};

/// The string that functions fill for their caller.
class fixed_string_c : public string_c {
public:
    using string_c::string_c;
    using string_c::operator=;

    void lower();
    void upper();
    /// Replaces every occurrence.
    bool string_replace(std::string_view from, std::string_view to);
};

/// A list of texts, which it copies and owns. An int result is 0 when memory ran out.
class string_array_c : public array<char*, ARRAY_FREES> {
public:
    string_array_c() = default;
    string_array_c(const string_array_c& other) : array() { *this = other; }
    string_array_c& operator=(const string_array_c& other);

    int add(std::string_view text);
    int push_front(std::string_view text);
    /// Appends the non-empty fields of `text`.
    int tokenize(std::string_view text, std::string_view separators);

    bool has_string(std::string_view text) const;
    using array::del;
    /// Removes the first entry that equals `text`; false when there is none.
    bool del(std::string_view text);
};
