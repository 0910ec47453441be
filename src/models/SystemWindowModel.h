#pragma once
// What the system window shows and does, without Qt: the texts of its Info tab, its lists and
// its tool bar for the selected system, the limits and texts of each order page, and each page's
// OK. The window binds its widgets to this; `ovturn show system` prints the same.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orders/LedgerListing.h"
#include "orders/OrderCodes.h"
#include "orders/OrderModel.h"
#include "session/GameState.h"

namespace ov {

/// The pages of the Orders tab ("Default" is the empty one).
enum class SystemPage {
    Default,
    NameSystem,
    BuildFacility,
    SalvageFacility,
    BuildUnit,
    TrainColonists,
    TrainSoldiers,
    Transport,
    Trade,
    SystemNote,
    SystemWait,
    LinkSystems,
};

/// One facility image of the Info tab with its label.
struct FacilityRow {
    const char* Image;     ///< imgSysFarm
    const char* Label;     ///< lblSysFacFM
    const char* Plural;    ///< "Farms", the image's hint
    const char* TypeName;  ///< "Farm": the facility type it counts and builds
};
/// The eleven facility rows in the order of the Info tab.
const std::array<FacilityRow, 11>& SystemFacilityRows();

/// One commodity image of the Info tab that opens the ledger with a double-click, and the ledger
/// tab's button of the same commodity.
struct CommodityRow {
    const char* Image;   ///< imgSysCredits
    const char* Label;   ///< lblSysCredits
    const char* Button;  ///< btnCredits; empty for probes (no ledger button)
    const char* Name;    ///< "Credits"
};
/// Credits, metals, fuel, food, colonists, soldiers, probes.
const std::array<CommodityRow, 7>& SystemCommodityRows();

/// A label as the window shows it: text, colour (0xBBGGRR) and hint.
struct LabelView {
    std::string Text;
    TColor Color = 0;
    std::string Hint;
};

/// The tool bar's commands and whether each is enabled.
struct SystemCommands {
    bool btnNameSystem = false, btnBuildFacility = false, btnSalvageFacility = false, btnBuildUnit = false,
         btnTrainColonists = false, btnTrainSoldiers = false, btnTransportViaHub = false,
         btnInvestInTech = false, btnTrade = false, btnSystemNote = false, btnSystemWait = false,
         btnLinkSystems = false;

    /// Calls fn(name, enabled) for every command, named as its button.
    template <typename Fn>
    void ForEach(Fn fn) const {
        fn("btnNameSystem", btnNameSystem), fn("btnBuildFacility", btnBuildFacility);
        fn("btnSalvageFacility", btnSalvageFacility), fn("btnBuildUnit", btnBuildUnit);
        fn("btnTrainColonists", btnTrainColonists), fn("btnTrainSoldiers", btnTrainSoldiers);
        fn("btnTransportViaHub", btnTransportViaHub), fn("btnInvestInTech", btnInvestInTech);
        fn("btnTrade", btnTrade), fn("btnSystemNote", btnSystemNote), fn("btnSystemWait", btnSystemWait);
        fn("btnLinkSystems", btnLinkSystems);
    }
};

/// Everything the window shows for the selected system.
struct SystemWindowView {
    /// The system shown (0: none selected) and whether the player owns it.
    int32_t SID = 0;
    bool Own = false;
    std::string Caption;
    /// Why the order commands are off ("" when they are on).
    std::string Status;
    /// Population, iron, tilium, agriculture.
    std::string lblSysPop, lblSysIronOre, lblSysTilium, lblSysAgro;
    /// In the order of SystemCommodityRows.
    std::array<std::string, 7> Commodities;
    /// In the order of SystemFacilityRows.
    std::array<LabelView, 11> Facilities;
    std::string lblSystemNotes, lblSystemMisc;
    /// The lists' item lines ("kind|x|y|z|index|text").
    std::vector<std::string> lstSystemOrders, lstSystemResults, lstSystemLeaders;
    SystemCommands Commands;
};

/// The training page's slide bar and labels.
struct TrainingPage {
    bool Enabled = false;  ///< bar and "Recurring"; off without a functioning school
    int32_t Min = 0, Max = 1, Position = 0;
    LabelView Details;  ///< "No Functioning Colonist School" in red when off
};

/// What a page's OK did: the order was added, or why not. StayOnPage when the player has to
/// change something on the page (a name another system bears: an Alert).
struct PageResult {
    bool Added = false;
    std::string Message;
    bool StayOnPage = false;
    /// The message is for a message box, not only the page's status line.
    bool Alert = false;
};

/// A page's OK result for GiveOrder's answer: added, or why not (the past-turn refusal as it
/// stands, any other refusal as "The order was not added: ...").
PageResult PageOrderResult(const OrderResult& added);

/// The ready rules the pages share: a typed text that is not blank, an entry chosen in a
/// choice list (its text; "" while none is chosen).
bool TypedTextReady(const std::string& typed);
inline bool ChoiceReady(const std::string& chosen) {
    return !chosen.empty();
}

/// The system window's logic on one game state. The page that is open is bound to the system
/// it was opened for; a selection of another system cancels it.
class SystemWindowModel {
  public:
    explicit SystemWindowModel(GameState& g) : g_(g) {}

    /// The window's contents for the selected system. debugMode adds the coordinates to the
    /// caption.
    SystemWindowView View(bool debugMode = false) const;

    /// The ledger of the selected system for a commodity name ("Credits" ...); the last one
    /// chosen when empty.
    LedgerListing Ledger(const std::string& commodity = {});

    // ---- pages
    SystemPage Page() const { return page_; }
    /// Opens a page for the selected system (own, except the note page); false when it cannot
    /// be opened. A page that needs a destination starts a pick session (Transport: with the
    /// transport range marked on the map).
    bool OpenPage(SystemPage page);
    /// Ends the page: clears the range marks and the rubber band, ends the pick session. Called
    /// by Cancel, Esc, a tab change, hiding the window, a turn load.
    void CancelPage();
    /// The selection moved: a page opened for another system is cancelled.
    void SelectionChanged();

    /// The system the open page was opened for (0 when none).
    int32_t PageSystem() const { return pageSID_; }

    // ---- page contents
    /// Cost text of a facility type (without ", 100 Hours" on the salvage page), of a unit type.
    std::string FacilityCost(const std::string& type) const;
    std::string UnitCost(const std::string& type) const;
    /// The training bar for colonists (soldiers false) or soldiers.
    TrainingPage Training(bool soldiers) const;
    /// Details and cost labels for a bar position.
    std::string TrainingDetails(bool soldiers, int32_t position, bool recurring) const;
    std::string TrainingCost(bool soldiers, int32_t position) const;
    /// Transport range of the selected system (0 without a working hub).
    int32_t TransportRange() const;
    /// The trade quantity's maximum and start.
    int32_t TradeMaximum() const;
    int32_t TradeStart() const;
    /// The estimate of a trade, 0 when none can be made; the label is empty then.
    int64_t TradeEstimate(int32_t quantity, const std::string& offered, const std::string& desired) const;
    std::string TradeEstimateText(int32_t quantity, const std::string& offered,
                                  const std::string& desired) const;
    /// "Wait Until Hour: N".
    static std::string WaitText(int32_t hour);
    /// What the Transport and Link pages say about the picked destination ("" when it can be
    /// used): a unit picked, the system itself.
    std::string DestinationStatus() const;
    /// Whether the page's OK can add an order with these inputs (the window enables OK by it).
    bool TransportReady(const std::string& commodity) const;
    bool LinkReady() const;
    static bool NameReady(const std::string& typed) { return TypedTextReady(typed); }
    /// A facility type (build or salvage), a unit type chosen.
    static bool FacilityReady(const std::string& type) { return ChoiceReady(type); }
    static bool UnitReady(const std::string& type) { return ChoiceReady(type); }
    /// A working school and at least one to train.
    bool TrainingReady(bool soldiers, int32_t position) const;
    /// A quantity and two different commodities chosen.
    static bool TradeReady(int32_t quantity, const std::string& offered, const std::string& desired);
    static bool NoteReady(const std::string& note) { return TypedTextReady(note); }

    // ---- OKs: each adds one order for the page's system and, when it was added, ends the page
    PageResult NameOk(const std::string& typed);
    PageResult FacilityOk(const std::string& type);
    PageResult UnitOk(const std::string& type);
    PageResult TrainingOk(bool soldiers, int32_t position, bool recurring);
    PageResult TransportOk(int32_t quantity, const std::string& commodity, bool allExcept, bool recurring);
    PageResult TradeOk(int32_t quantity, const std::string& offered, const std::string& desired);
    /// note: the cleaned text (CleanTypedText) that the window has shown to the player.
    PageResult NoteOk(const std::string& note, bool asMarker);
    PageResult WaitOk(int32_t hour);
    PageResult LinkOk();
    /// The double-click on a facility image of the Info tab (row of SystemFacilityRows): a build
    /// of that type at once, for an own system whose turn knows the type.
    PageResult FacilityImageOrder(size_t row);

  private:
    PageResult Give(OrderRequest r);
    bool OwnSelected() const;
    int32_t Functioning(int32_t ftype) const;
    /// Ends the page after its order was added.
    void Done();

    GameState& g_;
    SystemPage page_ = SystemPage::Default;
    int32_t pageSID_ = 0;
};

/// The window number of the system window in destination picking (PickOwner).
constexpr int kSystemWindowPick = 1;

}  // namespace ov
