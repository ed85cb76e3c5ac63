#pragma once

#include <type_traits>
#include <utility>

/// Gives a variable another value, or lets it be changed, for the length of a scope.
template <typename T>
class scoped_value_c {
public:
    explicit scoped_value_c(T& variable) : m_variable(variable), m_saved(variable) {}
    scoped_value_c(T& variable, std::type_identity_t<T> value)
        : m_variable(variable), m_saved(std::exchange(variable, std::move(value)))
    {
    }
    ~scoped_value_c() { m_variable = std::move(m_saved); }
    scoped_value_c(const scoped_value_c&) = delete;
    scoped_value_c& operator=(const scoped_value_c&) = delete;

private:
    T& m_variable;
    T m_saved;
};

/// Runs an action on every way out of a scope.
template <typename Action>
class scope_exit_c {
public:
    explicit scope_exit_c(Action action) : m_action(std::move(action)) {}
    ~scope_exit_c() { m_action(); }
    scope_exit_c(const scope_exit_c&) = delete;
    scope_exit_c& operator=(const scope_exit_c&) = delete;

private:
    Action m_action;
};
