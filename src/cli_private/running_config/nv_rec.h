// One stored configuration line, with the lines of the mode that it enters.
#pragma once

#include "cli_private/running_config/nv_children.h"
#include "cli_private/running_config/nv_keys.h"

#include <functional>
#include <optional>

class nv_db_c;
class nv_rec_walk_c;
struct nv_parsed_line_t;

/// The category of a line in a structured listing.
enum class nv_element : unsigned {
    none = 0,
    late = 1, ///< its nvgen index is 960 or more
    interface = 2,
    general = 3,
    database = 4,
    feature = 5,
    logging_level = 6,
    vlan = 7,
    snmp_traps = 8,
    host_name = 9,
    gax_domain = 10,
    site_vlan = 11,
    bridge_domain = 12,
};

/// Where a database with a shared store keeps a record.
struct cli_sdb_key_c {
    int owner = 0;
    std::string bytes;
};

/// A record belongs to its parent, and is valid until it is removed; a reference delays that.
class nv_rec_c {
public:
    nv_rec_c(nv_db_c& db, nv_rec_c* parent) : m_db(db), m_parent(parent) {}
    ~nv_rec_c();
    nv_rec_c(const nv_rec_c&) = delete;
    nv_rec_c& operator=(const nv_rec_c&) = delete;

    const std::string& get_cmd_line() const { return m_line; }
    command_token_data_c* get_cmd_data() const { return m_keys.command(); }
    const nv_keys_c& get_keys() const { return m_keys; }
    /// The number of its arrival for a "dont-sort" command, else 0.
    uint32_t get_ordinal() const { return m_ordinal; }
    uint32_t get_component_uuid() const;
    /// Null for the root, and for a referenced record whose parent was removed.
    nv_rec_c* get_parent() const { return m_parent; }
    bool has_children() const { return !m_children.empty(); }
    bool has_sorted_children() const { return m_children.is_sorted(); }
    /// In listing order; valid until a child is added or removed.
    std::span<const std::unique_ptr<nv_rec_c>> children() { return m_children.in_order(); }
    /// The mode that its children are parsed in: "" for none, null without command data.
    const char* chmode_name() const;
    /// The fully qualified command in its full form, and in the dump form.
    std::string get_cli_fq_cmd() const;
    std::string get_fq_cmd() const;

    std::string comment; ///< the "!!" lines before it, joined by newlines
    std::vector<std::string> parse_conditions;
    std::vector<cli_sdb_key_c> store_keys;
    uint32_t flags = 0;        ///< as given to `nv_db_c::add_command`
    bool delete_mark = false;  ///< set by the mark-for-delete walks
    bool updated_mark = false; ///< its fq changed, and it was flushed again
    bool stored = false;       ///< it is in a shared store, and is flushed when destroyed
    bool skip = false;         ///< `write_db` leaves it out

    /// While referenced, a removed record stays; it goes with the last reference.
    void refcount_incr() { ++m_references; }
    void refcount_decr();
    bool is_pending_delete() const { return m_pending_delete; }

    // What the keys say.

    bool is_vlan() const;
    uint32_t get_vlan_id() const; ///< 0 for none
    uint32_t get_bd_id() const;   ///< 0 for none
    uint32_t get_tpg_id() const;  ///< 0xffffffff for none
    uint32_t get_gax_id() const;  ///< 0 for none
    std::optional<std::string> get_vrf_name() const;
    nv_element get_config_element(bool is_interface_walk, bool is_vlan_walk,
                                  nv_element inherited) const;

    // Searches.

    /// The child that the parsed line equals; the newest if there are several.
    nv_rec_c* find_rec(command_token_data_c* command, const tlv_ptrs_c& args) const;
    nv_rec_c* find_rec(const nv_keys_c& keys) const;
    /// The same for a line that is not parsed yet.
    nv_rec_c* find_sub_cmd(std::string_view line);
    /// Whether a descendant has the command name `name`; with `parent_name` and `vrf`, inside the
    /// command of that name for that VRF.
    bool find_command(const char* name, const char* parent_name, const char* vrf, bool inside);
    /// Whether the record or a descendant belongs to that component.
    bool has_component_id(unsigned id) const;
    /// Whether a descendant belongs to, or notifies, the component of that name.
    bool child_has_command(const char* component) const;
    bool child_has_delete_mark() const;

    // Storing. A null result: the line does not parse here, or the shared store refused it.

    /// Adds the line in its sorted place, or updates the child that it equals.
    nv_rec_c* add_sub_cmd(std::string_view line);
    /// The same for the line of a context that the caller keeps for many lines.
    nv_rec_c* add_sub_cmd(nv_parsed_line_t& parsed);
    /// The same, but a new record goes to the end.
    nv_rec_c* append_sub_cmd(std::string_view line);
    /// Gives the record another line; false when that does not parse. If the mode of an interface
    /// has changed, the children that it lacks are removed, or with `mark` only marked.
    bool update_record(std::string_view line, bool mark);
    /// Joins the additive values of a parsed line to the record's.
    void merge_additive(const command_token_data_c& command, const tlv_ptrs_c& args);
    /// Takes the line's additive values out. False when the whole record is to go instead.
    bool subtract_additive(std::string_view line);
    void update_children_for_new_mode();
    /// Flushes every descendant, deepest first; false when the store refused one.
    bool flush_updated_children(bool gone, bool mark);

    // Removing. True when anything was removed, or will be with its last reference.

    /// A `line` may name only some of the child's additive values. Unless `no_mode_update`, an
    /// interface's mode follows the removal of an "auto-switch" command.
    bool del_sub_rec(nv_rec_c* child, const char* line, bool no_mode_update);
    /// Every descendant of that command name; every one at all for null.
    bool del_children(const char* name);
    bool del_sub_name(const char* name);
    bool del_sub_name_key(const char* name, const char* key_label, const char* key_value);
    /// Marks the children whose line does not start with `prefix` (null: all), and their trees.
    void mark_all_children_for_delete(const char* prefix);
    /// The same, sparing the children whose first store key has this owner.
    void mark_all_children_for_delete(int owner);
    /// Marks exactly the children that the interface's present mode lacks.
    void mark_children_for_delete(const char* ifname);

    /// Whether its key argument of that label prints as `value`.
    bool has_key(const char* label, const char* value) const;

    /// Hands each descendant to the walk's callbacks.
    bool write_acfg(nv_rec_walk_c& walk);

private:
    friend class nv_children_c;
    friend class nv_db_c;
    friend class nv_index_c;

    enum class placement { sorted, appended };

    bool parse_sub_cmd(nv_parsed_line_t& parsed, bool follow_layer) const;
    void log_unparsed(const char* function, const nv_parsed_line_t& parsed) const;
    bool any_descendant(const std::function<bool(const nv_rec_c&)>& wanted) const;
    nv_rec_c* store(nv_parsed_line_t& parsed, placement where);
    nv_rec_c* create_child(nv_parsed_line_t& parsed, nv_keys_c keys, placement where);
    bool replace_line(nv_parsed_line_t& parsed, placement where);
    void set_cmd_line(const nv_parsed_line_t& parsed);
    /// The same with the line's keys, made already.
    void set_cmd_line(const nv_parsed_line_t& parsed, nv_keys_c keys);
    void choose_chmode(nv_parsed_line_t& parsed);
    bool follow_interface_mode(bool mark);
    void follow_mode_sorting();
    bool remove_if(const std::function<bool(const nv_rec_c&)>& unwanted, bool deep);
    void erase_child(nv_rec_c& child);
    void detach_child(nv_rec_c& child);
    void index_descendants();
    void rebind_children();
    void crypt_children(bool& complete);

    nv_db_c& m_db;
    nv_rec_c* m_parent;
    std::string m_line;
    std::string m_chmode; ///< empty: the command's own
    nv_keys_c m_keys;
    nv_children_c m_children;
    nv_rec_c* m_older_twin = nullptr; ///< equal siblings, for the index
    nv_rec_c* m_newer_twin = nullptr;
    uint32_t m_slot = 0; ///< in the parent's list
    uint32_t m_ordinal = 0;
    int32_t m_references = 0;
    bool m_pending_delete = false;
};

/// The order of siblings: by nvgen index, by arrival for "dont-sort" commands, by keys within a
/// group, by place in the definition file, by keys.
int nv_cmp_rec_ptr(const nv_rec_c* a, const nv_rec_c* b);
/// The same for lines, which have no arrival. A line replaces the sibling that it equals.
int nv_cmp_keys(const nv_keys_c& a, const nv_keys_c& b);
/// 0 for lines of one command, or of its fragments, with equal keys; not an order.
int nv_rollback_cmp_rec_ptr(const nv_rec_c* a, const nv_rec_c* b);
int nv_rollback_cmp_keys(const nv_keys_c& a, const nv_keys_c& b);
/// While non-zero, `nv_cmp_rec_ptr` ignores arrival.
void nv_set_find_cmp_mode(unsigned on);
