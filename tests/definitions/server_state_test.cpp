#include "platform/values/fq.h"
#include "platform/values/msg.h"
#include "tests/definitions/fixture.h"

#include <poll.h>
#include <unistd.h>

namespace {

class ServerState : public testing::Test {
protected:
    ServerState() { restart(); }
    ~ServerState() override { stop(); }

    void stop()
    {
        if (server)
            rvd2_close(server->runtime_store);
        cli_smalloc_close();
    }

    void restart(bool discard = false)
    {
        stop();
        cli_smalloc_create();
        server = clis_c::create();
        server->runtime_store_name = "runtime";
        server->lsdb_name = "local";
        server->discard_persisted = discard;
        EXPECT_EQ(server->initialise_rvd(), 1);
    }

    feature_c* add_feature(const char* name)
    {
        feature_c* feature = nullptr;
        server->features.add(name, feature);
        return feature;
    }

    comp_tag_c* add_tag(const char* name, const char* instance, uint32_t epid)
    {
        comp_tag_c* tag = nullptr;
        EXPECT_EQ(server->comp_tags.add(name, instance, epid, 7, 300, tag, 1), 1);
        return tag;
    }

    static std::string names_of(const feature_ptrs_c& features)
    {
        std::string names;
        for (const feature_c* feature : features)
            names.append(feature->get_name()).push_back(' ');
        return names;
    }

    temp_root_c root;
    clis_c* server = nullptr;
};

TEST_F(ServerState, WhatIsAddedBeforeAndAfterRestartsIsAllThere)
{
    add_feature("a");
    add_feature("gone");
    add_feature("b");
    server->features.del("gone");
    comp_tag_c* bgp = add_tag("bgp", "2", 41);
    server->comp_tags.set_ready(bgp);
    server->comp_tags.set_deferred(bgp);
    server->comp_tags.set_component_id(bgp, 9);
    server->dynamic_keywords.add_dynamic_keyword("on", 1);
    server->dynamic_tokens.add_token_item("colours", "red", 1, "", "", 0);
    const int32_t bound = 5;
    const tlv_c bound_value(tlv_type::integer, "", &bound, sizeof bound);
    server->dynamic_ranges.set_range("size", bound_value, bound_value);

    restart();
    add_feature("c");
    server->comp_tags.set_sent(add_tag("bgp", "", 42));
    restart();

    EXPECT_EQ(names_of(server->features), "a b c ");
    bgp = server->comp_tags.find("bgp-2");
    ASSERT_TRUE(bgp);
    EXPECT_EQ(std::tuple(bgp->get_epid(), bgp->get_data(), bgp->get_sap(), bgp->get_options(),
                         bgp->get_component_id()),
              std::tuple(41U, 7U, 300, 1U, 9U));
    EXPECT_TRUE(bgp->is_ready() && bgp->is_deferred() && !bgp->is_sent());
    EXPECT_TRUE(server->comp_tags.find("bgp")->is_sent());
    EXPECT_EQ(server->dynamic_keywords.find("on"), 1);
    EXPECT_EQ(server->dynamic_tokens.count(), 1U);
    EXPECT_EQ(server->dynamic_ranges.count(), 1U);
    EXPECT_TRUE(root.exists("/var/run/local.sdb"));

    restart(true);
    restart();
    EXPECT_TRUE(server->features.empty() && server->comp_tags.empty());
}

TEST_F(ServerState, AStoreThatWillNotOpenLeavesItUninitialised)
{
    clis_c other;
    root.write("/var/store/no", "not a directory");
    other.runtime_store_name = "no/such";
    EXPECT_EQ(other.initialise_rvd(), 0);
    EXPECT_FALSE(other.initialised || other.features.is_persistent());
    EXPECT_TRUE(history_has("Failed to create runtime info(no/such)"));
}

TEST_F(ServerState, ABoundListRestoresFeaturesUnderTheirOwnIds)
{
    for (const char* name : {"gone", "a", "b"})
        add_feature(name);
    server->features.del("gone");

    feature_ptrs_c copy;
    copy.bind(server->runtime_store, 6, feature_c::serialize, feature_c::deserialize);
    copy.restore_from_rvd(server->runtime_store);
    feature_c* added = nullptr;
    copy.add("c", added);
    restart();
    EXPECT_EQ(names_of(server->features), "a b c ");
}

TEST_F(ServerState, FeaturesAreKnownByInstanceAndByPath)
{
    add_feature("ospf.2");
    EXPECT_FALSE(add_feature("ospf.2"));
    for (const auto& [name, present] :
         {std::pair{"ospf", 1U}, {"ospf.2", 1}, {"osp", 0}, {"ospf.1", 0}, {"ospf.22", 0}})
        EXPECT_EQ(server->feature_present(name), present) << name;

    const feature_c* plain = add_feature("x");
    const feature_c* top = add_feature("/x");
    EXPECT_EQ(server->features.count(add_feature("/a/b/x")), 3U);
    EXPECT_EQ(server->features.count(plain), 0U);
    EXPECT_EQ(server->features.count(top), 0U);
}

TEST_F(ServerState, TagsAreUniqueByNameAndInstance)
{
    comp_tag_ptrs_c& tags = server->comp_tags;
    comp_tag_c* first = add_tag("bgp", "1", 41);
    comp_tag_c* second = add_tag("bgp", "2", 41);
    comp_tag_c* again = nullptr;
    EXPECT_EQ(tags.add("bgp", "1", 99, 0, 0, again), 0);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(tags.find("bgp"));

    comp_tag_c stranger("bgp", "1", 41, 300, 7, 1);
    tags.set_ready(&stranger);
    EXPECT_FALSE(stranger.is_ready() || first->is_ready());
    char small[8];
    uint32_t length = sizeof small;
    EXPECT_EQ(comp_tag_c::serialize(first, small, &length), 0);
    EXPECT_EQ(length, sizeof small);

    EXPECT_EQ(tags.del(41), 1U);
    EXPECT_EQ(tags.find(41), second);
    EXPECT_EQ(tags.del("bgp", "2", 8), 0U);
    EXPECT_EQ(tags.del("bgp", "2", 7), 1U);
    restart();
    EXPECT_TRUE(server->comp_tags.empty());
}

TEST_F(ServerState, TagsThatAreNotStoredSpendNoneOfTheStoresIds)
{
    // The store keeps 24 bits of an id: were shells to take ids, a server that outlives some
    // millions of them would store a component over the record of another.
    comp_tag_ptrs_c& tags = server->comp_tags;
    add_tag("bgp", "", 41);
    tags.set_persistent(false);
    for (uint32_t shell = 0; shell < 1000; ++shell) {
        comp_tag_c* tag = nullptr;
        ASSERT_EQ(tags.replace("clic", std::to_string(shell).c_str(), shell, 0, 0, tag), 1);
        tags.rvd_array::del(tags.count() - 1);
    }
    tags.set_persistent(true);
    comp_tag_c* tag = nullptr;
    ASSERT_EQ(tags.replace("ospf", "", 42, 0, 0, tag), 1);
    EXPECT_EQ(tags.id_at(1), 2U);
    restart();
    ASSERT_EQ(server->comp_tags.count(), 2U);
    EXPECT_EQ(server->comp_tags[1]->get_name(), "ospf");
    EXPECT_EQ(server->comp_tags.id_at(1), 2U);
}

TEST_F(ServerState, KeepsTheTimeOfTheLastChange)
{
    EXPECT_STREQ(server->get_last_change(), "<NA>\n");
    server->set_dirty(1);
    EXPECT_THAT(server->get_last_change(), testing::MatchesRegex(".* ..:..:.. [0-9]{4}\n"));
    server->set_last_change("!Time: 10:30");
    server->set_dirty(0);
    EXPECT_STREQ(server->get_last_change(), "10:30");
    server->set_last_change("no colon");
    EXPECT_STREQ(server->get_last_change(), "<NA>\n");

    EXPECT_FALSE(server->is_config_dirty());
    server->config_dirty_2 = 1;
    EXPECT_TRUE(server->is_config_dirty());
}

TEST_F(ServerState, AWriterKeepsOutReadersButNotForkedSessions)
{
    wrq_lock_t* lock = nullptr;
    EXPECT_EQ(server->acquire_lock(clis_c::read_side, lock), 0);
    ASSERT_EQ(server->create_lock(1, &lock), 1);
    ASSERT_EQ(server->acquire_lock(clis_c::write_side, lock), 1);

    const auto read_ready_flag = [this] {
        wrq_lock_t* own = nullptr;
        server->create_lock(0, &own);
        return server->acquire_lock(clis_c::read_side, own) ? int(server->parse_tree_ready) : -1;
    };
    child_process_c reader(read_ready_flag);
    child_process_c forked([&] { return clis_set_forked_clic(), read_ready_flag(); });
    EXPECT_EQ(forked.wait(), 0);
    server->parse_tree_ready = 1;
    EXPECT_EQ(server->release_lock(clis_c::write_side, lock), 1);
    EXPECT_EQ(reader.wait(), 1);
    server->destroy_lock(lock);
}

/// One byte from `fd`, or 0 when none came within `milliseconds`.
char byte_from(int fd, int milliseconds)
{
    pollfd ready{fd, POLLIN, 0};
    char byte = 0;
    return poll(&ready, 1, milliseconds) == 1 && read(fd, &byte, 1) == 1 ? byte : 0;
}

TEST_F(ServerState, AReaderThatIsInsideKeepsTheWriterOutUntilItLeaves)
{
    int to_reader[2], from_children[2];
    ASSERT_EQ(pipe(to_reader), 0);
    ASSERT_EQ(pipe(from_children), 0);
    // A reader that has read often, as a shell does, reads in memory of its own.
    const auto take = [this](unsigned side) {
        wrq_lock_t* lock = nullptr;
        if (!server->create_lock(0, &lock))
            return lock;
        for (int before = 0; side == clis_c::read_side && before < 20; ++before)
            if (!server->acquire_lock(side, lock) || !server->release_lock(side, lock))
                return static_cast<wrq_lock_t*>(nullptr);
        return server->acquire_lock(side, lock) ? lock : nullptr;
    };

    child_process_c reader([&] {
        wrq_lock_t* lock = take(clis_c::read_side);
        char go = 0;
        if (!lock || write(from_children[1], "r", 1) != 1 || read(to_reader[0], &go, 1) != 1)
            return 1;
        return server->release_lock(clis_c::read_side, lock) == 1 ? 0 : 1;
    });
    ASSERT_EQ(byte_from(from_children[0], 5000), 'r');
    child_process_c writer([&] {
        wrq_lock_t* lock = take(clis_c::write_side);
        return lock && write(from_children[1], "w", 1) == 1 ? 0 : 1;
    });
    EXPECT_EQ(byte_from(from_children[0], 200), 0) << "the writer came in while a reader read";
    ASSERT_EQ(write(to_reader[1], "x", 1), 1);
    EXPECT_EQ(byte_from(from_children[0], 5000), 'w');
    EXPECT_EQ(reader.wait(), 0);
    EXPECT_EQ(writer.wait(), 0);

    // Nor does a reader that dies inside keep the writer out.
    child_process_c dying([&] {
        wrq_lock_t* lock = take(clis_c::read_side);
        if (!lock || write(from_children[1], "r", 1) != 1)
            return 1;
        pause();
        return 0;
    });
    ASSERT_EQ(byte_from(from_children[0], 5000), 'r');
    dying.kill();
    wrq_lock_t* lock = take(clis_c::write_side);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(server->release_lock(clis_c::write_side, lock), 1);
    server->destroy_lock(lock);
    for (const int fd : {to_reader[0], to_reader[1], from_children[0], from_children[1]})
        close(fd);
}

TEST(InheritModes, EntriesCoverAModeWithOrWithoutItsSubModes)
{
    const auto fq = [](std::string path) {
        std::ranges::replace(path, '|', CLI_FQ_SEPARATOR);
        return CLI_FQ_CONFIG_ROOT + path;
    };
    const unsigned with = 1;
    const unsigned without = 0;
    inherit_modes_c list;
    for (const auto& [path, kind] : {std::pair{"|vlan 1", with},
                                     {"|vlan 1", with},
                                     {"|vlan 1", without},
                                     {"|vlan 1|a", without},
                                     {"|line", without}})
        list.add_mode(fq(path).c_str(), kind);
    EXPECT_EQ(list.get_size(), 4U);

    EXPECT_TRUE(list.has_mode(fq("|vlan 1|b").c_str()));
    EXPECT_FALSE(list.has_mode(fq("|vlan 1|b").c_str(), &with));
    EXPECT_FALSE(list.has_mode(fq("|line|b").c_str()));
    EXPECT_FALSE(list.has_mode(fq("|line").c_str(), &with));
    EXPECT_TRUE(list.has_mode(fq("|vlan 1").c_str(), &without));

    list.del_mode(fq("|line").c_str(), with);
    list.del_mode_submodes(fq("|vlan 1").c_str());
    unsigned kind = 9;
    EXPECT_FALSE(list.get_fq_cmd(1, &kind));
    EXPECT_STREQ(list.get_fq_cmd(0, &kind), "\031line");
    EXPECT_EQ(kind, without);
    list.del_mode(fq("|line").c_str(), without);
    EXPECT_EQ(list.get_size(), 0U);
}

} // namespace
