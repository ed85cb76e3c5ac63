#include "cli_private/tokens/callouts/user_library_calls.h"

#include "platform/system/root.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

/// What tells the callouts apart, in their symbols and in their messages.
struct callout_t {
    const char* suffix;
    const char* when_unnamed;
    const char* when_not_found;
};

constexpr callout_t keyword_callout{"def_get", "'keyword-def-get'", "keyword-def-get"};
constexpr callout_t enum_callout{"def_get", "'enum-def-get'", "enum-def-get"};
constexpr callout_t range_callout{"range_get", "'integer-get-range'", "integer range-get"};
constexpr callout_t integer_help_callout{"help_get", "'integer-get-range'", "integer help"};
constexpr callout_t match_callout{"match", "match", "user defined match"};
constexpr callout_t help_callout{"help", "help", "user defined help"};

const char* loader_error()
{
    const char* text = dlerror();
    return text ? text : "";
}

/// One function of a user library, which stays open for as long as this object lives.
class user_function_c {
public:
    user_function_c(const callout_t& callout, const char* function_text)
    {
        const std::string_view text = function_text ? function_text : "";
        const size_t slash = text.find('/');
        if (text.empty())
            std::printf("ERROR: no user defined %s function\n", callout.when_unnamed);
        else if (slash == std::string_view::npos)
            std::printf("ERROR: no user defined %s library\n", callout.when_unnamed);
        else
            load(callout, text.substr(0, slash), function_text + slash + 1);
    }

    user_function_c(const callout_t& callout, const char* function, const char* library)
    {
        if (function && *function && library && *library)
            load(callout, function, library);
        else
            std::printf("ERROR: no user defined %s function\n", callout.when_unnamed);
    }

    ~user_function_c()
    {
        if (m_library)
            clip_close_user_library(m_library, m_file.c_str());
    }

    user_function_c(const user_function_c&) = delete;
    user_function_c& operator=(const user_function_c&) = delete;

    /// The function's result; 0 or null when it was not found.
    template <typename signature_t, typename... arguments_t>
    auto call(arguments_t... arguments) const
    {
        auto* const function = reinterpret_cast<signature_t*>(m_symbol);
        return function ? function(arguments...) : decltype(function(arguments...)){};
    }

private:
    void load(const callout_t& callout, std::string_view function, const char* library)
    {
        m_file = "lib" + std::string(library) + ".so";
        m_library = dlopen(cli_module_path(m_file).c_str(), RTLD_LAZY);
        if (!m_library) {
            std::printf("\nERROR: Internal: library %s could not be opened\n", m_file.c_str());
            std::printf("dlerror: %s\n\n", loader_error());
            return;
        }
        const std::string symbol =
            std::string(library) + '_' + std::string(function) + '_' + callout.suffix;
        m_symbol = dlsym(m_library, symbol.c_str());
        if (!m_symbol) {
            std::printf("\nERROR: Internal: can't locate %s function %s\n", callout.when_not_found,
                        symbol.c_str());
            std::printf("dlerror: %s\n", loader_error());
        }
    }

    std::string m_file;
    void* m_library = nullptr;
    void* m_symbol = nullptr;
};

template <typename signature_t, typename definition_t>
bool call_def_get(const callout_t& callout, const char* function_text, void* handle,
                  const char* word, definition_t* definition)
{
    return user_function_c(callout, function_text).call<signature_t>(handle, word, definition) != 0;
}

} // namespace

int call_keyword_def_get(const char* function_text, void* handle, const char* word)
{
    cmd_dyn_keyword_def_s status{.reserved = 0, .available = 1};
    if (!call_def_get<cmd_keyword_def_get_t>(keyword_callout, function_text, handle, word, &status))
        return 0;
    return status.available;
}

int call_enum_def_get(const char* function_text, void* handle, const char* word,
                      cmd_dyn_enum_def_s* definition)
{
    return call_def_get<cmd_enum_def_get_t>(enum_callout, function_text, handle, word, definition);
}

int call_integer_minmax_get(const char* function_text, void* handle, const char* word,
                            cmd_integer_minmax_s* bounds)
{
    return user_function_c(range_callout, function_text)
        .call<cmd_integer_range_get_t>(handle, word, bounds);
}

char* call_integer_dynamic_help_get(const char* function_text, void* handle, const char* word)
{
    return user_function_c(integer_help_callout, function_text)
        .call<cmd_integer_help_get_t>(handle, word);
}

userdef_match_ptr call_userdef_match(void* handle, const char* word, const char* function,
                                     const char* library, bool last_word, const char* label)
{
    const user_function_c match(match_callout, function, library);
    if (function && library && userdef_takes_label(function, library))
        return userdef_match_ptr(
            match.call<cmd_userdef_labelled_match_t>(handle, word, last_word, label));
    return userdef_match_ptr(match.call<cmd_userdef_match_t>(handle, word, last_word));
}

userdef_help_ptr call_userdef_help(void* handle, const char* prefix, const char* function,
                                   const char* library, const char* label, const char* help)
{
    const user_function_c list(help_callout, function, library);
    if (function && library && userdef_takes_label(function, library))
        return userdef_help_ptr(
            list.call<cmd_userdef_labelled_help_t>(handle, prefix, label, help));
    return userdef_help_ptr(list.call<cmd_userdef_help_t>(handle, prefix));
}

bool userdef_takes_label(std::string_view function, std::string_view library)
{
    return library == "vantucli" && (function == "app_name" || function == "app_ver");
}

void clip_close_user_library(void* library, const char* name)
{
    if (dlclose(library) == 0)
        return;
    std::printf("\nError: Internal: can't close library %s\n", name);
    std::printf("dlerror: %s\n", loader_error());
}

void userdef_deleter_t::operator()(cmd_userdef_match_s* match) const
{
    std::free(match->value);
    std::free(match->text);
    std::free(match->error);
    std::free(match);
}

void userdef_deleter_t::operator()(cmd_userdef_help_s* list) const
{
    while (cmd_userdef_help_s* const node = list) {
        list = node->next;
        std::free(node->name);
        std::free(node->help);
        std::free(node);
    }
}
