/*
 * Turns a status number into words for people. Fixed texts are looked up first; what they don't
 * cover is tried as an errno value wrapped in either of two status encodings.
 */
#include "platform/system/syserr.h"

#include "platform/interfaces/interface_manager.h"
#include "platform/interfaces/verification.h"
#include "platform/runtime/service_records.h"
#include "platform/transport/zeq.h"

#include <cstring>

namespace {

constexpr struct {
    int status;
    const char* text;
} status_texts[] = {
    {0, "success"},
    {im_error_no_interface, "no such interface"},
    {im_error_unavailable, "interface state is not available"},
    {QEL_INTF_PLATFORM_ERROR, "Interface is not supported on this platform"},
    {service_status::not_for_profiles, "a profile cannot hold this command"},
    {service_status::not_permitted, "permission denied"},
    {service_status::not_stored, "the command could not be stored in the profile"},
};

} // namespace

const char* syserr2str(int status)
{
    for (const auto& known : status_texts)
        if (known.status == status)
            return known.text;
    // The low twelve bits are only a candidate. Encoding them again must give back the whole
    // status, or a foreign status ending in 2 would read as a missing file.
    const int error = status & 0xfff;
    const bool from_errno = status == zeq_error_status(error) || status == syserr_status(error);
    return from_errno ? std::strerror(error) : "unknown error";
}
