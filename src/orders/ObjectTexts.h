#pragma once
// The texts of the object windows, built from the record lists and the orders. With sep "\r"
// a result is the item text of a list, one "|"-separated item per line; with another sep it is
// a one-line summary. Each builder also gives the number of entries it found.

#include <cstdint>
#include <string>
#include <vector>

#include "orders/OrderBook.h"

namespace ov {

struct ItemsText {
    std::string Text;
    int Count = 0;
    /// The item lines of a list built with sep "\r".
    std::vector<std::string> Items() const;
};

/// Name of the owner of player number p: "Neutral", "Pirate", the empire's name, or empty.
std::string OwnerName(const OrderBook& g, int32_t p);

/// The text of the first note order of an object (kind 1 system, 2 unit, 3 leader).
std::string FirstNote(const OrderBook& g, int kind, int32_t id);
/// The texts of all note orders of an object, joined by "\r".
std::string AllNotes(const OrderBook& g, int kind, int32_t id);

/// The commodity's name when it is an artifact ("Artifact" in its name), else empty.
std::string ArtifactName(const OrderBook& g, int32_t CTypeID);
/// The commodity's name when it is alien goods ("Alien " in its name), else empty.
std::string AlienName(const OrderBook& g, int32_t CTypeID);
/// The artifacts and alien goods at a system, as "Ancient Artifact, 3 Alien Spores".
std::string SystemMiscText(const OrderBook& g, int32_t SID);

ItemsText SystemOrderItems(const OrderBook& g, int32_t SID, const std::string& sep);
ItemsText UnitOrderItems(const OrderBook& g, int32_t UID, const std::string& sep);
ItemsText LeaderOrderItems(const OrderBook& g, int32_t LID, const std::string& sep);
ItemsText EmpireOrderItems(const OrderBook& g, const std::string& sep);

ItemsText ModulesText(const OrderBook& g, int32_t UID, const std::string& sep);
ItemsText StockText(const OrderBook& g, int32_t SID, int32_t UID, bool skipMain, const std::string& sep);
ItemsText LeadersText(const OrderBook& g, int32_t SID, int32_t UID, bool shortForm, bool withItems,
                      const std::string& sep);
ItemsText ResultsText(const OrderBook& g, int32_t SID, int32_t UID, int32_t LID, const std::string& sep);
ItemsText EmpireResultsText(const OrderBook& g, int32_t kind, const std::string& sep);

/// The position of a leader: its system's, else its unit's (0, 0, 0 when neither is known).
Place3 LeaderPosition(const OrderBook& g, int32_t LID);

}  // namespace ov
