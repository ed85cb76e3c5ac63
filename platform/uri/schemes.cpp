#include "platform/uri/schemes.h"

#include "platform/system/root.h"
#include "platform/system/syserr.h"
#include "platform/uri/locations.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace {

constexpr uri_scheme_t schemes[] = {
    {URI_BOOTFLASH, "bootflash", "/bootflash"},
    {URI_VOLATILE, "volatile", "/volatile"},
    {URI_SLOT0, "slot0", "/slot0"},
    {URI_USB1, "usb1", "/usb1"},
    {URI_USB2, "usb2", "/usb2"},
    {URI_LOGFLASH, "logflash", "/logflash"},
    {URI_MODFLASH, "modflash", "/modflash"},
    {URI_DEBUG, "debug", "/debug"},
    {URI_NVRAM, "nvram", "/nvram"},
    {URI_SYSTEM, "system", "/system"},
    {URI_IMAGE, "image", "/image"},
    {URI_CORE, "core", "/core"},
    {URI_LOG, "log", "/log"},
    {URI_QUILEX, "quilex", "/quilex"},
    {URI_FTP, "ftp", nullptr},
    {URI_TFTP, "tftp", nullptr},
    {URI_SCP, "scp", nullptr},
    {URI_SFTP, "sftp", nullptr},
    {URI_HTTP, "http", nullptr},
};

constexpr std::string_view local_servers[] = {"", "sup-local", "sup-active", "sup-1"};

} // namespace

const uri_scheme_t* uri_scheme_find(std::string_view name)
{
    const auto* found = std::ranges::find(schemes, name, &uri_scheme_t::name);
    return found != std::end(schemes) ? found : nullptr;
}

bool uri_scheme_t::is_here(std::string_view server) const
{
    return directory && std::ranges::count(local_servers, server) != 0;
}

const char* uri_map_get_scheme_from_uri_type(unsigned type)
{
    const auto* found = std::ranges::find(schemes, type, &uri_scheme_t::type);
    return found != std::end(schemes) ? found->name : nullptr;
}

const char* uri_map_scheme_directory(const char* scheme)
{
    const uri_scheme_t* found = uri_scheme_find(scheme);
    return found ? found->directory : nullptr;
}

std::string uri_map_targetfs_path_get(const char* scheme, const char* server)
{
    const uri_scheme_t* found = uri_scheme_find(scheme);
    if (!found || !found->is_here(server ? server : ""))
        return {};
    return cli_host_path(found->directory);
}

int urifs_scheme_validate(const char* scheme)
{
    const uri_scheme_t* found = uri_scheme_find(scheme);
    if (!found)
        return syserr_status(EPROTONOSUPPORT);
    struct stat status;
    if (found->directory &&
        (stat(cli_host_path(found->directory).c_str(), &status) != 0 || !S_ISDIR(status.st_mode)))
        return syserr_status(ENODEV);
    return 0;
}

int urifs_server_is_local_get(const char* scheme, const char* server, int* is_local)
{
    const uri_scheme_t* found = uri_scheme_find(scheme);
    if (!found)
        return syserr_status(EPROTONOSUPPORT);
    *is_local = found->is_here(server);
    return 0;
}
