/*
 * Keeps the list of features in step with a store of records, each of which holds a feature's name
 * under one label. New and restored features both pass through the private add, which refuses a
 * name that is already listed. Only new ones are written to the store.
 */
#include "cli_private/modes/feature.h"

#include "cli_private/modes/record_types.h"
#include "cli_private/modes/server_debug.h"
#include "platform/values/msg.h"

namespace {

constexpr std::string_view name_label = "M_NAME";

std::string_view last_component(std::string_view name)
{
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is the
    // component.
    return name.substr(name.rfind('/') + 1);
}

} // namespace

int feature_c::serialize(feature_c* feature, void* buffer, uint32_t* length)
{
    msg_c record;
    return record.add(name_label, feature->m_name.view()) && record.serialize(buffer, length);
}

feature_c* feature_c::deserialize(const void* image, uint32_t length)
{
    msg_c record;
    if (!record.deserialize(image, length))
        return nullptr;
    return new (placement::shared, cli_mem_type_t::feature) feature_c(record.string_or(name_label));
}

int feature_ptrs_c::add(const char* name, feature_c*& out)
{
    return add(name, out, next_id(), true);
}

int feature_ptrs_c::add(const char* name, feature_c*& out, uint32_t id, bool must_store)
{
    if (find(name)) {
        CLIS_EVENT(clis_debug_all_g, "Cannot add feature again %s", name);
        return 0;
    }
    out = new (this, cli_mem_type_t::feature) feature_c(name);
    // A restored feature came from the store, so it only enters the list, under the id it had
    // there.
    if (out && (must_store ? add_stored_item(out, id) : add_item(out, id)))
        return 1;
    delete out;
    out = nullptr;
    CLI_WARN_NO_MEMORY();
    return 0;
}

feature_c* feature_ptrs_c::find(const char* name) const
{
    for (feature_c* feature : *this)
        if (feature->get_name() == name)
            return feature;
    return nullptr;
}

unsigned feature_ptrs_c::del(const char* name)
{
    for (uint32_t i = 0; i < count(); ++i) {
        // Names are unique in the list, so the first match ends the search.
        if ((*this)[i]->get_name() == name)
            return del_stored(i);
    }
    return 0;
}

unsigned feature_ptrs_c::count(const feature_c* feature) const
{
    const std::string_view name = feature->get_name();
    // A name whose only slash is the leading one, such as "/x", has no path before its last
    // component and counts as 0.
    if (!name.starts_with('/') || name.rfind('/') == 0)
        return 0;
    unsigned alike = 0;
    // The feature counts itself if it is listed, and a plain "x" counts too: for "/a/x" in a list
    // of "/a/x", "/b/x", "x" and "/a/y" the result is 3.
    for (const feature_c* other : *this)
        alike += last_component(other->get_name()) == last_component(name);
    return alike;
}

void feature_ptrs_c::restore_from_rvd(rvd2_handle_t store)
{
    const auto take = [this](uint32_t id, const void* image, uint32_t length) {
        msg_c record;
        // An unreadable record is passed over, and the remaining ones are still taken.
        if (!record.deserialize(image, length))
            return;
        const char* name = record.string_or(name_label);
        feature_c* feature = nullptr;
        if (add(name, feature, id, false))
            CLIS_EVENT(clis_debug_all_g || clis_debug_resource_g,
                       "Populating faetures: feature <%s>", name);
    };
    if (!quon::rvd_records_t{store, record_type::feature}.read_all(take))
        CLIS_EVENT(false, "err: Unable to allocate memory for features in restore_from_rvd\n");
}
