// The components that have registered with the CLI server.
#pragma once

#include "platform/transport/zeq.h"
#include "platform/values/string.h"
#include "quon/cli_rvd_array.h"

/// In a tag's options: the instance is chosen by its name only.
constexpr uint32_t COMP_TAG_BY_NAME_ONLY = 0x1;

/// One registered instance of a component. Its list changes it, so that the store keeps up.
class comp_tag_c : public malloc_c {
public:
    comp_tag_c(const char* name, const char* tag, uint32_t epid, zeq_sap_t sap, uint32_t data,
               uint32_t options);

    const string_c& get_name() const { return m_name; }
    /// Tells instances of one component apart; empty when there is only one.
    const string_c& get_tag() const { return m_tag; }
    /// "NAME-TAG", or the name alone: how commands address the instance.
    const string_c& get_display_name() const { return m_display_name; }
    void format_name(string_c& out) const;

    /// The process that registered.
    uint32_t get_epid() const { return m_epid; }
    zeq_sap_t get_sap() const { return m_sap; }
    /// The component's identifier at the interface manager.
    uint32_t get_data() const { return m_data; }
    uint32_t get_options() const { return m_options; }
    uint32_t get_component_id() const { return m_component_id; }
    /// The server cannot yet start giving the component its configuration.
    bool is_deferred() const { return m_deferred != 0; }
    bool is_sent() const { return m_sent != 0; }
    bool is_ready() const { return m_ready != 0; }

    /// The stored form, as rvd_array wants it. A tag that is read back is put in shared memory.
    static int serialize(comp_tag_c* tag, void* buffer, uint32_t* length);
    static comp_tag_c* deserialize(const void* image, uint32_t length);

private:
    friend class comp_tag_ptrs_c;

    string_c m_name;
    string_c m_tag;
    uint32_t m_epid;
    zeq_sap_t m_sap;
    string_c m_display_name;
    uint32_t m_data;
    uint32_t m_options;
    uint32_t m_component_id = 0;
    uint32_t m_deferred = 0;
    uint32_t m_sent = 0;
    uint32_t m_ready = 0;
};

/// The tags in the order of registration. Searches and deletions take the first that fits.
class comp_tag_ptrs_c : public rvd_array<comp_tag_c*, ARRAY_DELETES> {
public:
    /// 1 with the new tag in `out`. 0 with the tag of that name and tag text that was there
    /// already, or with null when memory ran out.
    int add(const char* name, const char* tag, uint32_t epid, uint32_t data, zeq_sap_t sap,
            comp_tag_c*& out, uint32_t options = 0);
    /// Registers anew: as `add`, but a tag of that name and tag text gives way to the new one,
    /// which the store takes in the same step as it forgets the old. 1 with the new tag in `out`
    /// once the store has it; else 0 with null, and the list and the store as they were.
    int replace(const char* name, const char* tag, uint32_t epid, uint32_t data, zeq_sap_t sap,
                comp_tag_c*& out, uint32_t options = 0);

    comp_tag_c* find(uint32_t epid) const;
    comp_tag_c* find(const char* display_name) const;
    comp_tag_c* find(const char* name, const char* tag) const;

    /// 1 when a tag was deleted.
    unsigned del(uint32_t epid);
    unsigned del(const char* name, const char* tag, uint32_t data);

    /// A tag that is not in this list is left alone.
    void set_component_id(const comp_tag_c* tag, int id);
    void set_ready(const comp_tag_c* tag) { update(tag, &comp_tag_c::m_ready, 1); }
    void set_sent(const comp_tag_c* tag) { update(tag, &comp_tag_c::m_sent, 1); }
    void set_deferred(const comp_tag_c* tag) { update(tag, &comp_tag_c::m_deferred, 1); }
    void clear_deferred(const comp_tag_c* tag) { update(tag, &comp_tag_c::m_deferred, 0); }

private:
    void update(const comp_tag_c* tag, uint32_t comp_tag_c::*field, uint32_t value);
    /// The id of a tag that is added now: none for one that is not stored.
    uint32_t id_for_new() const;
};
