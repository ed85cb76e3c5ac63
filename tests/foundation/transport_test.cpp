/*
 * Exercises request and reply messaging between real processes, first through raw handles and then
 * through the command queue. A fixture binds a client in the test process and forks a service, so
 * a test can kill the service and see what the waiting side is told. Sending yields a token, and
 * that token picks the matching response out of the client's queue. The second fixture forks a
 * command server instead and collects its streamed output, result code and reply fields.
 */
#include "platform/runtime/component.h"
#include "platform/runtime/msg_que.h"
#include "platform/system/control_c.h"
#include "platform/system/files.h"
#include "platform/system/root.h"
#include "platform/transport/address.h"
#include "platform/transport/cmi.h"
#include "platform/transport/command_wire.h"
#include "platform/transport/connection.h"
#include "tests/support/temp_root.h"

#include <gmock/gmock.h>

#include <csignal>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr zeq_sap_t SERVICE = 50;
constexpr uint32_t OPCODE = 7;
constexpr uid_t STRANGER = 65534;

bool is_readable(zeq_handle_t handle)
{
    pollfd readable{handle, POLLIN, 0};
    return poll(&readable, 1, 0) == 1;
}

class Transport : public testing::Test {
protected:
    /// Starts a process that runs `serve` at the service's access point.
    void start_service(const std::function<void(zeq_handle_t)>& serve)
    {
        // The comma keeps the child in pause() after `serve` returns, so a service that answers
        // nothing still holds its access point.
        service.emplace([&] { return serve(zeq_bind(SERVICE, "service")), pause(); });
        ASSERT_TRUE(cli_wait_until(60s, [] { return zeq_sap_is_bound(SERVICE); }));
    }

    uint32_t send(std::string_view payload) const
    {
        zeq_ref_t sent = nullptr;
        EXPECT_EQ(zeq_send(client.get(), SERVICE, OPCODE, payload.data(), payload.size(), &sent),
                  0);
        return zeq_rr_token_get(zeq_message_ptr(sent).get());
    }

    /// The response's payload, or the error.
    std::string response_to(uint32_t token, cli_duration_t timeout = 60s) const
    {
        const auto response = zeq_receive(client.get(), {timeout, token});
        return response ? std::string(zeq_payload(response.get()))
                        : strerrorname_np(zeq_errno_get());
    }

    static void echo(zeq_handle_t handle)
    {
        while (const auto request = zeq_receive(handle))
            zeq_reply(handle, request.get(), zeq_payload_get(request.get()),
                      zeq_payload_size(request.get()));
    }

    temp_root_c root{200};
    zeq_binding_c client{ZEQ_SAP_ANY, "client"};
    std::optional<child_process_c> service;
};

TEST_F(Transport, EachRequestGetsItsOwnReplyAndTheOthersStayQueued)
{
    start_service(echo);
    const std::string large(1'000'000, 'x');
    // A braced list is evaluated left to right, so the requests leave in this order; asking for
    // the last reply first makes the client keep the other two.
    const uint32_t tokens[] = {send("first"), send(large), send("")};
    EXPECT_EQ(response_to(tokens[2]), "");
    EXPECT_TRUE(is_readable(client.get()));
    EXPECT_EQ(response_to(tokens[0]), "first");
    EXPECT_TRUE(response_to(tokens[1]) == large);
    EXPECT_FALSE(is_readable(client.get()));
}

TEST_F(Transport, ForkedChildrenUseTheHandleWithoutTakingEachOthersReplies)
{
    start_service(echo);
    const uint32_t parents = send("parent");
    const auto talk = [this] {
        // getpid() runs in the child, so the texts differ between children: process 4321 sends
        // 4321000 to 4321199, and a reply meant for a sibling fails the comparison.
        for (int i = 0; i < 200; ++i)
            if (const std::string text = std::to_string(getpid() * 1000L + i);
                response_to(send(text)) != text)
                return 1;
        return 0;
    };
    child_process_c children[] = {child_process_c(talk), child_process_c(talk),
                                  child_process_c(talk)};
    for (child_process_c& child : children)
        EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(response_to(parents), "parent");
}

TEST_F(Transport, SilenceDeathAndAbsenceEachGiveTheirError)
{
    start_service([](zeq_handle_t) {});
    const uint32_t token = send("anyone?");
    EXPECT_EQ(response_to(token, 5ms), "ETIMEDOUT");
    EXPECT_EQ(zeq_bind(SERVICE, "second"), -1);
    EXPECT_EQ(zeq_errno_get(), EADDRINUSE);

    service->kill();
    // The token survives its timeout; waiting on it again reports the lost connection, while a new
    // request finds nobody bound and is refused.
    EXPECT_EQ(response_to(token), "ECONNRESET");
    EXPECT_EQ(cmi_req_resp(client.get(), SERVICE, {.opcode = OPCODE}, nullptr),
              zeq_error_status(ECONNREFUSED));
}

TEST_F(Transport, ARestartedPeerIsReachedAgain)
{
    for (int life = 0; life < 2; ++life) {
        start_service(echo);
        EXPECT_EQ(response_to(send("hello")), "hello");
        service->kill();
    }
}

TEST_F(Transport, ATruncatedOrMalformedResponseIsAnError)
{
    // The test is the service here, to write raw bytes. The connection waits in the listen queue,
    // so send() can return before accept() runs on the same thread.
    const unique_fd_c listener = zeq::listen_at(SERVICE);
    for (const uint32_t length : {100u, UINT32_MAX}) {
        const uint32_t token = send("question");
        const unique_fd_c peer(accept(listener.get(), nullptr, nullptr));
        // The head promises 100 or 4294967295 bytes and 14 follow; closing the write side ends the
        // stream, so the reader cannot go on waiting.
        const zeq::frame_head_t head{length, zeq::frame_kind::response, OPCODE, token};
        cli_write_all(peer.get(), std::string(zeq_bytes(head)) + "only the start");
        shutdown(peer.get(), SHUT_WR);
        EXPECT_EQ(response_to(token), "EBADMSG");
    }
}

TEST_F(Transport, ASubscriberThatDoesNotReadNeverBlocksTheSender)
{
    // Gets 500 messages of 10000 bytes, 5 million in total, and reads none; a sender that waited
    // for room would hang.
    const zeq_binding_c deaf(ZEQ_SAP_ANY, "deaf");
    const zeq_binding_c attentive(ZEQ_SAP_ANY, "attentive");
    for (const zeq_handle_t handle : {deaf.get(), attentive.get()})
        ASSERT_EQ(zeq_options_set(handle, OPCODE, ZEQ_OPTION_SUBSCRIBE), 0);

    const std::string news(10000, 'n');
    for (int i = 0; i < 500; ++i) {
        // The opcode without a subscriber goes out first, so a missing filter would show as OPCODE
        // + 1 in the next receive.
        for (const uint32_t opcode : {OPCODE + 1, OPCODE})
            ASSERT_EQ(zeq_send(client.get(), ZEQ_SAP_SUBSCRIBERS, opcode, news.data(), news.size(),
                               nullptr),
                      0);
        const auto heard = zeq_receive(attentive.get(), {.timeout = 60s});
        ASSERT_EQ(zeq_opc_get(heard.get()), OPCODE);
        ASSERT_EQ(zeq_sender_pid(heard.get()), getpid());
    }
}

/// A component that is its own server: it needs no registration.
class Component : public Transport {
protected:
    Component()
    {
        service.emplace([] {
            cli_init("probe", "", CLI_INIT_SERVER);
            cli_register_cmd("greet", greet, nullptr);
            cli_register_cmd(
                "hang",
                [](_cli_data_t* data, void*) {
                    cli_cmd_printf(data, "started\n");
                    // The handler stays in pause(), so without the flush its text could remain
                    // unsent.
                    cli_flush(data);
                    return pause();
                },
                nullptr);
            cli_main_loop();
            return 0;
        });
        cli_wait_until(60s, [] { return zeq_sap_is_bound(ZEQ_SAP_CLI_SERVER); });
    }

    static int greet(_cli_data_t* data, void*)
    {
        const char* name = nullptr;
        if (!cli_get_string(data, "<name>", &name))
            return cli_cmd_error(data, "Nobody to greet");
        for (int i = 0; i < 20000; ++i)
            cli_cmd_printf(data, "hello %s\n", name);
        data->reply.set("uid", static_cast<int32_t>(data->uid));
        return CLI_OK_DONT_RECORD;
    }

    // `msg` is the request and then the reply, so a later call sends the earlier reply's fields
    // unless the test sets new ones. `on_output` runs after a piece is appended, while the command
    // may still be running.
    int call(
        const char* handler, const std::function<void()>& on_output = [] {})
    {
        msg_que_c queue;
        output.clear();
        const int result = queue.send(ZEQ_SAP_CLI_SERVER, handler, CLI_REASON_EXECUTE, msg, true);
        return result != CLI_OK ? result : queue.receive(msg, [&](std::string_view piece) {
            output += piece;
            on_output();
        });
    }

    msg_c msg;
    std::string output;
};

TEST_F(Component, OutputStreamsAheadOfTheReply)
{
    msg.set("<name>", "you");
    EXPECT_EQ(call("greet"), CLI_OK_DONT_RECORD);
    EXPECT_EQ(output.size(), 20000 * std::strlen("hello you\n"));
    EXPECT_EQ(msg.integer_or("uid", -1), static_cast<int32_t>(geteuid()));

    // The first reply replaced `<name>` in `msg`, so the same command now finds no name.
    EXPECT_EQ(call("greet"), CLI_ERROR);
    EXPECT_EQ(output, "% Nobody to greet\n");
    EXPECT_STREQ(msg.string_or(field::error_string), "Nobody to greet");
    EXPECT_EQ(call("unknown"), CLI_ERROR_COMMAND_NAME_NOT_FOUND);
}

TEST_F(Component, AnInterruptCountsFromWhenTheCommandIsSent)
{
    msg_que_c queue;
    ASSERT_EQ(queue.send(ZEQ_SAP_CLI_SERVER, "greet", CLI_REASON_EXECUTE, msg, true), CLI_OK);
    // Nothing clears this interrupt before call(), yet the next command gets its own result:
    // sending starts afresh.
    cmd_control_c_raise();
    EXPECT_EQ(queue.receive(msg, [](std::string_view) {}), CLI_ERROR_INTERRUPTED);
    EXPECT_EQ(call("unknown"), CLI_ERROR_COMMAND_NAME_NOT_FOUND);
}

TEST_F(Component, AWaitEndsOnInterruptTimeOutOrDeath)
{
    EXPECT_EQ(call("hang", cmd_control_c_raise), CLI_ERROR_INTERRUPTED);
    cmd_control_c_clear();
    cli_clock_set_speed(1000);
    // The server is still inside "hang" and cannot serve "greet"; the clock at a thousand times
    // its speed shortens the wait.
    EXPECT_EQ(call("greet"), CLI_ERROR_TIMEOUT);
    cli_clock_set_speed(1);

    msg_que_c queue;
    ASSERT_EQ(queue.send(ZEQ_SAP_CLI_SERVER, "greet", CLI_REASON_EXECUTE, msg, true), CLI_OK);
    service->kill();
    EXPECT_EQ(queue.cli_receive(msg, "greet"), CLI_ERROR_MSG_QUE);
    EXPECT_EQ(call("greet"), CLI_ERROR_MSG_QUE);
}

TEST_F(Component, AnotherUserIsRefusedWhateverTheMessageSays)
{
    // Only the superuser can become somebody else.
    if (geteuid() != 0)
        return;
    msg.set("<name>", "you");
    msg.set(field::sender_uid, 0);
    // Only the child gives up its rights. Nobody holds SERVICE in this fixture, so the failed bind
    // comes from the identity, not from a taken address.
    child_process_c stranger([this] {
        return setuid(STRANGER) != 0 || call("greet") != CLI_ERROR_PERMISSION ||
               zeq_bind(SERVICE, "impostor") != -1;
    });
    EXPECT_EQ(stranger.wait(), 0);
}

} // namespace
