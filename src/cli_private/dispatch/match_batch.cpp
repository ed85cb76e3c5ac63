/*
 * Collects commands for one component as serialised messages inside a single TLV list, then sends
 * the list in one go and deals with the answers. match_send fills the list and match_send_batch
 * empties it, either by handling it in this process or through a queue. Both ways lead to
 * process_batched_tlv, which updates the configuration database, the failed ranges and the job's
 * state. Notifiees are told after that, because the failed ranges decide which commands they hear
 * about. The job's state outlives the single batch, so later results also depend on earlier
 * batches.
 */
#include "cli_private/dispatch/match_batch.h"

#include "cli_private/common/host_util.h"
#include "cli_private/grammar/command_token_data.h"
#include "cli_private/modes/cli_comp_tag.h"
#include "cli_private/running_config/cli_nv_db.h"
#include "cli_private/running_config/line_expansion.h"
#include "platform/interfaces/interface_args.h"
#include "platform/interfaces/interface_manager.h"
#include "platform/log/debug.h"
#include "platform/runtime/component.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/system/wrq.h"
#include "platform/values/fq.h"

#define LOG_DEBUG_HERE(format, ...)                                                                \
    cli_syslog(LOG_DEBUG, "%s:%d " format, __func__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)

namespace {

// Counted for every entry on top of its image, as each entry carries its own header and label.
constexpr size_t entry_overhead = tlv_ptrs_c::TLV_OVERHEAD + field::batched_message.size();
/// A batch is sent before its entries reach this; the rest is room for the sender's field.
constexpr size_t full_length = 120791 - field::sender_sap.size();
constexpr int batch_timeout = 30;
// The whole wait for a component to register, 5 * 500 = 2500 ms, and not the pause between two
// looks.
constexpr std::chrono::milliseconds registration_wait{5 * 500};

/// These notifiees take long, and must have finished before the next command comes.
constexpr std::string_view awaited_handlers[] = {"launcher_if_ip_pim_sparse_cmd",
                                                 "launcher_if_ipv6_pim_sparse_cmd"};
constexpr int awaited_timeout = 400;

// An entry's value is itself a serialised message, so this gives an independent copy that can be
// changed without touching the batch.
msg_c message_of(const tlv_c& entry)
{
    msg_c msg;
    msg.deserialize(entry.value(), entry.length());
    return msg;
}

// Loops over a batch need this test, since send_to also puts a field::sender_sap TLV into the same
// list.
bool is_entry(const tlv_c* tlv)
{
    return tlv->type == tlv_type::batched_message;
}

std::string logged_line(const tlv_ptrs_c& fields)
{
    return cli_first_word(fields.string_or(field::command_line));
}

} // namespace

uint32_t cli_batch_failed_interface(const tlv_ptrs_c& msg, const failed_ranges_* failed)
{
    // Run by run: a range from a message may have millions of members.
    const std::span<const cmd_range_t> members = cmd_mrange_list_get(failed);
    // Carries the place in the message from one call to the next, so that each pass of the loop
    // gets the following range.
    unsigned position = 0;
    if_range_t range{};
    while (!members.empty() &&
           cli_iget_interface_range(msg, "/exec/configure:<interface>", &position, &range))
        for (const if_index_run_t& run : if_range_runs(range))
            for (const cmd_range_t& member : members)
                if (member.low <= run.last && run.first <= member.high)
                    return std::max(member.low, run.first);
    // Two ranges overlap when each starts no later than the other ends, and the higher start is
    // their first common index. A run 10-20 against a failed member 15-30 gives 15, against 5-12
    // it gives 10, and against 21-30 nothing.
    return 0;
}

// The database and the failed ranges are kept as plain pointers and not released here, so both
// must outlive the matcher.
match_batch_comp_tag_c::match_batch_comp_tag_c(const char* component, const char* tag, nv_db_c* db,
                                               unsigned interface_rule, failed_ranges_* failed)
    : match_comp_tag_c(component, tag, interface_rule), m_db(db), m_failed(failed)
{
}

// The wait, access point and filter arguments are ignored, since nothing is sent for a single
// command. The caller's message is changed: it gains the command name and the reason, which the
// receiver needs once the message is only an entry in a list.
int match_batch_comp_tag_c::match_send(const char* full_name, command_token_data_c& command,
                                       int reason, msg_c& msg, int, zeq_sap_t, filter_c*)
{
    if (!is_mine(full_name, command))
        return CLI_OK;
    std::string image;
    // The size is checked before the batch is touched, so an oversized command neither triggers a
    // send nor disturbs what is collected. An image of exactly MAX_COMMAND bytes still passes.
    if (!msg.set(field::command, command.command_name.view()) || !msg.set(field::reason, reason) ||
        !msg.serialize(image) || image.size() > MAX_COMMAND) {
        LOG_DEBUG_HERE("Failed to serialize the message..\n");
        return CLI_ERROR;
    }

    // The new entry is counted before it is added. If it would bring the total to full_length or
    // beyond, the earlier entries leave first and this one starts the next batch.
    if (m_length + entry_overhead + image.size() >= full_length) {
        const int result = match_send_batch(full_name);
        // A partial failure does not stop the job, so the new command is still collected. Other
        // negative results do, including the CLI_ERROR that means nothing in the job has been
        // applied yet.
        if (result < 0 && result != CLI_ERROR_PARTIAL_BATCH) {
            LOG_DEBUG_HERE("Failed to send a batch to comp %s, error %d", full_name, result);
            return result;
        }
    }
    if (!m_batch.add(tlv_type::batched_message, field::batched_message, image.data(),
                     image.size())) {
        LOG_DEBUG_HERE("Failed to add to batch.\n");
        return CLI_ERROR;
    }
    // Counted only after the add has succeeded, so that m_length keeps matching the entries in
    // m_batch.
    m_length += entry_overhead + image.size();
    return CLI_OK;
}

int match_batch_comp_tag_c::match_send_batch(const char* full_name)
{
    // The last flush of a job may find nothing left, for example right after match_send has sent a
    // full batch. It must still report the earlier batches, so it returns the job's result, or
    // CLI_OK if no batch was ever acknowledged.
    if (m_batch.empty()) {
        LOG_DEBUG_HERE("Not sending a batched message to component %s - no config", full_name);
        return m_state == state_t::unacknowledged ? CLI_OK : job_result();
    }

    int result = CLI_OK;
    if (cli_component_g.full_name == full_name) {
        result = process_locally();
    } else {
        zeq_sap_t sap = 0;
        // The wait below runs between wrq_before_yield and wrq_after_yield. Each look at the
        // registry reverses that for its own duration and then restores it, so the calls stay
        // paired however often the test runs.
        const auto is_registered = [&] {
            wrq_after_yield();
            sap = cli_get_comp_sap(get_full_tag_name().c_str());
            wrq_before_yield();
            return sap != 0;
        };
        wrq_before_yield();
        const bool registered = cli_wait_until(registration_wait, is_registered);
        wrq_after_yield();
        // Not an early return: the access point is still 0, which send_to treats as an unbound
        // component, so the commands are recorded.
        if (!registered)
            LOG_DEBUG_HERE("Maximum No of retries reached -%d ", 5);
        // Returns before the clearing below, so the entries and their counted length both stay for
        // another call.
        if (sap < 0) {
            LOG_DEBUG_HERE("Cannot send to a component(%s) with no sap.", full_name);
            return CLI_ERROR;
        }
        msg_que_c own_queue;
        result = send_to(sap, full_name, m_recv_queue ? *m_recv_queue : own_queue);
    }
    // Cleared only now because recording and notifying read the entries from m_batch. This happens
    // whatever the result was, so a later call does not send the same commands again.
    m_batch.clear();
    m_length = 0;
    return result;
}

int match_batch_comp_tag_c::process_locally()
{
    tlv_ptrs_c acknowledgements;
    const int count = msg_que_c::process_batched_msg(m_batch, acknowledgements);
    const int result = process_batched_tlv(acknowledgements, count);
    // The result covers the job so far and not just this batch. CLI_ERROR means that no command
    // has been applied yet, so there is nothing to tell the notifiees.
    if (result != CLI_ERROR)
        batch_send_notifiees();
    return result;
}

int match_batch_comp_tag_c::send_to(zeq_sap_t sap, const char* full_name, msg_que_c& recv_queue)
{
    recv_queue.open(64, 0, "CLIS Batch Ach recv queue");
    // Tells the component where to send its acknowledgement, so the queue must be open before
    // this. The room for this field was already kept free in full_length.
    m_batch.set(field::sender_sap, recv_queue.get_sap());
    std::string image;
    m_batch.serialize(image);
    msg_c msg;
    msg.set_payload(std::move(image));
    msg.set_timeout(batch_timeout);

    // Access point 0 skips the send and takes the same path as a component that turns out to be
    // unbound.
    int result = sap == 0 ? CLI_OK_UNBOUND_COMPONENT
                          : cli_send_command_sap(sap, CLI_BATCH_HANDLER, CLI_REASON_EXECUTE, msg, 1,
                                                 1, nullptr, &recv_queue, m_send_queue);
    if (result == CLI_BATCH_ACKNOWLEDGED) {
        result = process_batched_reply(&msg);
        // Without a readable acknowledgement it is unknown which commands were applied, so the
        // notifiees are told nothing.
        if (result != CLI_ERROR && result != CLI_ERROR_BAD_BATCH_ACK)
            batch_send_notifiees();
    } else if (result == CLI_OK_UNBOUND_COMPONENT || result == CLI_ERROR_TIMEOUT) {
        cli_debug_history("log: %s: Component(%s) %s unbound. Processing messages.(%d)", __func__,
                          full_name, result == CLI_ERROR_TIMEOUT ? "timed out" : "unbound", result);
        // Done whatever m_record_on_ack says, because no acknowledgement will come to trigger the
        // recording. The job's state is left as it was.
        record_whole_batch();
    } else {
        LOG_DEBUG_HERE("Got an error sending the batch: %d\n", result);
    }
    return result;
}

void match_batch_comp_tag_c::record_whole_batch()
{
    for (const tlv_c* entry : m_batch)
        if (is_entry(entry))
            record(message_of(*entry));
}

// Rebuilds the full command from its parent modes and field::command_line, using the last part of
// field::fq_command if that field is absent. Nothing is stored without a database, when the
// command cannot be split, or when it has no configuration form.
void match_batch_comp_tag_c::record(const tlv_ptrs_c& fields)
{
    std::string_view parent;
    std::string_view line;
    if (!m_db || !cli_fq_split(fields.string_or(field::fq_command), parent, line))
        return;
    std::string fq;
    cli_fq_append_cmd(parent, fields.string_or(field::command_line, line.data()), fq);
    if (const char* conf = cli_fq_get_conf(fq.c_str()))
        m_db->handle_single_cmd(conf, fields.string_or(field::comment, nullptr),
                                fields.integer_or(field::command_crypt), 0, 0);
}

int match_batch_comp_tag_c::process_batched_reply(msg_c* reply)
{
    if (!reply || !reply->is_raw()) {
        LOG_DEBUG_HERE("Reply is not a batched ack!");
        return CLI_ERROR_BAD_BATCH_ACK;
    }
    tlv_ptrs_c acknowledgements;
    // An empty list is refused as well. Passed on, it would count as neither success nor failure,
    // and update_state would turn a fresh job into all_failed.
    if (!acknowledgements.deserialize(reply->payload().data(), reply->payload().size()) ||
        acknowledgements.empty()) {
        LOG_DEBUG_HERE("Couldn't deserialize batched ack.");
        return CLI_ERROR_BAD_BATCH_ACK;
    }
    // This counts all TLVs and not only the entries, which is enough as an upper limit.
    return process_batched_tlv(acknowledgements, static_cast<int>(acknowledgements.count()));
}

int match_batch_comp_tag_c::process_batched_tlv(tlv_ptrs_c& acknowledgements, int count)
{
    bool successes = false;
    bool failures = false;
    for (const tlv_c* entry : acknowledgements) {
        // The order of the tests matters: only entries use up the count. With a count of 2, a
        // foreign TLV followed by three entries leads to the first two entries being handled.
        if (!is_entry(entry) || count-- <= 0)
            continue;
        const msg_c acknowledgement = message_of(*entry);
        // Starting from CLI_OK makes an acknowledgement without a result field count as a success.
        int32_t result = CLI_OK;
        if (!acknowledgement.get(field::result, &result))
            cli_syslog(LOG_DEBUG, "%s: Ack doesn't have a return field.\n", __func__);
        (result < 0 ? failures : successes) = true;
        if (result < 0) {
            note_failure(acknowledgement, result);
            continue;
        }
        CLI_TRACE(trace_bit::general, "Command <%s> dispatched successfully",
                  logged_line(acknowledgement).c_str());
        // CLI_OK_DONT_RECORD still counts as applied for the job's state; only the recording is
        // left out.
        if (m_record_on_ack && result != CLI_OK_DONT_RECORD)
            record(acknowledgement);
    }
    return update_state(successes, failures);
}

void match_batch_comp_tag_c::note_failure(const tlv_ptrs_c& acknowledgement, int result)
{
    const char* fq = acknowledgement.string_or(field::fq_command);
    const char* error = acknowledgement.string_or(field::error_string);
    // Kept for the whole job. A failure without error text leaves it empty, so the next one that
    // has a text fills it.
    if (m_first_error.empty())
        m_first_error = error;
    cli_debug_history("log: %s: Command <%s> returned error: %s(error code %d)", __func__,
                      logged_line(acknowledgement).c_str(), error, result);

    std::string interface;
    uint32_t member = 0;
    // The interface is tried first, and the VLAN only when the command names no interface. Either
    // one is added as a range with a single member, which batch_send_notifiees later compares with
    // the commands.
    if (m_failed && cli_fq_get_interface(fq, interface)) {
        if (const int status =
                im_get_ifindex_frm_iod(im_get_if_by_name(interface.c_str()), &member))
            cli_debug_history("log: %s: Couldn't get the ifindex of interface %s,                  "
                              "                error: %d ",
                              __func__, interface.c_str(), status);
        else
            cmd_mrange_range_add(m_failed, member, member);
    } else if (m_failed && cli_fq_get_vlan_id(fq, member)) {
        cmd_mrange_range_add(m_failed, member, member);
    }
    // With m_record_on_ack set, a failed command was never stored, so there is nothing to take
    // back.
    if (m_db && !m_record_on_ack)
        m_db->del_command(fq);
}

// Merges one batch into the job. If the state is all_applied and the next batch brings only
// failures, both flags are true and the job becomes partly_applied, which no later batch can
// change.
int match_batch_comp_tag_c::update_state(bool successes, bool failures)
{
    const bool any_applied =
        successes || m_state == state_t::all_applied || m_state == state_t::partly_applied;
    const bool any_failed =
        failures || m_state == state_t::all_failed || m_state == state_t::partly_applied;
    m_state = !any_applied ? state_t::all_failed
              : any_failed ? state_t::partly_applied
                           : state_t::all_applied;
    return job_result();
}

// An unacknowledged job would also yield CLI_ERROR here, which is why match_send_batch checks for
// that state first.
int match_batch_comp_tag_c::job_result() const
{
    if (m_state == state_t::all_applied)
        return CLI_OK;
    return m_state == state_t::partly_applied ? CLI_ERROR_PARTIAL_BATCH : CLI_ERROR;
}

void match_batch_comp_tag_c::batch_send_notifiees()
{
    if (!m_command || !m_tags || m_command->notifiees.empty())
        return;
    // The tags may change while we wait for a notifiee.
    std::vector<std::string> notifiees;
    // Collects the display names of the registered components that the command lists, leaving out
    // those whose process is dead.
    for (const char* name : m_command->notifiees)
        for (const comp_tag_c* tag : *m_tags)
            if (tag->get_name() == name && !cli_is_proc_dead(tag->get_epid()))
                notifiees.emplace_back(tag->get_display_name().view());

    for (const tlv_c* entry : m_batch) {
        if (!is_entry(entry))
            continue;
        msg_c msg = message_of(*entry);
        // The name in field::original_command wins over the one the command was batched under.
        const std::string handler =
            msg.string_or(field::original_command, msg.string_or(field::command));
        // One failed member is enough to drop the whole command for all notifiees: for a range 1-4
        // of which 3 failed, none of them hears about 1, 2 or 4 either.
        if (const uint32_t index = cli_batch_failed_interface(msg, m_failed)) {
            cli_syslog(LOG_DEBUG,
                       "%s: Command %s failed for interface %d, notifiee will not be sent",
                       __func__, handler.c_str(), static_cast<int>(index));
            continue;
        }
        const bool waits = std::ranges::count(awaited_handlers, handler) > 0;
        if (waits)
            msg.set_timeout(awaited_timeout);
        for (const std::string& notifiee : notifiees) {
            // Each notifiee gets a fresh copy, so that nothing a send does to the message reaches
            // the next one. The result of the send is not looked at and does not affect the job.
            msg_c copy = msg;
            cli_send_command(notifiee.c_str(), handler.c_str(), CLI_REASON_NOTIFY, copy, waits,
                             nullptr);
        }
    }
}
