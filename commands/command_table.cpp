// The modelling commands' table.
#include "commands/command_table.h"

namespace {

std::vector<ModelCommand>& Table()
{
    static std::vector<ModelCommand> table;
    return table;
}

} // namespace

void RegisterModelCommand(ModelCommand command)
{
    // A replaced row keeps its place in the table.
    for (ModelCommand& row : Table()) {
        if (row.menuId == command.menuId) {
            row = std::move(command);
            return;
        }
    }
    // Growing the table can move its rows, so a pointer from either Find function holds good only
    // until a new menu entry is registered.
    Table().push_back(std::move(command));
}

const std::vector<ModelCommand>& ModelCommands()
{
    return Table();
}

const ModelCommand* FindModelCommandByMenu(uint32_t menuId)
{
    for (const ModelCommand& row : Table())
        if (row.menuId == menuId)
            return &row;
    return nullptr;
}

const ModelCommand* FindModelCommandByPickCode(int32_t code)
{
    // Direct commands carry -1, so without this test -1 would find the first of them.
    if (code < 0)
        return nullptr;
    for (const ModelCommand& row : Table())
        if (row.pickCode == code)
            return &row;
    return nullptr;
}
