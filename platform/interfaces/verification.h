// What the owner of an interface type answers when asked whether a command may use some interfaces.
// Plain C, for the owners' libraries.
#pragma once

enum qel_intf_verdict {
    QEL_INTF_VERIFIED = 0,
    QEL_INTF_INTERNAL_ERROR = -1,
    QEL_INTF_INVALID_RANGE = -10,
    QEL_INTF_PARTIAL_RANGE = -11,
    QEL_INTF_PORT_MODE_DENIED = -12,
    QEL_INTF_RESTRICTED_VSAN = -13,
    QEL_INTF_GENERIC_ERROR = -14,
    QEL_INTF_NOT_IN_STANDBY = -15,
    QEL_INTF_SUBIF_ON_L2_PORT = -16,
    QEL_INTF_VFC_CREATION_FAILED = -17,
    QEL_INTF_PW_FROM_MEMBER = -18,
    QEL_INTF_PW_NOT_STATIC = -19,
    QEL_INTF_PW_SCALE = -20,
    QEL_INTF_SUBIF_ON_XCONNECT = -21,
    QEL_INTF_SUBIF_WITH_EFP_PUSH = -22,
    QEL_INTF_SUBIF_SCALE = -23,
    QEL_INTF_NVE_SCALE = -24,
    QEL_INTF_MGMT_NOT_DELETABLE = -25,
    QEL_INTF_PLATFORM_ERROR = 0x40E30011, ///< its text is the platform's
};
