#include "quon/cli_array_core.h"

#include <vector>

namespace {

std::vector<quon::procedure_t>& procedures()
{
    static auto& table = *new std::vector<quon::procedure_t>{nullptr};
    return table;
}

} // namespace

uint32_t quon::register_procedure(procedure_t procedure)
{
    auto& table = procedures();
    const size_t number = std::ranges::find(table, procedure) - table.begin();
    if (number == table.size())
        table.push_back(procedure);
    return number;
}

quon::procedure_t quon::find_procedure(uint32_t number)
{
    return procedures().at(number);
}
