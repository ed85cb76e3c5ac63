// A Patricia tree from 64-bit keys to pointers, which can live in a segment.
//
// Other processes may search it while its one writer changes it: a change is a single store, and a
// deleted key keeps its node until the tree is destroyed.
#pragma once

#include "platform/memory/malloc.h"

#include <cstdint>

struct pttype_ : malloc_c {
    uint64_t key = 0;
    void* data = nullptr;  ///< of a leaf; null once its key is deleted
    uint64_t test_bit = 0; ///< the bit that tells a branch's two sides apart; 0 in a leaf
    pttype_* child[2] = {};
};

/// Says where a tree's nodes are allocated.
struct pt_attr_t;

constexpr int pt_error_no_memory = -1;
constexpr int pt_error_duplicate = -2;
constexpr int pt_error_not_found = -3;

/// Null when that memory is full or absent.
pt_attr_t* pt_attr_create(placement where);
/// Frees the nodes and the attribute, but not the data.
void pt_destroy(pt_attr_t* attr, pttype_* root);

/// Both give 0 or an error code.
int pt_add(pt_attr_t* attr, pttype_** root, uint64_t key, void* data);
int pt_delete(pttype_** root, uint64_t key);

/// The data of a key; null when the tree does not hold it.
void* pt_lookup(pttype_* const* root, uint64_t key);

/// Visits the keys in ascending order until `visit` gives non-zero, which is then the result.
int pt_walk(pttype_* root, int (*visit)(pttype_* node, void* argument), void* argument);
