#pragma once
// The orders of the loaded turn over its data: the order list with its flags, the journal of
// its changes, the ledger, the state of the orders file, and the scene the orders place their
// lines and points on. The viewer's session builds on it (session/OrderBook.h); functions of
// this folder take an OrderBook and reach no selection, pick or window state.

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/TurnData.h"
#include "orders/Ledger.h"
#include "orders/OrderChange.h"
#include "scene/ThreeDScene.h"

namespace ov {

class OrderObserver;

class OrderBook : public TurnData {
  public:
    // Order flags.
    bool OrdersModified = false;
    bool LoadingOrders = false;
    bool PendingTreatyReplies = false;
    /// Section the orders file reader was in at the end of its last read (0 game stats, 1
    /// orders); the next read starts there.
    int32_t OrdersReaderSection = 0;
    /// The orders file last read and how many of its order lines could not be read (-1: the
    /// file was not read at all), with their text. Writing that file again would drop them, so
    /// the first save keeps the file as it was, as UnreadOrdersKeptAs.
    std::string UnreadOrdersFile;
    int32_t UnreadOrderLines = 0;
    std::vector<std::string> UnreadOrderTexts;
    std::string UnreadOrdersKeptAs;
    /// The orders file last read or written (UnreadOrdersFile) as it was then. A save refuses to
    /// replace it when it is no longer so, since another program changed it meanwhile.
    struct FileStamp {
        bool Known = false;   ///< nothing else is meaningful until a read or a write
        bool Exists = false;  ///< the file was there
        uint64_t Size = 0;
        bool Hashed = false;  ///< Hash holds the bytes' hash (false: the file was not read)
        uint64_t Hash = 0;
    };
    FileStamp OrdersFileStamp;
    /// Draws the sizes of the probe and sensor buoy points that orders deploy; every reading of
    /// the orders file starts it again, so a turn looks the same each time it is opened.
    uint32_t ProbeSizeSeed = kProbeSizeSeed;
    static constexpr uint32_t kProbeSizeSeed = 0x5EED;
    /// Every change of the order list since the turn was opened, in order (OrderChange, kept by
    /// the order model), and the action the changes being made belong to.
    std::vector<OrderChange> OrderJournal;
    /// How many changes of OrderJournal are in effect: the ones after it were taken back and
    /// can be made again (redo) until the next change drops them.
    size_t OrderJournalDone = 0;
    uint64_t OrderActionSeq = 0;
    int OrderActionDepth = 0;
    /// Told about order changes the windows show; none when nothing listens.
    OrderObserver* OrderEvents = nullptr;

    std::vector<std::string> OrderList;
    /// Counts the changes of OrderList: whatever changes it counts one more, so that values
    /// worked out from the orders can tell when they are stale.
    uint64_t OrdersRevision = 0;
    Ledger TheLedger;
    int32_t LedgerCommodity = 0;
    /// The capital the bank draws were last computed for (RefreshCreditDrawsFromGlobalBank).
    int32_t DrawsBank = 0;
    /// The map: the turn's systems and units, and the lines and points the orders add.
    ThreeDScene Map;

    /// Rebuilds the goods tables from the stockpile and production lines (unless they were built
    /// from these very lines already), then the facilities.
    void BuildGoodsTables();
    /// The stock, production and cargo cells from the stockpile and production lines. Reads
    /// only the records, the type ids and the map's system and unit lookups, and writes only
    /// the goods tables, so it may run beside work on the rest of the map.
    void BuildStockAndProduction();
    /// Rebuilds the facility counts (own facilities; hubs without a transfer and schools
    /// without training negative).
    void BuildFacilityTable();
    /// The same for the given systems only (their orders changed).
    void RefreshFacilities(const std::set<int32_t>& systems);
    /// Posts a ledger entry with this turn's system names.
    size_t PostLedgerEntry(const LedgerPost& p);

  protected:
    ~OrderBook() = default;
    /// Empties the orders, the journal, the ledger and the map, and the turn's records.
    void ResetOrderBook();

  private:
    /// Adds the facility cell of one facility line to writes (none when the line sets none),
    /// given the systems with a counted transfer and those with soldier training.
    void AddFacilityCell(std::string_view text, const std::function<bool(int32_t)>& hasTransfer,
                         const std::function<bool(int32_t)>& hasTraining, std::vector<CellWrite>& writes);
    /// The facility lines of each system, for the stamp of FacilityList they were found for.
    std::unordered_map<int32_t, std::vector<size_t>> facilityLines_;
    uint64_t facilityLinesVersion_ = 0;
    /// What the stock and production cells were built from (record stamps, player, type ids).
    std::array<int64_t, 14> StockSource() const;
    std::array<int64_t, 14> stockSource_{};
};

}  // namespace ov
