#pragma once

#include "platform/values/tlv.h"

class pnode_ref_c;

/// The kind of every candidate that a token offers.
constexpr int HELP_KIND_TOKEN = 2;

/// One candidate of help or completion.
struct help_label_c : malloc_c {
    std::string help;
    std::string name;
    bool completable = false; ///< a literal word, not a placeholder such as "WORD"
    bool sort = true;
    std::string default_text;
    int kind = HELP_KIND_TOKEN;
    std::string suffix;
    uint32_t static_role = 0;      ///< the role word of the token that offers it
    const pnode_c* node = nullptr; ///< that token's node; null for a candidate from elsewhere
    /// The words before it on its path, keywords in full; none for a candidate from elsewhere.
    std::optional<std::string> words_before = std::nullopt;
    /// Offered by the commands of every mode, which the user's roles do not restrict.
    bool in_every_mode = false;
};

class help_label_ptrs_c : public array<help_label_c*, ARRAY_DELETES> {
public:
    using array::add;
    /// Null texts count as empty. 0 when memory ran out.
    int add(const char* help, const char* name, bool completable, bool sort,
            const char* default_text = nullptr, int kind = HELP_KIND_TOKEN,
            const char* suffix = nullptr);
    /// Moves the candidates of `from` here and gives each the role word.
    void add_and_set_static_role(help_label_ptrs_c& from, uint32_t static_role);

    /// Orders by name, ignoring case, and drops repeats of a name and help. Candidates that are not
    /// to be sorted follow the others in the order they were added.
    void sort();
    /// Drops repeats of a name and help, as found in more than one mode, keeping the order.
    void drop_repeats();

    /// The arguments parsed so far: the parse context. Null until bound.
    const tlv_ptrs_c* args() const { return m_args; }
    void set_args(const tlv_ptrs_c& arguments) { m_args = &arguments; }
    /// Takes over all that `other` holds but its candidates.
    void copy_settings(const help_label_ptrs_c& other);

    pnode_ref_c* step = nullptr; ///< the match step being helped
    /// The mode where the candidates were found, when that is not the current one.
    std::optional<std::string> found_mode;
    unsigned modes_consulted = 0; ///< besides the current one
    /// Behind a pipe or a redirection: the words of the command whose output goes there.
    std::optional<std::string> piped_command;

private:
    const tlv_ptrs_c* m_args = nullptr;
};
