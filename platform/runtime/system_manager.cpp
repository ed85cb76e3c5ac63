/*
 * Sends the shell daemon a request to save the configuration, reads the answer, and prepares a
 * service's directory below /tmp.
 */
#include "platform/runtime/system_manager.h"

#include "platform/system/files.h"
#include "platform/system/root.h"

#include <cerrno>

int sysmgrcmn_nbs_fast_write_mem(zeq_handle_t handle, uint32_t number, zeq_ref_t* sent)
{
    const sysmgr_fast_write_t request{number, 0};
    if (zeq_send(handle, ZEQ_SAP_SHELL_DAEMON, SYSMGR_FAST_WRITE_OPCODE, &request, sizeof request,
                 sent) < 0)
        return zeq_error_status(zeq_errno_get());
    return 0;
}

int sysmgrcmn_nbr_fast_write_mem(zeq_ref_t answer, int* status)
{
    // An answer that can't be read as the record becomes an EBADMSG status, so the caller gets a
    // status either way, both returned and in `*status`.
    const auto* record = zeq_payload_as<sysmgr_fast_write_t>(answer);
    return *status = record ? record->status : zeq_error_status(EBADMSG);
}

std::string sysmgrcmn_tmp_directory_uri_get(const char* service)
{
    // The service's processes belong to many users, as those of /tmp itself do.
    constexpr mode_t shared_by_all = 01777;
    std::string directory = cli_host_path(std::string("/tmp/") + service);
    cli_make_directories(directory, shared_by_all);
    return directory;
}
