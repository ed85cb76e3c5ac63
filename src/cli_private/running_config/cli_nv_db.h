// The running-configuration database: the applied commands, as a tree of records.
//
// An `fq` may have any form of platform/values/fq.h. Failures go to the debug history, never with
// a password. A database belongs to one thread at a time; it yields only between the lines of a
// file that it loads.
#pragma once

#include "cli_private/common/db_recorder.h"
#include "cli_private/running_config/nv_index.h"
#include "cli_private/running_config/nv_rec.h"

#include <functional>

class clis_c;
class command_dispatcher_c;
class iib_cache_c;
class mode_tree_c;
struct _cli_data_t;

/// Takes a piece of a listing, always whole lines, and must not change the database. False when
/// no more is wanted.
using nv_output_t = std::function<bool(std::string_view text)>;

class nv_db_c {
public:
    nv_db_c();
    /// A subclass with a shared store removes the records first if it wants them flushed.
    virtual ~nv_db_c();
    nv_db_c(const nv_db_c&) = delete;
    nv_db_c& operator=(const nv_db_c&) = delete;

    /// Binds the database to the definitions, which must hold the command "conf t". In the CLI
    /// server it shares the server's interface cache; elsewhere it starts with one of its own.
    bool init(clis_c* server);
    void set(iib_cache_c* cache) { m_iib_cache = cache; }
    /// While on, lines stay in order of arrival, and only lines of one command replace each other.
    void set_load_file_order_sensitive_option(unsigned on);
    /// Whether records keep their definitions alive. Only for the segment's writer, before `init`.
    void set_reference_counting(bool on) { m_counts_references = on; }
    /// For a caller that knows about how many records it will store.
    void reserve(size_t records) { m_index.reserve(records); }

    clis_c* get_clis() const { return m_clis; }
    nv_rec_c& get_root() { return m_root; }
    /// Set by every `handle_single_cmd` that gets as far as storing or removing.
    bool is_changed() const { return m_changed; }
    void set_changed(bool changed) { m_changed = changed; }
    /// Whether a file has been replayed into it.
    bool is_loaded() const { return m_loaded; }

    // Changing.

    /// Stores or removes one executed command, as its "no" or "default" form, its default values
    /// and its attributes say; creates missing parents. With `crypt` no password stays in clear.
    virtual void handle_single_cmd(const char* fq, const char* comment, unsigned crypt,
                                   unsigned force_add, unsigned skip_default_check);
    /// Stores every command of the fq as it stands; returns how many.
    int add_command(const char* fq, const char* comment, unsigned flags);
    /// Removes the last command of every branch; returns how many.
    int del_command(const char* fq);
    /// 1 when removed, -1 when there is no such record.
    int del_single_command(const char* fq);
    void del_command_children(const char* fq);
    /// Removes the parent's children of that command name, with `key_label` only those whose key
    /// prints as `key_value`; with the exec root as parent, all of that name. 1 when there were
    /// any.
    int del_command_name(const char* parent_fq, const char* name, const char* key_label,
                         const char* key_value);
    /// Removes every record that enters `chmode`, with `label` only those whose key prints as
    /// `value`. Returns 1.
    int del_mode(const char* chmode, const char* label, const char* value);
    /// Clears the comment of `line`, looked for in the mode of `fq` and then outwards; 1 if found.
    int del_single_comment(const char* fq, const char* line);
    /// Removes the negations that were stored to override an inheritance which has ended.
    void remove_inherit_noed(const char* fq, unsigned descend);
    /// Binds every record anew after the definitions have changed; drops, with a syslog message,
    /// the lines that no longer parse.
    void update_cmd_data();
    /// Encrypts the stored passwords if the server's setting asks for it; 0 when one failed.
    int crypt_db();

    // Searching.

    /// The root for a null or empty fq; null when there is no such record.
    nv_rec_c* find_single_cmd(const char* fq);
    bool find_command(const char* name, const char* parent_name, const char* vrf);

    // Writing: everything, or with an `fq` that record and what lies below it. With `masked`,
    // passwords read "<type> <password>". The result is 0 when the output was stopped, else 1.

    int write_db(const nv_output_t& out, const char* fq = nullptr, unsigned masked = 0);
    int write_db(_cli_data_t* out, const char* fq, unsigned masked);
    /// For replaying over `destination`: every mode is left by "exit".
    int write_db_with_exit(const nv_output_t& out, nv_db_c& destination, const char* fq,
                           unsigned masked);
    int write_db_with_exit(_cli_data_t* out, nv_db_c& destination, const char* fq, unsigned masked);
    /// The dump: one fq a line.
    int write_fq_db(const nv_output_t& out, const char* fq = nullptr);
    int write_fq_db(_cli_data_t* out, const char* fq);

    // Reading a file of the switch, up to the line "end". 0 when it cannot be opened, else 1.

    /// Reads a dump.
    int load_file(const char* path);
    /// Runs a listing through a dispatcher, whose recorder fills the database. About once a second
    /// `progress`, when given, is told how many lines were run since its last call. A refused line
    /// takes the lines indented below it along; each of them is named, and the result is 0.
    int load_file(const char* path, command_dispatcher_c& dispatcher,
                  int (*progress)(void* argument, int lines) = nullptr, void* argument = nullptr);

    /// For a database that mirrors its records in a shared store: `gone` says that the record, or
    /// its present fq, is about to vanish. A non-zero result makes the caller give the record up.
    virtual int flush_updated_entry(nv_rec_c* rec, unsigned gone);

    unsigned get_next_ordinal() { return m_next_ordinal++; }
    void incr_ref_count(command_token_data_c* command) const;
    void decr_ref_count(command_token_data_c* command) const;

private:
    friend class nv_rec_c;

    bool bind_root();
    nv_rec_c* find_record(std::string_view fq);
    nv_rec_c* find_or_create_parent(std::string_view parent_fq, const char* comment, unsigned crypt,
                                    unsigned force_add, unsigned skip_default_check);
    bool parse_executed(nv_rec_c& parent, std::string_view fq, nv_parsed_line_t& parsed);
    bool get_cmd_for_if_mode_change(std::string_view mode, nv_parsed_line_t& parsed,
                                    const std::string& ifname);
    void set_layer_mode(const std::string& ifname, unsigned layer);
    void update_interface_cache(nv_rec_c& parent, nv_parsed_line_t& parsed);
    void store_executed(nv_rec_c& parent, nv_parsed_line_t& parsed, const char* comment);
    nv_rec_c::placement placement() const;

    clis_c* m_clis = nullptr;
    mode_tree_c* m_mode_tree = nullptr;
    iib_cache_c* m_iib_cache = nullptr;
    std::unique_ptr<iib_cache_c> m_own_iib_cache;
    bool m_changed = false;
    bool m_loaded = false;
    bool m_counts_references = false;
    unsigned m_next_ordinal = 1;
    nv_index_c m_index;
    /// Referenced records whose parents were removed.
    nv_children_c m_orphans;
    nv_rec_c m_root;
};

/// Records a dispatcher's commands in a database.
class nv_db_recorder_c : public db_recorder_c {
public:
    /// With `force_add`, "no" forms are stored rather than applied.
    nv_db_recorder_c(nv_db_c* db, unsigned force_add) : m_force_add(force_add), m_db(db) {}

    /// 0 without a database, or for a command outside configuration mode.
    int add_command(const char* fq_command, const char* comment, unsigned flags) override;

    nv_db_c* get_db() const { return m_db; }
    void set_db(nv_db_c* db) { m_db = db; }

private:
    unsigned m_force_add;
    nv_db_c* m_db;
};
