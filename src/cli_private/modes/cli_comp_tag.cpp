#include "cli_private/modes/cli_comp_tag.h"

#include "platform/values/msg.h"

namespace {

// The labels of the stored form.
constexpr std::string_view name_label = "M_NAME";
constexpr std::string_view tag_label = "M_TAG";
constexpr std::string_view epid_label = "M_EPID";
constexpr std::string_view data_label = "M_DATA";
constexpr std::string_view sap_label = "M_SAP";
constexpr std::string_view sent_label = "M_SENT";
constexpr std::string_view deferred_label = "M_DEFERRED";
constexpr std::string_view ready_label = "M_READY";
constexpr std::string_view component_id_label = "M_COMPONENTID";
constexpr std::string_view options_label = "M_OPTIONS";

// The position of the first tag that fits; the count when none does.
template <typename Predicate>
uint32_t position_of(const comp_tag_ptrs_c& tags, Predicate fits)
{
    uint32_t position = 0;
    while (position < tags.count() && !fits(*tags[position]))
        ++position;
    return position;
}

template <typename Predicate>
comp_tag_c* find_first(const comp_tag_ptrs_c& tags, Predicate fits)
{
    const uint32_t position = position_of(tags, fits);
    return position < tags.count() ? tags[position] : nullptr;
}

template <typename Predicate>
unsigned delete_first(comp_tag_ptrs_c& tags, Predicate fits)
{
    const uint32_t position = position_of(tags, fits);
    if (position == tags.count())
        return 0;
    tags.rvd_array::del(position);
    return 1;
}

} // namespace

comp_tag_c::comp_tag_c(const char* name, const char* tag, uint32_t epid, zeq_sap_t sap,
                       uint32_t data, uint32_t options)
    : m_name(name), m_tag(tag), m_epid(epid), m_sap(sap), m_data(data), m_options(options)
{
    format_name(m_display_name);
}

void comp_tag_c::format_name(string_c& out) const
{
    if (m_tag.empty())
        out = m_name;
    else
        out.format("%s-%s", m_name.c_str(), m_tag.c_str());
}

int comp_tag_c::serialize(comp_tag_c* tag, void* buffer, uint32_t* length)
{
    msg_c record;
    const auto add = [&record](std::string_view label, uint32_t number) {
        return record.add(tlv_type::uinteger, label, &number, sizeof number);
    };
    return record.add(name_label, tag->m_name.view()) && record.add(tag_label, tag->m_tag.view()) &&
           add(epid_label, tag->m_epid) && add(data_label, tag->m_data) &&
           record.add(sap_label, tag->m_sap) && add(sent_label, tag->m_sent) &&
           add(deferred_label, tag->m_deferred) && add(ready_label, tag->m_ready) &&
           add(component_id_label, tag->m_component_id) && add(options_label, tag->m_options) &&
           record.serialize(buffer, length);
}

comp_tag_c* comp_tag_c::deserialize(const void* image, uint32_t length)
{
    msg_c record;
    if (!record.deserialize(image, length))
        return nullptr;
    const auto number = [&record](std::string_view label) {
        return static_cast<uint32_t>(record.integer_or(label));
    };
    auto* tag = new (placement::shared, cli_mem_type_t::comp_tag)
        comp_tag_c(record.string_or(name_label), record.string_or(tag_label), number(epid_label),
                   record.integer_or(sap_label), number(data_label), number(options_label));
    if (!tag)
        return nullptr;
    tag->m_sent = number(sent_label);
    tag->m_deferred = number(deferred_label);
    tag->m_ready = number(ready_label);
    tag->m_component_id = number(component_id_label);
    return tag;
}

int comp_tag_ptrs_c::add(const char* name, const char* tag, uint32_t epid, uint32_t data,
                         zeq_sap_t sap, comp_tag_c*& out, uint32_t options)
{
    out = find(name, tag);
    if (out)
        return 0;
    out = new (this, cli_mem_type_t::comp_tag) comp_tag_c(name, tag, epid, sap, data, options);
    if (out && add_item(out, id_for_new()))
        return 1;
    delete out;
    out = nullptr;
    CLI_WARN_NO_MEMORY();
    return 0;
}

int comp_tag_ptrs_c::replace(const char* name, const char* tag, uint32_t epid, uint32_t data,
                             zeq_sap_t sap, comp_tag_c*& out, uint32_t options)
{
    const uint32_t old = position_of(
        *this, [=](const comp_tag_c& entry) { return entry.m_name == name && entry.m_tag == tag; });
    out = new (this, cli_mem_type_t::comp_tag) comp_tag_c(name, tag, epid, sap, data, options);
    if (!out) {
        CLI_WARN_NO_MEMORY();
        return 0;
    }
    const uint32_t id = id_for_new();
    if (old < count() ? replace_stored(old, out, id) : add_stored_item(out, id))
        return 1;
    delete out;
    out = nullptr;
    return 0;
}

uint32_t comp_tag_ptrs_c::id_for_new() const
{
    // The store keeps 24 bits of an id. Shells come and go by the million and are never stored,
    // so they take none, and the stored tags' ids last.
    return is_persistent() ? next_id() : 0;
}

comp_tag_c* comp_tag_ptrs_c::find(uint32_t epid) const
{
    return find_first(*this, [=](const comp_tag_c& entry) { return entry.m_epid == epid; });
}

comp_tag_c* comp_tag_ptrs_c::find(const char* display_name) const
{
    return find_first(
        *this, [=](const comp_tag_c& entry) { return entry.m_display_name == display_name; });
}

comp_tag_c* comp_tag_ptrs_c::find(const char* name, const char* tag) const
{
    return find_first(
        *this, [=](const comp_tag_c& entry) { return entry.m_name == name && entry.m_tag == tag; });
}

unsigned comp_tag_ptrs_c::del(uint32_t epid)
{
    return delete_first(*this, [=](const comp_tag_c& entry) { return entry.m_epid == epid; });
}

unsigned comp_tag_ptrs_c::del(const char* name, const char* tag, uint32_t data)
{
    return delete_first(*this, [=](const comp_tag_c& entry) {
        return entry.m_name == name && entry.m_tag == tag && entry.m_data == data;
    });
}

void comp_tag_ptrs_c::set_component_id(const comp_tag_c* tag, int id)
{
    update(tag, &comp_tag_c::m_component_id, static_cast<uint32_t>(id));
}

void comp_tag_ptrs_c::update(const comp_tag_c* tag, uint32_t comp_tag_c::*field, uint32_t value)
{
    const uint32_t position =
        position_of(*this, [=](const comp_tag_c& entry) { return &entry == tag; });
    if (position == count())
        return;
    (*this)[position]->*field = value;
    push_to_rvd(static_cast<int>(position));
}
