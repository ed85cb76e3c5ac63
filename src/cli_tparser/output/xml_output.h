// Switching the session's output between text and XML.
#pragma once

class clic_c;

/// The printers of the XML library.
enum xml_printer_t : int {
    XML_PRINTER_SET_VERSION = 1,   ///< in the name space of g_xml_set_version
    XML_PRINTER_VALIDATION = 2,    ///< also any number that names no other
    XML_PRINTER_BUILD_VERSION = 3, ///< in the name space of g_xml_bld_version
};

extern "C" {
/// Name-space versions: the software's, the default, and the one that the user has chosen.
extern char g_xml_bld_version[32];
extern char g_xml_old_version[32];
extern char g_xml_set_version[32];
}

/// Switches this process's XML printing. When the printer cannot be loaded it says so, and the
/// format stays as it was.
void cli_force_xml_2(int on, int printer);
/// The same, and the components are told with every command. Returns 0.
int clic_force_xml_1(clic_c* session, int on, int printer);

/// Tells the components which format the session's output has.
void clic_announce_output_format(clic_c& session, bool xml);
