#pragma once

/// A growable, terminated text for listings. The buffer is null until the first append, and the
/// user's to `free`.
struct mystr_t {
    int length;
    int capacity;
    char* buffer;
};

void mystr_init(mystr_t* text);

/// These give the new length, or 0 when memory ran out, with the text as it was.
int mystr_add(mystr_t* text, char c);
int mystr_add(mystr_t* text, const char* more);
/// Appends blanks; 0 also for a count below 1.
int mystr_indent(mystr_t* text, int count);

char mystr_index(const mystr_t* text, int index);
/// 0 when empty.
char mystr_last(const mystr_t* text);
int mystr_len(const mystr_t* text);
char* mystr_string(const mystr_t* text);
