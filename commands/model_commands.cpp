// The rows of the input menu's modelling commands in the command table.
#include "commands/model_commands.h"

#include "commands/command_host.h"
#include "commands/command_table.h"
#include "platform/ui.h"

namespace {

// Builds the command rows one by one and hands them to RegisterModelCommand. Commands that work on
// picked parts come from OnePick or TwoPicks, which fill in the pick code, filter, prompts and a
// step that checks the number of picks before it indexes them. Commands without picks carry just a
// menu id and a run function. Where a command ends differently from its helper's defaults, the
// row's fields are overridden before it is registered.
constexpr int32_t kFilterPoints = 1;
constexpr int32_t kFilterLines = 2;

// A row whose step takes one pick.
ModelCommand OnePick(uint32_t menuId, int32_t code, std::optional<int32_t> filter, const char* prompt,
    int (*step)(ICommandHost&, CTower&, CPart*))
{
    ModelCommand c;
    c.menuId = menuId;
    c.pickCode = code;
    c.arming.filter = filter;
    c.arming.prompt = prompt;
    c.picks = 1;
    c.step = [step](ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks) {
        // An empty pick list gives 0, the same result as a step that refused, so picks[0] is not
        // read without a pick.
        return picks.empty() ? 0 : step(host, tower, picks[0]);
    };
    c.afterOnFailure = CMD_AFTER_DESELECT | CMD_AFTER_REPAINT;
    return c;
}

// A row whose step takes two picks; the second pick is asked for with its own prompt.
ModelCommand TwoPicks(uint32_t menuId, int32_t code, std::optional<int32_t> filter, const char* prompt,
    const char* secondPrompt, int (*step)(ICommandHost&, CTower&, CPart*, CPart*))
{
    ModelCommand c;
    c.menuId = menuId;
    c.pickCode = code;
    c.arming.filter = filter;
    c.arming.prompt = prompt;
    c.picks = 2;
    // The lambda below outlives this call, so it holds the prompt as its own CString.
    CString second = secondPrompt;
    c.onPick = [second](ICommandHost&, int32_t n) {
        // n is the number of picks made so far: at 1 the second prompt appears and the command
        // waits, at 2 the step runs.
        if (n >= 2)
            return CommandPickProgress::run;
        if (!second.IsEmpty())
            ShowPrompt(second);
        return CommandPickProgress::wait;
    };
    c.step = [step](ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks) {
        // The order of picking is the order of the arguments: FinishOffsetNode, for example, gets
        // the node first and the angle second.
        return picks.size() < 2 ? 0 : step(host, tower, picks[0], picks[1]);
    };
    c.afterOnFailure = CMD_AFTER_DESELECT | CMD_AFTER_REPAINT;
    return c;
}

} // namespace

void RegisterModelingCommands()
{
    ModelCommand ctrl;
    ctrl.menuId = 40035;
    ctrl.run = [](ICommandHost& host, CTower& tower) { OnCtrlPoint(host, tower); };
    RegisterModelCommand(ctrl);

    RegisterModelCommand(OnePick(32788, kPickDivideJg, kFilterLines, "请选择一根待分角钢!", FinishJgDivideNode));
    ModelCommand cross = OnePick(32789, kPickDivideCross, kFilterPoints, "请选择一个交叉节点!", FinishCrossJgDivideNode);
    // The reverse of OnePick's setting: selection and view are reset after success, and a failed
    // step adds no such action.
    cross.after = CMD_AFTER_DESELECT | CMD_AFTER_REPAINT;
    cross.afterOnFailure = 0;
    RegisterModelCommand(cross);
    RegisterModelCommand(TwoPicks(32791, kPickDivideNodes, std::nullopt, "请选择角钢上的两个待等分节点!",
        "请选择角钢上的第二个待等分节点!", FinishDivideNode));

    RegisterModelCommand(TwoPicks(32795, kPickCrossNode, std::nullopt, "请选择两根共工作面交叉角钢!",
        "请选择第二根交叉角钢!", FinishCrossNode));
    ModelCommand offset = TwoPicks(32796, kPickOffsetNode, std::nullopt,
        "请首先选择一个偏移基准节点，然后选择一根基准角钢作为偏移方向!", "请选择一根基准角钢作为偏移方向!",
        FinishOffsetNode);
    // Replaces the handler made by TwoPicks, because here the second pick also needs a text: it
    // explains the red mark before the step runs.
    offset.onPick = [](ICommandHost&, int32_t n) {
        if (n >= 2) {
            ShowPrompt("红色标记表示偏移点沿基准角钢上偏移方向(起始端方向)");
            return CommandPickProgress::run;
        }
        ShowPrompt("请选择一根基准角钢作为偏移方向!");
        return CommandPickProgress::wait;
    };
    offset.after = CMD_AFTER_DESELECT;
    offset.afterOnFailure = CMD_AFTER_REPAINT;
    offset.afterStep = [](ICommandHost& host) { host.ClearMarks(); };
    RegisterModelCommand(offset);
    RegisterModelCommand(TwoPicks(32798, kPickEqualHeightNode, std::nullopt, "请选择等高基准节点!",
        "请选择等高点所在的角钢!", FinishEqualHeightNode));
    ModelCommand axis = OnePick(32927, kPickAxisCoordNode, kFilterLines, "请选择轴向坐标不变点所在的角钢!",
        FinishAxisCoordNode);
    axis.afterOnFailure = CMD_AFTER_DESELECT;
    RegisterModelCommand(axis);

    ModelCommand front;
    front.menuId = 32792;
    front.run = [](ICommandHost& host, CTower& tower) { OnFrontCrossNodes(host, tower); };
    RegisterModelCommand(front);
    ModelCommand side;
    side.menuId = 32794;
    side.run = [](ICommandHost& host, CTower& tower) { OnSideCrossNodes(host, tower); };
    RegisterModelCommand(side);

    RegisterModelCommand(OnePick(32774, kPickSubdivide, std::nullopt, "请选择要分段的塔材!", SegmentJg));

    ModelCommand whole;
    whole.menuId = 32790;
    // OnWholeTowerPos gets no host, so the document is marked modified here, after the
    // recalculation.
    whole.run = [](ICommandHost& host, CTower& tower) {
        OnWholeTowerPos(tower);
        host.SetDocModified();
    };
    RegisterModelCommand(whole);
    ModelCommand single = OnePick(32959, kPickSingleJgPos, kFilterLines, "请选择需要重新到位的角钢", FinishSingleJgPos);
    // This row brings its own failure text. It deselects after success, while the failure flags of
    // 0 leave the selection alone.
    single.failureMessage = "单角钢到位计算失败";
    single.after = CMD_AFTER_DESELECT;
    single.afterOnFailure = 0;
    RegisterModelCommand(single);
}
