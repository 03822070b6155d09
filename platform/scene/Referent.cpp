/*
 * Ties a slot in a table to the lifetime of its referent.
 */
#include "platform/scene/Referent.h"

void Referent::Enlist(RefTable& table) {
    if (_table)
        return;
    _slot = table.Take(*this, _generation);
    _table = &table;
}

Referent::~Referent() {
    if (_table)
        _table->Release(_slot);
}
