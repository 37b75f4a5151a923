// The drawing settings record and its defaults.
#include "cadplugin/settings/sys_set_para.h"

// Holds the one settings record that the drawing commands share, filled with defaults as it is
// constructed.
CSysSetPara g_sysSetPara;

CSysSetPara::CSysSetPara() { SetDefaults(); }

// No number in the class has an initializer, so a field added there needs a line here, or a local
// record would start with an indeterminate value.
void CSysSetPara::SetDefaults()
{
    LsHoleLine = 3;
    VisibleOutline = 7;
    SingleLine = 7;
    HuoQuLine = 6;
    DashLine = 1;
    AxisLine = 3;
    DimLine = 1;
    // This offset and the three scales below have no line in the settings file, so reading one
    // leaves them alone.
    SingleLineOffset = 100;
    SingleLineScale = 100;
    StruMapScale = 20;
    PartMapScale = 5;
    ModelFilePath.Empty();
    MinWingThick = 12.0;
    LsKongStyle = 0;
    DimSpecialLsSpace = 1;
    DimSpecialJgZhunJu = 1;
    DimStruJgLen = 1;
    PartRowsN = 4;
    RowHigh = 165;
    nColumnWidth = 250;
    LsDistThreshold = 80.0;
    HoleAugmentInNC = 0.0;
    ModulateLongJg = 1;
    GenPolarCoord = 0;
    GenDecarlCoord = 1;
    DimPlankRayLs = 1;
    DimPlankOutline = 1; // a plate drawing a shop can cut from: its outline sizes
    CreatePartCard = 0;
    CardLayoutBaseRow = 1;
    DimPlankCoord = 1;
    PartMapStyle = 0;
    JgCard.Empty();
    PlankCard.Empty();
    LsGuigeTextSize = 2.0;
    PartGuigeTextSize = 2.5;
    PartNoTextSize = 2.5;
    JgOddmentTextSize = 2.5;
    DimArrowSize = 1.0;
    DimTextSize = 2.0;
    TblHeaderTextSize = 6.0;
    TblCommonTextSize = 4.0;
    TblContentTextSize = 3.0;
    SimTriScale = 0.3;
}
