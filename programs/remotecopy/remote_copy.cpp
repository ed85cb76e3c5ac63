// The FTP and TFTP transfers of platform/uri/remote_copy.h.
#include "platform/uri/remote_copy.h"

#include "platform/aaa/password.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <curl/curl.h>

namespace {

constexpr long connect_seconds = 30;

/// Every part is set by itself, so none can pass for another.
bool fill_location(CURLU* url, const char* scheme, const uri_copy_request_t& request)
{
    const bool bare_ipv6 = request.host.find(':') != std::string::npos && request.host[0] != '[';
    const std::string host = bare_ipv6 ? "[" + request.host + "]" : request.host;
    return curl_url_set(url, CURLUPART_SCHEME, scheme, 0) == CURLUE_OK &&
           curl_url_set(url, CURLUPART_HOST, host.c_str(), 0) == CURLUE_OK &&
           curl_url_set(url, CURLUPART_PATH, request.remote_path.c_str(), CURLU_URLENCODE) ==
               CURLUE_OK;
}

} // namespace

extern "C" int remote_copy(const char* scheme, bool upload, const uri_copy_request_t* request)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(
        std::fopen(request->local_file.c_str(), upload ? "rbe" : "wbe"), std::fclose);
    const std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), curl_url_cleanup);
    const std::unique_ptr<CURL, void (*)(CURL*)> transfer(curl_easy_init(), curl_easy_cleanup);
    if (!file || !url || !transfer || !fill_location(url.get(), scheme, *request)) {
        std::printf("Cannot start the transfer\n");
        return -1;
    }

    CURL* curl = transfer.get();
    curl_easy_setopt(curl, CURLOPT_CURLU, url.get());
    curl_easy_setopt(curl, CURLOPT_PORT, static_cast<long>(request->port));
    curl_easy_setopt(curl, CURLOPT_UPLOAD, upload ? 1L : 0L);
    if (request->only_ipv6)
        curl_easy_setopt(curl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V6));
    curl_easy_setopt(curl, upload ? CURLOPT_READDATA : CURLOPT_WRITEDATA, file.get());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connect_seconds);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    if (!request->user.empty()) {
        const std::string password = request->password.empty()
                                         ? dreft_getpass("Password: ").value_or("")
                                         : request->password;
        curl_easy_setopt(curl, CURLOPT_USERNAME, request->user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    }

    CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK && !upload && std::fflush(file.get()) != 0)
        result = CURLE_WRITE_ERROR;
    if (result != CURLE_OK)
        std::printf("%s\n", curl_easy_strerror(result));
    return result;
}
