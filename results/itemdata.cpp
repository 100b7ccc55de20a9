/*
 * Registers the tile type with Qt's meta-type system by name.
 */
#include "itemdata.h"

void registerItemData()
{
    qRegisterMetaType<ItemData>("ItemData");
}
