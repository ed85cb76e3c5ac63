// The routing context in which the session's programs run. clic_vrf_name_to_id_to_env, which
// exports it, is in common/session_seam.h.
#pragma once

/// The session's VRF; from malloc, or null for the default one.
extern "C" char* g_clic_vrf_name;
