/*
 * Resets and selects the session's per-turn state. The window lists and player window data go back
 * to their defaults, and the destination pick runs in counted sessions. A system or unit selection
 * holds an id, a record index and a scene object, and all three are cleared together when a lookup
 * fails. ResetTurnState clears all of it for a new turn.
 */
#include "session/GameState.h"

namespace ov {

void WindowLists::Reset() {
    *this = WindowLists{};
    // After the defaults are restored, each of these lists starts with one entry; the player
    // list's entry stands for all player empires.
    cbPlayerNames.emplace_back("0|<All Player Empires>");
    cmbGotoSystem.AddText("");
    cmbGotoUnit.AddText("");
}

void PlayerWindowData::Reset() {
    *this = PlayerWindowData{};
}

void PickState::ClearDest() {
    DestID = 0, DestKind = 0, DestIndex = -1, DestObj = nullptr;
    UnitTrip.Dest.reset();
}

void PickState::BeginPick(int owner, int filter) {
    ClearDest();
    ++Session;
    PickingDest = true;
    PickOwner = owner;
    PickFilter = filter;
}

void PickState::EndPick(int owner) {
    // Only the owner that began the pick can end it; any other owner leaves it running.
    if (owner != PickOwner) return;
    ++Session;
    PickingDest = false;
    PickFilter = 0;
}

GameState::GameState() {
    Lists.Reset();
    PlayerWindow.Reset();
}

bool GameState::SelectSystem(int32_t SID) {
    SelSysIndex = Map.FindSystemRecByID(SID);
    SelSysObj = Map.FindSystemObj(SID);
    // Both lookups must succeed; on failure the previous selection is cleared rather than kept.
    if (SelSysIndex < 0 || !SelSysObj) {
        SelSID = 0, SelSysIndex = -1, SelSysObj = nullptr;
        return false;
    }
    SelSID = SID;
    return true;
}

bool GameState::SelectUnit(int32_t UID) {
    SelUnitIndex = Map.FindUnitRecByID(UID);
    SelUnitObj = Map.FindUnitObj(UID);
    if (SelUnitIndex < 0 || !SelUnitObj) {
        SelUID = 0, SelUnitIndex = -1, SelUnitObj = nullptr;
        return false;
    }
    SelUID = UID;
    return true;
}

bool GameState::SelectLeader(int32_t LID) {
    // A leader is taken without a lookup, so this always succeeds.
    SelLID = LID;
    return true;
}

void GameState::ResetTurnState() {
    ResetOrderBook();
    Lists.Reset();
    SelSID = 0, SelSysIndex = -1, SelSysObj = nullptr;
    SelUID = 0, SelUnitIndex = -1, SelUnitObj = nullptr;
    SelLID = 0;
    // The picked destination pointed into the old scene, and the pick was made for a selection
    // that is gone. The windows' labels, jump mode and speed stay as the windows set them.
    Pick.ClearDest();
    Pick.EndAnyPick();
    Pick.PickOwner = 0;
    CurrentLocX = CurrentLocY = CurrentLocZ = 0;
    LeaderLocX = LeaderLocY = LeaderLocZ = 0;
    Trip = TripValues{};
    UnitTimeline = UnitTimelineData{};
    PlayerWindow.Reset();
}

}  // namespace ov
