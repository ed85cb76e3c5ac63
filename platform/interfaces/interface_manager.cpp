#include "platform/interfaces/interface_manager.h"

#include "platform/interfaces/if_index.h"
#include "platform/log/debug.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/system/settings.h"
#include "platform/values/text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char inventory_setting[] = "interfaces";
constexpr char default_inventory[] = "ethernet1/1-48, ethernet2/1-48, mgmt0";
// "interface_name.loopbackblue = loopback5" lets a user type "loopback blue".
constexpr char name_setting_prefix[] = "interface_name.";

// The shared state is an open-addressed hash table in a sparse file. All zeros is the empty table
// and a slot keeps its index for ever, so neither setting it up nor reading it needs a lock.
struct slot_t {
    std::atomic<uint32_t> ifindex;
    std::atomic<uint32_t> flags;
    std::atomic<uint32_t> port_channel;
};
static_assert(sizeof(slot_t) == 12 && std::atomic<uint32_t>::is_always_lock_free);

constexpr uint32_t flag_created = 1;
constexpr uint32_t flag_switched = 2;
constexpr uint32_t flag_point_to_point = 4;
constexpr uint32_t flag_first_extension = 0x100;

class shared_state_c {
public:
    ~shared_state_c() { detach(); }

    // The slots of the present root; none while the file is out of reach.
    std::span<slot_t> slots()
    {
        if (m_root != cli_root() || (!m_slots && cli_clock_now() >= m_next_attempt))
            attach();
        return {m_slots, m_slots ? slot_count : 0};
    }

    const slot_t* find(uint32_t ifindex) { return probe(ifindex, false); }
    slot_t* find_or_add(uint32_t ifindex) { return probe(ifindex, true); }

private:
    static constexpr size_t slot_count = size_t{1} << 18;
    static constexpr size_t file_size = slot_count * sizeof(slot_t);
    /// A file out of reach is not tried again for every lookup of a command that names many ports.
    static constexpr std::chrono::seconds retry_pause{1};

    void attach()
    {
        detach();
        m_root = cli_root();
        m_next_attempt = cli_clock_now() + retry_pause;
        const std::string path = cli_host_path(im_state_path);
        unique_fd_c file;
        if (cli_is_service_user(geteuid())) {
            cli_make_directories(cli_parent_directory(path));
            file.reset(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
        }
        // Each page with its room: one written through the mapping that the file system has no
        // room for would end the process.
        m_writable = file && fchmod(file.get(), 0644) == 0 &&
                     posix_fallocate(file.get(), 0, static_cast<off_t>(file_size)) == 0;
        if (!m_writable)
            file.reset(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));

        struct stat status {};
        if (!file || fstat(file.get(), &status) != 0 ||
            status.st_size < static_cast<off_t>(file_size))
            return;
        void* memory = mmap(nullptr, file_size, m_writable ? PROT_READ | PROT_WRITE : PROT_READ,
                            MAP_SHARED, file.get(), 0);
        if (memory != MAP_FAILED)
            m_slots = static_cast<slot_t*>(memory);
        else
            cli_debug_history("log: Cannot map the interface state %s: %s", path.c_str(),
                              std::strerror(errno));
    }

    void detach()
    {
        if (m_slots)
            munmap(std::exchange(m_slots, nullptr), file_size);
    }

    slot_t* probe(uint32_t ifindex, bool add)
    {
        const auto table = slots();
        if (ifindex == 0 || (add && !m_writable))
            return nullptr;
        // Neighbouring ports share a page of the file; runs of them are scattered over it.
        constexpr uint32_t neighbours = 64;
        constexpr uint32_t scatter = 2654435761U;
        const uint32_t start =
            (ifindex / neighbours * scatter >> 20) * neighbours + ifindex % neighbours;
        for (size_t step = 0; step < table.size(); ++step) {
            slot_t& slot = table[(start + step) % slot_count];
            uint32_t holder = slot.ifindex;
            if (holder == 0 && !add)
                return nullptr;
            if (holder == 0 && slot.ifindex.compare_exchange_strong(holder, ifindex))
                return &slot;
            if (holder == ifindex)
                return &slot;
        }
        return nullptr;
    }

    std::string m_root;
    cli_duration_t m_next_attempt{};
    slot_t* m_slots = nullptr;
    bool m_writable = false;
};

shared_state_c& state()
{
    static shared_state_c instance;
    return instance;
}

uint32_t flags_of(uint32_t ifindex)
{
    const slot_t* slot = state().find(ifindex);
    return slot ? slot->flags.load() : 0;
}

// Adds one item of the inventory setting, "ethernet1/1-48" or "mgmt0".
bool add_ports(std::string_view item, std::vector<uint32_t>& ports)
{
    const size_t dash = item.find('-', item.find_first_of("0123456789"));
    const std::string_view first = item.substr(0, dash);
    const uint32_t low = if_index_from_name(first);
    uint32_t high = low;
    if (dash != std::string_view::npos) {
        std::string last(first.substr(0, first.find_last_not_of("0123456789") + 1));
        high = if_index_from_name(last.append(item.substr(dash + 1)));
    }
    const uint32_t count = if_index_get_num_ports_in_if_index_range(low, high);
    if (count == 0 || !if_index_is_physical(low))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        ports.push_back(low + i);
    return true;
}

std::vector<uint32_t> read_inventory()
{
    std::vector<uint32_t> ports;
    for (const auto item : text_split(cli_setting(inventory_setting, default_inventory), ","))
        if (!add_ports(text_trim(item), ports))
            cli_debug_history("log: Bad ports in the inventory: %s", std::string(item).c_str());
    std::ranges::sort(ports);
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

// A port must be in the inventory, and so must the port of a sub-interface.
bool can_exist(uint32_t ifindex)
{
    const uint32_t parent = if_index_get_parent(ifindex);
    return if_index_is_physical(parent) ? std::ranges::binary_search(im_inventory(), parent)
                                        : if_index_get_type(ifindex) != if_type::unknown;
}

template <typename change_t>
int change_state(uint32_t ifindex, change_t change)
{
    if (!can_exist(ifindex))
        return im_error_no_interface;
    slot_t* slot = state().find_or_add(ifindex);
    if (!slot)
        return im_error_unavailable;
    change(*slot);
    return 0;
}

int set_flag(uint32_t ifindex, uint32_t flag, bool on)
{
    return change_state(ifindex, [=](slot_t& slot) {
        if (!on)
            slot.flags &= ~flag;
        slot.flags |= flag_created | (on ? flag : 0);
    });
}

int answer_queries(std::span<im_query_t> queries, uint32_t flag, uint32_t if_set, uint32_t if_clear)
{
    for (im_query_t& query : queries) {
        query.status = can_exist(query.ifindex) ? 0 : im_error_no_interface;
        query.answer = (flags_of(query.ifindex) & flag) != 0 ? if_set : if_clear;
    }
    return 0;
}

} // namespace

int im_ext_sbcr_init(int, int, const char*)
{
    // Until a service has made the file nothing has been configured, which is a state like any.
    const bool readable =
        !state().slots().empty() ||
        (access(cli_host_path(im_state_path).c_str(), F_OK) != 0 && errno == ENOENT);
    return readable ? 0 : im_error_unavailable;
}

const std::vector<uint32_t>& im_inventory()
{
    static std::vector<uint32_t> ports;
    static std::optional<unsigned> generation;
    if (generation != cli_settings_generation()) {
        ports = read_inventory();
        generation = cli_settings_generation();
    }
    return ports;
}

bool im_if_exists(uint32_t ifindex)
{
    return can_exist(ifindex) &&
           (if_index_is_physical(ifindex) || (flags_of(ifindex) & flag_created) != 0);
}

std::vector<uint32_t> im_all_interfaces()
{
    std::vector<uint32_t> all = im_inventory();
    for (const slot_t& slot : state().slots())
        if ((slot.flags & flag_created) != 0 && !if_index_is_physical(slot.ifindex) &&
            can_exist(slot.ifindex))
            all.push_back(slot.ifindex);
    std::ranges::sort(all);
    return all;
}

// An interface's descriptor is its index.
im_iod_t im_get_if_by_name(const char* name)
{
    const uint32_t ifindex = name ? if_index_from_name(name) : 0;
    return im_if_exists(ifindex) ? ifindex : 0;
}

int im_get_ifindex_frm_iod(im_iod_t iod, uint32_t* ifindex)
{
    if (!im_if_exists(iod))
        return im_error_no_interface;
    *ifindex = iod;
    return 0;
}

const char* im_get_if_name(im_iod_t iod)
{
    static std::string name;
    if (!im_if_exists(iod))
        return nullptr;
    name = if_index_name(iod);
    return name.c_str();
}

uint32_t im_get_if_layermode(im_iod_t iod)
{
    return (flags_of(iod) & flag_switched) != 0 ? im_layer_switched : im_layer_routed;
}

int if_db_str2ifindex_wrapper(const char* name, uint32_t* ifindex)
{
    uint32_t found = im_get_if_by_name(name);
    if (found == 0 && name)
        found = if_index_from_name(cli_setting(std::string(name_setting_prefix) + name));
    if (found == 0)
        return im_error_no_interface;
    *ifindex = found;
    return 0;
}

int im_get_ifindex_layermode_list(im_query_t* queries, unsigned count)
{
    return answer_queries({queries, count}, flag_switched, im_layer_switched, im_layer_routed);
}

int im_get_ifindex_p2p_mode_list(im_query_t* queries, unsigned count)
{
    return answer_queries({queries, count}, flag_point_to_point, 1, 0);
}

int pcm_get_pc_for_port(uint32_t ifindex, pcm_membership_t* membership)
{
    if (!can_exist(ifindex))
        return im_error_no_interface;
    const slot_t* slot = state().find(ifindex);
    membership->port_channel = slot ? slot->port_channel.load() : 0;
    return 0;
}

bool im_is_extension_set(im_iod_t iod, uint32_t extension)
{
    return extension < im_max_extensions && (flags_of(iod) & flag_first_extension << extension);
}

int im_set_extension(uint32_t ifindex, uint32_t extension, bool on)
{
    return extension < im_max_extensions ? set_flag(ifindex, flag_first_extension << extension, on)
                                         : im_error_unavailable;
}

int im_create_if(uint32_t ifindex)
{
    return set_flag(ifindex, flag_created, true);
}

int im_delete_if(uint32_t ifindex)
{
    const int status = change_state(ifindex, [](slot_t& slot) {
        slot.flags = 0;
        slot.port_channel = 0;
    });
    if (status == 0 && if_index_get_type(ifindex) == if_type::ethernet_port_channel) {
        for (const uint32_t port : im_inventory())
            if (const slot_t* slot = state().find(port); slot && slot->port_channel == ifindex)
                pcm_set_pc_for_port(port, 0);
    }
    return status;
}

int im_set_if_layermode(uint32_t ifindex, uint32_t layer_mode)
{
    return set_flag(ifindex, flag_switched, layer_mode == im_layer_switched);
}

int im_set_if_p2p_mode(uint32_t ifindex, bool point_to_point)
{
    return set_flag(ifindex, flag_point_to_point, point_to_point);
}

int pcm_set_pc_for_port(uint32_t ifindex, uint32_t port_channel)
{
    return change_state(ifindex, [=](slot_t& slot) {
        slot.port_channel = port_channel;
        slot.flags |= flag_created;
    });
}
