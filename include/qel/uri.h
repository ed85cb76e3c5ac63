/* The parsed form of a file or server location, as handlers receive it. */
#pragma once

#include <stdint.h>

/* One bit for each scheme. A token of a definition allows a set of them. */
enum {
    URI_FTP = 0x1,
    URI_TFTP = 0x2,
    URI_NVRAM = 0x4,
    URI_BOOTFLASH = 0x8,
    URI_SLOT0 = 0x10,
    URI_SYSTEM = 0x20,
    URI_CORE = 0x40,
    URI_SCP = 0x80,
    URI_VOLATILE = 0x100,
    URI_SFTP = 0x200,
    URI_QUILEX = 0x400, /* the flash of a line-card chip */
    URI_LOG = 0x800,
    URI_MODFLASH = 0x1000,
    URI_IMAGE = 0x2000,
    URI_DEBUG = 0x4000,
    URI_USB1 = 0x8000,
    URI_USB2 = 0x10000,
    URI_LOGFLASH = 0x20000,
    URI_HTTP = 0x80000,
    URI_BOOTFLASH_LOCAL = 0x200000, /* bootflash, but only that of this supervisor */

    URI_ALL_LOCAL = URI_BOOTFLASH_LOCAL | URI_VOLATILE,
    URI_ALL_REMOTE = URI_FTP | URI_TFTP | URI_SCP | URI_SFTP,
    URI_NEEDS_SERVER = URI_ALL_REMOTE | URI_HTTP,
    URI_ALL = 0xFFFFF
};

/* 520 bytes. Every text is terminated within its field. */
typedef struct uri_info_t {
    uint32_t type;   /* the scheme's bit */
    char scheme[32]; /* without the colon */
    char username[32];
    char password[32];
    char server[64];
    char authority[64]; /* user, server and port as typed; never the password */
    int32_t port;       /* 0 when none was given */
    char path[256];     /* begins with '/', or is empty for the root of the scheme */
    char vrf[32];       /* routing context */
} uri_info_t;
