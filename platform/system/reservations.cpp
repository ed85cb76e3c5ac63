/*
 * Answers queries about reserved and allocated ids from settings. Each query hands its context to
 * a static setting object, which parses the list again only when the settings or the context have
 * changed, then copies the set out. The result code tells a malformed list from an empty one.
 */
#include "platform/system/reservations.h"

#include "platform/system/capabilities.h"
#include "platform/system/settings.h"
#include "platform/values/text.h"

namespace {

// One bad run, such as "9-5" or an id not below `id_count`, rejects the whole list, so no partial
// set comes back.
std::optional<id_bitset_t> parse_id_list(std::string_view text)
{
    id_bitset_t ids;
    for (const std::string_view run : text_split(text, ", ")) {
        const size_t dash = run.find('-');
        const auto low = text_to_number<int>(run.substr(0, dash));
        // Without a dash the run is a single id: "7" gives 7 as both `low` and `high`.
        const auto high = dash == run.npos ? low : text_to_number<int>(run.substr(dash + 1));
        if (!low || !high || *low > *high || *high >= id_bitset_t::id_count)
            return std::nullopt;
        ids.set_run(*low, *high);
    }
    return ids;
}

/// A setting that holds a set of ids. It is parsed once, not for every word that asks.
class id_setting_c {
public:
    constexpr id_setting_c(const char* name, const char* otherwise)
        : m_name(name), m_otherwise(otherwise)
    {
    }

    int get(uint32_t context, id_bitset_t& ids)
    {
        const std::pair source(cli_settings_generation(), context);
        // Only the last context is remembered, so queries that alternate between two contexts
        // parse each time. A malformed list is remembered too.
        if (m_source != source) {
            m_ids = parse_id_list(cli_setting(text_format("%s.%u", m_name, context),
                                              cli_setting(m_name, m_otherwise)));
            m_source = source;
        }
        ids = m_ids.value_or(id_bitset_t{});
        return m_ids ? 0 : -1;
    }

private:
    const char* m_name;
    const char* m_otherwise;
    std::optional<std::pair<unsigned, uint32_t>> m_source;
    std::optional<id_bitset_t> m_ids;
};

constinit id_setting_c reserved_vlans("reserved_vlans", "");
constinit id_setting_c bridge_domains("bridge_domains", "1-4094");
constinit id_setting_c fabric_bridge_domains("fabric_bridge_domains", "");

} // namespace

int vlan_get_rsvd_vlans2_local(vlan_bitset_t* reserved)
{
    return vlan_get_dyn_rsvd_vlans(reserved, sysmgr_kvu_get());
}

int vlan_get_dyn_rsvd_vlans(vlan_bitset_t* reserved, uint32_t context)
{
    return reserved_vlans.get(context, *reserved);
}

int bd_mgr_get_bd_range_allocation(uint32_t context, sw_bd_bitset_t* allocated)
{
    return bridge_domains.get(context, *allocated);
}

int bd_mgr_get_fabric_bd_range_allocation(uint32_t context, sw_bd_bitset_t* allocated)
{
    return fabric_bridge_domains.get(context, *allocated);
}
