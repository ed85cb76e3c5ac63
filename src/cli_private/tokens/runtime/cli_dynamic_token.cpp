#include "cli_private/tokens/runtime/cli_dynamic_token.h"

#include "cli_private/tokens/runtime/list_search.h"
#include "platform/values/tlv.h"

#include <memory>
#include <vector>

namespace {

constexpr size_t compared_length = 256;

constexpr char name_field[] = "M_TOKEN_NAME";
constexpr char keyword_field[] = "M_ITEM";
constexpr char pid_field[] = "M_PID";
constexpr char help_field[] = "M_HELP";
constexpr char session_field[] = "M_SESSION";
constexpr char case_field[] = "M_CASE_SENSITIVE";

int compare_texts(const string_c& a, const string_c& b)
{
    return std::strncmp(a.c_str(), b.c_str(), compared_length);
}

bool in_session(const dynamic_item_c& item, const char* session)
{
    return !session || item.session == session;
}

} // namespace

int dynamic_item_c::compare(dynamic_item_c* a, dynamic_item_c* b)
{
    if (const int order = compare_texts(a->keyword, b->keyword))
        return order;
    if (const int order = compare_texts(a->session, b->session))
        return order;
    return static_cast<int32_t>(a->pid - b->pid);
}

uint32_t dynamic_item_ptrs_c::index_of(const char* keyword, unsigned pid, const char* session) const
{
    if (!is_sorted())
        return first_index(*this, [&](const dynamic_item_c& item) {
            return item.keyword == keyword && item.pid == pid && in_session(item, session);
        });
    dynamic_item_c probe;
    probe.keyword = keyword;
    probe.pid = pid;
    probe.session = session;
    return sorted_index(*this, probe);
}

bool dynamic_item_ptrs_c::add_item(const char* keyword, unsigned pid, const char* help,
                                   const char* session, int case_sensitive)
{
    if (const uint32_t index = index_of(keyword, pid, session); index < count()) {
        dynamic_item_c& existing = *(*this)[index];
        if (help && !existing.help.assign(help))
            return report_no_memory();
        if (!is_sorted())
            existing.case_sensitive = case_sensitive != 0;
        return true;
    }

    std::unique_ptr<dynamic_item_c> item(new (this, cli_mem_type_t::dynamic_token) dynamic_item_c);
    if (!item || !item->keyword.assign(keyword) || !item->help.assign(help) ||
        !item->session.assign(session))
        return report_no_memory();
    item->pid = pid;
    item->case_sensitive = case_sensitive != 0;
    return add(item.get()) && item.release();
}

void dynamic_item_ptrs_c::del_item(const char* keyword, unsigned pid, const char* session)
{
    if (const uint32_t index = index_of(keyword, pid, session); index < count())
        del(index);
}

void dynamic_item_ptrs_c::commit_items(const char* session)
{
    std::vector<dynamic_item_c*> staged;
    for (dynamic_item_c* item : *this)
        if (!item->session.empty() && in_session(*item, session))
            staged.push_back(item);

    for (dynamic_item_c* item : staged) {
        // A twin would make every abbreviation of the keyword ambiguous, and outlive a deletion.
        const uint32_t twin = first_index(*this, [&](const dynamic_item_c& other) {
            return other.session.empty() && other.pid == item->pid &&
                   other.keyword == item->keyword;
        });
        if (twin < count())
            del(twin);
        item->session.reset();
    }
    if (is_sorted())
        std::stable_sort(begin(), end(),
                         [order = sort_procedure()](auto* a, auto* b) { return order(a, b) < 0; });
}

void dynamic_item_ptrs_c::abort_items(const char* session)
{
    for (uint32_t index = count(); index-- > 0;)
        if (in_session(*(*this)[index], session))
            del(index);
}

std::vector<dynamic_item_copy_t> dynamic_item_ptrs_c::copy() const
{
    std::vector<dynamic_item_copy_t> items;
    items.reserve(count());
    for (const dynamic_item_c* item : *this)
        items.push_back({std::string(item->keyword.view()), item->pid,
                         std::string(item->help.view()), std::string(item->session.view()),
                         item->case_sensitive});
    return items;
}

bool dynamic_item_ptrs_c::restore(const std::vector<dynamic_item_copy_t>& items)
{
    abort_items(nullptr);
    for (const dynamic_item_copy_t& copied : items) {
        std::unique_ptr<dynamic_item_c> item(new (this, cli_mem_type_t::dynamic_token)
                                                 dynamic_item_c);
        if (!item || !item->keyword.assign(copied.keyword.c_str()) ||
            !item->help.assign(copied.help.c_str()) ||
            !item->session.assign(copied.session.c_str()))
            return report_no_memory();
        item->pid = copied.pid;
        item->case_sensitive = copied.case_sensitive;
        if (!add(item.get()))
            return false;
        static_cast<void>(item.release()); // the list owns it now
    }
    return true;
}

int dynamic_token_c::compare(dynamic_token_c* a, dynamic_token_c* b)
{
    return compare_texts(a->name, b->name);
}

int dynamic_token_c::serialize(dynamic_token_c* token, void* buffer, uint32_t* length)
{
    tlv_ptrs_c record;
    bool complete = record.add(name_field, token->name.view());
    for (const dynamic_item_c* item : token->items)
        complete = complete && record.add(keyword_field, item->keyword.view()) &&
                   record.add(pid_field, static_cast<int32_t>(item->pid)) &&
                   record.add(help_field, item->help.view()) &&
                   record.add(session_field, item->session.view()) &&
                   record.add(case_field, static_cast<int32_t>(item->case_sensitive));
    return complete && record.serialize(buffer, length);
}

dynamic_token_c* dynamic_token_c::deserialize(const void* image, uint32_t length)
{
    tlv_ptrs_c record;
    const char* token_name = nullptr;
    if (!record.deserialize(image, length) || !record.get_string(name_field, &token_name))
        return nullptr;
    std::unique_ptr<dynamic_token_c> token(new (placement::shared, cli_mem_type_t::dynamic_token)
                                               dynamic_token_c);
    if (!token || !token->name.assign(token_name)) {
        report_no_memory();
        return nullptr;
    }

    const char* keyword = nullptr;
    for (uint32_t at = 0; record.get_string(keyword_field, &keyword, &at); ++at) {
        uint32_t pid = 0;
        const char* help = "";
        const char* session = "";
        int32_t case_sensitive = 0;
        record.get_uinteger(pid_field, &pid, &at);
        record.get_string(help_field, &help, &at);
        record.get_string(session_field, &session, &at);
        record.get_integer(case_field, &case_sensitive, &at);
        if (!token->items.add_item(keyword, pid, help, session, case_sensitive))
            return nullptr;
    }
    return token.release();
}

int dynamic_token_ptrs_c::find_tokens(const char* name, dynamic_token_c*& token) const
{
    // Sessions come through here, and only the server can call the sort procedure.
    const uint32_t index = index_of_name(*this, name);
    if (index == count())
        return 0;
    token = (*this)[index];
    return 1;
}

uint32_t dynamic_token_ptrs_c::index_of(const char* name) const
{
    if (!is_sorted())
        return index_of_name(*this, name);
    dynamic_token_c probe;
    probe.name = name;
    return sorted_index(*this, probe);
}

template <typename change_t>
bool dynamic_token_ptrs_c::change_stored(uint32_t index, change_t change)
{
    dynamic_item_ptrs_c& items = (*this)[index]->items;
    const std::vector<dynamic_item_copy_t> before = items.copy();
    if (!change(items))
        return false;
    if (push_to_rvd(static_cast<int>(index)))
        return true;
    // The store keeps the old record, and what sessions match must be what a restart brings back.
    items.restore(before);
    return false;
}

template <typename change_t>
bool dynamic_token_ptrs_c::change_items(const char* name, change_t change)
{
    const uint32_t index = index_of(name);
    if (index == count())
        return true;
    return change_stored(index, [&](dynamic_item_ptrs_c& items) { return change(items), true; });
}

bool dynamic_token_ptrs_c::add_token_item(const char* name, const char* keyword, unsigned pid,
                                          const char* help, const char* session, int case_sensitive)
{
    if (const uint32_t index = index_of(name); index < count())
        return change_stored(index, [&](dynamic_item_ptrs_c& items) {
            return items.add_item(keyword, pid, help, session, case_sensitive);
        });

    std::unique_ptr<dynamic_token_c> token(new (this, cli_mem_type_t::dynamic_token)
                                               dynamic_token_c);
    if (!token || !token->name.assign(name))
        return report_no_memory();
    if (m_item_sort_proc)
        token->items.set_sort_procedure(
            reinterpret_cast<item_sort_proc_t>(quon::find_procedure(m_item_sort_proc)));
    return token->items.add_item(keyword, pid, help, session, case_sensitive) &&
           add_stored_item(token.get(), next_id()) && token.release();
}

bool dynamic_token_ptrs_c::del_token_item(const char* name, const char* keyword, unsigned pid,
                                          const char* session)
{
    return change_items(name, [&](auto& items) { items.del_item(keyword, pid, session); });
}

bool dynamic_token_ptrs_c::commit_token_items(const char* name, const char* session)
{
    return change_items(name, [&](auto& items) { items.commit_items(session); });
}

bool dynamic_token_ptrs_c::abort_token_items(const char* name, const char* session)
{
    return change_items(name, [&](auto& items) { items.abort_items(session); });
}

bool dynamic_token_ptrs_c::del_token(const char* name)
{
    const uint32_t index = index_of(name);
    return index == count() || del_stored(index);
}

void dynamic_token_ptrs_c::set_item_sort_proc(item_sort_proc_t procedure)
{
    m_item_sort_proc = quon::register_procedure(reinterpret_cast<quon::procedure_t>(procedure));
}
