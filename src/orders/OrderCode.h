#pragma once
// The order codes and their spelling in order lines and the orders file, and the special values
// their parameters carry. Everything else about a code (who gives it, what its parameters mean,
// its description, checks and effects) is its row in the table of OrderCodes.cpp.

#include <array>
#include <cstdint>
#include <string_view>

namespace ov {

/// One order code. None stands for a code no owner gives (and for "INPRG", the code of the
/// in-progress orders of the turn report).
enum class OrderCode : uint8_t {
    None,
    // System orders (NAME also for units, leaders and the empire).
    Name,
    Bldfc,
    Salfc,
    Bldun,
    Trcol,
    Trsol,
    Xfer,
    Link,
    Snote,
    Trade,
    Swait,
    // Unit orders.
    Move,
    Jump,
    Load,
    Unld,
    Bldmd,
    Pstur,
    Probe,
    Sdest,
    Unote,
    Uwait,
    Prvtr,
    // Leader orders.
    Rptto,
    Train,
    Missn,
    Lnote,
    Lwait,
    // Empire orders.
    Chng,
    Descr,
    Mesag,
    Peace,
    Reply,
    Break,
    Gift,
    Pnote,
    Tech,
    Count
};

/// The spelling of each code as order lines and the orders file carry it, in enum order.
inline constexpr std::array<std::string_view, static_cast<size_t>(OrderCode::Count)> kOrderCodeTexts = {
    "",      "NAME",  "BLDFC", "SALFC", "BLDUN", "TRCOL", "TRSOL", "XFER",  "LINK",  "SNOTE",
    "TRADE", "SWAIT", "MOVE",  "JUMP",  "LOAD",  "UNLD",  "BLDMD", "PSTUR", "PROBE", "SDEST",
    "UNOTE", "UWAIT", "PRVTR", "RPTTO", "TRAIN", "MISSN", "LNOTE", "LWAIT", "CHNG",  "DESCR",
    "MESAG", "PEACE", "REPLY", "BREAK", "GIFT",  "PNOTE", "TECH"};

/// The code as a line carries it ("XFER"); empty for None.
constexpr std::string_view CodeText(OrderCode c) {
    return kOrderCodeTexts[static_cast<size_t>(c)];
}

namespace detail {
// A code of four or five characters as one number, so that finding a code costs a few integer
// compares.
constexpr uint64_t PackCode(std::string_view s) {
    uint64_t v = 0;
    for (const char ch : s) v = (v << 8) | static_cast<unsigned char>(ch);
    return v;
}
inline constexpr auto kPackedCodes = [] {
    std::array<uint64_t, kOrderCodeTexts.size()> keys{};
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = PackCode(kOrderCodeTexts[i]);
    return keys;
}();
}  // namespace detail

/// The code a line's code field names; None when it names none.
constexpr OrderCode ParseOrderCode(std::string_view text) {
    if (text.size() < 4 || text.size() > 5) return OrderCode::None;
    const uint64_t key = detail::PackCode(text);
    for (size_t i = 1; i < detail::kPackedCodes.size(); ++i)
        if (detail::kPackedCodes[i] == key) return static_cast<OrderCode>(i);
    return OrderCode::None;
}

/// Orders that move a unit along a leg of its trip.
constexpr bool IsMoveOrJump(OrderCode c) {
    return c == OrderCode::Move || c == OrderCode::Jump;
}

// Special values of the parameters.

/// A quantity of 999 means all of the commodity, or the maximum (training).
inline constexpr int32_t kAllAmount = 999;
/// Param2 of a transfer, load or unload: Param4 is the amount kept back.
inline constexpr int32_t kAllExcept = 1;
/// Param1 of a transfer or a training: repeated every turn.
inline constexpr int32_t kRecurring = 1;
/// Param4 of a system note: also shown as a marker on the map.
inline constexpr int32_t kNoteOnMap = 1;
/// Param4 of a probe order that deploys a sensor buoy.
inline constexpr int32_t kSensorBuoyParam = 5;

/// Param4 of a treaty reply.
enum TreatyReply : int32_t {
    trAccept = 1,
    trReject = 2,
    trNoReply = 3,
    /// A proposal from another player that waits for the answer.
    trProposed = 4,
};

/// Param5 of a posture order.
enum UnitPosture : int32_t {
    upOffensive = 1,
    upDefensive = 2,
    upEvasive = 3,
};

/// The five parameters of an order by what they mean. Which of them a code uses is its row in
/// the table of codes; these names say how they are read.
struct OrderParams {
    int32_t P1 = 0, P2 = 0, P3 = 0, P4 = 0, P5 = 0;

    OrderParams() = default;
    OrderParams(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5)
        : P1(p1), P2(p2), P3(p3), P4(p4), P5(p5) {}
    /// From anything with Param1 .. Param5 (OrderArgs, OrderRequest).
    template <class Order>
    explicit OrderParams(const Order& o) : OrderParams(o.Param1, o.Param2, o.Param3, o.Param4, o.Param5) {}

    /// Param1: transfers and trainings repeated every turn.
    bool Recurring() const { return P1 == kRecurring; }
    /// Param2: transfers, loads and unloads of all but Amount().
    bool AllExcept() const { return P2 == kAllExcept; }
    /// Param1 .. Param3: the X, Y, Z of a destination or target; all 0 when there is none.
    int32_t X() const { return P1; }
    int32_t Y() const { return P2; }
    int32_t Z() const { return P3; }
    bool AtPlace() const { return P1 != 0 || P2 != 0 || P3 != 0; }
    /// Param4: a quantity, the credits to invest or a gift's amount.
    int32_t Amount() const { return P4; }
    /// Amount() is kAllAmount: all of it, or the maximum.
    bool AllAmount() const { return P4 == kAllAmount; }
    /// Param4: the speed of a move.
    int32_t Speed() const { return P4; }
    /// Param4: the hour a wait order waits until.
    int32_t Hour() const { return P4; }
    /// Param4: the answer of a treaty reply (TreatyReply).
    int32_t Reply() const { return P4; }
    /// Param5: the destination or target: a system, unit or player, by code.
    int32_t Target() const { return P5; }
    /// Param5: the posture of a posture order (UnitPosture).
    int32_t Posture() const { return P5; }
};

}  // namespace ov
