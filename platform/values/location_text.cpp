/*
 * Turns a location record into text, building the authority first and placing it between scheme
 * and path.
 */
#include "platform/values/location_text.h"

#include "platform/values/text.h"

std::string uri_authority(const uri_info_t& uri)
{
    std::string text;
    if (uri.username[0])
        text.append(uri.username).append("@");
    text += uri.server;
    if (uri.port != 0)
        text.append(":").append(std::to_string(uri.port));
    return text;
}

std::string uri_to_string(const uri_info_t& uri)
{
    std::string text(get_text_field(uri.scheme));
    if (!text.empty())
        text += ':';
    if (const std::string authority = uri_authority(uri); !authority.empty())
        text.append("//").append(authority);
    return text.append(get_text_field(uri.path));
}
