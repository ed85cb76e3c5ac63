// The jobs that send many commands: to the members of a list, to a component that has come back,
// and to undo what a command does away with.

#include "cli_private/dispatch/match_batch.h"
#include "cli_private/running_config/nv_parsed_line.h"
#include "platform/runtime/failed_ranges.h"
#include "platform/runtime/server_requests.h"
#include "platform/values/fq.h"
#include "platform/values/text.h"
#include "programs/clis/proxy.h"

#include <map>
#include <utility>

namespace {

/// Collects commands in one batch for each instance that is to get any.
class batch_job_c {
public:
    /// With `records`, what the components acknowledge goes into the running configuration, and
    /// with `notifies` also the notifiees of the commands are told.
    batch_job_c(server_t& server, bool records, bool notifies = true)
        : m_server(server), m_records(records), m_notifies(records && notifies)
    {
    }

    /// `msg` brings the sender's fields. With `only`, no other instance gets the command.
    void add(const parsed_command_t& command, msg_c& msg, const receiver_t* only = nullptr)
    {
        // Has to come before receivers_of, which reads the tag and parent from the message. It
        // also replaces what the previous command left there, so one message can serve a whole
        // job.
        command.fill(msg);
        // When the one wanted instance is not of the command's own component, it can only be a
        // notifiee. It is then taken as the receiver directly, because receivers_of looks for
        // instances of the command's component, and it gets the command with CLI_REASON_NOTIFY.
        const bool notifies = only && !(command.definition->component == only->name);
        const auto receivers =
            notifies ? std::vector{*only} : m_server.parser.receivers_of(*command.definition, msg);
        // The failure is noted and the loop below does nothing, so the job's other commands still
        // go out.
        if (receivers.empty())
            fail(CLI_ERROR_CANT_OPEN_MSG_QUE);
        // The batch of one instance tells the notifiees, or they would hear of it from each.
        bool told = false;
        for (const receiver_t& receiver : receivers) {
            // With `only`, the lookup may still find sibling instances of the same component; they
            // are passed over.
            if (only && receiver.full_name != only->full_name)
                continue;
            match_batch_comp_tag_c& batch = batch_for(receiver);
            // The exchange runs only if notifiees are to be told, and lets just the first
            // receiver's batch have the definition. With three receivers, one batch tells them and
            // two do not.
            if (m_notifies && !std::exchange(told, true))
                batch.set_token_data(command.definition);
            note(batch.match_send(receiver.full_name.c_str(), *command.definition,
                                  notifies ? CLI_REASON_NOTIFY : CLI_REASON_EXECUTE, msg, 1,
                                  receiver.sap, nullptr));
        }
    }

    void fail(int result, const std::string& why = {})
    {
        // The last code wins but the first non-empty text is kept. After a failure with the text
        // "x" and then one without text, the job has the second code and the text "x".
        m_failure = result;
        if (m_error.empty())
            m_error = why;
    }

    /// Sends the rest. 0, CLI_OK_SOME_FAILED, or the failure of everything.
    int finish()
    {
        // Set if at least one batch was taken in whole or in part. It separates a partial failure
        // from a complete one.
        bool any_applied = false;
        for (auto& [full_name, batch] : m_batches) {
            // A failed batch does not stop the loop: the remaining instances still get theirs.
            const int result = batch.match_send_batch(full_name.c_str());
            note(result, batch.get_first_error());
            any_applied = any_applied || result >= 0 || result == CLI_ERROR_PARTIAL_BATCH;
        }
        // One instance succeeding and another failing gives CLI_OK_SOME_FAILED. If none succeeded,
        // the failure's own code is returned. A command that failed to parse counts as a failure
        // here too, as it was noted before.
        return m_failure == CLI_OK || !any_applied ? m_failure : CLI_OK_SOME_FAILED;
    }

    const std::string& error() const { return m_error; }
    // Not const, because the caller fills in the kind and name before putting it into a reply.
    failed_ranges_& failed() { return m_failed; }

private:
    match_batch_comp_tag_c& batch_for(const receiver_t& receiver)
    {
        // try_emplace builds a batch only for a full name not seen before. Without `m_records` the
        // batch gets no database to write to. All batches share `m_failed`, so failed members from
        // different instances end up in one list.
        const auto [entry, is_new] =
            m_batches.try_emplace(receiver.full_name, receiver.name.c_str(), receiver.tag.c_str(),
                                  m_records ? &m_server.db : nullptr, 0, &m_failed);
        if (is_new) {
            entry->second.set_record_on_ack(m_records);
            entry->second.set_comp_tags(&m_server.state.comp_tags);
        }
        return entry->second;
    }

    void note(int result, const std::string& why = {})
    {
        // Results of zero or more are successes and leave an earlier failure in place.
        if (result < 0)
            fail(result, why);
    }

    server_t& m_server;
    bool m_records;
    bool m_notifies;
    // Keyed by the instance's full name, so two instances of one component have separate batches.
    std::map<std::string, match_batch_comp_tag_c> m_batches;
    failed_ranges_ m_failed;
    int m_failure = CLI_OK;
    std::string m_error;
};

/// A recorded command. The database changes while a job waits, so jobs work from copies.
struct recorded_t {
    std::string fq;
    // Points into the command's definition and is not a copy, unlike `fq`.
    const char* mode;
};

void collect(nv_rec_c& parent, const std::string& parent_fq, const char* component,
             std::vector<recorded_t>& found)
{
    // A parent is added before its children, so the list can be replayed forwards to enter modes
    // in order, or walked backwards to undo the innermost lines first. Children are visited even
    // if the parent is not for the component.
    for (const auto& child : parent.children()) {
        const std::string fq = parent_fq + CLI_FQ_SEPARATOR + child->get_cmd_line();
        if (child->get_cmd_data()->is_target(component))
            found.push_back({fq, child->get_cmd_data()->mode_name.c_str()});
        collect(*child, fq, component, found);
    }
}

std::string negation_of(const std::string& fq)
{
    // Without a separator rfind gives npos, and adding one wraps to 0, so the whole text is taken
    // as the line. Only the last line changes: "shutdown" becomes "no shutdown", and "no shutdown"
    // becomes "shutdown".
    const size_t start = fq.rfind(CLI_FQ_SEPARATOR) + 1;
    const bool negated = std::string_view(fq).substr(start).starts_with("no ");
    return std::string(fq).replace(start, negated ? 3 : 0, negated ? "" : "no ");
}

/// What the command `fq` does away with, in the order it was listed.
std::vector<recorded_t> expunged_by(server_t& server, const std::string& fq, bool whole_mode)
{
    std::vector<recorded_t> found;
    const std::string parent = fq.substr(0, fq.rfind(CLI_FQ_SEPARATOR));
    const std::string_view line = cli_fq_get_command(std::string_view(fq));
    if (whole_mode) {
        // Only a "no" line can do away with a mode. Its positive form finds the record, and
        // everything recorded below is listed, but not the record itself.
        const std::string entering = negation_of(fq);
        if (nv_rec_c* record = line.starts_with("no ")
                                   ? server.db.find_single_cmd(cli_fq_get_conf(entering.c_str()))
                                   : nullptr)
            collect(*record, entering, nullptr, found);
        return found;
    }

    // Otherwise the line may change an interface's layer, and with it the mode its recorded lines
    // must be valid in.
    std::string interface;
    nv_rec_c* record = server.db.find_single_cmd(cli_fq_get_conf(parent.c_str()));
    if (!record || !cli_fq_get_interface(fq, interface))
        return found;
    const char* new_mode = server.parser.interface_mode(interface, nv_layer_set_by(line));
    // Lists the direct children that the new mode has no definition for. Without a new mode
    // nothing is listed.
    for (const auto& child : record->children())
        if (new_mode && !server.parser.definition_of(new_mode, child->get_cmd_line().c_str()))
            found.push_back({parent + CLI_FQ_SEPARATOR + child->get_cmd_line(),
                             child->get_cmd_data()->mode_name.c_str()});
    return found;
}

} // namespace

void configure_members(server_t& server, const request_t& request)
{
    // The shell tells the notifiees of a command in the mode of another list.
    batch_job_c job(server, true, is_inside_range(request.msg));
    // A copy, since job.add rewrites it for each member while the original request is still read
    // below.
    msg_c msg = request.msg;
    parsed_command_t command;
    const auto members = server.parser.members_of(request.msg.string_or(field::fq_command));
    if (members.empty())
        job.fail(CLI_ERROR_INVALID_COMMAND);
    // A member that does not parse is noted and the others are still configured. The result then
    // tells a partial failure from a full one.
    for (const std::string& member : members) {
        std::string name;
        if (server.parser.parse(member, command))
            job.add(command, msg);
        else if (cli_fq_get_interface(member, name))
            job.fail(CLI_ERROR, "The command is not valid for " + name);
        else
            job.fail(CLI_ERROR_INVALID_COMMAND);
    }

    const int result = job.finish();
    msg_c reply;
    if (!job.failed().members.empty()) {
        // Asked of the request itself, as the arguments in `msg` are by now those of the last
        // member.
        const bool of_vlans =
            request.msg.has_tlv(tlv_type::integer_list, "/exec/configure:<vlan-id-create-delete>");
        job.failed().kind =
            of_vlans ? failed_range_kind_t::integers : failed_range_kind_t::interfaces;
        job.failed().name = of_vlans ? "<vlan-id-create-delete>" : "<interface>";
        cmd_failed_ranges_put(reply, job.failed());
    }
    if (!job.error().empty()) {
        request.print("% " + job.error() + "\n");
        reply.set(field::error_string, job.error());
    }
    request.finish(result, reply);
}

void replay_to_component(server_t& server, const receiver_t& receiver)
{
    // Gathered in full before anything is sent.
    std::vector<recorded_t> recorded;
    collect(server.db.get_root(), CLI_FQ_CONFIG_ROOT, receiver.name.c_str(), recorded);

    // Does not record: these lines come from the running configuration already, and no other
    // notifiees are told.
    batch_job_c job(server, false);
    msg_c msg;
    parsed_command_t command;
    for (const auto& [fq, mode] : recorded) {
        // The recorded mode is given to the parser in place of the one it would work out from the
        // parent.
        if (!server.parser.parse(fq, command, mode))
            job.fail(CLI_ERROR_INVALID_COMMAND);
        else if (command.definition->handler_kind == handler_kind_t::component)
            job.add(command, msg, &receiver);
    }
    if (const int result = job.finish(); result != CLI_OK)
        cli_syslog(LOG_ERR, "%s did not take all of its configuration (%d) %s",
                   receiver.full_name.c_str(), result, job.error().c_str());
}

void dispatch_negations(server_t& server, const request_t& request)
{
    const std::string fq = full_fq(request.msg.string_or(field::fq_command));
    std::vector<std::string> members = server.parser.members_of(fq);
    // A command that is not a list is handled as a list of one.
    if (members.empty())
        members.push_back(fq);

    int count = 0;
    msg_c msg = request.msg;
    parsed_command_t command;
    for (const std::string& member : members) {
        // Worked out anew for each member, after the negations of the member before it have been
        // sent. A non-zero options field asks for the whole mode.
        const auto expunged = expunged_by(server, member, request.msg.integer_or(field::options));
        // Innermost and latest first, each awaited: a line may depend on those before it.
        for (auto line = expunged.rbegin(); line != expunged.rend(); ++line) {
            // Lines whose negation does not parse, or that no component handles, are skipped and
            // not counted.
            if (!server.parser.parse(negation_of(line->fq), command, line->mode) ||
                command.definition->handler_kind != handler_kind_t::component)
                continue;
            // One job for each line, so that finish sends it before the next is begun.
            batch_job_c job(server, true);
            job.add(command, msg);
            // The first failure ends the request without a count; negations already sent are not
            // taken back.
            if (job.finish() != CLI_OK)
                return request.finish(CLI_ERROR);
            ++count;
        }
    }
    msg_c reply;
    reply.set(field::count, count);
    request.finish(CLI_OK, reply);
}
