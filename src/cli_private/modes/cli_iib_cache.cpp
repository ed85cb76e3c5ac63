#include "cli_private/modes/cli_iib_cache.h"

#include "cli_tirel/params/cli_tirel_params.h"
#include "platform/interfaces/if_index.h"
#include "platform/interfaces/interface_args.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/log/debug.h"
#include "platform/log/syslog.h"
#include "platform/values/text.h"
#include "platform/values/tlv.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint64_t gre_mask = if_mask::gigabitethernet | if_mask::port_channel;
constexpr uint64_t broadcast_masks[] = {if_mask::gigabitethernet,
                                        if_mask::mgmt,
                                        if_mask::vlan,
                                        if_mask::ethernet_port_channel,
                                        if_mask::ethernet,
                                        if_mask::remote_ethernet,
                                        if_mask::bdi};

uint64_t type_mask_of(std::string_view name, uint32_t ifindex)
{
    // Their indexes are those of plain Fibre Channel ports.
    if (name.starts_with("bay"))
        return if_mask::bay;
    if (name.starts_with("ext"))
        return if_mask::ext;
    return get_cliIfMask_from_ifIndex(static_cast<int>(ifindex));
}

bool names_sub_interface(std::string_view name)
{
    const auto id = std::find_if_not(std::ranges::find_if(name, is_letter), name.end(), is_letter);
    return id != name.end() && std::find(id + 1, name.end(), '.') != name.end();
}

bool has(const tlv_ptrs_c& args, std::string_view word)
{
    return args.has_tlv(tlv_type::any, word);
}

struct choice_t {
    std::string_view word;
    uint16_t value;
};

// The first of the words that the command holds decides the field. False when it holds none.
template <typename field_t>
bool choose(const tlv_ptrs_c& args, std::initializer_list<choice_t> choices, field_t& field)
{
    for (const choice_t& choice : choices) {
        if (has(args, choice.word)) {
            field = static_cast<field_t>(choice.value);
            return true;
        }
    }
    return false;
}

bool removes_interface(const tlv_ptrs_c& args)
{
    return has(args, "no") && has(args, "interface") && !has(args, "point-to-point");
}

} // namespace

iib_key_t iib_key_from_ifname(const char* name)
{
    uint32_t ifindex = 0;
    if (!qel_interface_name_to_ifindex(name, &ifindex)) {
        cli_debug_history("par: Invalid interface: %s", name ? name : "");
        return 0;
    }
    return get_cli_is_range(name) ? 0 : ifindex;
}

iib_key_t iib_key_from_payload(const tlv_ptrs_c& args)
{
    const std::string name = cli_get_if_name_from_payload(args);
    return name.empty() ? 0 : iib_key_from_ifname(name.c_str());
}

int iib_cache_show(pttype_* node, void*)
{
    if (const auto* block = static_cast<const iib_rec_c*>(node->data))
        std::printf("%u interface %s layermode %d type %d%s\n", block->ordinal, block->if_name,
                    block->layer_mode, block->cast_type, block->is_sub ? " is sub" : "");
    return 0;
}

iib_rec_c::iib_rec_c(uint32_t block_ordinal, const char* name)
{
    init(name);
    ordinal = block_ordinal;
}

iib_rec_c& iib_rec_c::operator=(const iib_rec_c& other)
{
    if (this == &other)
        return *this;
    ordinal = other.ordinal;
    key = other.key;
    ifindex = other.ifindex;
    ifindex_copy = other.ifindex_copy;
    if_type_mask = other.if_type_mask;
    encap = other.encap;
    layer_mode = other.layer_mode;
    member = other.member;
    cast_type = other.cast_type;
    is_sub = other.is_sub;
    return *this;
}

int iib_rec_c::init(const char* name)
{
    const iib_key_t name_key = iib_key_from_ifname(name);
    if (name_key == 0)
        return 0;
    ordinal = 0;
    key = name_key;
    ifindex = ifindex_copy = static_cast<uint32_t>(name_key);
    if_type_mask = type_mask_of(name, ifindex);
    set_text_field(if_name, name);
    encap = if_type_mask == gre_mask ? iib_encap::gre : iib_encap::none;

    const im_iod_t iod = im_get_if_by_name(name);
    const bool switched = iod != 0 && im_get_if_layermode(iod) == im_layer_switched;
    layer_mode = switched ? iib_layer::switched : iib_layer::routed;
    member = 0;
    cast_type =
        std::ranges::count(broadcast_masks, if_type_mask) ? iib_cast::broadcast : iib_cast::other;
    is_sub = names_sub_interface(name);
    return 1;
}

int iib_rec_c::set_type(const tlv_ptrs_c& args)
{
    return has(args, "interface") &&
           choose(args, {{"no", iib_cast::broadcast}, {"point-to-point", iib_cast::point_to_point}},
                  cast_type);
}

int iib_rec_c::set_layer_mode(const tlv_ptrs_c& args)
{
    if (!has(args, "layer-mode"))
        return 0;
    if (!choose(args,
                {{"no", iib_layer::routed},
                 {"routing", iib_layer::routed},
                 {"switching", iib_layer::switched},
                 {"802.3ad", iib_layer::aggregated}},
                layer_mode))
        layer_mode = iib_layer::routed;
    return 1;
}

int iib_rec_c::set_encap_type(const tlv_ptrs_c& args)
{
    if (!has(args, "tunnel") || !has(args, "mode"))
        return 0;
    if (!choose(args,
                {{"no", iib_encap::gre},
                 {"gre", iib_encap::gre},
                 {"mpls", iib_encap::mpls},
                 {"6to4", iib_encap::six_to_four}},
                encap))
        encap = iib_encap::none;
    return 1;
}

int iib_rec_c::set_super_mode(const tlv_ptrs_c& args)
{
    return has(args, "super") && has(args, "mode") &&
           choose(args,
                  {{"no", iib_cast::point_to_point},
                   {"tamber", iib_cast::point_to_point},
                   {"802.3ad", iib_cast::broadcast}},
                  cast_type);
}

int iib_rec_c::set(const tlv_ptrs_c& args)
{
    set_type(args);
    set_layer_mode(args);
    set_encap_type(args);
    set_super_mode(args);
    return 1;
}

iib_cache_c::~iib_cache_c()
{
    pt_destroy(m_tree_attr, m_tree_root);
}

unsigned iib_cache_c::init(placement where)
{
    pt_destroy(m_tree_attr, m_tree_root);
    m_unused.reset();
    m_blocks.reset();
    m_ordinal_count = 0;
    m_tree_root = nullptr;
    m_tree_attr = pt_attr_create(where);
    if (!m_tree_attr)
        cli_debug_history("log: Couldn't initialize pt");
    return m_tree_attr != nullptr;
}

unsigned iib_cache_c::assign_ordinal()
{
    return m_ordinal_count < max_ordinal ? ++m_ordinal_count : 0;
}

unsigned iib_cache_c::release_ordinal(uint32_t)
{
    if (m_ordinal_count == 0)
        return 0;
    --m_ordinal_count;
    return 1;
}

unsigned iib_cache_c::add_iib(iib_rec_c& block)
{
    if (const int error = pt_add(m_tree_attr, &m_tree_root, block.key, &block)) {
        cli_debug_history("log: Couldn't add node to Patricia Tree. Error code: %d", error);
        return 0;
    }
    return block.ordinal;
}

unsigned iib_cache_c::delete_iib(iib_rec_c* block)
{
    pt_delete(&m_tree_root, block->key);
    release_ordinal(block->ordinal);
    return 1;
}

iib_rec_c* iib_cache_c::get_iib(iib_key_t key) const
{
    return static_cast<iib_rec_c*>(pt_lookup(&m_tree_root, key));
}

iib_rec_c* iib_cache_c::get_iib(const char* name) const
{
    const iib_key_t key = iib_key_from_ifname(name);
    if (key != 0)
        return get_iib(key);
    cli_debug_history("api: Couldn't compute iib key %s", __func__);
    return nullptr;
}

iib_rec_c* iib_cache_c::create_iib(iib_key_t key, const tlv_ptrs_c& args)
{
    const std::string name = cli_get_if_name_from_payload(args);
    iib_rec_c* known = get_iib(name.empty() ? key : iib_key_from_ifname(name.c_str()));
    return known ? known : create_iib(name.c_str());
}

iib_rec_c* iib_cache_c::unused_block()
{
    if (m_unused.count() != 0) {
        iib_rec_c* block = m_unused.back();
        m_unused.remove(m_unused.count() - 1);
        return block;
    }
    auto* block = new (this, cli_mem_type_t::iib) iib_rec_c;
    if (block && m_blocks.add(block))
        return block;
    delete block;
    CLI_ERROR_NO_MEMORY_LEFT();
    return nullptr;
}

iib_rec_c* iib_cache_c::create_iib(const char* name)
{
    const unsigned ordinal = name && *name ? assign_ordinal() : 0;
    if (ordinal == 0)
        return nullptr;
    if (iib_rec_c* block = unused_block()) {
        const int has_key = block->init(name);
        block->ordinal = ordinal;
        if (has_key && add_iib(*block))
            return block;
        m_unused.add(block);
    }
    release_ordinal(ordinal);
    return nullptr;
}

unsigned iib_cache_c::destroy_iib(const tlv_ptrs_c& args)
{
    const iib_key_t key = iib_key_from_payload(args);
    iib_rec_c* block = key != 0 ? get_iib(key) : nullptr;
    if (!block)
        return 0;
    delete_iib(block);
    if (std::find(m_blocks.begin(), m_blocks.end(), block) != m_blocks.end())
        m_unused.add(block);
    return 1;
}

iib_key_t iib_cache_c::update_iib(iib_key_t key, const tlv_ptrs_c& args)
{
    if (removes_interface(args)) {
        destroy_iib(args);
        return 0;
    }
    iib_rec_c* block = create_iib(key, args);
    if (!block) {
        cli_debug_history("log: Couldn't update iib for interface %s (%s)",
                          cli_get_if_name_from_payload(args).c_str(), __func__);
        return 0;
    }
    block->set(args);
    return block->key;
}

iib_key_t iib_cache_c::update_iib(const char* name, const tlv_ptrs_c& args)
{
    if (removes_interface(args)) {
        destroy_iib(args);
        return 0;
    }
    const bool has_name = name && *name;
    iib_rec_c* block = create_iib(has_name ? iib_key_from_ifname(name) : 0, args);
    if (!block) {
        cli_debug_history("log: Couldn't update iib for interface %s", has_name ? name : "");
        return 0;
    }
    block->set(args);
    return block->key;
}

void iib_cache_c::show() const
{
    pt_walk(m_tree_root, iib_cache_show, nullptr);
}
