// The matcher with which the CLI server applies many commands to one component at a time.
//
// A batch is a list of TLVs labelled field::batched_message, each the image of one command's
// message, and field::sender_sap; it travels as a raw payload to CLI_BATCH_HANDLER. Its
// acknowledgement has one such TLV per command, the image of: field::result, field::command_line,
// field::fq_command, field::command_crypt and, after a failure, field::error_string.
#pragma once

#include "cli_private/dispatch/match.h"

class comp_tag_ptrs_c;
class nv_db_c;
struct failed_ranges_;

/// Lives as long as one configuration job, whose outcome is the result of its last
/// `match_send_batch`.
class match_batch_comp_tag_c : public match_comp_tag_c {
public:
    static constexpr size_t MAX_PAYLOAD = 120832;
    static constexpr size_t MAX_COMMAND = 16384;

    enum class state_t { unacknowledged, all_applied, partly_applied, all_failed };

    /// `db` is kept in step with the acknowledgements, and `failed` gets the interfaces and VLANs
    /// of the commands that fail. Either may be null.
    match_batch_comp_tag_c(const char* component, const char* tag, nv_db_c* db,
                           unsigned interface_rule, failed_ranges_* failed);

    void set_send_q(msg_que_c* queue) { m_send_queue = queue; }
    void set_recv_q(msg_que_c* queue) { m_recv_queue = queue; }
    /// On: a command is recorded once it is acknowledged. Off: the owner has recorded it already,
    /// and it is deleted again if it fails.
    void set_record_on_ack(bool on) { m_record_on_ack = on; }
    /// The definition of the batched commands and the registered components. Without both no
    /// notifiee is told.
    void set_token_data(const command_token_data_c* command) { m_command = command; }
    void set_comp_tags(const comp_tag_ptrs_c* tags) { m_tags = tags; }

    using match_comp_tag_c::match_send;
    /// Collects the command, after sending the batch so far if that is full. 0 when collected, or
    /// not for this matcher; otherwise the failure, and the command is not collected.
    int match_send(const char* full_name, command_token_data_c& command, int reason, msg_c& msg,
                   int wait, zeq_sap_t sap, filter_c* filter) override;

    /// Sends what is collected. For the job so far: 0, CLI_ERROR_PARTIAL_BATCH, or CLI_ERROR when
    /// everything failed; else the send's own result. An unbound or silent component's commands
    /// are recorded, for it to get when it is back. Only a component without access point leaves
    /// the batch collected.
    int match_send_batch(const char* full_name);
    int process_batched_reply(msg_c* reply);
    int process_batched_tlv(tlv_ptrs_c& acknowledgements, int count);
    void batch_send_notifiees();

    state_t get_state() const { return m_state; }
    size_t get_batch_size() const { return m_batch.count(); }
    /// What the component said about the first command of the job that failed.
    const std::string& get_first_error() const { return m_first_error; }

private:
    int process_locally();
    int send_to(zeq_sap_t sap, const char* full_name, msg_que_c& recv_queue);
    void record_whole_batch();
    void record(const tlv_ptrs_c& fields);
    void note_failure(const tlv_ptrs_c& acknowledgement, int result);
    int update_state(bool successes, bool failures);
    int job_result() const;

    tlv_ptrs_c m_batch;
    size_t m_length = 0; ///< what the batch's TLVs count towards the payload
    nv_db_c* m_db;
    failed_ranges_* m_failed;
    bool m_record_on_ack = false;
    const command_token_data_c* m_command = nullptr;
    const comp_tag_ptrs_c* m_tags = nullptr;
    state_t m_state = state_t::unacknowledged;
    std::string m_first_error;
    msg_que_c* m_send_queue = nullptr;
    msg_que_c* m_recv_queue = nullptr;
};

/// The first member of a command's interface-mode ranges ("/exec/configure:<interface>") that is
/// among the failed ones; 0 when none is.
uint32_t cli_batch_failed_interface(const tlv_ptrs_c& msg, const failed_ranges_* failed);
