#pragma once

/// The text of the help command, in sections.
constexpr char CLI_HELP_TOPICS_FILE[] = "/orva/etc/routing-sw/cli/help.txt";
/// Held by whoever starts or stops the switch's services, for as long as that takes.
constexpr char CLI_SERVICES_LOCK[] = "/var/run/qelctl.lock";

/// Makes the root with a switch's directories, and links its program directory to the
/// installation's. What is there already stays. False, with errno set, on failure.
bool cli_lay_out_root();
