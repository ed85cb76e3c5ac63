// The character classes that libtecla reads its line with, and those that the shell's code sees
// while libtecla reads.
#pragma once

/// While it lives, libtecla takes every byte from 0x80 as a letter, which is what each stands for
/// (see terminal_text.h): in the C locale such a byte is no printable character, and the editor
/// would take it for a key held with Meta, and words would end at it. Only the classes of this
/// thread's character table change.
class editor_classes_c {
public:
    editor_classes_c();
    ~editor_classes_c();
    editor_classes_c(const editor_classes_c&) = delete;
    editor_classes_c& operator=(const editor_classes_c&) = delete;

private:
    const unsigned short* m_saved;
    bool m_outermost; ///< not within a read of libtecla's, nor a call back from one
};

/// While it lives, the thread's character table is the one it had before libtecla began to read:
/// for the shell's code (key actions, completion, watched descriptors) that libtecla calls back,
/// which must see the characters as the lines that run do.
class shell_classes_c {
public:
    shell_classes_c();
    ~shell_classes_c();
    shell_classes_c(const shell_classes_c&) = delete;
    shell_classes_c& operator=(const shell_classes_c&) = delete;

private:
    const unsigned short* m_saved;
};
