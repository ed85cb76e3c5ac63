// A configuration read from text into a database of its own.
#pragma once

#include "cli_private/common/refused_blocks.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_private/running_config/nv_parsed_line.h"

#include <map>

class configuration_c {
public:
    /// Reads the blocks, whose lines are kept as they stand. Indents say which mode a line is in;
    /// where they don't, it is looked for from the innermost mode outwards, as a shell does.
    configuration_c(clis_c& server, const std::vector<std::string_view>& blocks, bool is_indented);

    nv_rec_c& root() { return m_db.get_root(); }

    /// The lines in the mode of `parent` that no definition knows.
    const std::vector<std::string>& unknown_lines(const nv_rec_c* parent) const;

    /// Whether the meaning of a top-level block may depend on the other blocks: it is one of an
    /// ordered list, or is no top-level command at all.
    bool blocks_interact() const { return m_blocks_interact; }

private:
    struct level_t {
        nv_rec_c* rec;
        size_t indent;
    };

    void read_line(std::string text);
    void store(std::string_view command, size_t indent);
    void join_continued(nv_rec_c& rec);

    nv_db_c m_db;
    std::map<const nv_rec_c*, std::vector<std::string>> m_unknown;
    bool m_is_indented;
    bool m_blocks_interact = false;
    std::vector<level_t> m_modes; ///< the root, and the modes entered from it
    refused_blocks_c m_blocks;
    level_t m_unknown_block{}; ///< the mode and indent of the last line that no definition knows
    std::string m_comment;
    nv_parsed_line_t m_parsed; ///< for every line in turn
};

/// Whether the place of a record among its siblings is the one it arrived in, and so has meaning.
bool is_order_sensitive(const nv_rec_c& rec);
