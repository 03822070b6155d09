#pragma once

#include <cstdint>

#include "platform/scene/RefTable.h"

// Anything a Ref can point at: scene objects and components. A referent holds a slot in its engine's
// RefTable from the moment it joins a scene (an object at once, a component when it is attached) until it
// dies; before that, Refs to it read as empty.
class Referent {
public:
    Referent() = default;
    explicit Referent(RefTable& table) { Enlist(table); }
    virtual ~Referent() {
        if (_table)
            _table->Release(_slot);
    }
    Referent(const Referent&) = delete;
    Referent& operator=(const Referent&) = delete;

    // The table this referent's slot is in, or null before it has joined a scene.
    RefTable* refTable() const { return _table; }
    std::uint32_t refSlot() const { return _slot; }
    std::uint32_t refGeneration() const { return _generation; }

protected:
    // Takes a slot in `table`; a referent that already holds one keeps it.
    void Enlist(RefTable& table) {
        if (_table)
            return;
        _slot = table.Take(*this, _generation);
        _table = &table;
    }

private:
    RefTable* _table = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};
