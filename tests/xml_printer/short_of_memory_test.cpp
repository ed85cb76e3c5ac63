// The XML printer of the shell, short of memory, says that the document is lost: it neither ends
// the shell nor prints part of a document, or none, without a word.
#include "platform/system/root.h"
#include "platform/values/tlv.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <libxml/xmlmemory.h>

namespace {

// The allocators below read these flags on every call, so a test can make memory run out between
// two calls of the printer.
bool libxml_fails = false;
bool new_fails = false;

void* failing_malloc(size_t size)
{
    return libxml_fails ? nullptr : std::malloc(size);
}

void* failing_realloc(void* block, size_t size)
{
    return libxml_fails ? nullptr : std::realloc(block, size);
}

char* failing_strdup(const char* text)
{
    return libxml_fails ? nullptr : strdup(text);
}

void* allocate(std::size_t size)
{
    if (new_fails)
        throw std::bad_alloc();
    // malloc(0) may return null, so a size of zero asks for one byte and null always means
    // failure.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

constexpr char text[] = "leaf1-of-the-second-row";

using printer_t = int (*)(const tlv_ptrs_c*);

class xml_printer : public testing::Test {
protected:
    void SetUp() override
    {
        // libxml2 must get its allocators before it allocates anything, hence before the library
        // is loaded; std::free fits because the blocks come from malloc or realloc.
        ASSERT_EQ(xmlMemSetup(std::free, failing_malloc, failing_realloc, failing_strdup), 0);
        m_library = dlopen(cli_module_path("libkostrel.so").c_str(), RTLD_NOW);
        ASSERT_NE(m_library, nullptr) << dlerror();
        m_print = reinterpret_cast<printer_t>(dlsym(m_library, "print_tlv_in_set_ver_xml"));
        ASSERT_NE(m_print, nullptr);
        // Longer than a string keeps without the heap.
        m_fields.add(new tlv_c(tlv_type::text, "hostname", text, sizeof text));
    }
    // The flags are global and a test can end early, so they are cleared here too.
    void TearDown() override { libxml_fails = new_fails = false; }

    tlv_ptrs_c m_fields;
    printer_t m_print = nullptr;
    void* m_library = nullptr;
};

TEST_F(xml_printer, ADocumentThatFindsNoRoomIsReportedLostAndTheNextIsWhole)
{
    struct case_t {
        const char* name;
        bool* failing;
        // True makes memory fail from the first row on, false only in the call that ends the
        // document.
        bool while_adding;
        const char* message;
    };
    const case_t cases[] = {
        {"libxml2, adding", &libxml_fails, true, "could not be built: not enough memory"},
        {"libxml2, writing", &libxml_fails, false, "could not be written: not enough memory"},
        {"new, adding", &new_fails, true, "could not be built: not enough memory"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        *c.failing = c.while_adding;
        const int added = m_print(&m_fields);
        // A second row after a failed one must fail as well, since the document is already lost.
        const int added_after = m_print(&m_fields);
        *c.failing = true;
        // A null set ends the document and prints it, so this call must report the loss even when
        // both rows went in.
        const int printed = m_print(nullptr);
        *c.failing = false;
        // Memory is available again by now, which fetching the captured text needs.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(c.message));
        EXPECT_EQ(printed, -1);
        // Two failed rows give -1 + -1 = -2; when only writing fails, both rows return 0.
        EXPECT_EQ(added + added_after, c.while_adding ? -2 : 0);

        testing::internal::CaptureStdout();
        EXPECT_EQ(m_print(&m_fields), 0);
        EXPECT_EQ(m_print(nullptr), 0);
        const std::string whole = testing::internal::GetCapturedStdout();
        EXPECT_THAT(whole, testing::HasSubstr("<hostname>leaf1-of-the-second-row</hostname>"));
        // The first and last match coincide only if the element occurs once, so no row of the lost
        // document has leaked into this one.
        EXPECT_EQ(whole.find("<hostname>"), whole.rfind("<hostname>"));
    }
}

} // namespace

#include "tests/support/allocation_functions.h"
