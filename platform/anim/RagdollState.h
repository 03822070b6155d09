#pragma once

// What a character's ragdoll is doing: animated (Alive), a loose body under physics (Dead), or held
// still where it is (Frozen).
enum class RagdollState { Alive, Dead, Frozen };
