// Checks and conversions of parameter text. None keeps state; any thread may call them.
#pragma once

#include <cstdint>
#include <memory>

enum { TIREL_ALIGN_LEFT = 1, TIREL_ALIGN_RIGHT = 2 };
enum { TIREL_ORDER_FORWARD = 1, TIREL_ORDER_REVERSED = 2 };
enum { TIREL_PREFIX_MANDATORY = 1, TIREL_PREFIX_FORBIDDEN = 2, TIREL_PREFIX_OPTIONAL = 3 };

struct tirel_token_list_t {
    static constexpr int max_words = 512;

    int count;
    char* words[max_words + 1]; // a null follows the last
    int offsets[max_words];     // of each word's first character in the line
};

extern "C" {

// The words of a line, or null when it has none. Null or empty delimiters, or a blank among them,
// stand for all white space. A word that begins with a double quote runs to the next and loses
// both; a quoted stretch inside a word keeps them and ends the word.
tirel_token_list_t* tirel_str_split(const char* line, const char* delimiters);
void tirel_token_list_free(tirel_token_list_t* list);

// The value of a hexadecimal digit. The caller has checked that it is one.
int xtoi(int c);

// The pieces between delimiters, odd ones padded with a leading '0'. Free with g_strfreev.
char** tirel_hex_split(const char* text, const char* delimiters, int max_pieces);

// Hexadecimal text, in groups split by ':' or '.', as `size` bytes from malloc; null when it does
// not fit. tirel_chkx checks such a text and returns its number of bytes, or -500.
unsigned char* tirel_atox(const char* text, int size, int alignment);
int tirel_chkx(const char* text, const char* allowed, int prefix_rule);

// The same for groups of one or two bytes between any delimiters. The check counts groups.
unsigned char* tirel_atox_new(const char* text, const char* delimiters, int size, int group_size,
                              int order);
int tirel_chkx_new(const char* text, const char* delimiters, unsigned max_group_size,
                   int prefix_rule);

// 0 when low <= value <= high, else -500.
int tirel_check_uint_bounds(uint32_t value, uint32_t low, uint32_t high);
}

struct token_list_deleter_t {
    void operator()(tirel_token_list_t* list) const { tirel_token_list_free(list); }
};
using token_list_ptr = std::unique_ptr<tirel_token_list_t, token_list_deleter_t>;
