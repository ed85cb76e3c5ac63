// The features that are switched on.
#pragma once

#include "platform/values/string.h"
#include "quon/cli_rvd_array.h"

class feature_c : public malloc_c {
public:
    explicit feature_c(const char* name) : m_name(name) {}

    const string_c& get_name() const { return m_name; }

    /// The stored form, as rvd_array wants it. A feature that is read back is put in shared memory.
    static int serialize(feature_c* feature, void* buffer, uint32_t* length);
    static feature_c* deserialize(const void* image, uint32_t length);

private:
    string_c m_name;
};

class feature_ptrs_c : public rvd_array<feature_c*, ARRAY_DELETES> {
public:
    /// 1 with the new feature in `out`. 0 when the name is there already (`out` is left alone), or
    /// memory ran out or the store refused it (`out` is null).
    int add(const char* name, feature_c*& out);
    feature_c* find(const char* name) const;
    /// 1 when a feature was deleted; 0 also when the store could not forget it, which then stays.
    unsigned del(const char* name);

    using rvd_array::count;
    /// For a feature named by a path such as "/a/x": how many features end in the same component.
    /// 0 for any other.
    unsigned count(const feature_c* feature) const;

    /// Adds the features in `store` that are not here yet, each under its stored id.
    void restore_from_rvd(rvd2_handle_t store);

private:
    /// A feature that must be stored is not added when the store cannot take it.
    int add(const char* name, feature_c*& out, uint32_t id, bool must_store);
};
