// Clocks, memory figures and the rows of the table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

/// Seconds. The processor time is that of this process, its ended children and the given services;
/// on a busy machine it says more than the elapsed time does.
struct cost_t {
    double elapsed;
    double cpu;

    cost_t operator/(double count) const { return {elapsed / count, cpu / count}; }
};

cost_t cost_of(const std::function<void()>& work, const std::vector<pid_t>& services = {});
/// Takes `count` measurements, and gives the median of each of the two times.
cost_t median_of(int count, const std::function<cost_t()>& measure);

/// The bytes of a process's memory that no file backs: heap, stacks and written data.
double private_memory_of(pid_t pid);

constexpr double KIB = 1024;
constexpr double MIB = KIB * KIB;

/// What a row's figures are held against. The default is no target.
struct target_t {
    enum { none, at_least, at_most } kind = none;
    double value = 0;
};

void print_heading();
/// A figure by elapsed time, the same by processor time, and the ratio of the first to the target.
void print_row(const std::string& what, const char* unit, cost_t figures, target_t target = {});
/// A figure that is no time.
void print_row(const std::string& what, const char* unit, double figure, target_t target);
/// Rows for the cost of one line, as a rate; and for a cost in milliseconds.
void print_rate(const std::string& what, cost_t each, target_t target = {});
void print_time(const std::string& what, cost_t cost, target_t target = {});
void print_ratio(const std::string& what, cost_t cost, cost_t base, target_t target);

/// Throws unless the condition holds: work that went wrong must not give a figure.
void require(bool condition, const std::string& otherwise);
