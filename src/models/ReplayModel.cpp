/*
 * Builds battle replays from the turn report's replay lines at one map place and moves a position
 * through them. ReplaysAt filters GameState::ReplayList by place and turns each matching line into
 * a ReplayBattle through BattleOf, which looks up both sides in the unit list and parses each
 * round field. ReplayPlayer::Load keeps that list and a (battle, round) position that StepForward,
 * StepBack and ShowBattle move. View turns the position into label texts and the damage summed so
 * far. The player keeps the battles it built, so later changes to the game state appear only after
 * another Load.
 */
#include "models/ReplayModel.h"

#include <algorithm>
#include <cstdint>

#include "game/Fields.h"
#include "game/RecordFields.h"
#include "orders/ObjectTexts.h"

namespace ov {

namespace {

// Compares fields 2 to 4 of a replay line with the place, coordinate by coordinate.
bool AtPlace(std::string_view l, const Place3& p) {
    return IntField(l, rpXLoc) == p[0] && IntField(l, rpYLoc) == p[1] && IntField(l, rpZLoc) == p[2];
}

// Resolves a side in three steps: a UnitID of 0 or less gives "Unknown", an id missing from
// UnitList gives "Unit #id" with Owner and Hits left at 0, and a listed unit gives its name,
// owner, hits and a detail text.
ReplaySide SideOf(const GameState& g, int32_t UID) {
    ReplaySide s;
    s.UID = UID;
    if (UID <= 0) {
        s.Name = "Unknown";
        return s;
    }
    if (g.UnitList.Find(UID) < 0) {
        s.Name = "Unit #" + std::to_string(UID);
        return s;
    }
    s.Name = g.GetUnitField(UID, ufName);
    s.Owner = ToInt(g.GetUnitField(UID, ufOwner));
    // Negative hits from the report become 0, so DamageOf shows plain damage without a percent for
    // such a ship.
    s.Hits = std::max(0, ToInt(g.GetUnitField(UID, ufHits)));
    const std::string owner = OwnerName(g, s.Owner);
    // The owner part is left out when OwnerName gives nothing, so the detail can be just the type
    // name.
    s.Detail = g.UnitTypeName(UID) + (owner.empty() ? "" : ", " + owner);
    return s;
}

// "A:D" with two whole numbers of at least 0.
ReplayRound ParseRound(std::string_view f) {
    // "3:0" gives Known with 3 and 0; "3" (no colon), "x:2" and "-1:2" stay unknown, because ToInt
    // falls back to -1 and a negative part is rejected.
    ReplayRound r;
    const size_t colon = f.find(':');
    if (colon == std::string_view::npos) return r;
    const int32_t a = ToInt(f.substr(0, colon), -1), d = ToInt(f.substr(colon + 1), -1);
    if (a < 0 || d < 0) return r;
    r.Known = true, r.AttackerHits = a, r.DefenderHits = d;
    return r;
}

ReplayBattle BattleOf(const GameState& g, std::string_view l) {
    ReplayBattle b;
    b.StarDate = IntField(l, rpStarDate);
    b.ReplayID = IntField(l, rpReplayID);
    b.Place = {IntField(l, rpXLoc), IntField(l, rpYLoc), IntField(l, rpZLoc)};
    b.Attacker = SideOf(g, IntField(l, rpAttacker));
    b.Defender = SideOf(g, IntField(l, rpDefender));
    b.Summary = GetField(l, rpSummary);
    std::vector<std::string_view> fields;
    SplitFields(l, fields);
    // Counts the round fields after field 9: a line with 12 fields has 3 of them.
    const int detailed = std::max(0, static_cast<int>(fields.size()) - (rpFirstRound - 1));
    // The round count is the larger of field 8 (clamped to 0..99) and the round fields present,
    // capped at 99. Field 8 saying 5 with 3 round fields gives 5 rounds, the last two unknown.
    // Field 8 saying 2 with 3 round fields gives 3.
    const int count = std::min(kMaxReplayRounds,
                               std::max(std::clamp(IntField(l, rpRounds), 0, kMaxReplayRounds), detailed));
    for (int i = 0; i < count; ++i) {
        // Field index 9 (0-based) is field 10, the first round field.
        const size_t f = static_cast<size_t>(rpFirstRound - 1) + static_cast<size_t>(i);
        b.Rounds.push_back(f < fields.size() ? ParseRound(TrimView(fields[f])) : ReplayRound{});
    }
    return b;
}

ReplayDamage DamageOf(int32_t damage, int32_t hits) {
    ReplayDamage d;
    d.Damage = damage, d.Hits = hits;
    if (hits <= 0) {
        d.Text = std::to_string(damage) + " damage";
        return d;
    }
    // 19 damage against 148 hits gives 100*19/148 = 12.84, which rounds to 13. Damage above the
    // hits gives a percent above 100.
    d.Percent = static_cast<int32_t>(RoundHalfEven(100.0 * damage / hits));
    d.Text =
        std::to_string(damage) + " of " + std::to_string(hits) + " hits (" + std::to_string(d.Percent) + "%)";
    return d;
}

std::string HitText(const std::string& by, const std::string& on, int32_t hits) {
    // A round with 0 hits reads as a miss, for example "Alpha misses.".
    return hits > 0 ? by + " hits " + on + " for " + std::to_string(hits) + "." : by + " misses.";
}

}  // namespace

std::vector<ReplayBattle> ReplaysAt(const GameState& g, const Place3& place) {
    // Keeps the battles in ReplayList order, which is the order the player steps through.
    std::vector<ReplayBattle> out;
    for (std::string_view l : g.ReplayList)
        if (AtPlace(l, place)) out.push_back(BattleOf(g, l));
    return out;
}

bool HasReplayAt(const GameState& g, const Place3& place) {
    return std::any_of(g.ReplayList.begin(), g.ReplayList.end(),
                       [&](std::string_view l) { return AtPlace(l, place); });
}

bool ReplayPlayer::Load(const GameState& g, const Place3& place) {
    // The position goes back to the first battle's line-up even when no battle matches, so the
    // indexes stay at 0 for an empty list.
    battles_ = ReplaysAt(g, place);
    battle_ = round_ = 0;
    return !battles_.empty();
}

bool ReplayPlayer::CanStepBack() const {
    // Back is possible from anywhere except the first battle's line-up.
    return !battles_.empty() && (battle_ > 0 || round_ > 0);
}

bool ReplayPlayer::CanStepForward() const {
    if (battles_.empty()) return false;
    // round_ may equal the round count, which is the state after the last round. A battle with no
    // rounds is therefore already at its end at its line-up.
    const int rounds = static_cast<int>(battles_[static_cast<size_t>(battle_)].Rounds.size());
    return round_ < rounds || battle_ + 1 < static_cast<int>(battles_.size());
}

void ReplayPlayer::StepForward() {
    if (!CanStepForward()) return;
    // Moves round by round up to the state after the last round; the next step moves to the next
    // battle's line-up.
    if (round_ < static_cast<int>(battles_[static_cast<size_t>(battle_)].Rounds.size())) {
        ++round_;
    } else {
        ++battle_, round_ = 0;
    }
}

void ReplayPlayer::StepBack() {
    if (!CanStepBack()) return;
    if (round_ > 0) {
        --round_;
    } else {
        // Going back from a line-up lands on the previous battle's final state, not on its
        // line-up.
        --battle_;
        round_ = static_cast<int>(battles_[static_cast<size_t>(battle_)].Rounds.size());
    }
}

void ReplayPlayer::ShowBattle(int index) {
    // An index outside the battles leaves the position unchanged.
    if (index < 0 || index >= static_cast<int>(battles_.size())) return;
    battle_ = index, round_ = 0;
}

ReplayView ReplayPlayer::View() const {
    ReplayView v;
    if (battles_.empty()) {
        v.lblBattle = "No battle was recorded here.";
        return v;
    }
    const ReplayBattle& b = battles_[static_cast<size_t>(battle_)];
    const std::string& a = b.Attacker.Name;
    const std::string& d = b.Defender.Name;
    v.lblBattle = "Battle " + std::to_string(battle_ + 1) + " of " + std::to_string(battles_.size()) + ": " +
                  (b.Summary.empty() ? a + " against " + d : b.Summary) + " (StarDate " +
                  StarDateText(b.StarDate) + " at " + CoordText(b.Place[0], b.Place[1], b.Place[2]) + ")";
    // Summed wide: a report may give any hits up to the largest integer in every round.
    int64_t shownA = 0, shownD = 0;
    // Sums only the rounds before round_: the attacker's damage is the defender's hits and the
    // other way round. Unknown rounds add 0 because their hits default to 0.
    for (size_t i = 0; i < b.Rounds.size() && static_cast<int>(i) < round_; ++i)
        shownA += b.Rounds[i].DefenderHits, shownD += b.Rounds[i].AttackerHits;
    // The 64-bit sums are cut back to 0..INT32_MAX before they become ReplayDamage values.
    const auto clamp32 = [](int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, 0, INT32_MAX)); };
    v.Attacker = DamageOf(clamp32(shownA), b.Attacker.Hits);
    v.Defender = DamageOf(clamp32(shownD), b.Defender.Hits);
    const int n = static_cast<int>(b.Rounds.size());
    // Round 0 shows the line-up with both sides' details instead of any hits.
    if (round_ == 0) {
        v.lblRound = n == 0 ? "No rounds recorded"
                            : "Before the battle (" + std::to_string(n) + (n == 1 ? " round)" : " rounds)");
        const auto side = [](const char* role, const ReplaySide& s) {
            return std::string(role) + ": " + s.Name + (s.Detail.empty() ? "" : " (" + s.Detail + ")");
        };
        v.lblEvent = side("Attacker", b.Attacker) + "\n" + side("Defender", b.Defender);
    } else {
        // Round k shows the hits of round k, stored at index k-1.
        v.Round = b.Rounds[static_cast<size_t>(round_ - 1)];
        v.lblRound = "Round " + std::to_string(round_) + " of " + std::to_string(n);
        v.lblEvent = v.Round.Known
                         ? HitText(a, d, v.Round.AttackerHits) + " " + HitText(d, a, v.Round.DefenderHits)
                         : "No detail was recorded for this round.";
        // Only the final round adds the totals line, which uses the damage summed over all rounds.
        if (round_ == n)
            v.lblEvent += "\nAfter " + std::to_string(n) + (n == 1 ? " round " : " rounds ") + a + " took " +
                          std::to_string(v.Attacker.Damage) + " damage and " + d + " took " +
                          std::to_string(v.Defender.Damage) + ".";
    }
    v.CanStepBack = CanStepBack();
    v.CanStepForward = CanStepForward();
    return v;
}

}  // namespace ov
