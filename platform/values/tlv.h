#pragma once

#include "platform/values/string.h"

#include <optional>
#include <span>

class pnode_c;

enum class tlv_type : uint16_t {
    none = 0,
    text = 1,
    integer = 2,
    ipv4_address = 3,
    ipv4_prefix = 4,
    opaque = 5,
    interface = 6,
    keyword = 7,
    ethernet = 8,
    uinteger = 9,
    sid = 10,
    nid = 11,
    lid = 12,
    net = 13,
    community = 14,
    longlong = 15,
    interface_name_range = 16,
    password = 17,
    ipv6_address = 18,
    ipv6_prefix = 19,
    hex = 20,
    continuation = 21, ///< stands between two arguments where the line was continued
    implied_text = 22,
    bit_flags = 23,
    legacy_text = 24,
    vsan = 25,
    vsan_range = 26,
    vsan_list = 27,
    fcid = 28,
    wwn = 29,
    lun = 30,
    uri = 31,
    interface_range = 33,
    hex_range = 34,
    hex_list = 35,
    integer_range = 36,
    integer_list = 37,
    uinteger_range = 38,
    userdef = 39,
    asn = 40,
    floating = 44,
    batched_message = 45,
    time = 46,
    name_or_address = 48,
    mask_or_length = 49,
    binary = 50,
    bridge_domain = 51,
    bridge_domain_list = 52,
    any = 255, ///< in a search: every type
};

/// One typed, labelled value; numbers in it are in the machine's byte order. It lives on the heap
/// or the stack, never in a segment, and a label and value of ordinary size need no allocation.
class tlv_c {
public:
    tlv_c() { std::memset(m_inline, 0, 3); }
    tlv_c(tlv_type new_type, std::string_view label, const void* value, size_t length) : tlv_c()
    {
        set(new_type, label, value, length);
    }
    tlv_c(const tlv_c& other) : tlv_c() { *this = other; }
    tlv_c& operator=(const tlv_c& other);
    ~tlv_c() { release(); }

    tlv_type type = tlv_type::none;

    // Set by the command search, and kept by the setters below.
    uint32_t token_id = 0;
    uint32_t command_id = 0;
    uint32_t flags = 0;            ///< the flag word of the token's definition
    const pnode_c* node = nullptr; ///< never serialized

    const char* label() const { return m_data + m_length + 1; }
    std::string_view label_view() const { return {label(), m_label_length}; }
    /// Aligned for any record, and followed by a zero byte.
    const void* value() const { return m_data; }
    void* value() { return m_data; }
    uint32_t length() const { return m_length; }

    /// The value read as a terminated text.
    const char* text() const { return m_data; }
    /// The value as a record; null when it is too short for one.
    template <typename Record>
    const Record* as() const
    {
        return m_length >= sizeof(Record) ? static_cast<const Record*>(value()) : nullptr;
    }
    /// The words that stand for the value where the value alone can't tell them, such as the name
    /// of an enumeration's item; mostly empty.
    const char* spelling() const { return label() + m_label_length + 1; }

    /// Copies the bytes, which may be this TLV's own.
    void set(tlv_type new_type, std::string_view label, const void* value, size_t length,
             std::string_view spelling = {});
    template <typename Record>
    void set_record(tlv_type new_type, std::string_view label, const Record& record,
                    std::string_view spelling = {})
    {
        static_assert(std::is_trivially_copyable_v<Record> && !std::is_pointer_v<Record>);
        set(new_type, label, &record, sizeof record, spelling);
    }
    /// The value is the text with its terminator.
    void set_text(std::string_view label, std::string_view text, tlv_type new_type = tlv_type::text,
                  std::string_view spelling = {});
    /// A keyword has no value, unless `text` is to stand for it.
    void set_keyword(std::string_view label, std::string_view text = {});
    void set_label(std::string_view label);
    /// A new value; the spelling goes with the old one.
    void replace_val(const void* value, size_t length);
    /// Back to the state of a new TLV.
    void reset();

    /// The value as command text that parses back to the same value.
    std::string to_string() const;

    /// Compares type, label and value.
    bool operator==(const tlv_c& other) const;

private:
    void store(std::string_view value, size_t length, std::string_view label,
               std::string_view spelling);
    void release()
    {
        if (m_data != m_inline)
            delete[] m_data;
    }

    // The value, the label and the spelling in one block, each followed by a zero byte.
    char* m_data = m_inline;
    uint32_t m_length = 0;
    uint32_t m_label_length = 0;
    alignas(8) char m_inline[88];
};

/// An owning list of TLVs: a command's arguments, or a message's fields.
///
/// In the searches an `index` is where to start, and receives the position found.
class tlv_ptrs_c : public array<tlv_c*, ARRAY_DELETES> {
public:
    tlv_ptrs_c() = default;
    tlv_ptrs_c(const tlv_ptrs_c& other) : array() { add(other); }
    tlv_ptrs_c(tlv_ptrs_c&& other) noexcept { swap(other); }
    tlv_ptrs_c& operator=(const tlv_ptrs_c& other);

    // These append copies; `add(tlv_c*)` takes the TLV over. 0 when memory ran out.
    using array::add;
    int add(const tlv_c& tlv);
    int add(const tlv_ptrs_c& list);
    int add(tlv_type type, std::string_view label, const void* value, size_t length);
    int add(std::string_view label, std::string_view text);
    int add(std::string_view label, int32_t number);

    // These replace the first TLV of that label, or append.
    int set(const tlv_c& tlv);
    int set(tlv_type type, std::string_view label, const void* value, size_t length);
    int set(std::string_view label, std::string_view text);
    int set(std::string_view label, int32_t number);

    tlv_c* find(tlv_type type, std::string_view label, uint32_t* index = nullptr) const;
    tlv_c* find(std::string_view label) const { return find(tlv_type::any, label); }
    bool has_tlv(tlv_type type, std::string_view label, uint32_t* index = nullptr) const
    {
        return find(type, label, index) != nullptr;
    }
    bool has_keyword(std::string_view label) const { return has_tlv(tlv_type::keyword, label); }

    /// Finds a value of one of the text types; it stays the list's.
    bool get_string(std::string_view label, const char** text, uint32_t* index = nullptr) const;
    /// Both find a value of any of the 32-bit number types.
    bool get_integer(std::string_view label, int32_t* number, uint32_t* index = nullptr) const;
    bool get_uinteger(std::string_view label, uint32_t* number, uint32_t* index = nullptr) const;
    const char* string_or(std::string_view label, const char* otherwise = "") const;
    int32_t integer_or(std::string_view label, int32_t otherwise = 0) const;

    using array::count;
    uint32_t count(std::string_view label) const;
    uint32_t count(const tlv_c& equal) const;

    /// Removes every TLV of that label.
    void del_label(std::string_view label);
    /// Each label becomes "PREFIX:LABEL".
    void prepend_label(std::string_view prefix);

    /// An image is a count of 4 bytes, then each TLV's label, value and spelling and this much
    /// more.
    static constexpr size_t TLV_OVERHEAD = 17;
    /// Appends the list's image; false when a value of 8 MiB or more does not fit the format.
    bool serialize(std::string& image) const;
    /// `*length` is the buffer's size, and receives the image's; false when it does not fit.
    bool serialize(void* buffer, uint32_t* length) const;
    /// Replaces the list by an image's TLVs. A malformed image gives false and an empty list.
    bool deserialize(const void* image, size_t length);
};
