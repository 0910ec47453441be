// Reading the orders file: each order line is rebuilt by its owner and code, with the
// description the viewer gives it, through AddOrder; lines that fail their check are left out.
#include <filesystem>
#include <fstream>

#include "game/Encoding.h"
#include "game/Fields.h"
#include "game/Vocabulary.h"
#include "orders/BankDraws.h"
#include "orders/OrderObserver.h"
#include "orders/OrderReadContext.h"
#include "orders/OrdersFile.h"
#include "starmap/MapLines.h"

namespace ov {

namespace {

enum ReaderSection : int32_t { rsGameStats = 0, rsOrders = 1 };

// The first n characters of a UTF-8 text, and whether there were more.
std::string Utf8Left(const std::string& s, size_t n, bool& longer) {
    size_t chars = 0, i = 0;
    while (i < s.size() && chars < n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++chars;
    }
    longer = i < s.size();
    return s.substr(0, i);
}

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
    // One order line, its fields read once.
    struct Order {
        int32_t UnitID, SystemID, LeaderID, PlayerID;
        std::string Code;
        int32_t P1, P2, P3, P4, P5;
        std::string Text;
    };

    bool GameStats(std::string_view line);
    void OrderLine(std::string_view line);
    void SystemOrder(const Order& o);
    void UnitOrder(const Order& o);
    void LeaderOrder(const Order& o);
    void EmpireOrder(const Order& o);

    void Add(OrderOwnerKind kind, const Order& o, int32_t owner, std::string desc, std::string text,
             int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0) {
        OrderArgs a;
        a.Kind = kind;
        a.Code = o.Code;
        a.OwnerID = owner;
        a.Description = std::move(desc);
        a.Text = std::move(text);
        a.Param1 = p1, a.Param2 = p2, a.Param3 = p3, a.Param4 = p4, a.Param5 = p5;
        AddOrderWhileReading(g_, a, trip_, ctx_);
    }
    void Skip(const std::string& why) {
        r_.Skipped.push_back("line " + std::to_string(lineNo_) + " (" + why + "): " + std::string(current_));
    }
    int32_t RandomSize() {
        seed_ = seed_ * 1103515245u + 12345u;
        return static_cast<int32_t>((seed_ >> 16) % 10);
    }
    std::string SystemName(int32_t sid) const { return g_.GetSystemField(sid, 6); }
    std::string UnitName(int32_t uid) const { return g_.GetUnitField(uid, 6); }

    GameState& g_;
    OrdersReadResult& r_;
    const TripInputs& trip_;
    OrderReadContext ctx_;
    size_t lineNo_ = 0;
    std::string_view current_;
    uint32_t seed_ = 0x5EED;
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
    SplitFields(line, f_);
    auto I = [this](int n) {
        return static_cast<size_t>(n) <= f_.size() ? ToInt(f_[static_cast<size_t>(n - 1)]) : 0;
    };
    auto S = [this](int n) {
        return static_cast<size_t>(n) <= f_.size() ? std::string(TrimView(f_[static_cast<size_t>(n - 1)]))
                                                   : std::string();
    };
    const Order o{I(1), I(2), I(3), I(4), S(5), I(6), I(7), I(8), I(9), I(10), S(11)};
    if (o.SystemID >= 1) {
        SystemOrder(o);
    } else if (o.UnitID >= 1) {
        UnitOrder(o);
    } else if (o.LeaderID >= 1) {
        LeaderOrder(o);
    } else if (o.PlayerID >= 1) {
        EmpireOrder(o);
    } else {
        Skip("no system, unit, leader or player gives this order");
    }
}

void OrdersReader::SystemOrder(const Order& o) {
    const int32_t SID = o.SystemID;
    if (!g_.SelectSystem(SID)) return Skip("system " + std::to_string(SID) + " is not on the map");
    TLoc3D& sys = *g_.SelSysObj;
    const std::string& c = o.Code;
    const std::string R = o.P1 == 1 ? " (Recurring)" : "";
    const bool needsText = c == "NAME" || c == "BLDFC" || c == "SALFC" || c == "BLDUN" || c == "XFER" ||
                           c == "SNOTE" || c == "TRADE";
    if (needsText && o.Text.empty()) return Skip("no text");
    if (c == "NAME") {
        Add(okSystem, o, SID, "Rename System \"" + sys.Text + "\" to \"" + o.Text + "\"", o.Text);
        g_.SetSystemField(SID, 6, o.Text);
        sys.Text = o.Text;
    } else if (c == "BLDFC") {
        Add(okSystem, o, SID, "Build " + o.Text + " Facility", o.Text);
    } else if (c == "SALFC") {
        Add(okSystem, o, SID, "Salvage " + o.Text + " Facility", o.Text);
    } else if (c == "BLDUN") {
        Add(okSystem, o, SID, "Build " + o.Text + " Unit", o.Text);
    } else if (c == "TRCOL" || c == "TRSOL") {
        const char* what = c == "TRCOL" ? " Colonists" : " Soldiers";
        const std::string amount = o.P4 == 999 ? "Maximum" : std::to_string(o.P4);
        Add(okSystem, o, SID, "Train " + amount + what + R, "", o.P1, 0, 0, o.P4);
    } else if (c == "XFER") {
        const TLoc3D* dest = g_.Map.FindSystemObj(o.P5);
        if (!dest) return Skip("destination system " + std::to_string(o.P5) + " is not on the map");
        const std::string name = SystemName(SID), to = SystemName(o.P5);
        std::string desc;
        if (o.P2 == 1) {
            desc = name + " Transfer All Except " + std::to_string(o.P4) + " " + o.Text + " to " + to + R;
        } else if (o.P4 == 999) {
            desc = name + " Transfer All " + o.Text + " to " + to + R;
        } else {
            desc = name + " Transfer " + std::to_string(o.P4) + " " + o.Text + " to " + to + R;
        }
        Add(okSystem, o, SID, desc, o.Text, o.P1, o.P2, o.P3, o.P4, o.P5);
        SetXFerLinesBetween(g_.Map, sys.X, sys.Y, sys.Z, dest->X, dest->Y, dest->Z, SID,
                            o.P1 == 1 ? TLineType::XFerLineRecur : TLineType::XFerLine, o.Text);
    } else if (c == "LINK") {
        const TLoc3D* dest = g_.Map.FindSystemObj(o.P5);
        if (!dest) return Skip("system to link to " + std::to_string(o.P5) + " is not on the map");
        const std::string name = SystemName(SID);
        if (o.P5 == SID) {
            Add(okSystem, o, SID, name + " Cancel Link", "", 0, 0, 0, 0, o.P5);
        } else {
            Add(okSystem, o, SID, name + " Link To " + SystemName(o.P5), "", 0, 0, 0, 0, o.P5);
            SetLinkLinesBetween(g_.Map, sys.X, sys.Y, sys.Z, dest->X, dest->Y, dest->Z, SID);
        }
    } else if (c == "SNOTE") {
        Add(okSystem, o, SID, "Note: " + o.Text, o.Text, 0, 0, 0, o.P4);
        if (o.P4 > 0) {
            g_.Map.AddMarker(sys.X, sys.Y, sys.Z, o.Text, 0xFFFFFF, 0, sys.Player, TPointType::ptMarker);
            g_.Map.AddPtToStack(stMarkers, static_cast<int>(g_.Map.FMarkers.size()) - 1);
        }
    } else if (c == "TRADE") {
        if (o.P4 == 0) return Skip("no quantity");
        const size_t plus = o.Text.find('+');
        const std::string offered = o.Text.substr(0, plus);
        const std::string wanted = plus == std::string::npos ? std::string() : o.Text.substr(plus + 1);
        Add(okSystem, o, SID, "Trade " + std::to_string(o.P4) + " " + offered + " for " + wanted, o.Text, 0,
            0, 0, o.P4, o.P5);
    } else if (c == "SWAIT") {
        Add(okSystem, o, SID, "Wait Until Hour: " + std::to_string(o.P4), "", 0, 0, 0, o.P4);
    } else {
        Skip("\"" + c + "\" is not a system order");
    }
}

void OrdersReader::UnitOrder(const Order& o) {
    const int32_t UID = o.UnitID;
    if (!g_.SelectUnit(UID)) return Skip("unit " + std::to_string(UID) + " is not on the map");
    TLoc3D& unit = *g_.SelUnitObj;
    const std::string label = unit.Text;
    const std::string& c = o.Code;
    if ((c == "NAME" || c == "BLDMD" || c == "UNOTE") && o.Text.empty()) return Skip("no text");
    if (c == "NAME") {
        g_.SetUnitField(UID, 6, o.Text);
        Add(okUnit, o, UID, "Rename Ship \"" + label + "\" to \"" + o.Text + "\"", o.Text);
        unit.Text = o.Text;
    } else if (c == "BLDMD") {
        Add(okUnit, o, UID, "Build " + o.Text + " Module", o.Text);
    } else if (c == "PSTUR") {
        if (o.P5 < 1 || o.P5 > 3) return Skip("no such posture");
        Add(okUnit, o, UID, "Posture changed to " + PostureWord(o.P5), "", 0, 0, 0, 0, o.P5);
    } else if (c == "MOVE" || c == "JUMP") {
        const bool move = c == "MOVE";
        const Place3 from = ctx_.UnitLoc(g_, UID);
        const std::string verb = move ? " Moving speed " + std::to_string(o.P4) + " to " : " Jumping to ";
        const std::string target =
            o.P5 < 1 ? g_.Map.LocLabel(o.P1, o.P2, o.P3) : "intercept " + UnitName(o.P5);
        if (move) {
            Add(okUnit, o, UID, label + verb + target, "", o.P1, o.P2, o.P3, o.P4, o.P5 >= 1 ? o.P5 : 0);
            SetMoveLinesBetween(g_.Map, from[0], from[1], from[2], o.P1, o.P2, o.P3, UID, g_.Trip);
        } else {
            Add(okUnit, o, UID, label + verb + target, "", o.P1, o.P2, o.P3, 0, o.P5);
            SetJumpLinesBetween(g_.Map, from[0], from[1], from[2], o.P1, o.P2, o.P3, UID, g_.Trip);
        }
    } else if (c == "LOAD" || c == "UNLD") {
        const bool load = c == "LOAD";
        std::string desc = label + (load ? " Loading" : " Unloading") + (o.P2 == 1 ? " all except" : "") +
                           " " + std::to_string(o.P4) + " " + o.Text;
        if (o.P5 >= 1) desc += (load ? " from " : " to ") + UnitName(o.P5);
        Add(okUnit, o, UID, desc, o.Text, 0, o.P2 == 1 ? 1 : 0, 0, o.P4, o.P5 >= 1 ? o.P5 : 0);
    } else if (c == "PROBE") {
        const std::string at = CoordText(o.P1, o.P2, o.P3);
        TPointType kind;
        int32_t size;
        if (o.Text == "Sensor Buoy" && o.P4 >= 1) {
            Add(okUnit, o, UID, label + " Deploying Sensor Buoy at " + at, o.Text, o.P1, o.P2, o.P3, o.P4);
            kind = TPointType::ptSensorBuoy, size = RandomSize();
        } else if (o.Text == "Minefield") {
            Add(okUnit, o, UID, label + " Deploying Minefield at " + at, o.Text, o.P1, o.P2, o.P3);
            kind = TPointType::ptMinefield, size = 1;
        } else {
            Add(okUnit, o, UID, label + " Firing Probe at " + at, "Probe", o.P1, o.P2, o.P3);
            kind = TPointType::ptProbe, size = RandomSize();
        }
        g_.Map.AddPoint(o.P1, o.P2, o.P3, "", 0xFFFFFF, size, g_.PlayerNum, kind);
        g_.Map.AddPtToStack(stPoints, static_cast<int>(g_.Map.FPoints.size()) - 1);
    } else if (c == "UNOTE") {
        Add(okUnit, o, UID, "Note: " + o.Text, o.Text);
    } else if (c == "SDEST") {
        Add(okUnit, o, UID, "SELF DESTRUCT! Goodbye Cruel World...", "");
    } else if (c == "UWAIT") {
        Add(okUnit, o, UID, "Wait Until Hour: " + std::to_string(o.P4), "", 0, 0, 0, o.P4);
    } else if (c == "PRVTR") {
        if (o.P4 != 0) {
            Add(okUnit, o, UID, "Convert Ship to Privateer", "", 0, 0, 0, 1);
        } else {
            Add(okUnit, o, UID, "Convert Privateer to Normal Ship", "", 0, 0, 0, 0);
        }
    } else {
        Skip("\"" + c + "\" is not a unit order");
    }
}

void OrdersReader::LeaderOrder(const Order& o) {
    const int32_t LID = o.LeaderID;
    g_.SelectLeader(LID);
    const std::string name = g_.GetLeaderField(LID, 5);
    const std::string& c = o.Code;
    if ((c == "NAME" || c == "TRAIN" || c == "MISSN" || c == "LNOTE") && o.Text.empty())
        return Skip("no text");
    const bool atSystem = o.P1 != 0 || o.P2 != 0 || o.P3 != 0;
    if (c == "NAME") {
        Add(okLeader, o, LID, "Rename Leader " + name + " to " + o.Text, o.Text);
        g_.SetLeaderField(LID, 5, o.Text);
    } else if (c == "RPTTO") {
        const bool held = ToInt(g_.GetLeaderField(LID, 1)) != ToInt(g_.GetLeaderField(LID, 10));
        const std::string W = held ? " Release To" : " Report To";
        if (atSystem) {
            Add(okLeader, o, LID, name + W + " System " + SystemName(o.P5), "", o.P1, o.P2, o.P3, 0, o.P5);
        } else {
            Add(okLeader, o, LID, name + W + " Unit " + UnitName(o.P5), "", 0, 0, 0, 0, o.P5);
        }
    } else if (c == "TRAIN") {
        Add(okLeader, o, LID, "Learn " + o.Text + " Skill for " + name, o.Text);
    } else if (c == "MISSN") {
        if (atSystem ? !g_.Map.FindSystemObj(o.P5) : !g_.Map.FindUnitObj(o.P5))
            return Skip("mission target " + std::to_string(o.P5) + " is not on the map");
        const std::string desc = atSystem ? "Mission: " + o.Text + " - " + SystemName(o.P5)
                                          : "Mission: " + o.Text + " - Ship \"" + UnitName(o.P5) + "\"";
        Add(okLeader, o, LID, desc, o.Text, o.P1, o.P2, o.P3, 0, o.P5);
    } else if (c == "LNOTE") {
        Add(okLeader, o, LID, "Note: " + o.Text, o.Text);
    } else if (c == "LWAIT") {
        Add(okLeader, o, LID, "Wait Until Hour: " + std::to_string(o.P4), "", 0, 0, 0, o.P4);
    } else {
        Skip("\"" + c + "\" is not a leader order");
    }
}

void OrdersReader::EmpireOrder(const Order& o) {
    const int32_t me = g_.PlayerNum;
    const std::string& c = o.Code;
    if ((c == "NAME" || c == "DESCR" || c == "MESAG" || c == "GIFT" || c == "PNOTE") && o.Text.empty())
        return Skip("no text");
    const bool toPlayer = c == "MESAG" || c == "PEACE" || c == "REPLY" || c == "BREAK" || c == "GIFT";
    // Not an order any player could have given; the others in the file still count.
    if (toPlayer && o.P5 < 0) return Skip("\"" + c + "\" names player " + std::to_string(o.P5));
    const std::string player = g_.GetPlayerField(o.P5, 2);
    if (c == "NAME") {
        Add(okEmpire, o, me, "Rename Empire to " + o.Text, o.Text);
        g_.SetPlayerField(me, 2, o.Text);
    } else if (c == "CHNG") {
        const TLoc3D* s = g_.Map.FindSystemObj(o.P5);
        if (!s) return Skip("system " + std::to_string(o.P5) + " is not on the map");
        Add(okEmpire, o, me, "Move Capital to " + s->Text, "", 0, 0, 0, 0, o.P5);
    } else if (c == "DESCR") {
        Add(okEmpire, o, me, "Update Empire Manifesto", o.Text);
        g_.SetPlayerField(me, 3, o.Text);
    } else if (c == "MESAG") {
        bool longer = false;
        std::string M = Utf8Left(o.Text, 50, longer);
        if (longer) M += "...";
        std::string desc;
        if (o.P5 == 0) {
            desc = "Message to All Players: \"" + M + "\"";
        } else if (!player.empty()) {
            desc = "Message to " + player + ": \"" + M + "\"";
        } else {
            desc = "Message to Player #" + std::to_string(o.P5) + ": \"" + M + "\"";
        }
        Add(okEmpire, o, me, desc, o.Text, 0, 0, 0, 0, o.P5);
    } else if (c == "PEACE") {
        Add(okEmpire, o, me, "Propose Treaty with " + player, "", 0, 0, 0, 0, o.P5);
    } else if (c == "REPLY") {
        switch (o.P4) {
            case 1:
                Add(okEmpire, o, me, "Accept Treaty with " + player, "", 0, 0, 0, 1, o.P5);
                break;
            case 2:
                Add(okEmpire, o, me, "Reject Treaty with " + player, "", 0, 0, 0, 2, o.P5);
                break;
            case 4:
                Add(okEmpire, o, me, "Peace Treaty Proposed By " + player, "", 0, 0, 0, 4, o.P5);
                g_.PendingTreatyReplies = true;
                break;
            default:
                Add(okEmpire, o, me, "Send No Treaty Reply to " + player, "", 0, 0, 0, 3, o.P5);
                break;
        }
    } else if (c == "BREAK") {
        Add(okEmpire, o, me, "Break Treaty with " + player, "", 0, 0, 0, 0, o.P5);
    } else if (c == "GIFT") {
        Add(okEmpire, o, me, "Send Gift of " + std::to_string(o.P4) + " " + o.Text + " to " + player, o.Text,
            0, 0, 0, o.P4, o.P5);
    } else if (c == "PNOTE") {
        Add(okEmpire, o, me, "Note: " + o.Text, o.Text);
    } else if (c == "TECH") {
        if (o.P4 <= 0) return Skip("no credits to invest");
        Add(okEmpire, o, me, "Invest " + std::to_string(o.P4) + " Credits in Technology Research", "", 0, 0,
            0, o.P4);
    } else {
        Skip("\"" + c + "\" is not an empire order");
    }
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
