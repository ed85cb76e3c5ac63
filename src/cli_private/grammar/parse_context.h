// The state of one parse, help request or privilege walk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli_private/common/mode_seam.h"
#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/grammar/pnode_ref.h"
#include "platform/aaa/role_attribute_table.h"

/// The parse errors of a line: one slot for each mode that was tried, holding the error that lies
/// furthest into the line. It takes memory only for the slots that hold one.
class context_error_c {
public:
    static constexpr int max_slots = 100;

    struct slot_t {
        std::string message;
        std::string mode_name;
        unsigned match_length = 0;
        const char* position = nullptr; ///< in the line; null while the slot is empty
    };

    /// Opens the first slot; or the next, when the current one holds an error and is not the last.
    void push_error();
    /// Closes and empties every slot.
    void clear();

    /// Whether add_error would keep an error at `position`: it lies beyond that of the open slot.
    bool accepts(const char* position) const;
    /// An empty message is never kept.
    void add_error(std::string message, unsigned match_length, const char* mode_name,
                   const char* position);

    /// The table when its first slot holds an error, else null.
    context_error_c* get_specific_error() { return m_slots.empty() ? nullptr : this; }
    /// The position and the message of a slot (null and "" while it is empty); null when not open.
    const char* get_error_at(int slot) const;
    const char* get_error(int slot) const;

    int open_slots() const { return m_open; }
    /// The slots that hold an error: all the open ones, except perhaps the last.
    const std::vector<slot_t>& slots() const { return m_slots; }

private:
    std::vector<slot_t> m_slots;
    int m_open = 0;
};

/// What a handler has to say about its match beyond yes or no. The search clears it before each.
enum class match_mark_t : std::uint8_t { none = 0, abbreviated = 2, full = 3, ambiguous = 4 };

/// The context is itself the list of the command's TLVs. It is cheap to make.
class parse_context_c : public tlv_ptrs_c {
public:
    static constexpr int full_privilege = 15;

    /// A context that knows the run-time tokens and the alias maps of `server` (null allowed).
    explicit parse_context_c(clis_c* server = nullptr);
    /// A context without server state. The role table costs nothing, so it is always ready.
    parse_context_c(bool may_resolve_names, bool is_interactive, bool may_use_shell,
                    bool with_role_table = true);
    parse_context_c(const parse_context_c&) = delete;
    parse_context_c& operator=(const parse_context_c&) = delete;

    /// Readies the context for a new line (null allowed). It leaves `errors`, the role table, the
    /// modes, the server's lists, the help flags and the constructor's flags; the privilege becomes
    /// full_privilege again.
    void reset(const char* line);
    /// Forgets the errors of an earlier attempt: the table, and the position.
    void clear_errors();
    /// Makes the process's pool of match steps unless it exists. False without memory.
    bool init();
    /// Empties the role table.
    void init_attr_data();
    /// Empties the list of TLVs, and keeps them to be filled again by `add_recycled`.
    void recycle_tlvs();
    /// Appends a copy of `tlv`, made in a TLV that an earlier line left if there is one. 0 when
    /// memory ran out.
    int add_recycled(const tlv_c& tlv);

    /// Reports that `word` does not fit, `offset` characters into it. The caret moves there unless
    /// it stands further already; only an interactive context keeps the message. Nothing is
    /// recorded on a hidden path. Without a message the caller prints its general one.
    void error(const lex_token_c& word, unsigned offset, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    void error(const lex_token_c& word, unsigned offset);
    /// Reports that `word` fitted after all: moves the caret likewise, and drops the pending text.
    void clear_error(const lex_token_c& word, unsigned offset);
    const char* get_error() const { return pending_error.c_str(); }

    // The outcome
    const char* error_position = nullptr; ///< the furthest place in the line that the parse reached
    pnode_ptrs_c matched_nodes;           ///< one for each word of the command
    int result = 0;                       ///< a result code
    const char* mode_name = nullptr;      ///< of the mode that knew the command; not owned
    int highest_privilege = 0;            ///< among the matched nodes
    attribute_set_t command_attributes;   ///< of the command found
    role_attribute_table_ role_attributes; ///< what the arguments touch, for the role check
    bool delayed_verification = false;     ///< an interface token has noted a missing interface
    context_error_c errors;
    std::string pending_error;

    // What steers the search
    bool help_mode = false;
    char help_kind = '\0';               ///< '?' for help, a tab for completion
    const char* segment_start = nullptr; ///< the pipe segment being completed
    bool resolve_names = false;          ///< host names may be looked up
    bool interactive = false;            ///< the line was typed, and error messages are kept
    bool allow_shell = false;            ///< the root flag: "allow-shell" keywords match
    bool hide_hidden = false;            ///< hidden tokens do not match
    int privilege = full_privilege;      ///< the user's; nodes above it are not offered or matched
    const char* name_text = "cli";
    server_lists_t lists;
    mode_c* current_mode = nullptr; ///< while set, its extra modes are searched too

    // For the length of one match
    pnode_ref_c* current_step = nullptr;   ///< null outside the command search
    pnode_ptrs_c* sibling_nodes = nullptr; ///< the competing candidates: one list or the other
    pnode_ref_ptrs_c* sibling_steps = nullptr;
    bool last_word = false;   ///< help is wanted for this word, which may be unfinished
    bool step_hidden = false; ///< the path went through a hidden node: errors are not recorded
    match_mark_t match_mark = match_mark_t::none;
    const char* match_end = nullptr; ///< behind the word; a handler that takes more moves it

    /// Non-zero while the process loads its configuration: run-time checks are lenient.
    static unsigned m_is_loading;
    /// The pool of match steps. Its size may be set before the first context is made.
    static pnode_ref_c* m_pnode_ref_scratch_s;
    static int m_pnode_ref_scratch_buf_size;

private:
    /// Moves the caret to `position` unless it stands further; true when it now stands there.
    bool reach(const char* position);

    // Every line fills about as many TLVs as the last, so they are not freed and made again.
    std::vector<std::unique_ptr<tlv_c>> m_spare_tlvs;
};
