// Reading the orders file: each order line is given again by its owner through GiveOrder,
// which describes it and applies its effects; lines that fail their check are left out.
#include <filesystem>
#include <fstream>

#include "game/Encoding.h"
#include "game/Fields.h"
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
    OrdersReader(GameState& g, OrdersReadResult& r, const TripInputs& trip)
        : g_(g), r_(r), trip_(trip), ctx_(g) {}

    /// False when the reading has to end at this line.
    bool Line(std::string_view line);

    void Finish() { ctx_.Finish(g_); }

    /// Counts a line after the one the reading ended at as unread when it would have been an
    /// order line.
    void AfterEnd(std::string_view line) {
        ++lineNo_;
        current_ = line;
        if (line.find("[GameStats]") != std::string_view::npos) {
            afterEndSection_ = rsGameStats;
        } else if (line.find("[Orders]") != std::string_view::npos) {
            afterEndSection_ = rsOrders;
        } else if (afterEndSection_ == rsOrders && !TrimView(line).empty() &&
                   line.find("[VwrEndBFile]") == std::string_view::npos) {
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
        r_.Skipped.push_back("line " + std::to_string(lineNo_) + " (" + why + "): " + std::string(current_));
    }

    GameState& g_;
    OrdersReadResult& r_;
    const TripInputs& trip_;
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
    if (line.find("[GameStats]") != std::string_view::npos) {
        g_.OrdersReaderSection = rsGameStats;
        return true;
    }
    if (line.find("[Orders]") != std::string_view::npos) {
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
            r_.Messages.push_back(kPlayerMismatch);
            return false;
        }
    } else if (key == "StarDate") {
        g_.StarDate = ToInt(value);
    }
    return true;
}

void OrdersReader::OrderLine(std::string_view line) {
    if (TrimView(line).empty() || line.find("[VwrEndBFile]") != std::string_view::npos) return;
    SplitFields(line, f_, 11);
    auto I = [this](int n) { return static_cast<size_t>(n) <= f_.size() ? ToInt(f_[static_cast<size_t>(n - 1)]) : 0; };
    auto S = [this](int n) {
        return static_cast<size_t>(n) <= f_.size() ? std::string(TrimView(f_[static_cast<size_t>(n - 1)]))
                                                   : std::string();
    };
    // The owner is the first of system, unit, leader and player that is set.
    const int32_t unitID = I(ofUnitID), systemID = I(ofSystemID), leaderID = I(ofLeaderID), playerID = I(ofPlayerID);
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
    const OrderResult r = GiveOrderWhileReading(g_, o, trip_, ctx_);
    if (!r.Done) Skip(r.Message);
}

// Calls fn for every line of text, split at CR LF, LF or CR.
template <typename Fn>
void ForEachLine(std::string_view text, Fn fn) {
    size_t start = 0;
    while (start < text.size()) {
        size_t p = start;
        while (p < text.size() && text[p] != '\n' && text[p] != '\r') ++p;
        if (!fn(text.substr(start, p - start))) return;
        if (p == text.size()) return;
        start = p + 1;
        if (text[p] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

}  // namespace

namespace {
std::string TooLarge(const std::string& what) {
    return "The orders file" + what + " is too large to be an orders file; it was not read.";
}

// An orders file that is there but was not read at all: a save must not replace it unkept.
void NotReadAtAll(GameState& g, OrdersReadResult& r, const std::string& path) {
    r.Complete = false;
    g.UnreadOrderLines = -1;
    if (KeepOriginalOrdersFile(path).empty()) g.UnreadOrdersKeptAs = OriginalOrdersFileName(path);
}
}  // namespace

OrdersReadResult ReadOrdersFromBytes(GameState& g, std::string_view bytes, const TripInputs& trip) {
    OrdersReadResult r;
    r.Found = true;
    g.PendingTreatyReplies = false;
    if (bytes.size() > kMaxOrdersFileBytes) {
        r.Messages.push_back(TooLarge(""));
        return r;
    }
    g.LoadingOrders = true;
    g.OrderList.clear();
    g.ProbeSizeSeed = GameState::kProbeSizeSeed;
    // Entries of orders read before have no order any more.
    g.TheLedger.FreeWhere([](const TLedgerRec& e) { return e.OrderRec >= 1; });
    const std::string text = DecodeExternalText(bytes);
    OrdersReader reader(g, r, trip);
    r.Complete = true;
    ForEachLine(text, [&](std::string_view line) {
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

OrdersReadResult ReadOrdersFile(GameState& g, const std::string& path, const TripInputs& trip) {
    OrdersReadResult r;
    g.PendingTreatyReplies = false;
    g.UnreadOrdersFile = path;
    g.UnreadOrderLines = 0;
    g.UnreadOrdersKeptAs.clear();
    std::error_code ec;
    if (path.empty()) return r;
    // A file that is there but cannot be reached (a symbolic link loop, no permission on the
    // folder) is not the same as no orders.
    if (!std::filesystem::exists(path, ec)) {
        if (!ec || ec == std::errc::no_such_file_or_directory) return r;
        r.Found = true;
        r.Messages.push_back("Cannot read the orders file " + path + ": " + ec.message());
        NotReadAtAll(g, r, path);
        return r;
    }
    r.Found = true;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        r.Messages.push_back("Cannot read the orders file " + path + ": " + ec.message());
        NotReadAtAll(g, r, path);
        return r;
    }
    if (size > kMaxOrdersFileBytes) {
        r.Messages.push_back(TooLarge(" " + path));
        NotReadAtAll(g, r, path);
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size, '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        r.Messages.push_back("Cannot read the orders file " + path + ".");
        NotReadAtAll(g, r, path);
        return r;
    }
    r = ReadOrdersFromBytes(g, bytes, trip);
    if (!r.Skipped.empty()) {
        const std::string why = KeepOriginalOrdersFile(path);
        if (why.empty()) g.UnreadOrdersKeptAs = OriginalOrdersFileName(path);
        r.Messages.push_back(UnreadOrdersMessage(path, r.Skipped, why));
    }
    return r;
}

}  // namespace ov
