// An XML library with only one of its three printers.
extern "C" int print_tlv_in_set_ver_xml(const void*)
{
    return 0;
}
