// The command table: every entry of the menus, tool bars and context menus, handled or greyed
// until the subsystem that owns its command step is built.
//
// How to keep it: when you give a greyed command its handler (CMainFrame::SetCommandHandler or a
// handler of your subsystem registered with the frame), change its row here from W::<subsystem>
// to H in the same change. When every command of a subsystem is handled, set its `built` to true
// in kSubsystems below: from then on the test fails for any of its entries that is still greyed.
// A new menu entry, button or context-menu entry needs a row here too. The test is
// tests/app/command_table_test.cpp; it says which row disagrees with the program and why.
#include "app/command_table.h"

#include <iterator>

namespace {

using W = CommandWaits;
constexpr CommandScope F = CommandScope::Frame;
constexpr CommandScope T = CommandScope::Tree;
constexpr CommandWaits H = CommandWaits::None;

// In menu order (standalone, client, part editor), then the buttons and context-menu entries that
// no menu holds. The comment is the entry's menu path or where it stands.
constexpr CommandTableRow kRows[] = {
    { F, 57600, H }, // 文件/新建
    { F, 57601, H }, // 文件/打开...
    { F, 32992, H }, // 文件/加载任务
    { F, 40011, H }, // 文件/更新数据
    { F, 32993, H }, // 文件/重新登录
    { F, 57603, H }, // 文件/保存
    { F, 57604, H }, // 文件/另存为...
    { F, 32797, H }, // 文件/属性...
    { F, 32948, H }, // 文件/应力接口/Pemra数据...
    { F, 32965, H }, // 文件/应力接口/Roxa数据
    { F, 33006, H }, // 文件/输出/EXCEL材料表
    { F, 33023, H }, // 文件/输出/文本材料表数据
    { F, 33024, H }, // 文件/输出/文本螺栓表数据
    { F, 33028, H }, // 文件/输出/XML材料表数据
    { F, 33029, H }, // 文件/输出/XML螺栓表数据
    { F, 32982, H }, // 文件/输出BMP...
    { F, 32800, H }, // 文件/实体图
    { F, 32975, H }, // 文件/坐标系
    { F, 32988, H }, // 文件/显示角钢线方向
    { F, 32995, H }, // 文件/显示所有构件
    { F, 32983, H }, // 文件/构件编辑器
    { F, 33008, H }, // 文件/数据完整性校验
    { F, 33021, H }, // 文件/冗余数据检测
    { F, 32984, H }, // 文件/发送短消息
    { F, 57665, H }, // 文件/退出
    { F, 57643, H }, // 编辑/撤消
    { F, 32950, H }, // 编辑/开窗选择
    { F, 57642, H }, // 编辑/全选
    { F, 32957, H }, // 编辑/隐去构件
    { F, 32938, H }, // 编辑/构件属性/角钢&&节点
    { F, 32781, H }, // 编辑/构件属性/连接
    { F, 32868, H }, // 编辑/搜索构件
    { F, 33005, H }, // 编辑/查询螺栓相关构件
    { F, 32866, H }, // 编辑/删除角钢节点
    { F, 32864, H }, // 编辑/删除指定构件
    { F, 32961, H }, // 编辑/删除连接
    { F, 32968, H }, // 编辑/删除角钢接头
    { F, 32987, H }, // 编辑/删除塔脚板
    { F, 32888, H }, // 编辑/成组修改图层名
    { F, 32856, H }, // 编辑/修正螺栓
    { F, 32896, H }, // 编辑/修正指定角钢螺栓
    { F, 32839, H }, // 编辑/导入指定构件
    { F, 32841, H }, // 编辑/移出当前视图
    { F, 32991, H }, // 编辑/构件授权
    { F, 40035, H }, // 输入/控制点...
    { F, 32788, H }, // 输入/定义中间点/等分点/角钢等分点
    { F, 32789, H }, // 输入/定义中间点/等分点/交叉斜材等分点
    { F, 32791, H }, // 输入/定义中间点/等分点/普通等分点
    { F, 32792, H }, // 输入/定义中间点/交叉点/正面塔身斜材交叉点
    { F, 32794, H }, // 输入/定义中间点/交叉点/侧面塔身斜材交叉点
    { F, 32795, H }, // 输入/定义中间点/交叉点/普通交叉点
    { F, 32796, H }, // 输入/定义中间点/偏移点
    { F, 32798, H }, // 输入/定义中间点/等高点
    { F, 32927, H }, // 输入/定义中间点/轴向坐标不变点
    { F, 32774, H }, // 输入/塔材分段...
    { F, 32775, H }, // 输入/连接塔材
    { F, 335, H }, // 输入/打断角钢
    { F, 32887, H }, // 输入/定义主材四边形
    { F, 32860, H }, // 输入/角钢制弯
    { F, 32884, H }, // 输入/端头制弯
    { F, 32814, H }, // 输入/打碎制弯组合
    { F, 32944, H }, // 输入/合并角钢
    { F, 32901, H }, // 输入/转换为组合角钢
    { F, 33010, H }, // 输入/去除角钢开合角
    { F, 32978, H }, // 输入/指定配材号...
    { F, 32790, H }, // 输入/全塔到位
    { F, 32959, H }, // 输入/单角钢到位
    { F, 32876, H }, // 输入/计算角钢肢方向
    { F, 32954, H }, // 视图/透视图
    { F, 32782, H }, // 视图/正面
    { F, 32784, H }, // 视图/背面
    { F, 32786, H }, // 视图/左侧面
    { F, 32785, H }, // 视图/右侧面
    { F, 32874, H }, // 视图/展开角钢面
    { F, 32964, H }, // 视图/展开轮廓面
    { F, 32878, H }, // 视图/任意面/新建工作平面...
    { F, 32861, H }, // 视图/任意面/导出构件列表
    { F, 32862, H }, // 视图/任意面/导入构件列表
    { F, 32880, H }, // 视图/任意面/导出当前视图
    { F, 32881, H }, // 视图/任意面/导入视图
    { F, 32955, H }, // 视图/空状态
    { F, 32771, H }, // 视图/全显
    { F, 32958, H }, // 视图/恢复
    { F, 32777, H }, // 视图/开窗
    { F, 32778, H }, // 视图/平移
    { F, 32779, H }, // 视图/缩放
    { F, 32780, H }, // 视图/旋转
    { F, 32972, H }, // 视图/控制中心...
    { F, 32990, H }, // 视图/节点中心
    { F, 32980, H }, // 视图/刷新屏幕
    { F, 32962, H }, // 视图/模型操作树
    { F, 40073, H }, // 设计/连接板/节点板
    { F, 32830, H }, // 设计/连接板/折叠板
    { F, 32890, H }, // 设计/连接板/共用板
    { F, 40074, H }, // 设计/单螺栓连接/塔身斜材交叉点
    { F, 32894, H }, // 设计/单螺栓连接/单交叉点
    { F, 32799, H }, // 设计/单螺栓连接/单塔材端点
    { F, 32967, H }, // 设计/单螺栓连接/所有单塔材端点
    { F, 32918, H }, // 设计/布置角钢端螺栓
    { F, 32914, H }, // 设计/角钢接头
    { F, 32873, H }, // 设计/脚钉布置
    { F, 32919, H }, // 设计/填板布置
    { F, 32857, H }, // 设计/底脚板
    { F, 32899, H }, // 设计/牛蹄板
    { F, 32960, H }, // 设计/合并连接板
    { F, 32986, H }, // 设计/基准角钢切角切肢
    { F, 33025, H }, // 设计/指定切割面切角切肢
    { F, 32985, H }, // 设计/定制短角钢
    { F, 33027, H }, // 设计/划定防盗螺栓
    { F, 33030, H }, // 设计/焊接件组合表
    { F, 33009, H }, // 设计/全部重新设计
    { F, 32966, H }, // 设计/清除设计结果
    { F, 32833, H }, // 设计/清除脚钉设计
    { F, 32858, H }, // 工具/测量点距离
    { F, 32923, H }, // 工具/计算角钢长度
    { F, 32920, H }, // 工具/角钢延伸方向
    { F, 32924, H }, // 工具/计算工作面法线
    { F, 32997, H }, // 工具/计算角钢心线交点
    { F, 32999, H }, // 工具/查看角钢关键点
    { F, 32902, H }, // 工具/空间直线求交
    { F, 32877, H }, // 工具/空间线面求交
    { F, 32915, H }, // 工具/矢量定位
    { F, 32916, H }, // 工具/矢量夹角
    { F, 33004, H }, // 工具/直角坐标系转换
    { F, 33026, H }, // 工具/点坐标剪贴板
    { F, 32906, H }, // 工具/定位Acad
    { F, 32844, H }, // 校核/角钢螺栓合法性校核
    { F, 32981, H }, // 校核/连接板螺栓边距校核
    { F, 32883, H }, // 校核/螺栓数量校核
    { F, 32926, H }, // 校核/角钢长度超限校核
    { F, 32917, H }, // 校核/输出角钢规格列表
    { F, 32849, H }, // 校核/显示所有孔
    { F, 32850, H }, // 校核/隐藏所有孔
    { F, 32787, H }, // 校核/构件号检查(I)
    { F, 32977, H }, // 校核/重复节点合并
    { F, 32859, H }, // 校核/图层合法性校核
    { F, 32976, H }, // 校核/实体碰撞检测
    { F, 32956, H }, // 绘图/编号规则...
    { F, 32842, H }, // 绘图/清空构件编号
    { F, 40010, H }, // 绘图/构件编号
    { F, 33007, H }, // 绘图/定制编号
    { F, 40079, H }, // 绘图/指定构件分段号
    { F, 32969, H }, // 绘图/清空构件分段号
    { F, 40009, H }, // 绘图/段号检查
    { F, 32970, H }, // 绘图/定位构件
    { F, 32819, H }, // 绘图/附加构件表
    { F, 32773, H }, // 绘图/Acad绘图
    { F, 32845, H }, // NC加工/设置NC驱动
    { F, 32846, H }, // NC加工/生成角钢NC数据
    { F, 32875, H }, // NC加工/生成板NC数据
    { F, 32783, H }, // 设置/系统设置
    { F, 33002, H }, // 设置/螺栓间距边距表
    { F, 32911, H }, // 设置/角钢准距表
    { F, 32933, H }, // 设置/角钢规格表
    { F, 32934, H }, // 设置/螺栓规格表
    { F, 57667, H }, // 帮助/帮助主题
    { F, 57664, H }, // 帮助/关于 Vek...
    { F, 32820, H }, // 文件/导入构件
    { F, 32806, H }, // 文件/退出构件编辑器
    { F, 32813, H }, // 编辑/装配坐标系
    { F, 32812, H }, // 编辑/工作坐标系
    { F, 32869, H }, // 编辑/构件属性
    { F, 33015, H }, // 编辑/上一构件
    { F, 33016, H }, // 编辑/下一构件
    { F, 32912, H }, // 编辑/复制特征
    { F, 32913, H }, // 编辑/粘贴特征
    { F, 32807, H }, // 特征/特征属性
    { F, 32823, H }, // 特征/指定原点
    { F, 32824, H }, // 特征/指定X轴标定点
    { F, 32825, H }, // 特征/删除特征
    { F, 32811, H }, // 特征/测量顶点距离
    { F, 32826, H }, // 特征/顶点
    { F, 32832, H }, // 特征/计算火曲点
    { F, 32821, H }, // 螺栓/导入螺栓
    { F, 32822, H }, // 螺栓/生成螺栓
    { F, 32929, H }, // 螺栓/指定螺栓射线号
    { F, 32921, H }, // 螺栓/添加垫板
    { F, 32910, H }, // 螺栓/添加填板
    { F, 32879, H }, // 钢板/修改构件位置
    { F, 32882, H }, // 钢板/导入板外形
    { F, 32895, H }, // 钢板/自动计算板外形
    { F, 32897, H }, // 钢板/火曲钢板
    { F, 32989, H }, // 钢板/连接板卷边
    { F, 33011, H }, // 钢板/附加叠放平行钢板
    { F, 33012, H }, // 钢板/附加倾斜肋板
    { F, 33017, H }, // 钢板/用平面切割钢板
    { F, 32905, H }, // 复制螺栓 (handle bar)
    { F, 32908, H }, // 粘贴特征 (handle bar)
    { F, 32816, H }, // 显示属性 (view popup)
    { F, 32815, H }, // 发送构件编辑器 (view popup)
    { F, 32971, H }, // 到位选中构件 (view popup)
    { F, 32973, H }, // 转换为单角钢 (view popup)
    { F, 32974, H }, // 修正角钢摆放位置 (view popup)

    // The model tree's own context menu (its ids overlap the frame's).
    { T, 32841, H }, // 刷新
    { T, 32828, H }, // 整塔属性, 模型属性, 属性
    { T, 32829, H }, // 激活模型, 激活接腿
    { T, 32830, H }, // 删除模型, 删除基准点/线/面
    { T, 32831, H }, // 新建模型, 新建基准点/线/面
};

struct SubsystemRow {
    CommandWaits waits;
    const char* name;
    bool built;
};

// Set `built` once every command of the subsystem is handled.
constexpr SubsystemRow kSubsystems[] = {
    { W::Modelling, "modelling", true },
    { W::Dialogs, "dialogs", true },
    { W::NodePlates, "node plates", true },
    { W::JointsAndFeet, "joints and feet", true },
    { W::Output, "output", true },
    { W::Cad, "CAD", true },
    { W::Import, "import", true },
    { W::Collaboration, "collaboration", true },
};

const SubsystemRow* FindSubsystem(CommandWaits waits)
{
    for (const SubsystemRow& row : kSubsystems) {
        if (row.waits == waits)
            return &row;
    }
    return nullptr;
}

} // namespace

std::span<const CommandTableRow> CommandTable()
{
    return { std::begin(kRows), std::end(kRows) };
}

const CommandTableRow* FindCommandRow(CommandScope scope, uint32_t id)
{
    for (const CommandTableRow& row : kRows) {
        if (row.scope == scope && row.id == id)
            return &row;
    }
    return nullptr;
}

const char* SubsystemName(CommandWaits waits)
{
    const SubsystemRow* row = FindSubsystem(waits);
    return row ? row->name : "";
}

bool IsSubsystemBuilt(CommandWaits waits)
{
    const SubsystemRow* row = FindSubsystem(waits);
    return row && row->built;
}
