// Reading the orders file: each order line is given again by its owner through GiveOrder,
// which describes it and applies its effects; lines that fail their check are left out.

#include <filesystem>

#include "game/Encoding.h"
#include "game/Fields.h"
#include "game/SafeFile.h"
#include "orders/BankDraws.h"
#include "orders/OrderCodes.h"
#include "orders/OrderObserver.h"
#include "orders/OrderReadContext.h"
#include "orders/OrdersFile.h"

namespace ov {

namespace {

enum ReaderSection : int32_t { rsGameStats = 0, rsOrders = 1 };

class OrdersReader {
  public:
    OrdersReader(OrderBook& g, OrdersReadResult& r) : g_(g), r_(r), ctx_(g) {}

    /// False when the reading has to end at this line.
    bool Line(std::string_view line);

    void Finish() { ctx_.Finish(g_); }

    /// Counts a line after the one the reading ended at as unread when it would have been an
    /// order line.
    void AfterEnd(std::string_view line) {
        ++lineNo_;
        current_ = line;
        const std::string_view header = HeaderLineView(line);
        if (header == "[GameStats]") {
            afterEndSection_ = rsGameStats;
        } else if (header == "[Orders]") {
            afterEndSection_ = rsOrders;
        } else if (afterEndSection_ == rsOrders && !header.empty() && header != "[VwrEndBFile]") {
            Skip("not read: the reading ended at line " + std::to_string(endLine_));
        }
    }
    void Ended() {
        endLine_ = lineNo_;
        afterEndSection_ = g_.OrdersReaderSection;
    }

  private:
    bool GameStats(std::string_view line);
    void OrderLine(std::string_view line);

    void Skip(const std::string& why) {
        g_.UnreadOrderTexts.emplace_back(current_);
        r_.Skipped.push_back("line " + std::to_string(lineNo_) + " (" + why + "): " + std::string(current_));
    }

    OrderBook& g_;
    OrdersReadResult& r_;
    OrderReadContext ctx_;
    size_t lineNo_ = 0;
    std::string_view current_;
    size_t endLine_ = 0;
    int32_t afterEndSection_ = rsGameStats;
    std::vector<std::string_view> f_;
};

bool OrdersReader::Line(std::string_view line) {
    ++lineNo_;
    current_ = line;
    // A section header counts only on a line of its own; inside an order's text it is text.
    const std::string_view header = HeaderLineView(line);
    if (header == "[GameStats]") {
        g_.OrdersReaderSection = rsGameStats;
        return true;
    }
    if (header == "[Orders]") {
        g_.OrdersReaderSection = rsOrders;
        return true;
    }
    if (g_.OrdersReaderSection == rsGameStats) return GameStats(line);
    OrderLine(line);
    return true;
}

bool OrdersReader::GameStats(std::string_view line) {
    const std::string key = GetKeyField(line, '=', 1);
    const std::string value = GetKeyField(line, '=', 2);
    if (key == "Game") {
        g_.GameNum = ToInt(value);
    } else if (key == "Player") {
        if (ToInt(value) != g_.PlayerNum) {
            r_.Messages.emplace_back(kPlayerMismatch);
            return false;
        }
    } else if (key == "StarDate") {
        g_.StarDate = ToInt(value);
    }
    return true;
}

void OrdersReader::OrderLine(std::string_view line) {
    const std::string_view header = HeaderLineView(line);
    if (header.empty() || header == "[VwrEndBFile]") return;
    SplitFields(line, f_, 11);
    auto I = [this](int n) {
        return static_cast<size_t>(n) <= f_.size() ? ToInt(f_[static_cast<size_t>(n - 1)]) : 0;
    };
    auto S = [this](int n) {
        return static_cast<size_t>(n) <= f_.size() ? std::string(TrimView(f_[static_cast<size_t>(n - 1)]))
                                                   : std::string();
    };
    // The owner is the first of system, unit, leader and player that is set.
    const int32_t unitID = I(ofUnitID), systemID = I(ofSystemID), leaderID = I(ofLeaderID),
                  playerID = I(ofPlayerID);
    OrderRequest o;
    if (systemID >= 1) {
        o.Kind = okSystem, o.OwnerID = systemID;
    } else if (unitID >= 1) {
        o.Kind = okUnit, o.OwnerID = unitID;
    } else if (leaderID >= 1) {
        o.Kind = okLeader, o.OwnerID = leaderID;
    } else if (playerID >= 1) {
        o.Kind = okEmpire, o.OwnerID = playerID;
    } else {
        return Skip("no system, unit, leader or player gives this order");
    }
    o.Code = S(ofCode);
    o.Param1 = I(ofParam1), o.Param2 = I(ofParam2), o.Param3 = I(ofParam3), o.Param4 = I(ofParam4);
    o.Param5 = I(ofParam5);
    o.Text = S(ofText);
    const OrderResult r = GiveOrderWhileReading(g_, o, ctx_);
    if (!r.Done) Skip(r.Message);
}

}  // namespace

namespace {
std::string TooLarge(const std::string& what) {
    return "The orders file" + what + " is too large to be an orders file; it was not read.";
}

// An orders file that is there but was not read at all: a save must not replace it unkept.
void NotReadAtAll(OrderBook& g, OrdersReadResult& r, const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    r.Complete = false;
    g.UnreadOrderLines = -1;
    g.UnreadOrdersFile = path;
    g.OrdersFileStamp = OrderBook::FileStamp{true, true, ec ? 0 : size, false, 0};
}
}  // namespace

OrdersReadResult ReadOrdersFromBytes(OrderBook& g, std::string_view bytes) {
    OrdersReadResult r;
    r.Found = true;
    g.PendingTreatyReplies = false;
    if (bytes.size() > kMaxOrdersFileBytes) {
        r.Messages.push_back(TooLarge(""));
        return r;
    }
    g.LoadingOrders = true;
    g.OrderList.clear();
    g.OrdersRevision++;
    g.UnreadOrderTexts.clear();
    g.ProbeSizeSeed = OrderBook::kProbeSizeSeed;
    // Entries of orders read before have no order any more.
    g.TheLedger.FreeWhere([](const TLedgerRec& e) { return e.OrderRec >= 1; });
    const std::string text = DecodeExternalText(bytes);
    OrdersReader reader(g, r);
    r.Complete = true;
    ForEachTextLine(text, [&](std::string_view line) {
        if (!r.Complete) {
            reader.AfterEnd(line);
        } else if (!reader.Line(line)) {
            r.Complete = false;
            reader.Ended();
        }
        return true;
    });
    reader.Finish();
    g.UnreadOrderLines = static_cast<int32_t>(r.Skipped.size());
    g.OrdersModified = false;
    RefreshCreditDrawsFromGlobalBank(g);
    g.LoadingOrders = false;
    if (g.OrderEvents) g.OrderEvents->OrdersFileRead();
    return r;
}

OrdersReadResult ReadOrdersFile(OrderBook& g, const std::string& path) {
    OrdersReadResult r;
    g.PendingTreatyReplies = false;
    g.UnreadOrdersFile = path;
    g.UnreadOrderLines = 0;
    g.UnreadOrderTexts.clear();
    g.UnreadOrdersKeptAs.clear();
    g.OrdersFileStamp = OrderBook::FileStamp{true, false, 0, false, 0};
    if (path.empty()) return r;
    std::string bytes, why;
    switch (ReadRegularFile(path, kMaxOrdersFileBytes, bytes, why)) {
        case FileRead::Missing:
            return r;
        case FileRead::TooLarge:
            r.Found = true;
            r.Messages.push_back(TooLarge(" " + path));
            NotReadAtAll(g, r, path);
            return r;
        case FileRead::Failed:
            // There, but out of reach or not a file (a symbolic link loop, no permission, a
            // folder): not the same as no orders.
            r.Found = true;
            r.Messages.push_back("Cannot read the orders file " + path + ": " + why);
            NotReadAtAll(g, r, path);
            return r;
        case FileRead::Read:
            break;
    }
    r = ReadOrdersFromBytes(g, bytes);
    g.OrdersFileStamp = OrderBook::FileStamp{true, true, bytes.size(), true, OrdersBytesHash(bytes)};
    if (!r.Skipped.empty()) r.Messages.push_back(UnreadOrdersMessage(path, r.Skipped, g.UnreadOrderTexts));
    return r;
}

}  // namespace ov
