#pragma once
// Find by name, without Qt: the systems and units on the map and the turn's leaders whose names
// contain what the player typed, ignoring case, the player's own objects first. The main
// window's find box (Ctrl+F) lists them as the player types.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "models/DataGridModel.h"
#include "session/GameState.h"

namespace ov {

/// One object found: its kind and id, its name, and what it is ("System", the unit's type,
/// "Leader", with " (owner)" for another's object whose owner has a name).
struct FindHit {
    GridList Kind = GridList::Systems;
    int32_t ID = 0;
    std::string Name;
    std::string Detail;
    bool Own = false;
};

class ObjectFinder {
  public:
    /// Takes the names of the loaded turn (again after a load or a rename).
    void Index(const GameState& g);
    /// The objects whose names contain typed (ignoring ASCII case), at most limit: own objects
    /// first; within each, names that begin with typed before the others; then by name. Nothing
    /// for empty text.
    std::vector<FindHit> Find(std::string_view typed, size_t limit = 50) const;
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        FindHit Hit;
        std::string Folded;
    };
    std::vector<Entry> entries_;
};

}  // namespace ov
