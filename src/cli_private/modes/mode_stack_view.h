#pragma once

/// What help and completion see of a session's stack of entered modes. Index 0 is the bottom,
/// "/exec"; the last entry is the current mode.
class mode_stack_view_c {
public:
    static constexpr int top_entry = -1;

    virtual int get_size() const = 0;
    virtual const char* mode_name_at(int index) const = 0;
    /// While the stack is virtual, the entries below the base of its section are out of reach.
    virtual bool is_virtual() const = 0;
    virtual bool is_virtual_base_at(int index) const = 0;
    /// Notes the entry in whose mode the line is being looked up, or `top_entry`.
    virtual void set_current_mode_index(int index) = 0;

protected:
    ~mode_stack_view_c() = default;
};
