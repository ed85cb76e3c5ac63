// The list of every form in which the commands of a mode can be typed.
#pragma once

class mode_c;
struct _cli_data_t;

/// Prints the list for `mode` and, with the argument "recurse", for the modes below it. It also
/// obeys "<component>", "<max-per-cmd>", "has-xml-out" and "detail". The list can be very long, so
/// a child process prints it, which Ctrl-C simply ends.
int print_command_list(_cli_data_t* data, mode_c& mode);
