#pragma once
// What changed between two turn reports of one game and player: the systems, units, leaders
// and empires the player knows, and the new messages. Each change is one entry naming its
// object (kind, id, name, place before and after) with the values before and after and a short
// line of text, so that a list, a map and ovturn can show it without reading the reports again.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Loc3D.h"

namespace ov {

class GameState;

enum class ChangeCategory : uint8_t { Systems, Units, Leaders, Empires, Messages };
inline constexpr int kChangeCategoryCount = 5;

/// "systems", "units", "leaders", "empires", "messages": the keys of ovturn diff --json.
const char* CategoryKey(ChangeCategory c);
/// "Systems", "Units", ...: the category as a list shows it.
const char* CategoryName(ChangeCategory c);

enum class ChangeKind : uint8_t {
    // Systems.
    SystemSeen,          ///< listed now, not before
    SystemNoLongerSeen,  ///< listed before, not now
    SystemGained,        ///< own now, not before (Before: the former owner)
    SystemLost,          ///< own before, not now (After: the new owner)
    SystemOwnerChanged,  ///< went from one other owner to another
    SystemRenamed,
    PopulationChanged,  ///< own system: production of Population up or down
    StockChanged,       ///< own system: stock of a commodity (What) up or down
    ProductionChanged,  ///< own system: production of a commodity (What) up or down
    FacilityBuilt,      ///< own system: more facilities of a type (What) built
    FacilityFinished,   ///< own system: more of them in working order, none more built
    FacilityDamaged,    ///< own system: fewer of them in working order, none fewer built
    FacilityLost,       ///< own system: fewer of them built
    // Units.
    UnitBuilt,         ///< an own unit listed now, not before
    UnitSeen,          ///< another empire's unit listed now, not before
    UnitDestroyed,     ///< its hits went to 0 or below, or it is gone and a result says destroyed
    UnitLost,          ///< an own unit no longer listed (no result says it was destroyed)
    UnitOutOfSight,    ///< another empire's unit no longer listed
    UnitMoved,         ///< its place changed (What: the distance)
    UnitOwnerChanged,  ///< Before and After: the owners
    UnitHitsChanged,
    UnitCrewChanged,
    UnitRenamed,
    // Leaders.
    LeaderNew,
    LeaderGone,
    LeaderCaptured,  ///< now held by another empire than its own
    LeaderReleased,  ///< held before, free now (or a prisoner no longer listed)
    LeaderSkillsChanged,
    LeaderHealthChanged,
    LeaderMoved,  ///< at another system or aboard another unit
    LeaderRenamed,
    // Empires.
    EmpireMet,             ///< an empire listed now, not before
    RelationChanged,       ///< the relationship result of an empire says something else now
    VictoryPointsChanged,  ///< up or down
    TechLevelChanged,
    // Messages.
    NewMessages,  ///< results of the new turn not in the old one, one entry per category (What)
};

/// A short key of the kind for ovturn's listings ("seen", "moved", "stock", ...).
const char* ChangeKindKey(ChangeKind k);

enum class ChangedObject : uint8_t { None, System, Unit, Leader, Empire };
/// "system", "unit", "leader", "empire", "" for none.
const char* ChangedObjectKey(ChangedObject o);

/// One change.
struct ChangeEntry {
    ChangeCategory Category = ChangeCategory::Systems;
    ChangeKind Kind = ChangeKind::SystemSeen;
    ChangedObject Object = ChangedObject::None;
    /// SystemID, UnitID, LeaderID or PlayerID; 0 for the messages.
    int32_t Id = 0;
    /// The object's name in the newer report, else in the older one.
    std::string Name;
    /// Where the object was and is (a leader: its system or the unit it is aboard); the map marks
    /// new objects at PlaceAfter, gone ones at PlaceBefore and draws moves between the two.
    bool HasPlaceBefore = false, HasPlaceAfter = false;
    Place3 PlaceBefore{}, PlaceAfter{};
    /// What of the object changed when that needs naming: a commodity, a facility type, a message
    /// category; empty otherwise.
    std::string What;
    /// The values before and after as the reports give them (numbers as decimal text); empty
    /// when there was none (a new object has no Before).
    std::string Before, After;
    /// Before and After are numbers; Delta is After - Before (for a move: the distance).
    bool Numeric = false;
    double Delta = 0;
    /// One line for the player, e.g. "Sol: Metals up 50 (290 to 340)".
    std::string Text;
};

/// The changes from one turn to the next, in category order, then in the order of the newer
/// report's records.
struct TurnChanges {
    /// The StarDates of the two reports compared.
    int32_t StarDateBefore = 0, StarDateAfter = 0;
    std::vector<ChangeEntry> Entries;

    size_t Count(ChangeCategory c) const;
};

/// Compares two loaded turns of the same game and player (the caller checks that; the own
/// empire is after.PlayerNum). Only the records are read; neither state changes.
///
/// - Systems: listed in one report only; owner changes as gained, lost (to whom) or between
///   others; renames; for systems own in both: each stock and production line (Population's
///   production as population), and each facility type's built and working counts.
/// - Units: new (own: built, others: seen); gone: destroyed when its hits fell to 0 or below or
///   a result of the new turn names the unit and says "destroyed", else lost (own) or out of
///   sight (others'); wrecks already destroyed before leave without an entry; moved (from, to,
///   distance), owner, hits, crew, name.
/// - Leaders: new, gone, captured, released (a prisoner no longer listed counts as released),
///   skills, health, moved (system or unit), name.
/// - Empires: met (a player 1..899 listed now, not before), relationship results, victory
///   points of the player window's series (the newest point of each), tech levels.
/// - Messages: results of the new turn whose text the old report does not have (each text as
///   often as it is missing), counted by category.
TurnChanges CompareTurns(const GameState& before, const GameState& after);

}  // namespace ov
