#pragma once

#include "platform/system/files.h"
#include "qel/params.h"
#include "tests/support/temp_root.h"

#include <gmock/gmock.h>

#include <deque>
#include <functional>
#include <string>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// What `action` and its children write to standard output and standard error.
std::string output_of(const std::function<void()>& action);

// Standard input reads `text` while this lives.
class typed_input_c {
public:
    explicit typed_input_c(std::string_view text);
    ~typed_input_c();

private:
    unique_fd_c m_saved;
};

// The exit code of `body`, run in a session of its own on a pseudo-terminal.
int on_terminal(const std::function<int()>& body);

// A parameter block as the dispatcher would make it, with a transport endpoint.
class test_block_c {
public:
    explicit test_block_c(std::initializer_list<std::string> texts = {});
    ~test_block_c();

    test_block_c& add(uint32_t tid, uint32_t type, const void* value, size_t length);
    param_info_cpp_* get() { return &m_block; }
    param_info_cpp_* operator->() { return &m_block; }

private:
    param_info_cpp_ m_block{};
    std::deque<param_arg_> m_args;
    std::deque<std::vector<char>> m_values;
};

// Makes tests/modules/tirel_probe available at a path of the switch.
void install_probe(std::string_view switch_path);
