/*
 * Starts the table with slot 0 reserved, so Take hands out slots from 1 upwards.
 */
#include "platform/scene/RefTable.h"

RefTable::RefTable() : _slots(1) {}
