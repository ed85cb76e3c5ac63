#include "cli_tparser/output/cli_itr.h"
#include "platform/log/syslog.h"
#include "platform/system/root.h"
#include "tests/support/temp_root.h"

#include <gmock/gmock.h>

#include <cstring>

#include <fcntl.h>

namespace {

constexpr const char* rows[][2] = {{"one", "abcdefghijklmnopqrstuvwxy"}, {"eleven", nullptr}};
constexpr const char* headers[] = {"Name", "Text"};
constexpr cli_itr_format_t narrow[] = {{'r', 5, 't', 0}, {'L', 4, 't', 0}};
constexpr cli_itr_format_t wrapping[] = {{'l', 3, 'w', 0}, {'l', 10, 'w', 0}};
constexpr cli_itr_format_t too_wide[] = {{'l', 40, 't', 0}, {'l', 40, 't', 0}};

cli_itr_t table()
{
    cli_itr_t itr;
    cli_itr_init(&itr);
    itr.column_count = 2;
    itr.headers = headers;
    itr.formats = narrow;
    itr.next = [](cli_itr_t*, const void* entry) -> const void* {
        return !entry ? rows[0] : entry == rows[0] ? rows[1] : nullptr;
    };
    itr.get = [](cli_itr_t*) -> const void* { return rows[1]; };
    itr.field = [](int column, const void* entry, int) {
        return static_cast<const char* const*>(entry)[column];
    };
    return itr;
}

std::string printed(cli_itr_t& itr)
{
    testing::internal::CaptureStdout();
    cli_itr_run(&itr);
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(table_printer, lays_out_tables_and_details)
{
    const temp_root_c root;
    const struct {
        void (*change)(cli_itr_t&);
        const char* output;
    } cases[] = {
        {[](cli_itr_t&) {}, "\n Name Text \n  one abcd \neleve      \n"},
        {[](cli_itr_t& t) { t.formats = wrapping, t.headers = nullptr; },
         "\none abcdefghij\n    klmnopqrst\n    uvwxy\nele \n"},
        {[](cli_itr_t& t) { t.formats = too_wide, t.detail = 1; },
         "\nName : one\n  Text : abcdefghijklmnopqrstuvwxy\n\n\nName : eleven\n  Text : \n\n\n"},
        {[](cli_itr_t& t) { t.single_entry = t.detail = 1, t.headers = nullptr; },
         "\n : eleven\n   : \n\n"},
        {[](cli_itr_t& t) {
             t.single_entry = t.detail = 1;
             t.get = [](cli_itr_t*) -> const void* { return nullptr; };
             t.post = [](cli_itr_t*) { std::printf("after"); };
         },
         "No entries found matching your query\nafter"},
        {[](cli_itr_t& t) {
             t.pre = [](cli_itr_t*, char* text) { return std::strcpy(text, "no"), 0; };
         },
         "no\n"},
        {[](cli_itr_t& t) { cli_itr_init(&t)->text = [](cli_itr_t*) { return "100%s"; }; },
         "100%s"},
        {[](cli_itr_t& t) { t.formats = too_wide; }, ""},
        {[](cli_itr_t& t) { t.formats = nullptr, t.column_count = 0; }, ""},
        {[](cli_itr_t& t) { t.next = nullptr; }, ""},
        {[](cli_itr_t& t) { t.single_entry = 1, t.get = nullptr; }, ""},
    };
    for (const auto& [change, output] : cases) {
        cli_itr_t itr = table();
        change(itr);
        EXPECT_EQ(printed(itr), output);
    }
    EXPECT_THAT(root.read(CLI_SYSLOG_PATH),
                testing::HasSubstr("cli_itr_sanitize: Sum of widths(82) > 80"));
}

TEST(table_printer, shares_the_screen_without_formats_and_can_run_again)
{
    cli_itr_t itr = table();
    itr.formats = nullptr;
    const std::string output = printed(itr);
    EXPECT_EQ(output.find("Text"), 1 + 40u);
    EXPECT_EQ(printed(itr), output);
}

TEST(table_printer, ends_a_line_at_a_piece_that_does_not_fit_and_closes_its_descriptor)
{
    const temp_root_c root;
    static const std::string huge(CLI_ITR_LINE_SIZE, 'x');
    cli_itr_t itr = table();
    itr.single_entry = itr.detail = 1;
    itr.field = [](int, const void*, int) { return huge.c_str(); };
    itr.fd = creat(cli_host_path("/tmp/table").c_str(), 0600);
    EXPECT_EQ(printed(itr), "");
    EXPECT_EQ(root.read("/tmp/table"), "\nName : \n");
    EXPECT_EQ(fcntl(itr.fd, F_GETFD), -1);
}
