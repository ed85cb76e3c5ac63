/*
 * Holds typed, labelled values, each packed with its label and spelling into one block, and the
 * lists that own them. The setters of a TLV go through store, which alone lays out a block and
 * chooses between the inline buffer and the heap. A list takes copies when it is given a TLV by
 * reference, and its typed lookups share one linear search that compares the label first and then
 * the type. Pointers handed out by a lookup lead into a TLV's block, so they hold only until that
 * TLV is changed or removed.
 */
#include "platform/values/tlv.h"

namespace {

// A null value becomes an empty view whatever its length; store then fills the whole length with
// zeros, so a null value of length 8 is eight zero bytes.
std::string_view bytes(const void* value, size_t length)
{
    return value ? std::string_view(static_cast<const char*>(value), length) : std::string_view();
}

bool is_text(tlv_type type)
{
    return type == tlv_type::text || type == tlv_type::implied_text ||
           type == tlv_type::legacy_text;
}

bool is_number(tlv_type type)
{
    using enum tlv_type;
    return type == integer || type == uinteger || type == hex || type == vsan ||
           type == bridge_domain || type == asn || type == bit_flags || type == fcid;
}

template <typename Wanted>
tlv_c* search(const tlv_ptrs_c& list, std::string_view label, uint32_t* index, Wanted wanted)
{
    // The index is written only on a hit and names the hit itself, so a caller that wants the next
    // match must add one before asking again.
    for (uint32_t i = index ? *index : 0; i < list.count(); ++i) {
        tlv_c* tlv = list[i];
        if (tlv->label_view() == label && wanted(*tlv)) {
            if (index)
                *index = i;
            return tlv;
        }
    }
    return nullptr;
}

} // namespace

void tlv_c::store(std::string_view value, size_t length, std::string_view label,
                  std::string_view spelling)
{
    // The 3 are the zero bytes after value, label and spelling. A 4-byte number labelled "id"
    // without a spelling takes 4 + 2 + 0 + 3 = 9 bytes; up to 85 bytes of content stay inline.
    const size_t size = length + label.size() + spelling.size() + 3;
    const auto fill = [&](char* block) {
        char* next = std::ranges::copy(value, block).out;
        // Pads the value to `length` and adds the block's own zero byte, so `length` must not be
        // less than the value's size. The text "ab" arrives with length 3 and is stored as a, b
        // and two zeros.
        next = std::fill_n(next, length - value.size() + 1, '\0');
        next = std::ranges::copy(label, next).out;
        *next++ = '\0';
        *std::ranges::copy(spelling, next).out = '\0';
    };
    // This measures against the inline buffer's size, so it means something only while m_data is
    // m_inline, which the condition below tests first.
    const auto in_block = [this](std::string_view text) {
        return text.data() < m_data + sizeof m_inline && text.data() + text.size() > m_data;
    };
    // Any of the three may lie in the present block: then the new one is built elsewhere first.
    if (size <= sizeof m_inline && m_data == m_inline && !in_block(value) && !in_block(label) &&
        !in_block(spelling)) {
        fill(m_inline);
    } else {
        char small[sizeof m_inline];
        char* block = size <= sizeof small ? small : new char[size];
        // The order matters: the arguments may point into the old block, so it is read here before
        // release frees it or the memcpy overwrites it.
        fill(block);
        release();
        m_data = block == small ? static_cast<char*>(std::memcpy(m_inline, small, size)) : block;
    }
    m_length = length;
    m_label_length = label.size();
}

tlv_c& tlv_c::operator=(const tlv_c& other)
{
    if (this == &other)
        return *this;
    if (other.m_data == other.m_inline) {
        release();
        // m_data has to point at this object's own buffer; the other's pointer would lead into the
        // other object. The spelling comes along because the whole buffer is copied.
        m_data = static_cast<char*>(std::memcpy(m_inline, other.m_inline, sizeof m_inline));
        m_length = other.m_length;
        m_label_length = other.m_label_length;
    } else {
        store({other.m_data, other.m_length}, other.m_length, other.label_view(), other.spelling());
    }
    type = other.type;
    token_id = other.token_id;
    command_id = other.command_id;
    flags = other.flags;
    node = other.node;
    return *this;
}

void tlv_c::set(tlv_type new_type, std::string_view label, const void* value, size_t length,
                std::string_view spelling)
{
    type = new_type;
    store(bytes(value, length), length, label, spelling);
}

void tlv_c::set_text(std::string_view label, std::string_view text, tlv_type new_type,
                     std::string_view spelling)
{
    type = new_type;
    // The length counts the terminator, which the view doesn't hold; store supplies it as padding.
    store(text, text.size() + 1, label, spelling);
}

void tlv_c::set_keyword(std::string_view label, std::string_view text)
{
    type = tlv_type::keyword;
    store(text, text.empty() ? 0 : text.size() + 1, label, {});
}

void tlv_c::set_label(std::string_view label)
{
    // Value and spelling are views of the present block, which store allows for. The block may
    // move, so earlier pointers to the value or label no longer hold.
    store({m_data, m_length}, m_length, label, spelling());
}

void tlv_c::replace_val(const void* value, size_t length)
{
    store(bytes(value, length), length, label_view(), {});
}

void tlv_c::reset()
{
    release();
    // With both lengths 0, the value, label and spelling begin at bytes 0, 1 and 2, and these
    // zeros end each of them.
    m_data = static_cast<char*>(std::memset(m_inline, 0, 3));
    m_length = m_label_length = 0;
    type = tlv_type::none;
    token_id = command_id = flags = 0;
    node = nullptr;
}

bool tlv_c::operator==(const tlv_c& other) const
{
    // Spelling, token_id, command_id, flags and node don't count: TLVs that differ only in these
    // are equal.
    return type == other.type && label_view() == other.label_view() &&
           bytes(m_data, m_length) == bytes(other.m_data, other.m_length);
}

tlv_ptrs_c& tlv_ptrs_c::operator=(const tlv_ptrs_c& other)
{
    // Without this test, clear would empty the very list that is to be copied.
    if (this != &other) {
        clear();
        add(other);
    }
    return *this;
}

int tlv_ptrs_c::add(const tlv_c& tlv)
{
    auto* copy = new tlv_c(tlv);
    if (add(copy))
        return 1;
    // The list takes the copy over only when the add succeeds; until then it is still ours to
    // delete.
    delete copy;
    return 0;
}

int tlv_ptrs_c::add(const tlv_ptrs_c& list)
{
    // The end is fixed beforehand, so a list added to itself is doubled once instead of growing
    // without end. After a failure the copies already appended stay.
    for (uint32_t i = 0, end = list.count(); i < end; ++i)
        if (!add(*list[i]))
            return 0;
    return 1;
}

int tlv_ptrs_c::add(tlv_type type, std::string_view label, const void* value, size_t length)
{
    return add(tlv_c(type, label, value, length));
}

int tlv_ptrs_c::add(std::string_view label, std::string_view text)
{
    if (!add(tlv_c()))
        return 0;
    back()->set_text(label, text);
    return 1;
}

int tlv_ptrs_c::add(std::string_view label, int32_t number)
{
    return add(tlv_type::integer, label, &number, sizeof number);
}

int tlv_ptrs_c::set(const tlv_c& tlv)
{
    // Only the first TLV of the label is overwritten, in its place; later ones of the same label
    // remain. The assignment also takes over token_id, command_id, flags and node, which a TLV
    // built just from type, label and value has as zero and null.
    tlv_c* existing = find(tlv.label_view());
    if (!existing)
        return add(tlv);
    *existing = tlv;
    return 1;
}

int tlv_ptrs_c::set(tlv_type type, std::string_view label, const void* value, size_t length)
{
    return set(tlv_c(type, label, value, length));
}

int tlv_ptrs_c::set(std::string_view label, std::string_view text)
{
    tlv_c* existing = find(label);
    if (!existing)
        return add(label, text);
    // Unlike an assignment from a new TLV, this keeps the existing token_id, command_id, flags and
    // node; the type becomes text and the spelling is dropped.
    existing->set_text(label, text);
    return 1;
}

int tlv_ptrs_c::set(std::string_view label, int32_t number)
{
    return set(tlv_type::integer, label, &number, sizeof number);
}

tlv_c* tlv_ptrs_c::find(tlv_type type, std::string_view label, uint32_t* index) const
{
    return search(*this, label, index,
                  [type](const tlv_c& tlv) { return type == tlv_type::any || tlv.type == type; });
}

bool tlv_ptrs_c::get_string(std::string_view label, const char** text, uint32_t* index) const
{
    const tlv_c* tlv = search(*this, label, index, [](const tlv_c& t) { return is_text(t.type); });
    if (tlv)
        *text = tlv->text();
    return tlv != nullptr;
}

bool tlv_ptrs_c::get_uinteger(std::string_view label, uint32_t* number, uint32_t* index) const
{
    const tlv_c* tlv = search(*this, label, index, [](const tlv_c& t) {
        // The length test keeps the memcpy below within the value. A shorter value under the same
        // label is passed over, and of a longer one the first four bytes are read.
        return is_number(t.type) && t.length() >= sizeof(uint32_t);
    });
    if (tlv)
        std::memcpy(number, tlv->value(), sizeof *number);
    return tlv != nullptr;
}

bool tlv_ptrs_c::get_integer(std::string_view label, int32_t* number, uint32_t* index) const
{
    // The bits are taken as they are, whichever number type holds them: an unsigned 0xffffffff
    // comes out as -1.
    return get_uinteger(label, reinterpret_cast<uint32_t*>(number), index);
}

const char* tlv_ptrs_c::string_or(std::string_view label, const char* otherwise) const
{
    // The result can be ignored because a failed search leaves `otherwise` untouched.
    get_string(label, &otherwise);
    return otherwise;
}

int32_t tlv_ptrs_c::integer_or(std::string_view label, int32_t otherwise) const
{
    get_integer(label, &otherwise);
    return otherwise;
}

uint32_t tlv_ptrs_c::count(std::string_view label) const
{
    return std::count_if(begin(), end(), [&](const tlv_c* t) { return t->label_view() == label; });
}

uint32_t tlv_ptrs_c::count(const tlv_c& equal) const
{
    return std::count_if(begin(), end(), [&](const tlv_c* tlv) { return *tlv == equal; });
}

void tlv_ptrs_c::del_label(std::string_view label)
{
    // The search resumes at the removed entry's position, not after it, so that an entry which
    // moves into that place is examined too.
    for (uint32_t index = 0; find(tlv_type::any, label, &index);)
        del(index);
}

void tlv_ptrs_c::prepend_label(std::string_view prefix)
{
    // With the prefix "a", the label "id" becomes "a:id", and later searches must ask for that
    // whole label. An empty prefix still puts the colon in front.
    for (tlv_c* tlv : *this)
        tlv->set_label(std::string(prefix).append(":").append(tlv->label_view()));
}
