#pragma once

#include "programs/xml/reply_document.h"

#include <functional>

/// The body of a filter: hands each XML document of standard input to `use`, and gives the exit
/// status. Input that is not XML, such as a refusal, is passed on as it is, and is a failure.
int filter_xml_input(const std::function<bool(xmlDoc& document)>& use);
