#include "platform/parsers/regex.h"

#include <functional>
#include <map>
#include <memory>
#include <regex.h>
#include <string>
#include <string_view>

struct regex_pattern_t {
    regex_t program;
};

bool regex_compile(const char* pattern, regex_pattern_t** compiled)
{
    *compiled = nullptr;
    auto result = std::make_unique<regex_pattern_t>();
    if (!pattern || regcomp(&result->program, pattern, REG_EXTENDED) != 0)
        return false;
    *compiled = result.release();
    return true;
}

bool regex_match(const regex_pattern_t* compiled, const char* text, int* start, int* end)
{
    *start = *end = -1;
    if (!compiled || !text)
        return false;
    regmatch_t match{};
    const int status = regexec(&compiled->program, text, 1, &match, 0);
    if (status == 0) {
        *start = match.rm_so;
        *end = match.rm_eo;
    }
    return status == 0 || status == REG_NOMATCH;
}

void regex_free(regex_pattern_t* compiled)
{
    if (compiled)
        regfree(&compiled->program);
    delete compiled;
}

const regex_pattern_t* regex_cached(const char* pattern)
{
    using owner_t = std::unique_ptr<regex_pattern_t, decltype(&regex_free)>;
    static std::map<std::string, owner_t, std::less<>> cache;

    auto entry = cache.find(std::string_view(pattern));
    if (entry == cache.end()) {
        regex_pattern_t* compiled = nullptr;
        regex_compile(pattern, &compiled);
        entry = cache.emplace(pattern, owner_t(compiled, regex_free)).first;
    }
    return entry->second.get();
}
