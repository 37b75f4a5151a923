// CPart: initial values and the layer code.
#include "model/parts/part.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/tower/tower.h"

#include <cctype>
#include <cstring>

namespace {
char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
} // namespace

CPart::CPart()
    : layer {}
    , reserved0(0)
    , modifiedFlag(nullptr)
    , permission(kDefaultPermission)
    , cfgWord(CTower::ActiveLegWord(0))
    , statMatCoef(1)
    , notes {}
    , partType(PART_TYPE_UNSET)
    , reserved1(0)
    , reserved2(1)
    , handle(0)
    , syncMark(0)
    , dirFlag(0)
{
    LoadDefaultUCS(&ucs);
}

char* CPart::GetLayerChar(int i)
{
    if (i < 0) {
        layer[0] = Upper(layer[0]);
        return layer;
    }
    int k = i < 2 ? i : 2;
    layer[k] = Upper(layer[k]);
    return &layer[k];
}

char* CPart::GetLayer()
{
    for (int k = 0; k < 3; ++k)
        layer[k] = Upper(layer[k]);
    layer[3] = '\0';
    return layer;
}

int CPart::SetLayer(const char* text)
{
    if (!text || std::strlen(text) > 3)
        return 0;
    std::memset(layer, 0, sizeof(layer));
    std::memcpy(layer, text, std::strlen(text));
    return 1;
}

int GetValidLsPosType(int type)
{
    return type >= 1 && type <= 6 ? type : 0;
}
