#include "platform/interfaces/patricia.h"

#include <atomic>
#include <bit>
#include <memory>

struct pt_attr_t : malloc_c {};

namespace {

template <typename pointer_t>
pointer_t load(const pointer_t& place)
{
    return std::atomic_ref(const_cast<pointer_t&>(place)).load(std::memory_order_acquire);
}

template <typename pointer_t>
void publish(pointer_t& place, pointer_t value)
{
    std::atomic_ref(place).store(value, std::memory_order_release);
}

// The leaf that agrees with the key in every bit that the tree tests.
pttype_* nearest_leaf(pttype_* const* root, uint64_t key)
{
    pttype_* node = load(*root);
    while (node && node->test_bit != 0)
        node = load(node->child[(key & node->test_bit) != 0]);
    return node;
}

std::unique_ptr<pttype_> new_node(const pt_attr_t* attr)
{
    return std::unique_ptr<pttype_>(attr ? new (attr, cli_mem_type_t::iib) pttype_ : nullptr);
}

} // namespace

pt_attr_t* pt_attr_create(placement where)
{
    return new (where, cli_mem_type_t::iib) pt_attr_t;
}

void pt_destroy(pt_attr_t* attr, pttype_* root)
{
    if (root) {
        pt_destroy(nullptr, root->child[0]);
        pt_destroy(nullptr, root->child[1]);
    }
    delete root;
    delete attr;
}

int pt_add(pt_attr_t* attr, pttype_** root, uint64_t key, void* data)
{
    pttype_* nearest = nearest_leaf(root, key);
    if (nearest && nearest->key == key) {
        if (nearest->data)
            return pt_error_duplicate;
        publish(nearest->data, data);
        return 0;
    }

    auto leaf = new_node(attr);
    if (!leaf)
        return pt_error_no_memory;
    leaf->key = key;
    leaf->data = data;
    if (!nearest) {
        publish(*root, leaf.release());
        return 0;
    }

    auto branch = new_node(attr);
    if (!branch)
        return pt_error_no_memory;
    branch->test_bit = std::bit_floor(key ^ nearest->key);
    pttype_** link = root;
    while ((*link)->test_bit > branch->test_bit)
        link = &(*link)->child[(key & (*link)->test_bit) != 0];
    const bool side = (key & branch->test_bit) != 0;
    branch->child[side] = leaf.release();
    branch->child[!side] = *link;
    publish(*link, branch.release());
    return 0;
}

int pt_delete(pttype_** root, uint64_t key)
{
    pttype_* leaf = nearest_leaf(root, key);
    if (!leaf || leaf->key != key || !leaf->data)
        return pt_error_not_found;
    publish<void*>(leaf->data, nullptr);
    return 0;
}

void* pt_lookup(pttype_* const* root, uint64_t key)
{
    const pttype_* leaf = nearest_leaf(root, key);
    return leaf && leaf->key == key ? load(leaf->data) : nullptr;
}

int pt_walk(pttype_* root, int (*visit)(pttype_*, void*), void* argument)
{
    if (!root)
        return 0;
    if (root->test_bit == 0)
        return load(root->data) ? visit(root, argument) : 0;
    const int result = pt_walk(load(root->child[0]), visit, argument);
    return result != 0 ? result : pt_walk(load(root->child[1]), visit, argument);
}
