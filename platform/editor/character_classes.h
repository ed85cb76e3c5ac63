// The character classes that libtecla reads its line with.
#pragma once

/// While it lives, the editor takes every byte from 0x80 as a letter, which is what each stands
/// for (see terminal_text.h): in the C locale such a byte is no printable character, and the editor
/// would take it for a key held with Meta, and words would end at it. Only the classes of this
/// thread's character table change, and only while the editor reads.
class text_beyond_ascii_c {
public:
    text_beyond_ascii_c();
    ~text_beyond_ascii_c();
    text_beyond_ascii_c(const text_beyond_ascii_c&) = delete;
    text_beyond_ascii_c& operator=(const text_beyond_ascii_c&) = delete;

private:
    const unsigned short* m_saved;
};
