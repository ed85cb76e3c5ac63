// The GLib containers that this layer's interfaces name, for headers that need no more of GLib.
#pragma once

using GSList = struct _GSList;
using GHashTable = struct _GHashTable;
