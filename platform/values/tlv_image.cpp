// The byte image of a TLV list: the count, then for each TLV its head, its terminated label, its
// terminated spelling if it has one, and its value.

#include "platform/values/tlv.h"

#include <memory>

namespace {

struct head_t {
    uint32_t shape; ///< the type in the top byte, HAS_SPELLING, and the value's length
    uint32_t token_id;
    uint32_t command_id;
    uint32_t flags;
};
static_assert(sizeof(head_t) + 1 == tlv_ptrs_c::TLV_OVERHEAD);

constexpr int TYPE_SHIFT = 24;
constexpr uint32_t HAS_SPELLING = 1u << 23;
constexpr uint32_t LENGTH_MASK = HAS_SPELLING - 1;

/// Takes pieces off the front of an image, and fails rather than run past its end.
struct reader_t {
    std::string_view rest;

    bool take(size_t length, std::string_view& piece)
    {
        if (length > rest.size())
            return false;
        piece = rest.substr(0, length);
        rest.remove_prefix(length);
        return true;
    }

    bool take_text(std::string_view& text)
    {
        std::string_view terminator;
        return take(rest.find('\0'), text) && take(1, terminator);
    }

    template <typename Record>
    bool take_record(Record& record)
    {
        std::string_view bytes;
        return take(sizeof record, bytes) && std::memcpy(&record, bytes.data(), sizeof record);
    }
};

bool read_tlv(reader_t& reader, tlv_ptrs_c& list)
{
    head_t head{};
    std::string_view label;
    std::string_view spelling;
    std::string_view value;
    if (!reader.take_record(head) || !reader.take_text(label) ||
        ((head.shape & HAS_SPELLING) && !reader.take_text(spelling)) ||
        !reader.take(head.shape & LENGTH_MASK, value) || !list.add(tlv_c()))
        return false;

    tlv_c& tlv = *list.back();
    tlv.set(static_cast<tlv_type>(head.shape >> TYPE_SHIFT), label, value.data(), value.size(),
            spelling);
    tlv.token_id = head.token_id;
    tlv.command_id = head.command_id;
    tlv.flags = head.flags;
    return true;
}

} // namespace

bool tlv_ptrs_c::serialize(std::string& image) const
{
    const auto append = [&](const void* bytes, size_t length) {
        image.append(static_cast<const char*>(bytes), length);
    };
    const uint32_t total = count();
    append(&total, sizeof total);
    for (const tlv_c* tlv : *this) {
        if (tlv->length() > LENGTH_MASK || tlv->type > tlv_type::any)
            return false;
        const bool spelt = *tlv->spelling() != '\0';
        const head_t head{static_cast<uint32_t>(tlv->type) << TYPE_SHIFT |
                              (spelt ? HAS_SPELLING : 0) | tlv->length(),
                          tlv->token_id, tlv->command_id, tlv->flags};
        append(&head, sizeof head);
        append(tlv->label(), tlv->label_view().size() + 1);
        if (spelt)
            append(tlv->spelling(), std::strlen(tlv->spelling()) + 1);
        append(tlv->value(), tlv->length());
    }
    return true;
}

bool tlv_ptrs_c::serialize(void* buffer, uint32_t* length) const
{
    std::string image;
    if (!serialize(image) || image.size() > *length)
        return false;
    *length = image.copy(static_cast<char*>(buffer), image.size());
    return true;
}

bool tlv_ptrs_c::deserialize(const void* image, size_t length)
{
    // The image may be the value of one of our own TLVs, so those go last.
    tlv_ptrs_c list;
    reader_t reader{{static_cast<const char*>(image), length}};
    uint32_t total = 0;
    bool whole = reader.take_record(total) && total <= length / TLV_OVERHEAD && list.resize(total);
    for (uint32_t i = 0; whole && i < total; ++i)
        whole = read_tlv(reader, list);
    whole = whole && reader.rest.empty();
    if (!whole)
        list.clear();
    swap(list);
    return whole;
}
