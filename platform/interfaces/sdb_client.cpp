#include "platform/interfaces/sdb_client.h"

#include "platform/interfaces/interface_manager.h"

int fsrv_sdb_process_msg(zeq_handle_t, zeq_ref_t message)
{
    if (zeq_opc_get(message) != FSRV_SDB_REATTACH_OPCODE)
        return 0;
    im_ext_sbcr_init();
    return FSRV_SDB_MESSAGE_TAKEN;
}
