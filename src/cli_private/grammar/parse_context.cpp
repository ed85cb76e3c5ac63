#include "cli_private/grammar/parse_context.h"

#include "cli_private/grammar/cli_lexer.h"
#include "cli_private/grammar/pnode_ref.h"
#include "platform/log/debug.h"
#include "platform/values/text.h"

#include <utility>

unsigned parse_context_c::m_is_loading;
pnode_ref_c* parse_context_c::m_pnode_ref_scratch_s;
int parse_context_c::m_pnode_ref_scratch_buf_size = 300;

namespace {

/// The place `offset` characters into a word; the word's own when the line is shorter.
const char* place_in(const lex_token_c& word, unsigned offset)
{
    // An error token's position is its message.
    const char* place = word.kind == lex_kind::error ? nullptr : word.position;
    if (!place && word.lexer)
        place = word.lexer->cursor;
    if (!place)
        return nullptr;

    const char* first = place;
    while (is_space(*first))
        ++first;
    if (offset == 0 || strnlen(first, offset) == offset)
        return first + offset;
    CLI_TRACE(trace_bit::parsing, "Unexpectedly large err_at pointer");
    return place;
}

} // namespace

void context_error_c::push_error()
{
    if (m_open < max_slots && static_cast<int>(m_slots.size()) == m_open)
        ++m_open;
}

void context_error_c::clear()
{
    m_slots.clear();
    m_open = 0;
}

bool context_error_c::accepts(const char* position) const
{
    return m_open > 0 && (static_cast<int>(m_slots.size()) < m_open ||
                          std::less()(m_slots.back().position, position));
}

void context_error_c::add_error(std::string message, unsigned match_length, const char* mode_name,
                                const char* position)
{
    if (message.empty() || !accepts(position))
        return;
    m_slots.resize(m_open);
    m_slots.back() = {std::move(message), mode_name ? mode_name : "", match_length, position};
}

const char* context_error_c::get_error_at(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_slots.size()) ? m_slots[slot].position : nullptr;
}

const char* context_error_c::get_error(int slot) const
{
    if (slot < 0 || slot >= m_open)
        return nullptr;
    return slot < static_cast<int>(m_slots.size()) ? m_slots[slot].message.c_str() : "";
}

parse_context_c::parse_context_c(clis_c* server)
{
    if (server)
        lists = server_lists_of(*server);
    init();
}

parse_context_c::parse_context_c(bool may_resolve_names, bool is_interactive, bool may_use_shell,
                                 bool)
    : resolve_names(may_resolve_names), interactive(is_interactive), allow_shell(may_use_shell)
{
    init();
}

bool parse_context_c::init()
{
    if (m_pnode_ref_scratch_s)
        return true;
    if (m_pnode_ref_scratch_buf_size > 0)
        m_pnode_ref_scratch_s = new (std::nothrow) pnode_ref_c[m_pnode_ref_scratch_buf_size];
    if (m_pnode_ref_scratch_s)
        return true;
    CLI_WARN_NO_MEMORY();
    m_pnode_ref_scratch_buf_size = 0;
    return false;
}

void parse_context_c::init_attr_data()
{
    init_role_attribute_table(&role_attributes);
}

void parse_context_c::recycle_tlvs()
{
    for (tlv_c*& tlv : *this) {
        std::unique_ptr<tlv_c> spare(std::exchange(tlv, nullptr));
        m_spare_tlvs.push_back(std::move(spare));
    }
    clear();
}

int parse_context_c::add_recycled(const tlv_c& tlv)
{
    if (m_spare_tlvs.empty())
        return add(tlv);
    if (!add(m_spare_tlvs.back().get()))
        return 0;
    tlv_c* reused = m_spare_tlvs.back().release();
    m_spare_tlvs.pop_back();
    *reused = tlv;
    return 1;
}

void parse_context_c::reset(const char* line)
{
    recycle_tlvs();
    matched_nodes.clear();
    error_position = line;
    result = 0;
    highest_privilege = 0;
    command_attributes = {};
    delayed_verification = false;
    pending_error.clear();
    hide_hidden = false;
    privilege = full_privilege;
    name_text = "cli";
    current_step = nullptr;
    sibling_nodes = nullptr;
    sibling_steps = nullptr;
    step_hidden = false;
    match_mark = match_mark_t::none;
}

void parse_context_c::clear_errors()
{
    errors.clear();
    error_position = nullptr;
}

bool parse_context_c::reach(const char* position)
{
    if (!position || std::less()(position, error_position))
        return false;
    error_position = position;
    return true;
}

void parse_context_c::error(const lex_token_c& word, unsigned offset)
{
    if (!step_hidden)
        reach(place_in(word, offset));
}

void parse_context_c::error(const lex_token_c& word, unsigned offset, const char* format, ...)
{
    // Most refusals are of one candidate among several, and their messages are never formatted.
    if (step_hidden || !reach(place_in(word, offset)) || !interactive || !*format ||
        !errors.accepts(error_position))
        return;
    va_list arguments;
    va_start(arguments, format);
    errors.add_error(text_vformat(format, arguments), offset,
                     current_mode ? mode_full_name(*current_mode) : "", error_position);
    va_end(arguments);
}

void parse_context_c::clear_error(const lex_token_c& word, unsigned offset)
{
    if (reach(place_in(word, offset)) && interactive)
        pending_error.clear();
}
