// The texts of the platform's status codes.
#pragma once

/// The status of a platform service that failed with a system error number.
constexpr int syserr_status(int error)
{
    return 0x40550000 | (error & 0xfff);
}

/// Never null. A status made from an error number gives that number's text. The table knows the
/// codes of every folder, so it lies with the highest of them (platform/runtime/status_texts.cpp).
extern "C" const char* syserr2str(int status);
