/*
 * Keeps records as serialized images, cut into chunks that each have a key of their own in the
 * store. Writing and erasing run in one transaction, so a failure midway leaves the old record
 * whole. Reading walks the keys, and wherever it meets a record's first chunk it joins that
 * record's chunks and hands over the image.
 */
#include "platform/log/debug.h"
#include "quon/cli_rvd_array.h"

#include <array>
#include <cerrno>
#include <memory>

namespace quon {
namespace {

using key_t = std::array<uint8_t, 8>;

key_t make_key(uint8_t type, uint32_t id, uint32_t chunk)
{
    const auto byte = [](uint32_t number) { return static_cast<uint8_t>(number); };
    // The id's high byte comes first, so the store's byte order is also the order of ids. Type 2,
    // id 0x010203 and chunk 1 give 02 00 00 00 01 02 03 01. An id must fit in 24 bits, or it
    // shares its key with a smaller one.
    return {type, 0, 0, 0, byte(id >> 16), byte(id >> 8), byte(id), byte(chunk)};
}

rvd2_datum_t describe(key_t& key)
{
    // The datum points into `key`, which must outlive it.
    return {key.data(), static_cast<uint32_t>(key.size())};
}

std::unique_ptr<char[]> image_buffer(const char* purpose)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[RVD_IMAGE_SIZE]());
    if (!buffer)
        cli_debug_history("log: Unable to allocate memory for %s\n", purpose);
    return buffer;
}

bool erase_chunks(const rvd_records_t& records, uint32_t id, uint32_t from)
{
    bool erased = true;
    // Goes on after a failure, and a chunk that was never stored counts as erased.
    for (uint32_t chunk = from; chunk < RVD_CHUNK_COUNT; ++chunk) {
        key_t key = make_key(records.type, id, chunk);
        if (rvd2_delete(records.store, describe(key), 1) != 0) {
            cli_debug_history("log: Unable to remove item from RVD for cli_rvd\n");
            erased = false;
        }
    }
    return erased;
}

} // namespace

bool rvd_records_t::write(uint32_t id, const std::function<int(void*, uint32_t*)>& serialize) const
{
    const auto image = image_buffer("cli_rvd");
    if (!image)
        return false;
    // `serialize` gets the capacity in `length` and replaces it with the size it used.
    uint32_t length = RVD_IMAGE_SIZE;
    if (!serialize(image.get(), &length) || length > RVD_IMAGE_SIZE) {
        cli_debug_history("log: Unable to serialize item for cli_rvd\n");
        return false;
    }
    // An empty image is no record: what the store holds stays.
    if (length == 0)
        return true;

    rvd2_transaction_c transaction(store);
    bool stored = true;
    uint32_t chunk = 0;
    for (uint32_t offset = 0; stored && offset < length; offset += RVD_CHUNK_SIZE) {
        key_t key = make_key(type, id, chunk++);
        // The last chunk may be short: an image of two and a half chunks is stored as two full
        // ones and a half.
        const rvd2_datum_t value{image.get() + offset, std::min(RVD_CHUNK_SIZE, length - offset)};
        stored = rvd2_store(store, describe(key), value) == 0;
    }
    // What an earlier, longer image left would be read as part of this one.
    if (stored && erase_chunks(*this, id, chunk) && transaction.commit() == 0)
        return true;
    cli_debug_history("log: Unable to store item to RVD for cli_rvd\n");
    return false;
}

bool rvd_records_t::erase(uint32_t id) const
{
    rvd2_transaction_c transaction(store);
    if (erase_chunks(*this, id, 0) && transaction.commit() == 0)
        return true;
    cli_debug_history("log: Unable to remove item from RVD for cli_rvd\n");
    return false;
}

bool rvd_records_t::read_all(const std::function<void(uint32_t, const void*, uint32_t)>& take) const
{
    const auto image = image_buffer("restore_from_rvd");
    if (!image)
        return false;

    int status = rvd2_move2location(store, rvd2_location::first);
    for (; status == 0; status = rvd2_move2location(store, rvd2_location::next)) {
        key_t key{};
        rvd2_datum_t found = describe(key);
        // Later chunks of a record also turn up in the walk and are skipped here, since the first
        // one brings them in.
        if (rvd2_getkey(store, &found) != 0 || found.length != key.size() || key[0] != type ||
            key[7] != 0)
            continue;

        uint32_t length = 0;
        // The counter is the key's last byte, so the loop ends only while RVD_CHUNK_COUNT is below
        // 256. Fetching by key leaves the walk's position alone.
        for (; key[7] < RVD_CHUNK_COUNT; ++key[7]) {
            rvd2_datum_t chunk{image.get() + length, RVD_IMAGE_SIZE - length};
            if (rvd2_fetch(store, describe(key), &chunk) == 0)
                length += chunk.length;
        }
        // The next record overwrites the buffer, so `take` must copy what it wants to keep.
        take(key[4] << 16 | key[5] << 8 | key[6], image.get(), length);
    }
    // ENOENT is the regular end of the walk. After another status, some records may already have
    // been taken.
    return status == ENOENT;
}

} // namespace quon
