#pragma once
// What the message center shows, without Qt: one row per line of the turn's results, in file
// order, with the place by name, the category and priority words, and the place a row's
// double-click moves the map to. The window (TfrmMessageGrid) sorts and filters these rows;
// `ovturn messages` prints them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/GameState.h"

namespace ov {

/// The message center's columns, in their order.
enum MessageColumn {
    mcStarDate,
    mcSystemID,
    mcUnitID,
    mcLeaderID,
    mcPlace,
    mcMessage,
    mcCategory,
    mcPriority,
    mcViewed,
    mcLocked,
    mcXLoc,
    mcYLoc,
    mcZLoc,
    kMessageColumnCount
};

struct MessageColumnSpec {
    const char* Caption;
    /// A number column: sorted as numbers, descending first, centred.
    bool Number;
    bool Hidden;
};
const std::array<MessageColumnSpec, kMessageColumnCount>& MessageColumns();

/// "Info" .. "Marker" for categories 1 to 9, "Low" .. "Critical" for priorities 1 to 4; empty
/// for any other number.
std::string CategoryWord(int32_t category);
std::string PriorityWord(int32_t priority);

/// One row: the cells as the table shows them (numbers as text, "0" when not a number).
using MessageRow = std::array<std::string, kMessageColumnCount>;

/// Where a result happened, by name: its system, else its unit, else its leader, each followed
/// by its owner in brackets when that is not the player ("Vex Lance (Vexari Empire)"); else its
/// coordinates ("12/-40/7"); else an object the report does not have, by number ("Unit #777");
/// else "".
std::string ResultPlace(const GameState& g, std::string_view result);

/// The rows of the message center, one per result line, in file order.
std::vector<MessageRow> FillMessageList(const GameState& g);

/// The "Show Markers" filter: the row's category reads "Marker".
bool IsMarkerRow(const MessageRow& row);
/// Where a double-click on the row moves the map; none when the row's place is 0/0/0.
std::optional<Place3> RowPlace(const MessageRow& row);

/// The rows as `ovturn messages` prints them: the visible columns' captions, then the rows
/// (only the markers when markersOnly).
std::vector<std::vector<std::string>> MessageTable(const std::vector<MessageRow>& rows, bool markersOnly);

}  // namespace ov
