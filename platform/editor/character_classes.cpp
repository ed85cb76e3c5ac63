#include "platform/editor/character_classes.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace {

/// The table of this thread outside libtecla's reads; null when it does not read.
thread_local const unsigned short* outside_editor = nullptr;

/// The classes of `normal` (indexed from -128, for a char of either sign, to 255), with every byte
/// from 0x80 a printable letter; -1 stays EOF.
const unsigned short* classes_beyond_ascii(const unsigned short* normal)
{
    constexpr unsigned short beyond_ascii_classes = _ISprint | _ISgraph | _ISalpha | _ISalnum;
    static std::array<unsigned short, 384> table{};
    static const bool filled = [&] {
        for (int c = -128; c < 256; ++c) {
            const bool beyond_ascii = (c < 0 && c != EOF) || c >= 0x80;
            table[static_cast<size_t>(c + 128)] =
                static_cast<unsigned short>(normal[c] | (beyond_ascii ? beyond_ascii_classes : 0));
        }
        return true;
    }();
    static_cast<void>(filled);
    return table.data() + 128;
}

} // namespace

editor_classes_c::editor_classes_c()
    : m_saved(*__ctype_b_loc()), m_outermost(outside_editor == nullptr)
{
    if (m_outermost)
        outside_editor = m_saved;
    *__ctype_b_loc() = classes_beyond_ascii(outside_editor);
}

editor_classes_c::~editor_classes_c()
{
    *__ctype_b_loc() = m_saved;
    if (m_outermost)
        outside_editor = nullptr;
}

shell_classes_c::shell_classes_c() : m_saved(*__ctype_b_loc())
{
    if (outside_editor)
        *__ctype_b_loc() = outside_editor;
}

shell_classes_c::~shell_classes_c()
{
    *__ctype_b_loc() = m_saved;
}
