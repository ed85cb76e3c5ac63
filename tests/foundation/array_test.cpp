#include "platform/log/debug.h"
#include "platform/memory/segment.h"
#include "platform/values/string.h"
#include "quon/cli_rvd_array.h"
#include "tests/support/temp_root.h"

#include <gmock/gmock.h>

#include <csignal>
#include <functional>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

struct item_t : malloc_c {
    explicit item_t(std::string_view content) : text(content) { ++alive; }
    ~item_t()
    {
        --alive;
        if (on_destruction)
            on_destruction(this);
    }

    static int by_first_letter(item_t* a, item_t* b) { return *a->text.c_str() - *b->text.c_str(); }
    /// An empty text has an empty image.
    static int serialize(item_t* item, void* buffer, uint32_t* length)
    {
        const std::string_view bytes = item->text;
        if (bytes.size() > *length)
            return 0;
        *length = bytes.copy(static_cast<char*>(buffer), *length);
        return 1;
    }
    static item_t* deserialize(const void* image, uint32_t length)
    {
        return new item_t({static_cast<const char*>(image), length});
    }

    string_c text;
    static inline int alive = 0;
    static inline std::function<void(item_t*)> on_destruction;
};

/// Fails the test when an element is destroyed while `list` still holds it, or holds a null in
/// its place: what another process would follow, or find once the writer was killed.
template <typename List>
struct destruction_watch_t {
    explicit destruction_watch_t(const List& list)
    {
        item_t::on_destruction = [this, &list](item_t* item) {
            for (const item_t* held : list) {
                EXPECT_NE(held, item) << "destroyed while held";
                EXPECT_NE(held, nullptr) << "a hole where " << item->text.view() << " was";
            }
            ++destroyed;
        };
    }
    ~destruction_watch_t() { item_t::on_destruction = nullptr; }
    int destroyed = 0;
};

template <typename List>
std::vector<std::string> texts(const List& list)
{
    std::vector<std::string> found;
    for (const item_t* item : list)
        found.emplace_back(item->text.view());
    return found;
}

TEST(Array, GrowsByDoublingAndShrinksBelowAQuarter)
{
    array<int*, ARRAY_BORROWS> list;
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 8; ++i, capacities.push_back(list.capacity()))
        list.add(nullptr);
    EXPECT_THAT(capacities, ElementsAre(2, 4, 4, 8, 8, 8, 8, 16));

    for (capacities.clear(); !list.empty(); capacities.push_back(list.capacity()))
        list.del(list.count() - 1);
    EXPECT_THAT(capacities, ElementsAre(16, 16, 16, 16, 6, 6, 2, 2));
}

TEST(Array, AnEmptiedArrayKeepsItsStorageUntilReset)
{
    int number = 0;
    array<int*, ARRAY_BORROWS> list;
    EXPECT_EQ(list.resize(0), 1);
    EXPECT_EQ(list.capacity(), 0u);
    EXPECT_EQ(list.insert(&number, 0), 1);
    EXPECT_EQ(list.capacity(), 2u);
    list.del(0);
    EXPECT_EQ(list.capacity(), 2u);
    EXPECT_EQ(list.insert(&number, list.count()), 1);
    EXPECT_EQ(list.capacity(), 2u);
    list.reset();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.capacity(), 0u);
    EXPECT_EQ(list.add(&number), 1);
    EXPECT_EQ(list[0], &number);
}

TEST(Array, SortedAdditionKeepsEqualElementsInArrivalOrder)
{
    array<item_t*, ARRAY_DELETES> list;
    list.set_sort_procedure(item_t::by_first_letter);
    for (const char* text : {"5", "3a", "9a", "3b", "9b", "1"})
        list.add(new item_t(text));
    EXPECT_THAT(texts(list), ElementsAre("1", "3a", "3b", "5", "9a", "9b"));
}

TEST(Array, DestroysOnlyWhatItOwnsAndIsAskedTo)
{
    array<item_t*, ARRAY_DELETES> owner;
    for (const char* text : {"a", "b", "c"})
        owner.add(new item_t(text));
    const std::unique_ptr<item_t> taken(owner[0]);
    owner.remove(0);
    {
        array<item_t*, ARRAY_BORROWS> borrower;
        borrower.insert(owner[0], 0);
        borrower.del(0);
    }
    EXPECT_EQ(item_t::alive, 3);
    owner.del(0);
    EXPECT_THAT(texts(owner), ElementsAre("c"));
    owner.reset();
    EXPECT_EQ(item_t::alive, 1);
    EXPECT_EQ(owner.capacity(), 0u);
}

TEST(Array, AnElementLeavesTheArrayBeforeItIsDestroyed)
{
    array<item_t*, ARRAY_DELETES> list;
    for (const char* text : {"a", "b", "c", "d", "e"})
        list.add(new item_t(text));
    destruction_watch_t watch(list);
    list.del(1);
    list.truncate(2);
    list.reset();
    EXPECT_EQ(watch.destroyed, 5);
}

TEST(Array, BadIndexesAreRecordedAndHarmless)
{
    int number = 0;
    array<int*, ARRAY_BORROWS> list;
    list.add(&number);
    list[1] = &number;
    EXPECT_EQ(list[1], nullptr);
    list.del(1);
    list.remove(1);
    EXPECT_EQ(list.count(), 1u);
    EXPECT_THAT(cli_debug_history_read(),
                ElementsAre("log: Array bad index", "log: Array bad index",
                            "log: Invalid index in array delete",
                            "log: invalid index in array pop"));
}

TEST(Array, InAFullSegmentAdditionFailsAndChangesNothing)
{
    const temp_root_c root;
    ASSERT_TRUE(cli_smalloc_create(16384));
    auto* list = new (placement::shared, cli_mem_type_t::other) array<int*, ARRAY_BORROWS>;
    int number = 0;
    while (list->add(&number)) {
    }
    EXPECT_EQ(list->count(), list->capacity());
    EXPECT_EQ(std::ranges::count(*list, &number), list->count());
    EXPECT_THAT(root.read(CLI_SYSLOG_PATH),
                HasSubstr("<<%CLI-4-CLI_WARN_OUT_OF_MEMORY>> Out of memory at quon/cli_array:334"));
}

class PersistedArray : public testing::Test {
protected:
    using list_t = rvd_array<item_t*, ARRAY_DELETES>;

    PersistedArray() { restart(); }
    ~PersistedArray() override { rvd2_close(store); }

    void restart()
    {
        rvd2_close(store);
        int error = 0;
        store = rvd2_open("test", RVD2_OPEN_CREATE, &error);
        list = std::make_unique<list_t>();
        list->bind(store, 6, item_t::serialize, item_t::deserialize);
        EXPECT_TRUE(list->restore());
    }

    /// The size of a chunk of element 258; -1 when there is none.
    int chunk_size(uint8_t chunk) const
    {
        uint8_t key[] = {6, 0, 0, 0, 0, 1, 2, chunk};
        std::vector<char> buffer(quon::RVD_IMAGE_SIZE);
        rvd2_datum_t value{buffer.data(), quon::RVD_IMAGE_SIZE};
        return rvd2_fetch(store, {key, sizeof key}, &value) == 0 ? static_cast<int>(value.length)
                                                                 : -1;
    }

    temp_root_c root;
    rvd2_handle_t store = RVD2_NO_HANDLE;
    std::unique_ptr<list_t> list;
};

TEST_F(PersistedArray, ALongElementIsChunkedAndReadsBackExactlyAfterShrinking)
{
    const std::string long_text = std::string(65000, 'x') + "y";
    list->add_item(new item_t(long_text), 258);
    EXPECT_EQ(chunk_size(0), 65000);
    EXPECT_EQ(chunk_size(1), 1);
    restart();
    EXPECT_THAT(texts(*list), ElementsAre(long_text));

    (*list)[0]->text = "short";
    EXPECT_TRUE(list->push_to_rvd(0));
    EXPECT_EQ(chunk_size(1), -1);
    restart();
    list->add_item(new item_t("next"), list->next_id());
    restart();
    EXPECT_THAT(texts(*list), ElementsAre("short", "next"));
    EXPECT_EQ(list->id_at(1), 259u);

    list->del(0);
    EXPECT_EQ(chunk_size(0), -1);
}

TEST_F(PersistedArray, AFailedOrMisdirectedPushLeavesTheRecord)
{
    list->add_item(new item_t("kept"), 258);
    (*list)[0]->text = std::string(quon::RVD_IMAGE_SIZE + 1, 'x');
    EXPECT_FALSE(list->push_to_rvd(0));
    EXPECT_TRUE(history_has("log: Unable to serialize item for cli_rvd\n"));
    // An empty image is no record, and does away with none.
    (*list)[0]->text = "";
    EXPECT_TRUE(list->push_to_rvd(0));
    list->push_to_rvd(1);
    list->push_to_rvd(-1);
    restart();
    EXPECT_THAT(texts(*list), ElementsAre("kept"));
}

TEST_F(PersistedArray, AReplacementTakesTheStoreInOneStepOrNotAtAll)
{
    list->add_item(new item_t("old"), 258);
    list->add_item(new item_t("other"), 259);
    auto refused = std::make_unique<item_t>(std::string(quon::RVD_IMAGE_SIZE + 1, 'x'));
    EXPECT_FALSE(list->replace_stored(0, refused.get(), 260));
    EXPECT_THAT(texts(*list), ElementsAre("old", "other"));
    restart();
    EXPECT_THAT(texts(*list), ElementsAre("old", "other"));

    {
        destruction_watch_t watch(*list);
        EXPECT_TRUE(list->replace_stored(0, new item_t("new"), list->next_id()));
        EXPECT_TRUE(list->del_stored(0));
        list->del(0);
        EXPECT_EQ(watch.destroyed, 3);
    }
    list->add_item(new item_t("newer"), 258);
    ASSERT_TRUE(list->replace_stored(0, new item_t("newest"), 259));
    restart();
    EXPECT_THAT(texts(*list), ElementsAre("newest"));
    EXPECT_EQ(list->id_at(0), 259u);
    EXPECT_EQ(chunk_size(0), -1);
}

TEST_F(PersistedArray, WhatWasAddedSurvivesAKill)
{
    rvd2_close(store);
    child_process_c writer([this] {
        restart();
        list->add_item(new item_t("acknowledged"), 1);
        const rvd2_transaction_c unfinished(store);
        list->add_item(new item_t("half written"), 2);
        return raise(SIGKILL);
    });
    ASSERT_EQ(writer.wait(), 128 + SIGKILL);
    restart();
    EXPECT_THAT(texts(*list), ElementsAre("acknowledged"));
    EXPECT_TRUE(list->push_to_rvd(0));
}

TEST_F(PersistedArray, AKeyWalkToleratesWrites)
{
    const auto datum = [](char& key) { return rvd2_datum_t{&key, 1}; };
    for (char key : {'a', 'b', 'd'})
        rvd2_store(store, datum(key), datum(key));

    std::string walked;
    for (int status = rvd2_move2location(store, rvd2_location::first); status == 0;
         status = rvd2_move2location(store, rvd2_location::next)) {
        char key = 0;
        rvd2_datum_t found = datum(key);
        ASSERT_EQ(rvd2_getkey(store, &found), 0);
        walked += key;
        EXPECT_EQ(rvd2_delete(store, found, 0), 0);
        if (char added = 'c'; key == 'b')
            rvd2_store(store, datum(added), datum(added));
    }
    EXPECT_EQ(walked, "abcd");
}

} // namespace
