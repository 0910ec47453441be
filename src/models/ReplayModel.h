#pragma once
// The battle replay without Qt: the battles the turn report recorded at one place and a
// position that steps through them, battle after battle, round by round.
//
// A line of the report's [Replays] section ("|"-separated, fields counted from 1):
//   1 StarDate of the battle, 2-4 X, Y, Z of its place, 5 replay number, 6 UnitID of the
//   attacker, 7 UnitID of the defender (0: not known), 8 number of rounds, 9 a summary text,
//   10 and on: one field per round, "A:D" = the damage the attacker dealt in that round and the
//   damage the defender dealt (both whole numbers, 0 a miss).
// The battle has as many rounds as field 8 says or as round fields follow, whichever is more (at
// most 99); a round whose field is missing or does not read as "A:D" is shown without detail.

#include <cstdint>
#include <string>
#include <vector>

#include "session/GameState.h"

namespace ov {

enum ReplayField {
    rpStarDate = 1,
    rpXLoc = 2,
    rpYLoc = 3,
    rpZLoc = 4,
    rpReplayID = 5,
    rpAttacker = 6,
    rpDefender = 7,
    rpRounds = 8,
    rpSummary = 9,
    rpFirstRound = 10,
};
constexpr int kMaxReplayRounds = 99;

struct ReplayRound {
    /// False: the report has no detail for this round.
    bool Known = false;
    int32_t AttackerHits = 0, DefenderHits = 0;
};

struct ReplaySide {
    int32_t UID = 0;
    /// The unit's name ("Unit #UID" when it is not in the report, "Unknown" without a UnitID).
    std::string Name;
    /// Type and owner as "Frigate, Solar Concord"; empty when the unit is not in the report.
    std::string Detail;
    int32_t Owner = 0;
    /// The ship's hits as the report gives them; 0 when it gives none (a ship not in the
    /// report, or one left with no hits).
    int32_t Hits = 0;
};

/// The damage one side has taken up to the shown round, against its own hits.
struct ReplayDamage {
    int32_t Damage = 0;
    /// The ship's hits (ReplaySide::Hits); 0 when not known.
    int32_t Hits = 0;
    /// The share of its hits the damage took, in whole percent (halves to even); -1 when the
    /// hits are not known. A bar shows it, full at 100.
    int32_t Percent = -1;
    /// The numbers beside the bar: "19 of 148 hits (13%)", or "19 damage" without the hits.
    std::string Text;
};

struct ReplayBattle {
    int32_t StarDate = 0, ReplayID = 0;
    Place3 Place{};
    ReplaySide Attacker, Defender;
    std::string Summary;
    std::vector<ReplayRound> Rounds;
};

/// Every battle of the report at place, in file order.
std::vector<ReplayBattle> ReplaysAt(const GameState& g, const Place3& place);
/// Whether the report recorded a battle at place.
bool HasReplayAt(const GameState& g, const Place3& place);

/// What the replay window shows at one position.
struct ReplayView {
    std::string lblBattle, lblRound, lblEvent;
    /// The damage each side has taken up to the shown round.
    ReplayDamage Attacker, Defender;
    /// The hits of the shown round (none before the first).
    ReplayRound Round;
    bool CanStepBack = false, CanStepForward = false;
};

/// A position in the battles at one place: round 0 is a battle's line-up, round k the state after
/// its k-th round. Stepping forward past the last round goes on to the next battle's line-up,
/// stepping back from a line-up to the previous battle's last round.
class ReplayPlayer {
  public:
    /// The battles at place, at the first battle's line-up. False when there are none.
    bool Load(const GameState& g, const Place3& place);
    bool Empty() const { return battles_.empty(); }
    const std::vector<ReplayBattle>& Battles() const { return battles_; }
    int BattleIndex() const { return battle_; }
    int Round() const { return round_; }
    bool CanStepBack() const;
    bool CanStepForward() const;
    void StepBack();
    void StepForward();
    /// Goes to a battle's line-up (ignored outside the battles).
    void ShowBattle(int index);
    ReplayView View() const;

  private:
    std::vector<ReplayBattle> battles_;
    int battle_ = 0, round_ = 0;
};

}  // namespace ov
