#include "cli_private/tokens/runtime/cli_dynamic_keywords.h"

#include "cli_private/tokens/runtime/list_search.h"
#include "platform/values/tlv.h"

#include <memory>
#include <utility>

namespace {

constexpr char name_field[] = "M_KEYWORD_NAME";
constexpr char status_field[] = "M_STATUS";

/// Completes a keyword that was just allocated; null when that or its name found no memory.
std::unique_ptr<dynamic_keyword_c> fill(dynamic_keyword_c* allocated, const char* name, int status)
{
    std::unique_ptr<dynamic_keyword_c> keyword(allocated);
    if (!keyword || !keyword->name.assign(name)) {
        report_no_memory();
        return nullptr;
    }
    keyword->status = status;
    return keyword;
}

} // namespace

int dynamic_keyword_c::serialize(dynamic_keyword_c* keyword, void* buffer, uint32_t* length)
{
    tlv_ptrs_c record;
    return record.add(name_field, keyword->name.view()) &&
           record.add(status_field, keyword->status) && record.serialize(buffer, length);
}

dynamic_keyword_c* dynamic_keyword_c::deserialize(const void* image, uint32_t length)
{
    tlv_ptrs_c record;
    const char* keyword_name = nullptr;
    if (!record.deserialize(image, length) || !record.get_string(name_field, &keyword_name))
        return nullptr;
    auto* keyword = new (placement::shared, cli_mem_type_t::dynamic_keyword) dynamic_keyword_c;
    return fill(keyword, keyword_name, record.integer_or(status_field)).release();
}

int dynamic_keyword_ptrs_c::find(const char* name) const
{
    const uint32_t index = index_of_name(*this, name);
    return index < count() ? (*this)[index]->status : 0;
}

bool dynamic_keyword_ptrs_c::add_dynamic_keyword(const char* name, int status)
{
    if (const uint32_t index = index_of_name(*this, name); index < count()) {
        const int before = std::exchange((*this)[index]->status, status);
        if (push_to_rvd(static_cast<int>(index)))
            return true;
        (*this)[index]->status = before;
        return false;
    }
    auto keyword =
        fill(new (this, cli_mem_type_t::dynamic_keyword) dynamic_keyword_c, name, status);
    return keyword && add_stored_item(keyword.get(), next_id()) && keyword.release();
}

void dynamic_keyword_ptrs_c::del_dynamic_keyword(const char* name)
{
    if (const uint32_t index = index_of_name(*this, name); index < count())
        del(index);
}
