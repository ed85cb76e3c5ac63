#include "cli_private/tokens/runtime/cli_dynamic_range.h"

#include "cli_private/tokens/runtime/list_search.h"

#include <memory>
#include <utility>

namespace {

constexpr char name_field[] = "_CLI_RANGE_NAME_FIELD";
constexpr char type_field[] = "_CLI_RANGE_TYPE_FIELD";
constexpr char lower_field[] = "_CLI_RANGE_LOWER_FIELD";
constexpr char upper_field[] = "_CLI_RANGE_UPPER_FIELD";

template <typename number_t>
std::optional<int64_t> number_in(const tlv_c& tlv)
{
    const number_t* number = tlv.as<number_t>();
    return number ? std::optional<int64_t>(*number) : std::nullopt;
}

std::optional<int64_t> bound_of(const tlv_c* tlv, tlv_type type)
{
    switch (tlv && tlv->type == type ? type : tlv_type::none) {
    case tlv_type::integer:
        return number_in<int32_t>(*tlv);
    case tlv_type::uinteger:
        return number_in<uint32_t>(*tlv);
    case tlv_type::longlong:
        return number_in<int64_t>(*tlv);
    default:
        return std::nullopt;
    }
}

bool add_bound(tlv_ptrs_c& record, tlv_type type, const char* label, int64_t bound)
{
    const auto word = static_cast<uint32_t>(bound);
    return type == tlv_type::longlong ? record.add(type, label, &bound, sizeof bound)
                                      : record.add(type, label, &word, sizeof word);
}

/// Completes a range that was just allocated; null when that or its name found no memory.
std::unique_ptr<dynamic_range_c> fill(dynamic_range_c* allocated, const char* name, tlv_type type,
                                      int64_t lower, int64_t upper)
{
    std::unique_ptr<dynamic_range_c> range(allocated);
    if (!range || !range->name.assign(name)) {
        report_no_memory();
        return nullptr;
    }
    range->range_type = type;
    range->lower = lower;
    range->upper = upper;
    return range;
}

} // namespace

int dynamic_range_c::serialize(dynamic_range_c* range, void* buffer, uint32_t* length)
{
    tlv_ptrs_c record;
    return record.add(name_field, range->name.view()) &&
           record.add(type_field, static_cast<int32_t>(range->range_type)) &&
           add_bound(record, range->range_type, lower_field, range->lower) &&
           add_bound(record, range->range_type, upper_field, range->upper) &&
           record.serialize(buffer, length);
}

dynamic_range_c* dynamic_range_c::deserialize(const void* image, uint32_t length)
{
    tlv_ptrs_c record;
    const char* range_name = nullptr;
    if (!record.deserialize(image, length) || !record.get_string(name_field, &range_name))
        return nullptr;
    const auto type = static_cast<tlv_type>(record.integer_or(type_field));
    const auto low = bound_of(record.find(lower_field), type);
    const auto high = bound_of(record.find(upper_field), type);
    if (!low || !high)
        return nullptr;
    auto* range = new (placement::shared, cli_mem_type_t::dynamic_range) dynamic_range_c;
    return fill(range, range_name, type, *low, *high).release();
}

uint32_t dynamic_range_ptrs_c::index_of(const char* name, tlv_type type) const
{
    return first_index(*this, [&](const dynamic_range_c& range) {
        return range.range_type == type && range.name == name;
    });
}

int dynamic_range_ptrs_c::find_range(const char* name, tlv_type type, dynamic_range_c*& range) const
{
    const uint32_t index = index_of(name, type);
    if (index == count())
        return 0;
    range = (*this)[index];
    return 1;
}

bool dynamic_range_ptrs_c::set_range(const char* name, const tlv_c& lower, const tlv_c& upper)
{
    const auto low = bound_of(&lower, lower.type);
    const auto high = bound_of(&upper, lower.type);
    if (!low || !high)
        return false;

    if (const uint32_t index = index_of(name, lower.type); index < count()) {
        dynamic_range_c& range = *(*this)[index];
        const int64_t lowest = std::exchange(range.lower, *low);
        const int64_t highest = std::exchange(range.upper, *high);
        if (push_to_rvd(static_cast<int>(index)))
            return true;
        range.lower = lowest;
        range.upper = highest;
        return false;
    }
    auto range = fill(new (this, cli_mem_type_t::dynamic_range) dynamic_range_c, name, lower.type,
                      *low, *high);
    return range && add_stored_item(range.get(), next_id()) && range.release();
}
