#include "session/TurnLoader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "game/Colors.h"
#include "game/Encoding.h"
#include "game/Fields.h"
#include "game/SafeFile.h"
#include "game/SideThread.h"
#include "game/Vocabulary.h"
#include "orders/OrdersFile.h"
#include "scene/MapLines.h"

namespace ov {

namespace {

// Section states; 17 is not used.
enum Section : int {
    sGameStats = 0,
    sSystems = 1,
    sUnits = 2,
    sLeaders = 3,
    sFacilities = 4,
    sModules = 5,
    sProduction = 6,
    sStockpile = 7,
    sUnitTypes = 8,
    sSkillTypes = 9,
    sFacilityTypes = 10,
    sModuleTypes = 11,
    sCommodityTypes = 12,
    sMissionTypes = 13,
    sSensorLogs = 14,
    sResults = 15,
    sReplays = 16,
    sEmpires = 18,
    sPlayers = 19,
    sVictoryPoints = 20,
    sEndMark = -1,
};

struct Header {
    const char* text;
    int state;
};

// A line is a header when it is one of these and nothing else (HeaderLineView): a header
// inside a record's text, such as another empire's message, is text.
constexpr Header kHeaders[] = {
    {"[GameStats]", sGameStats},
    {"[Systems]", sSystems},
    {"[Units]", sUnits},
    {"[Leaders]", sLeaders},
    {"[Facilities]", sFacilities},
    {"[Modules]", sModules},
    {"[Production]", sProduction},
    {"[Stockpile]", sStockpile},
    {"[UnitTypes]", sUnitTypes},
    {"[SkillTypes]", sSkillTypes},
    {"[FacilityTypes]", sFacilityTypes},
    {"[ModuleTypes]", sModuleTypes},
    {"[CommodityTypes]", sCommodityTypes},
    {"[MissionTypes]", sMissionTypes},
    {"[SensorLogs]", sSensorLogs},
    {"[Results]", sResults},
    {"[Replays]", sReplays},
    {"[Empires]", sEmpires},
    {"[Players]", sPlayers},
    {"[VictoryPoints]", sVictoryPoints},
    {"[SrvEndAFile]", sEndMark},
};

int HeaderOf(std::string_view line) {
    // Most lines are records, which start with a number: no header starts so.
    if (!line.empty() && line.front() >= '0' && line.front() <= '9') return -2;
    line = HeaderLineView(line);
    if (line.empty() || line.front() != '[') return -2;
    for (const Header& h : kHeaders)
        if (line == h.text) return h.state;
    return -2;
}

struct RecordLimit {
    int state;
    size_t max;
    const char* what;  // the records, as the player's message names them
};

constexpr RecordLimit kRecordLimits[] = {
    {sSystems, kMaxSystemRecords, "systems"},
    {sUnits, kMaxUnitRecords, "units"},
    {sLeaders, kMaxLeaderRecords, "leaders"},
    {sFacilities, kMaxDetailRecords, "facilities"},
    {sModules, kMaxDetailRecords, "modules"},
    {sProduction, kMaxDetailRecords, "production lines"},
    {sStockpile, kMaxDetailRecords, "stockpile lines"},
    {sUnitTypes, kMaxTableRecords, "unit types"},
    {sSkillTypes, kMaxTableRecords, "skill types"},
    {sFacilityTypes, kMaxTableRecords, "facility types"},
    {sModuleTypes, kMaxTableRecords, "module types"},
    {sCommodityTypes, kMaxTableRecords, "commodity types"},
    {sMissionTypes, kMaxTableRecords, "mission types"},
    {sSensorLogs, kMaxDetailRecords, "sensor logs"},
    {sResults, kMaxDetailRecords, "results"},
    {sReplays, kMaxDetailRecords, "replays"},
    {sEmpires, kMaxTableRecords, "empires"},
    {sPlayers, kMaxTableRecords, "players"},
    {sVictoryPoints, kMaxTableRecords, "victory point lines"},
};
constexpr int kLastState = sVictoryPoints;

std::string TooManyText(const char* what, size_t max) {
    return std::string("This turn holds more ") + what + " than the viewer can show; only the first " +
           std::to_string(max) + " were read.";
}

struct Bounds {
    int32_t minX = 99999, minY = 99999, minZ = 99999;
    int32_t maxX = -99999, maxY = -99999, maxZ = -99999;
    void Include(int32_t x, int32_t y, int32_t z) {
        minX = std::min(minX, x), minY = std::min(minY, y), minZ = std::min(minZ, z);
        maxX = std::max(maxX, x), maxY = std::max(maxY, y), maxZ = std::max(maxZ, z);
    }
};

// A small, fixed-seed generator for the background stars, so that a turn looks the same
// every time it is opened.
class StarRandom {
  public:
    explicit StarRandom(uint64_t seed) : s_(seed) {}
    uint64_t Next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in lo..hi.
    int32_t Range(int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }

  private:
    uint64_t s_;
};

// The place in the fields xField, xField + 1 and xField + 2 of the first record of id in list;
// 0, 0, 0 when there is none.
Place3 RecordPlace(const RecordList& list, int32_t id, int xField) {
    const int i = list.Find(id);
    if (i < 0) return {0, 0, 0};
    const SplitLine line(list[static_cast<size_t>(i)], xField + 2);
    return {line.Int(xField), line.Int(xField + 1), line.Int(xField + 2)};
}

// The sections whose records are read field by field (the rest are key=value lines, or lines
// only kept, whose fields are read when asked for).
constexpr bool ReadsFields(int section) {
    return section != sGameStats && section != sFacilities && section != sModules && section != sProduction &&
           section != sReplays;
}

// No record is read past this field; the fields after it are not split off.
constexpr size_t kFieldsRead = 32;
static_assert(PlayerWindowData::kSeriesCount + 1 <= kFieldsRead);

// The limit of each section's records, by section; null for [GameStats], whose lines are not
// records.
constexpr std::array<const RecordLimit*, kLastState + 1> kLimitOf = [] {
    std::array<const RecordLimit*, kLastState + 1> of{};
    for (const RecordLimit& l : kRecordLimits) of[static_cast<size_t>(l.state)] = &l;
    return of;
}();

// What a line of a batch is, besides a section's header (the section, >= 0).
enum : int {
    kEndMark = sEndMark,
    kRecord = -2,       // as HeaderOf says of a line that is no header
    kSectionFull = -3,  // the first record past its section's limit (left out, like the rest)
    kAllFull = -4,      // the first record past the limit of all records
};

// The report's lines that matter, a batch at a time: headers and records (each with where its
// fields end, FindFieldEnds, in the sections that read fields), and where a limit is first
// reached. Lines of blanks and records past a limit are left out.
struct LineBatch {
    struct Line {
        std::string_view text;
        int kind;
        uint32_t firstEnd;  // in ends
        uint32_t fields;    // 0: not split
    };
    std::vector<Line> lines;
    std::vector<uint32_t> ends;
};

// Finds the lines of a text and splits them, batch after batch.
class LineSplitter {
  public:
    explicit LineSplitter(std::string_view text) : text_(text) {}
    /// How far into the text the batches so far reach (just past a line's end, or the text's end).
    size_t Position() const { return at_; }

    /// The next lines into batch (emptied first); false when no line was left.
    bool Fill(LineBatch& batch) {
        static constexpr size_t kLines = 512;
        batch.lines.clear();
        batch.ends.resize(kLines * kFieldsRead);
        uint32_t* const ends = batch.ends.data();
        uint32_t used = 0;
        size_t at = at_;  // kept here, not in the object, while the loop runs
        for (size_t count = 0; at < text_.size() && count < kLines;) {
            const std::string_view line = NextTextLine(text_, at);
            // A line of blanks is no header and holds no record, whatever the section.
            if (TrimView(line).empty()) continue;
            int kind = HeaderOf(line);
            if (kind >= 0) section_ = kind;
            if (kind == kRecord && (kind = Take()) == kLeftOut) continue;
            const auto fields = kind == kRecord && ReadsFields(section_)
                                    ? static_cast<uint32_t>(FindFieldEnds(line, ends + used, kFieldsRead))
                                    : 0u;
            batch.lines.push_back({line, kind, used, fields});
            used += fields;
            ++count;
        }
        at_ = at;
        return !batch.lines.empty();
    }

  private:
    static constexpr int kLeftOut = -5;
    /// Counts a record of the current section: kRecord, or when it is past a limit kSectionFull
    /// or kAllFull the first time, kLeftOut after that.
    int Take() {
        const RecordLimit* limit = kLimitOf[static_cast<size_t>(section_)];
        if (!limit) return kRecord;
        size_t& taken = taken_[static_cast<size_t>(section_)];
        if (taken >= limit->max)
            return std::exchange(limitSaid_[static_cast<size_t>(section_)], true) ? kLeftOut : kSectionFull;
        if (takenInAll_ >= kMaxTurnRecords) return std::exchange(allLimitSaid_, true) ? kLeftOut : kAllFull;
        ++taken;
        ++takenInAll_;
        return kRecord;
    }

    std::string_view text_;
    size_t at_ = 0;
    int section_ = sGameStats;
    // Records taken so far, by section and in all; repeated sections add up, since not all
    // they leave behind (go-to entries, markers, ledger entries) goes with a repeat.
    std::array<size_t, kLastState + 1> taken_{};
    size_t takenInAll_ = 0;
    std::array<bool, kLastState + 1> limitSaid_{};
    bool allLimitSaid_ = false;
};

class TurnReader {
  public:
    TurnReader(GameState& g, LoadResult& r) : g_(g), r_(r) {}

    void Lines(const LineBatch& batch) {
        const size_t n = batch.lines.size();
        for (size_t i = 0; i < n; ++i) {
            const LineBatch::Line& l = batch.lines[i];
            // Another thread may have split the batch: its lines and their fields are asked
            // for from its cache a few lines ahead.
            if (i + 4 < n) {
                const LineBatch::Line& a = batch.lines[i + 4];
                __builtin_prefetch(a.text.data());
                __builtin_prefetch(a.text.data() + 64);
                __builtin_prefetch(batch.ends.data() + a.firstEnd);
            }
            switch (l.kind) {
                case kRecord:
                    break;
                case kEndMark:
                    complete_ = true;
                    continue;
                case kSectionFull: {
                    const RecordLimit& limit = *kLimitOf[static_cast<size_t>(state_)];
                    r_.Messages.push_back(TooManyText(limit.what, limit.max));
                    continue;
                }
                case kAllFull:
                    r_.Messages.push_back(TooManyText("records", kMaxTurnRecords));
                    continue;
                default:
                    EnterSection(l.kind);
                    continue;
            }
            line_ = l.text;
            ends_ = batch.ends.data() + l.firstEnd;
            fields_ = l.fields;
            Data(l.text);
        }
    }

    bool Complete() const { return complete_; }
    void Finish(bool useSecondThread);

  private:
    void EnterSection(int s);
    // The handlers read the fields (views into line) and append line to its list.
    void Data(std::string_view line);
    void GameStats(std::string_view line);
    void System(std::string_view line);
    void Unit(std::string_view line);
    void Leader(std::string_view line);
    void Stockpile(std::string_view line);
    void UnitType(std::string_view line);
    void CommodityType(std::string_view line);
    void SensorLog(std::string_view line);
    void Result(std::string_view line);
    void Empire();
    void Player(std::string_view line);
    void VictoryPoints();
    void FitView();
    void PlaceStarField();

    GameState& g_;
    LoadResult& r_;
    int state_ = sGameStats;
    bool complete_ = false;
    Bounds bounds_;
    // Per system record, read with its line: the linked system's id, and whether the system
    // takes part in supply lines.
    std::vector<int32_t> systemLinks_;
    std::vector<bool> supplyEligible_;
    // The current line and where its fields end.
    std::string_view line_;
    const uint32_t* ends_ = nullptr;
    size_t fields_ = 0;
    // Systems per owner (count and sums), for the empire labels; rebuilt when systems change.
    std::unordered_map<int32_t, std::array<int64_t, 4>> empireSums_;
    bool empireSumsValid_ = false;
    bool gameMismatchSaid_ = false, playerMismatchSaid_ = false;

    // Field n of the current line, untrimmed; empty when the line has none.
    std::string_view F(int n) const {
        if (n < 1 || static_cast<size_t>(n) > fields_) return {};
        const size_t end = ends_[n - 1], start = n == 1 ? 0 : ends_[n - 2] + size_t{1};
        return line_.substr(start, end - start);
    }
    int32_t I(int n, int32_t dflt = 0) const {
        return n >= 1 && static_cast<size_t>(n) <= fields_ ? ToInt(F(n), dflt) : dflt;
    }
    std::string_view S(int n) const { return TrimView(F(n)); }
};

void TurnReader::EnterSection(int s) {
    state_ = s;
    switch (s) {
        case sSystems:
            // A repeated section starts the systems afresh, on the map as in the list, so that
            // index i of the map's systems stays index i of the records.
            g_.SystemList.Clear();
            g_.Map.ClearSystems();
            g_.SystemCount = 0;
            systemLinks_.clear();
            supplyEligible_.clear();
            empireSumsValid_ = false;
            break;
        case sUnits:
            g_.UnitList.Clear();
            g_.Map.ClearUnits();
            g_.UnitCount = 0;
            break;
        case sLeaders:
            g_.LeaderList.Clear();
            break;
        case sFacilities:
            g_.FacilityList.Clear();
            break;
        case sModules:
            g_.ModuleList.Clear();
            break;
        case sProduction:
            g_.ProductionList.Clear();
            break;
        case sStockpile:
            g_.StockpileList.Clear();
            break;
        case sUnitTypes:
            g_.UnitTypeList.Clear();
            break;
        case sSkillTypes:
            g_.SkillTypeList.Clear();
            break;
        case sFacilityTypes:
            g_.FacilityTypeList.Clear();
            break;
        case sModuleTypes:
            g_.ModuleTypeList.Clear();
            break;
        case sCommodityTypes:
            g_.CommodityTypeList.Clear();
            break;
        case sMissionTypes:
            g_.MissionTypeList.Clear();
            break;
        case sSensorLogs:
            g_.SensorLogList.Clear();
            break;
        case sResults:
            g_.ResultList.Clear();
            break;
        case sReplays:
            g_.ReplayList.Clear();
            break;
        case sPlayers:
            g_.PlayerList.Clear();
            break;
        default:
            break;
    }
}

void TurnReader::Data(std::string_view line) {
    switch (state_) {
        case sGameStats:
            GameStats(line);
            break;
        case sEmpires:
            Empire();
            break;
        case sVictoryPoints:
            VictoryPoints();
            break;
        // Lines that are only kept: their fields are read when asked for.
        case sFacilities:
            g_.FacilityList.Append(line);
            break;
        case sModules:
            g_.ModuleList.Append(line);
            break;
        case sProduction:
            g_.ProductionList.Append(line);
            break;
        case sReplays:
            g_.ReplayList.Append(line);
            break;
        case sSystems:
            System(line);
            break;
        case sUnits:
            Unit(line);
            break;
        case sLeaders:
            Leader(line);
            break;
        case sStockpile:
            Stockpile(line);
            break;
        case sUnitTypes:
            UnitType(line);
            break;
        case sSkillTypes:
            g_.Lists.cbSkillTypes.emplace_back(S(stfName));
            g_.SkillTypeList.Append(line);
            break;
        case sFacilityTypes:
            g_.Lists.cbFacilityTypes.emplace_back(S(ftfName));
            g_.FacilityTypeList.Append(line);
            break;
        case sModuleTypes:
            g_.Lists.cbModuleTypes.emplace_back(S(mtfName));
            g_.ModuleTypeList.Append(line);
            break;
        case sCommodityTypes:
            CommodityType(line);
            break;
        case sMissionTypes:
            g_.Lists.cbMissionTypes.emplace_back(S(mnfName));
            g_.MissionTypeList.Append(line);
            break;
        case sSensorLogs:
            SensorLog(line);
            break;
        case sResults:
            Result(line);
            break;
        case sPlayers:
            Player(line);
            break;
        default:
            break;
    }
}

void TurnReader::GameStats(std::string_view line) {
    const std::string key = GetKeyField(line, '=', 1);
    const std::string value = GetKeyField(line, '=', 2);
    if (key == "Game") {
        if (ToInt(value) != g_.GameNum && !std::exchange(gameMismatchSaid_, true))
            r_.Messages.emplace_back("Game Number Mismatch!");
    } else if (key == "Player") {
        if (ToInt(value) != g_.PlayerNum && !std::exchange(playerMismatchSaid_, true))
            r_.Messages.emplace_back("Player Number Mismatch!");
    } else if (key == "StarDate") {
        g_.StarDate = ToInt(value);
    } else if (key == "TurnDue") {
        g_.TurnDue = value;
    } else if (key == "InitialTurn") {
        g_.InitialTurn = ToInt(value) == 1;
    }
}

void TurnReader::System(std::string_view line) {
    empireSumsValid_ = false;
    const int32_t O = I(sfOwner), X = I(sfXLoc), Y = I(sfYLoc), Z = I(sfZLoc), size = I(sfSize),
                  kind = I(sfSysType), SID = I(sfSystemID);
    const std::string name(S(sfName));
    if (O == g_.PlayerNum || O == 0) bounds_.Include(X, Y, Z);
    if (kind >= 1 && kind <= 5) {
        const TColor c = O == 0 ? clr::White : (O == g_.PlayerNum ? clr::Yellow : clr::Red);
        g_.Map.AddSystem(X, Y, Z, name, c, size, SID, O, TPointType::ptSystem);
    } else if (kind >= 6 && kind <= 11) {
        static constexpr TPointType kKinds[] = {TPointType::ptNebula, TPointType::ptBlackHole,
                                                TPointType::ptPulsar, TPointType::ptMinefield,
                                                TPointType::ptNova,   TPointType::ptSuperNova};
        g_.Map.AddSystem(X, Y, Z, name, clr::White, size, SID, 0, kKinds[kind - 6]);
    } else {
        // Kept in its place so that the map's systems stay paired with the records; never shown.
        g_.Map.AddSystem(X, Y, Z, name, clr::White, size, SID, O, TPointType::ptNone);
    }
    if (S(sfCapital) == "1") g_.CapitalSID = SID;
    systemLinks_.push_back(I(sfLinkSID));
    supplyEligible_.push_back(S(sfUnused) != "0");
    g_.Lists.cmbGotoSystem.Add(name, X, Y, Z);
    g_.SystemList.AppendWithKey(line, SID);
    ++g_.SystemCount;
}

void TurnReader::Unit(std::string_view line) {
    const int32_t O = I(ufOwner), X = I(ufXLoc), Y = I(ufYLoc), Z = I(ufZLoc), T = I(ufUnitTypeID),
                  UID = I(ufUnitID);
    const std::string name(S(ufName));
    bounds_.Include(X, Y, Z);
    g_.Map.AddUnit(X, Y, Z, name, clr::White, T, UID, O);
    if (I(ufHits) < 1) g_.Map.FUnits.back()->SetDataBit(dbDestroyed);
    if (T != 11 && T != 12) g_.Lists.cmbGotoUnit.Add(name, X, Y, Z);
    g_.UnitList.AppendWithKey(line, UID);
    ++g_.UnitCount;
}

void TurnReader::Leader(std::string_view line) {
    const int32_t O = I(lfOwner), LID = I(lfLeaderID), sid = I(lfLocSID), uid = I(lfLocUID);
    const Place3 at =
        sid > 0 ? RecordPlace(g_.SystemList, sid, sfXLoc) : RecordPlace(g_.UnitList, uid, ufXLoc);
    const int32_t x = at[0], y = at[1], z = at[2];
    std::string label = std::string(S(lfName)) + LeaderClassSuffix(I(lfLeaderClass));
    g_.Map.AddMarker(x, y, z, std::move(label), 1, LID, O, TPointType::ptLeader);
    g_.LeaderList.AppendWithKey(line, LID);
}

void TurnReader::Stockpile(std::string_view line) {
    const int32_t SID = I(spfSystemID), UID = I(spfUnitID), C = I(spfCTypeID);
    const int32_t A = RoundHalfEven(ToFloat(S(spfAmount)));
    if (S(spfArtifact) == "1") {
        if (const TLoc3D* s = g_.Map.FindSystemObj(SID))
            g_.Map.AddMarker(s->X, s->Y, s->Z, "Artifact", clr::White, 0, g_.PlayerNum, TPointType::ptMarker);
    }
    g_.StockpileList.Append(line);
    LedgerPost p;
    p.StarDate = g_.StarDate;
    p.Action = laStartingBalance;
    p.Amount = A;
    p.CTypeID = C;
    p.OrderRec = -1;
    if (SID > 0) {
        p.DstSID = SID;
        g_.PostLedgerEntry(p);
        p.DstSID = 0;
    }
    if (UID > 0) {
        p.DstUID = UID;
        g_.PostLedgerEntry(p);
    }
}

void TurnReader::UnitType(std::string_view line) {
    const std::string_view N = S(utfName);
    const bool special = Left(N, 6) == "Pirate" || Left(N, 12) == "Space Plague" ||
                         Left(N, 12) == "Killer Robot" || Left(N, 11) == "Sensor Buoy" ||
                         Left(N, 11) == "Alien Ship" || Left(N, 11) == "Minefield";
    if (!special) g_.Lists.cbUnitTypes.emplace_back(N);
    g_.UnitTypeList.Append(line);
}

void TurnReader::CommodityType(std::string_view line) {
    const std::string N(S(ctfName));
    if (N != "Population" && N != "Agriculture" && N != "Tilium" && N != "Iron") {
        g_.Lists.cbLoadCommodity.push_back(N);
        g_.Lists.cbUnloadCommodity.push_back(N);
        if (N.find("Artifact") == std::string::npos && N.find("Alien ") == std::string::npos) {
            g_.Lists.cbTransportCommodityType.push_back(N);
            if (N != "Colonists" && N != "Soldiers") {
                g_.Lists.cbTradeCommodityTypeIn.push_back(N);
                g_.Lists.cbTradeCommodityTypeOut.push_back(N);
            }
        }
    }
    g_.CommodityTypeList.Append(line);
}

void TurnReader::SensorLog(std::string_view line) {
    const int32_t D = I(slfSeenDate), X = I(slfXLoc), Y = I(slfYLoc), Z = I(slfZLoc), X2 = I(slfPrevXLoc),
                  Y2 = I(slfPrevYLoc), Z2 = I(slfPrevZLoc), UID = I(slfUnitID), K = I(slfSightKind);
    bounds_.Include(X, Y, Z);
    if (K > 1) {
        g_.Map.AddPoint(X, Y, Z, "", clr::White, 1, 0, TPointType::ptSpottedShip);
    } else {
        const int64_t age = int64_t{g_.StarDate} - D;
        const TColor c = age < 101 ? 0x808080 : age < 201 ? 0x606060 : age < 301 ? 0x404040 : 0x303030;
        g_.Map.AddLine(X, Y, Z, X2, Y2, Z2, UID, c, TLineType::BreadcrumbLine, "", 0);
    }
    g_.SensorLogList.Append(line);
}

namespace {
// The integer before the first "/" of s and the rest after it (all of s when there is none).
int32_t TakeBeforeSlash(std::string_view& s) {
    const size_t p = s.find('/');
    if (p == std::string_view::npos) return 0;
    const int32_t v = ToInt(s.substr(0, p));
    s.remove_prefix(p + 1);
    return v;
}
}  // namespace

void TurnReader::Result(std::string_view line) {
    const std::string M(S(rfMessage));
    if (!M.empty()) {
        if (M.find("PROBE LAUNCH Order Complete") != std::string::npos) {
            const size_t colon = M.find(':');
            const size_t start = colon == std::string::npos ? 1 : colon + 2;
            std::string_view rest = start < M.size() ? std::string_view(M).substr(start) : std::string_view();
            const int32_t X = TakeBeforeSlash(rest);
            const int32_t Y = TakeBeforeSlash(rest);
            const int32_t Z = ToInt(rest);
            g_.Map.AddPoint(X, Y, Z, "", clr::White, 1, g_.PlayerNum, TPointType::ptOldProbe);
        } else if (I(rfCategory) == 9 && (I(rfXLoc) != 0 || I(rfYLoc) != 0 || I(rfZLoc) != 0)) {
            g_.Map.AddMarker(I(rfXLoc), I(rfYLoc), I(rfZLoc), M.size() > 9 ? M.substr(9) : std::string(),
                             clr::White, 0, g_.PlayerNum, TPointType::ptMarker);
        }
    }
    if (M.find("Message From") != std::string::npos) g_.HasNewMessages = true;

    const bool inProgress = S(rfInProgress) == "1" || M.find("Order In Progress:") != std::string::npos;
    const int32_t destSID = I(rfSystemID);
    g_.ResultList.Append(line);
    if (!inProgress || M.find("Move Unit") != std::string::npos) return;

    const std::string f2(S(rfSystemID)), f3(S(rfUnitID)), f4(S(rfLeaderID)), f5(S(rfXLoc)), f6(S(rfYLoc)),
        f7(S(rfZLoc));
    g_.InProgressOrders.push_back(f3 + "|" + f2 + "|" + f4 + "|" + std::to_string(g_.PlayerNum) + "|INPRG|" +
                                  f5 + "|" + f6 + "|" + f7 + "|0|0|" + M + "|0|0|" + M);

    const size_t ship = FindNoCase(M, "shipment of");
    if (ship == std::string::npos || !ContainsNoCase(M, "from")) return;
    std::string_view after =
        ship + 12 <= M.size() ? std::string_view(M).substr(ship + 12) : std::string_view();
    const size_t blank = after.find(' ');
    const int32_t Q = ToInt(after.substr(0, blank));
    std::string_view nameStart =
        blank == std::string_view::npos ? std::string_view() : after.substr(blank + 1);
    const std::string name(TrimView(nameStart.substr(0, nameStart.find(' '))));
    const int32_t C = g_.CommodityTypeID(name);

    const size_t paren = M.find(" (");
    const size_t left = M.find("Hrs Left)");
    int32_t H = 0;
    if (paren != std::string::npos && left != std::string::npos && left >= paren + 2)
        H = ToInt(M.substr(paren + 2, left - (paren + 2)));

    // Positions counted from 1: f just after the first " from " (6 without one), b at " (".
    const size_t from = M.find(" from ");
    const size_t f = from == std::string::npos ? 6 : from + 1 + 6;
    const size_t b = paren == std::string::npos ? 0 : paren + 1;
    const std::string T = f < b ? "Transfer from " + Trim(std::string_view(M).substr(f - 1, b - f))
                                : std::string("Transfer from prior turn");

    LedgerPost p;
    p.StarDate = static_cast<int32_t>(std::clamp<int64_t>(int64_t{g_.StarDate} + H, INT32_MIN, INT32_MAX));
    p.Action = laTransfer;
    p.Amount = Q;
    p.CTypeID = C;
    p.DstSID = destSID;
    p.OrderRec = -1;
    p.Text = T;
    g_.PostLedgerEntry(p);
}

void TurnReader::Empire() {
    const int32_t PID = I(efPlayerID);
    const int32_t S5 = I(efLabelSize);
    if (S5 < 0) return;
    if (!empireSumsValid_) {
        empireSums_.clear();
        for (const auto& s : g_.Map.FSystems) {
            if (s->PointType == TPointType::ptNone) continue;
            auto& e = empireSums_[s->Player];
            ++e[0], e[1] += s->X, e[2] += s->Y, e[3] += s->Z;
        }
        empireSumsValid_ = true;
    }
    auto it = empireSums_.find(PID);
    // An empire without systems on the map has nowhere to put its name.
    if (it == empireSums_.end() || it->second[0] == 0) return;
    const auto& e = it->second;
    const auto x = static_cast<int32_t>(e[1] / e[0]);
    const auto y = static_cast<int32_t>(e[2] / e[0]);
    const auto z = static_cast<int32_t>(e[3] / e[0]);
    g_.Map.AddPoint(x, y, z, "", static_cast<TColor>(PID), S5, 0, TPointType::ptEmpire);
    g_.Map.AddPoint(x, static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} + S5, INT32_MIN, INT32_MAX)), z,
                    "", static_cast<TColor>(PID), S5, 0, TPointType::ptEmpire2);
}

void TurnReader::Player(std::string_view line) {
    const int32_t PID = I(pfPlayerID);
    const std::string empireName(S(pfEmpireName));
    auto& pw = g_.PlayerWindow;
    if (PID >= 1 && PID <= PlayerWindowData::kSeriesCount) {
        VPSeries& s = pw.Series[static_cast<size_t>(PID - 1)];
        s.Active = true;
        s.Title = empireName;
        s.Color = DarkenColor(EmpireColors(PID), 25);
    }
    if (PID == g_.PlayerNum) {
        for (int k = 0; k < 5; ++k) {
            const int32_t v = I(pfFinancial + k);
            RatingRow& row = pw.Ratings[static_cast<size_t>(k)];
            row.Text = PadLeftInt(v, 3) + "%";
            row.Color = RatingColor(v);
            row.Position = v;
        }
        g_.TechLevel = I(pfTechLevel);
        pw.lblPlayerTech = std::to_string(g_.TechLevel);
    }
    g_.PlayerList.AppendWithKey(line, PID);
    if (PID != g_.PlayerNum && PID >= 1 && PID <= 899) {
        const std::string item = std::to_string(PID) + "|Player #" + std::to_string(PID) + " - " +
                                 g_.GetPlayerField(PID, pfEmpireName);
        g_.Lists.cbPlayerNames.push_back(item);
        g_.Lists.cbProposeTreatyPlayers.push_back(item);
        g_.Lists.cbBreakTreatyPlayers.push_back(item);
    }
}

void TurnReader::VictoryPoints() {
    const std::string label = std::to_string(I(vpfLabel));
    for (int i = 1; i <= PlayerWindowData::kSeriesCount; ++i) {
        VPSeries& s = g_.PlayerWindow.Series[static_cast<size_t>(i - 1)];
        const int32_t V = I(vpfFirstSeries + i - 1, -1);
        if (V > 0) s.Points.emplace_back(label, V);
        s.PenWidth = i == g_.PlayerNum ? 4 : 2;
    }
}

void TurnReader::FitView() {
    ThreeDScene& m = g_.Map;
    const Bounds& b = bounds_;
    m.FMin = TLoc3D(b.minX, b.minY, b.minZ, "", 0, 0, 0, 0, TPointType::ptGeneric);
    m.FMax = TLoc3D(b.maxX, b.maxY, b.maxZ, "", 0, 0, 0, 0, TPointType::ptGeneric);
    const StoredView& v = g_.View;
    if (v.LastCenterX != 0 || v.LastCenterY != 0 || v.LastCenterZ != 0) {
        m.FCen = TLoc3D(v.LastCenterX, v.LastCenterY, v.LastCenterZ, "", 0, 0, 0, 0, TPointType::ptGeneric);
        m.XRot = WrapRotation(v.LastRotation, 0);
    } else {
        m.FCen = TLoc3D(static_cast<int32_t>((int64_t{b.minX} + b.maxX) / 2),
                        static_cast<int32_t>((int64_t{b.minY} + b.maxY) / 2),
                        static_cast<int32_t>((int64_t{b.minZ} + b.maxZ) / 2), "", 0, 0, 0, 0,
                        TPointType::ptGeneric);
    }
    int64_t largest = 0;
    for (int32_t c : {b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ})
        largest = std::max<int64_t>(largest, std::llabs(c));
    m.FObs = TLoc3D(0, 0, static_cast<int32_t>(std::min<int64_t>(20 * largest, INT32_MAX)), "", 0, 0, 0, 0,
                    TPointType::ptGeneric);
    m.SetDefaultScale(v.LastScale);
}

void TurnReader::PlaceStarField() {
    static constexpr TColor kStarColors[3] = {0xFFFFFF, 0xC0C0C0, 0x808080};
    StarRandom rnd(0x5EEDu);
    int placed = 0;
    while (placed < 3000) {
        const int32_t x = rnd.Range(-1000, 1000), y = rnd.Range(-1000, 1000), z = rnd.Range(-1000, 1000);
        if (std::abs(x) < 900 && std::abs(y) < 900 && std::abs(z) < 900) continue;
        g_.Map.AddPoint(x, y, z, "", kStarColors[rnd.Next() % 3], 1, 0, TPointType::ptStarField);
        ++placed;
    }
}

void TurnReader::Finish(bool useSecondThread) {
    ThreeDScene& m = g_.Map;
    g_.Caption = "Orvanta Viewer - Game #" + std::to_string(g_.GameNum) + " - Player #" +
                 std::to_string(g_.PlayerNum) + " - StarDate: " + std::to_string(g_.StarDate).substr(0, 4);
    g_.ResolveTypeIds();
    ApplyTechLevelLimits(g_.TechLevel, g_.Lists.cbUnitTypes, g_.Lists.cbModuleTypes);

    // The goods tables and the go-to lists depend on nothing the rest of this does to the map,
    // and it on nothing of theirs. With a second core, a second thread takes them one by one,
    // and this one joins in when the map is done, so that neither waits long for the other.
    const std::array<std::function<void()>, 3> sideTasks = {
        [this] { g_.BuildStockAndProduction(); },
        [this] { g_.Lists.cmbGotoSystem.Sort(); },
        [this] { g_.Lists.cmbGotoUnit.Sort(); },
    };
    std::atomic<size_t> nextTask{0};
    const auto runSideTasks = [&] {
        for (size_t t; (t = nextTask.fetch_add(1)) < sideTasks.size();) sideTasks[t]();
    };
    SideThread side;
    if (useSecondThread) side.Start(runSideTasks);

    // Each unit: the last shown system at exactly its place. The units' places go into a table
    // (there are fewer units than systems), and each system in turn takes the slot of its place
    // where there is one.
    PlaceTable<int> systemHere;
    systemHere.Reset(m.FUnits.size());
    for (const auto& u : m.FUnits) systemHere.Add(Place3{u->X, u->Y, u->Z}) = -1;
    for (size_t i = 0; i < m.FSystems.size(); ++i) {
        const TLoc3D& s = *m.FSystems[i];
        if (s.PointType == TPointType::ptNone) continue;
        if (int* here = systemHere.Find(Place3{s.X, s.Y, s.Z})) *here = static_cast<int>(i);
    }
    for (auto& u : m.FUnits) u->SystemHere = *systemHere.Find(Place3{u->X, u->Y, u->Z});

    // Map size of each system from its production: the sum of its id's lines, kept with the
    // first system of the id (a later one of the same id reads it there).
    std::vector<int64_t> production(m.FSystems.size());
    for (const auto& text : g_.ProductionList) {
        const SplitLine line(text, prfAmount);
        const int s = m.FindSystemRecByID(line.Int(prfSystemID));
        if (s >= 0) production[static_cast<size_t>(s)] += line.Int(prfAmount);
    }
    for (auto& s : m.FSystems) {
        const int first = m.FindSystemRecByID(s->ID);
        const int64_t P = first >= 0 ? production[static_cast<size_t>(first)] : 0;
        s->Size = P >= 35 ? 1 : P >= 20 ? 2 : 3;
    }

    PlaceStarField();

    for (size_t i = 0; i < m.FSystems.size() && i < systemLinks_.size(); ++i) {
        const TLoc3D& s = *m.FSystems[i];
        if (s.PointType == TPointType::ptNone) continue;
        const int32_t L = systemLinks_[i];
        if (L <= 0) continue;
        const Place3 at = RecordPlace(g_.SystemList, L, sfXLoc);
        if (at != Place3{0, 0, 0}) SetLinkLinesBetween(m, s.X, s.Y, s.Z, at[0], at[1], at[2], s.ID);
    }

    if (!g_.KeepView) FitView();

    m.DetermineStackingOrder();
    if (!m.CreateSupplyLines(supplyEligible_))
        r_.Messages.push_back("This turn has more supply lines than the map can draw; only " +
                              std::to_string(ThreeDScene::kMaxSupplyLines) + " of them are shown.");

    g_.IsCurrentTurn = CheckCurrentTurn(g_);
    m.ShownCommodity = g_.Types.CTypeCredits;
    g_.LedgerCommodity = g_.Types.CTypeCredits;

    runSideTasks();
    side.Join();
}

}  // namespace

namespace {

// Reads text's lines with reader, finding and splitting them as it goes.
void ReadLines(std::string_view text, TurnReader& reader) {
    LineSplitter splitter(text);
    LineBatch batch;
    while (splitter.Fill(batch)) reader.Lines(batch);
}

// Reads text's lines with reader on this thread while a second thread finds and splits them a
// few batches ahead of it and checks that they are UTF-8: its answer.
bool ReadLinesSplitAhead(std::string_view text, TurnReader& reader) {
    constexpr uint64_t kSlots = 8;
    std::array<LineBatch, kSlots> slots;
    // Batches filled and batches read so far; batch k goes into slot k % kSlots.
    std::atomic<uint64_t> filled{0}, read{0};
    std::atomic<bool> stop{false}, broken{false};
    bool utf8 = true;
    SideThread ahead;
    ahead.Start([&] {
        try {
            LineSplitter splitter(text);
            size_t checked = 0;
            for (uint64_t k = 0;; ++k) {
                for (uint64_t r = read.load(std::memory_order_acquire); k - r >= kSlots;
                     r = read.load(std::memory_order_acquire)) {
                    if (stop.load(std::memory_order_relaxed)) return;
                    read.wait(r, std::memory_order_acquire);
                }
                if (stop.load(std::memory_order_relaxed)) return;
                const bool more = splitter.Fill(slots[k % kSlots]);  // an empty batch ends the text
                filled.store(k + 1, std::memory_order_release);
                filled.notify_one();
                // The encoding of the text just split, checked while the reader reads it: the
                // batches end after a line's end, which is ASCII, so the text is UTF-8 when each
                // batch's stretch of it is.
                if (utf8) utf8 = IsValidUtf8(text.substr(checked, splitter.Position() - checked));
                checked = splitter.Position();
                if (!more) break;  // the batches have reached the text's end
            }
        } catch (...) {
            // The reading stops at once; Join throws this again.
            broken.store(true, std::memory_order_relaxed);
            filled.store(std::numeric_limits<uint64_t>::max(), std::memory_order_release);
            filled.notify_one();
            throw;
        }
    });
    // Whatever ends the reading here, the second thread does not wait for it.
    struct Release {
        std::atomic<bool>& stop;
        std::atomic<uint64_t>& read;
        ~Release() {
            stop.store(true, std::memory_order_relaxed);
            read.fetch_add(1, std::memory_order_release);
            read.notify_one();
        }
    };
    {
        const Release release{stop, read};
        for (uint64_t k = 0;; ++k) {
            for (uint64_t f = filled.load(std::memory_order_acquire); f <= k;
                 f = filled.load(std::memory_order_acquire))
                filled.wait(f, std::memory_order_acquire);
            const LineBatch& batch = slots[k % kSlots];
            if (broken.load(std::memory_order_relaxed) || batch.lines.empty()) break;
            reader.Lines(batch);
            read.store(k + 1, std::memory_order_release);
            read.notify_one();
        }
    }
    ahead.Join();
    return utf8;
}

}  // namespace

LoadResult LoadTurnFromBytes(GameState& g, std::string_view bytes, LoadThreads threads) {
    LoadResult r;
    r.Found = true;
    const bool twoThreads = threads == LoadThreads::Two && std::thread::hardware_concurrency() > 1;
    // A report in UTF-8 (the usual case) is read where it lies; only another encoding is
    // converted into a copy, so that a large turn is not held twice while it is read. With a
    // second core, the lines are split and the encoding is checked beside the reading, and a
    // report that turns out not to be UTF-8 is read again.
    g.ResetTurnState();
    std::optional<TurnReader> reader;
    reader.emplace(g, r);
    bool utf8 = true;
    if (twoThreads) {
        utf8 = ReadLinesSplitAhead(bytes, *reader);
    } else if ((utf8 = IsValidUtf8(bytes))) {
        ReadLines(bytes, *reader);
    }
    std::string converted;
    if (!utf8) {
        if (twoThreads) {
            g.ResetTurnState();
            r.Messages.clear();
            reader.emplace(g, r);
        }
        converted = Cp1252ToUtf8(bytes);
        ReadLines(converted, *reader);
    }
    if (reader->Complete()) {
        reader->Finish(twoThreads);
        r.Complete = true;
    } else {
        r.Messages.emplace_back("\"A\" File Improperly Terminated");
        g.ResetTurnState();
    }
    return r;
}

void KeepMemoryBetweenTurns() {
#ifdef __GLIBC__
    // Setting either turns off the allocator's own raising of both as blocks come and go.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}

LoadResult LoadTurn(GameState& g, const std::string& FN) {
    LoadResult r;
    std::string why;
    switch (ReadRegularFile(FN, kMaxTurnReportBytes, g.ReportBytes, why)) {
        case FileRead::Missing:
            return r;
        case FileRead::TooLarge:
            r.Found = true;
            g.ResetTurnState();
            r.Messages.push_back("The turn report " + FN + " is too large to be a turn report.");
            return r;
        case FileRead::Failed:
            // There, but out of reach (a symbolic link loop, no permission) or not a file at all
            // (a folder, a FIFO, a device).
            r.Found = true;
            g.ResetTurnState();
            r.Messages.push_back("Cannot read the turn report " + FN + ": " + why);
            return r;
        case FileRead::Read:
            break;
    }
    return LoadTurnFromBytes(g, g.ReportBytes.View());
}

bool CheckCurrentTurn(const GameState& g) {
    const TurnFileParts p = ParseTurnFileName(g.TurnFileA);
    if (p.Turn <= 0) return true;
    const std::string next = TurnFileName(g.Dirs.TurnsFolder, p.Game, p.Turn + 1, p.Player, p.Kind);
    std::error_code ec;
    return !std::filesystem::exists(next, ec);
}

namespace {

// The second half of opening a turn: the orders file beside a report that loaded, then the
// goods tables. Temporary files that an interrupted save left in the folder are cleared away.
void ReadOrdersAfterReport(GameState& g, LoadResult& r) {
    if (!r.Complete) return;
    RemoveStaleTemporaryFiles(std::filesystem::path(g.TurnFileA).parent_path().string(), ".OVT");
    OrdersReadResult orders = ReadOrdersFile(g, g.TurnFileB);
    r.Messages.insert(r.Messages.end(), orders.Messages.begin(), orders.Messages.end());
    r.SkippedOrderLines = std::move(orders.Skipped);
    r.OrdersComplete = !orders.Found || orders.Complete;
    g.BuildGoodsTables();
}

}  // namespace

LoadResult LoadTurnFile(GameState& g, const std::string& path) {
    g.HasNewMessages = false;
    g.KeepView = false;
    const std::string oldB = g.TurnFileB;
    g.TurnFileA = path;
    g.TurnFileB = OrdersFileFor(path);
    const TurnFileParts oldParts = ParseTurnFileName(oldB);
    const TurnFileParts newParts = ParseTurnFileName(g.TurnFileB);
    g.KeepView = !oldB.empty() && oldParts.Player == newParts.Player;
    g.GameNum = newParts.Game;
    g.PlayerNum = newParts.Player;
    LoadResult r = LoadTurn(g, g.TurnFileA);
    ReadOrdersAfterReport(g, r);
    return r;
}

StepResult StepTurn(GameState& g, int32_t delta) {
    StepResult r;
    const int32_t sid = g.SelSID, uid = g.SelUID, lid = g.SelLID;
    g.KeepView = true;
    if (g.TurnFileA.empty()) return r;
    const std::string candidate = AdjacentTurnFileName(g.Dirs.TurnsFolder, g.TurnFileA, delta);
    std::error_code ec;
    if (candidate.empty() || !std::filesystem::is_regular_file(candidate, ec)) return r;
    g.TurnFileA = candidate;
    g.TurnFileB = OrdersFileFor(candidate);
    const TurnFileParts parts = ParseTurnFileName(candidate);
    g.GameNum = parts.Game;
    g.PlayerNum = parts.Player;
    r.Stepped = true;
    r.Load = LoadTurn(g, g.TurnFileA);
    ReadOrdersAfterReport(g, r.Load);
    g.SelectSystem(sid);
    g.SelectUnit(uid);
    g.SelectLeader(lid);
    return r;
}

}  // namespace ov
