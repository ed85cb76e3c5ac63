#pragma once

#include "platform/values/string.h"

#include <string>

/// The server state as it stands when this is made, to go back to before each input: the bytes of
/// the server's segment, and the reader's list of loaded files. Building the state anew takes far
/// longer than most inputs. Only for the process that writes the segment.
class server_snapshot_c {
public:
    server_snapshot_c();

    /// Puts the state back, and gives the name of the definition file that the next input may load.
    /// Two names take turns: a component's token ids are counted anew only when the component
    /// changes.
    std::string restore();

private:
    std::string m_segment;
    string_array_c m_loaded_files;
    bool m_odd = false;
};
