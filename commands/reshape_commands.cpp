// The rows of the reshaping commands in the command table.
#include "commands/command_host.h"
#include "commands/command_table.h"
#include "commands/reshape_commands.h"

void RegisterSplitAngleCommand(); // split_angle.cpp
void RegisterGroupAngleCommands(); // group_angle.cpp
void RegisterMeasureCommands(); // measure.cpp
void RegisterMemberToolCommands(); // member_tools.cpp
void RegisterLegDirectionCommand(); // leg_direction.cpp
void RegisterShortAngleCommand(); // short_angle.cpp

void RegisterReshapeCommands()
{
    RegisterSplitAngleCommand();
    RegisterGroupAngleCommands();
    RegisterMeasureCommands();
    RegisterMemberToolCommands();
    RegisterLegDirectionCommand();
    RegisterShortAngleCommand();
    ModelCommand merge;
    merge.menuId = 32944;
    merge.run = [](ICommandHost& host, CTower& tower) { OnCombineJg(host, tower); };
    RegisterModelCommand(merge);
}
