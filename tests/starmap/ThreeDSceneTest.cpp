#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/Colors.h"
#include "game/Fields.h"
#include "scene/ThreeDScene.h"

using namespace ov;

namespace {
TLoc3D At(int32_t x, int32_t y, int32_t z) {
    return TLoc3D(x, y, z, "", 0, 0, 0, 0, TPointType::ptGeneric);
}
}  // namespace

TEST(Projection, RotationMatrices) {
    const Matrix4& m90 = ThreeDScene::Model(90);  // 180 degrees
    EXPECT_FLOAT_EQ(m90[0], -1.0f);
    EXPECT_NEAR(m90[8], 0.0f, 1e-7);
    const Matrix4& m45 = ThreeDScene::Model(45);  // 90 degrees
    EXPECT_NEAR(m45[0], 0.0f, 1e-7);
    EXPECT_FLOAT_EQ(m45[8], 1.0f);
    EXPECT_FLOAT_EQ(m45[2], -1.0f);
    EXPECT_FLOAT_EQ(m45[5], 1.0f);
    EXPECT_FLOAT_EQ(m45[15], 1.0f);
}

TEST(Projection, TransformCases) {
    struct Case {
        int xrot;
        float scale;
        TLoc3D obs;
        TLoc3D pt;
        int sx, sy;
    } cases[] = {
        // The centre lands on the screen centre at any rotation and scale.
        {1, 1, At(0, 0, 200), At(7, 8, 9), 320, 211},
        {77, 13.5f, At(0, 0, 200), At(7, 8, 9), 320, 211},
        // Half a turn: 10 to the right of the centre is drawn 10 pixels to its left.
        {90, 1, At(0, 0, 200), At(17, 8, 9), 310, 211},
        // Perspective: nearer than the centre's plane is drawn larger, farther smaller.
        {180, 1, At(0, 0, 200), At(17, 8, 109), 340, 211},
        {180, 1, At(0, 0, 200), At(17, 18, 9), 330, 221},
        // Behind the eye.
        {180, 1, At(0, 0, 200), At(7, 8, 300), -9999, 211},
        // In the eye's plane: the undivided formula.
        {180, 1, At(0, 0, 100), At(8, 8, 109), 421, 211},
    };
    for (const auto& c : cases) {
        ThreeDScene s;
        s.FLocX = 320, s.FLocY = 211;
        s.FCen = At(7, 8, 9);
        s.FObs = c.obs;
        s.FScale = c.scale;
        s.XRot = c.xrot;
        TLoc3D p = c.pt;
        s.Transform(p);
        EXPECT_EQ(p.SX, c.sx) << "rot " << c.xrot << " pt " << c.pt.X << "/" << c.pt.Y << "/" << c.pt.Z;
        EXPECT_EQ(p.SY, c.sy) << "rot " << c.xrot << " pt " << c.pt.X << "/" << c.pt.Y << "/" << c.pt.Z;
    }
}

// The painter projects with TProjection::Fast; a single pixel off would move a sun or a picked
// point. Random views and points, and points that land exactly on pixel edges (whole-number
// zooms at the quarter turns), must come out as the extended-precision projection has them.
TEST(Projection, FastAnswersExactlyAsTheExtendedPrecisionDoes) {
    uint64_t state = 12345;
    auto next = [&state](int lo, int hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + static_cast<int>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
    };
    int answered = 0, declined = 0;
    for (int view = 0; view < 400; ++view) {
        ThreeDScene s;
        s.OnProjectionError = [](const std::string&) {};  // points near the eye's plane fail
        const bool edges = view % 4 == 0;
        s.XRot = edges ? 45 * next(1, 4) : next(1, 180);
        s.FScale = edges ? static_cast<float>(next(1, 8)) : static_cast<float>(next(3, 4000)) / 100.0f;
        s.FCen = At(next(-900, 900), next(-900, 900), next(-400, 400));
        s.FObs = At(0, 0, view % 7 == 0 ? next(-50, 300) : next(200, 80000));
        s.FLocX = next(0, 2000), s.FLocY = next(0, 1200);
        const TProjection fast(s);
        std::vector<int32_t> xs, ys, zs;
        std::vector<TLoc3D> exacts;
        std::vector<bool> answers;
        for (int k = 0; k < 500; ++k) {
            TLoc3D p = At(next(-5000, 5000), next(-5000, 5000), next(-5000, 5000));
            TLoc3D exact = p;
            s.TransformExact(exact);
            int32_t sx = 0, sy = 0;
            answers.push_back(fast.Fast(p.X, p.Y, p.Z, sx, sy));
            if (answers.back()) {
                ++answered;
                ASSERT_EQ(sx, exact.SX) << "view " << view << " point " << p.X << "/" << p.Y << "/" << p.Z;
                ASSERT_EQ(sy, exact.SY) << "view " << view << " point " << p.X << "/" << p.Y << "/" << p.Z;
            } else {
                ++declined;
            }
            xs.push_back(p.X), ys.push_back(p.Y), zs.push_back(p.Z), exacts.push_back(exact);
            s.Transform(p);
            ASSERT_EQ(p.SX, exact.SX);
            ASSERT_EQ(p.SY, exact.SY);
        }
        // The same answers for the points as a batch, four at a time where the processor can.
        std::vector<TProjected> batch(xs.size());
        fast.FastBatch(xs.data(), ys.data(), zs.data(), batch.size(), batch.data());
        for (size_t k = 0; k < batch.size(); ++k) {
            ASSERT_EQ(batch[k].Known, answers[k]) << "view " << view << " point " << k;
            if (!batch[k].Known) continue;
            ASSERT_EQ(batch[k].SX, exacts[k].SX) << "view " << view << " point " << k;
            ASSERT_EQ(batch[k].SY, exacts[k].SY) << "view " << view << " point " << k;
        }
    }
    // Whole pixels and points near the eye's plane go the slow way; nearly all others do not.
    EXPECT_GT(declined, 0);
    EXPECT_GT(answered, 9 * declined);
}

TEST(Projection, FailedProjectionIsOffScreenAndLogged) {
    ThreeDScene s;
    std::vector<std::string> lines;
    s.OnProjectionError = [&](const std::string& l) { lines.push_back(l); };
    // Just in front of the eye's plane, far to the side: the divide throws it out of range.
    s.XRot = 180;
    s.FScale = 20;
    s.FObs = At(0, 0, 200);
    TLoc3D p(1000000000, 0, 9, "Far", 0, 0, 42, 0, TPointType::ptSystem);
    s.Transform(p);
    EXPECT_EQ(p.SX, kProjectionFailed);
    EXPECT_EQ(p.SY, kProjectionFailed);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Invalid floating point operation - PtID:42/X:1000000000/", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("/XTmp:20000000000/YTmp:0/ZTmp:179.999999997993/Txt:Far/Rot:180/"
                            "Scale:20.00000000/SX:-99/SY:-99/"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("/FLocX:0/FLocY:0/"), std::string::npos);
}

TEST(Rotation, StepsWrapIntoOneTo180AndSway) {
    EXPECT_EQ(WrapRotation(1, -1), 180);
    EXPECT_EQ(WrapRotation(180, 1), 1);
    EXPECT_EQ(WrapRotation(5, -365), 180);
    ThreeDScene s;
    int paints = 0;
    s.OnPaint = [&] { ++paints; };
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        s.Rotate();
        seen.push_back(s.XRot);
    }
    EXPECT_EQ(seen, (std::vector<int>{180, 179, 178}));
    // The sway turns the step round when the counter leaves -5..5: after 7 ticks from 1 going down.
    std::vector<int> steps;
    for (int i = 0; i < 8; ++i) {
        s.SwayTick();
        steps.push_back(s.RotationStep);
    }
    EXPECT_EQ(steps, (std::vector<int>{-1, -1, -1, -1, -1, -1, 1, 1}));
    EXPECT_EQ(paints, 11);
    s.RotateRight(-200);
    EXPECT_GE(s.XRot, 1);
    EXPECT_LE(s.XRot, 180);
}

TEST(View, DefaultScale) {
    struct Case {
        int extent;  // FMax = +extent, FMin = -extent on every axis... as a total spread d
        float last;
        float want;
    } cases[] = {{100, 0, 1.0f}, {1500, 0, 0.5f},   {1, 0, 20.0f},
                 {0, 0, 20.0f},  {100, 3.5f, 3.5f}, {500, 0, 0.2f}};
    for (const auto& c : cases) {
        ThreeDScene s;
        s.FMax = At(c.extent, c.extent, c.extent);
        s.FMin = At(-c.extent, -c.extent, -c.extent);
        s.SetDefaultScale(c.last);
        EXPECT_FLOAT_EQ(s.FScale, c.want) << c.extent;
    }
}

TEST(Scene, MarkersStackAndRenumberWhenOneIsDeleted) {
    ThreeDScene s;
    s.AddMarker(1, 2, 3, "Kirk", 1, 99, 3, TPointType::ptLeader);
    s.AddMarker(1, 2, 3, "Note A", 0, 99, 3, TPointType::ptMarker);
    s.AddMarker(1, 2, 3, "Note B", 0, 99, 3, TPointType::ptMarker);
    s.AddMarker(1, 2, 3, "Note C", 0, 99, 3, TPointType::ptMarker);
    s.AddMarker(9, 9, 9, "Elsewhere", 0, 99, 3, TPointType::ptMarker);
    EXPECT_EQ(s.FMarkers[3]->Size, 3);
    EXPECT_EQ(s.FMarkers[3]->ID, 2);  // non-leader markers before it
    EXPECT_EQ(s.FMarkers[4]->Size, 0);
    s.DeleteSpecificMarker(1, 2, 3, "Note B");
    EXPECT_EQ(s.FMarkers.size(), 5u);
    EXPECT_EQ(s.FMarkers[2]->PointType, TPointType::ptNone);
    EXPECT_EQ(s.FMarkers[3]->Size, 2);
    // A deleted marker of the same text does not shield the live one.
    s.AddMarker(1, 2, 3, "Note B", 0, 0, 3, TPointType::ptMarker);
    EXPECT_EQ(s.FMarkers[5]->Size, 3);
    s.DeleteSpecificMarker(1, 2, 3, "Note B");
    EXPECT_EQ(s.FMarkers[5]->PointType, TPointType::ptNone);

    // Many places, their markers added in turns while the table of places grows.
    ThreeDScene t;
    for (int round = 0; round < 3; ++round)
        for (int p = 0; p < 500; ++p)
            t.AddMarker(p, -p, 7, "M" + std::to_string(round), 0, 0, 3, TPointType::ptMarker);
    for (int p = 0; p < 500; p += 2) t.DeleteSpecificMarker(p, -p, 7, "M1");
    for (int p = 0; p < 500; ++p) {
        const TLoc3D& third = *t.FMarkers[1000 + static_cast<size_t>(p)];
        EXPECT_EQ(third.Size, p % 2 ? 2 : 1) << p;
        EXPECT_EQ(third.ID, 2) << p;  // the markers before it when it came
        EXPECT_EQ(t.FMarkers[500 + static_cast<size_t>(p)]->PointType,
                  p % 2 ? TPointType::ptMarker : TPointType::ptNone)
            << p;
    }
}

TEST(Scene, NeighbourhoodLinesAndLookups) {
    ThreeDScene s;
    s.AddSystem(0, 0, 0, "Sol", 0, 1, 7, 3, TPointType::ptSystem);
    s.AddSystem(40, 0, 0, "Edge", 0, 1, 8, 3, TPointType::ptSystem);
    s.AddSystem(40, 0, 0, "Edge Two", 0, 1, 9, 5, TPointType::ptSystem);
    s.AddUnit(39, 0, 0, "Ship", 0, 12, 100, 3);
    s.AddLabel(0, 0, 0, "Label", 0, 0, 1);
    s.SetNeighborhoodFlags(0, 0, 0, 40);
    EXPECT_TRUE(s.FSystems[0]->IsDataBitSet(dbNeighborhood));
    EXPECT_FALSE(s.FSystems[1]->IsDataBitSet(dbNeighborhood));
    EXPECT_TRUE(s.FUnits[0]->IsDataBitSet(dbNeighborhood));
    EXPECT_FALSE(s.FLabels[0]->IsDataBitSet(dbNeighborhood));
    EXPECT_EQ(s.FUnits[0]->PointType, TPointType::ptMinefield);

    EXPECT_EQ(s.FindSystemAtXYZ(40, 0, 0), 8);
    EXPECT_EQ(s.LocLabel(40, 0, 0), "Edge Two");
    EXPECT_EQ(s.LocLabel(1, 1, 1), "???");
    s.DebugMode = true;
    EXPECT_EQ(s.LocLabel(40, 0, 0), "40/0/0 (Edge Two)");
    TLoc3D probe(40, 0, 0, "", 0, 0, 0, 5, TPointType::ptShip);
    EXPECT_EQ(s.FindSystemIDHere(probe), s.FSystems[2].get());

    s.PutLineBetween(0, 1);
    s.PutLineBetween(1, 0);  // no such unit
    s.PutLineBetween(0, 3);  // no such system
    s.PutLineBetween(-1, 0);
    ASSERT_EQ(s.FLines.size(), 1u);
    EXPECT_EQ(s.FLines[0]->ID(), 100);
    EXPECT_DOUBLE_EQ(s.FLines[0]->Length, 1.0);

    s.CreateIntersectingGrid(0, 0, 0);
    s.CreateIntersectingGrid(5, 0, 0);  // replaces the previous grid
    int grid = 0;
    for (const auto& l : s.FLines) grid += l->LineType == TLineType::BoundaryLine;
    EXPECT_EQ(grid, 18);
    EXPECT_EQ(s.FLines[1]->Color, DarkenColor(clr::Blue, 89));
    s.DeleteSpecificLine(TLineType::MoveLine, 100, 40, 0, 0);
    s.DeleteLines(TLineType::BoundaryLine);
    EXPECT_TRUE(s.FLines.empty());
}

// The lists keep their objects where they were made (the selection, the pick and the painter hold
// pointers to them) while they grow past many chunks and lines are erased and made again.
TEST(Scene, ObjectsStayWhereTheyWereMadeWhileTheListsChange) {
    ThreeDScene s;
    std::vector<const TLoc3D*> made;
    for (int i = 0; i < 5000; ++i) {
        s.AddSystem(i, -i, 2 * i, "S" + std::to_string(i), 0, 1, i + 1, 0, TPointType::ptSystem);
        made.push_back(s.FSystems.back().get());
    }
    for (int i = 0; i < 3000; ++i)
        s.AddLine(i, 0, 0, 0, i, 0, i, 0, i % 3 ? TLineType::SupplyLine : TLineType::MoveLine, "", 0);
    const TLine3D* kept = s.FLines[4].get();  // a supply line
    ASSERT_EQ(s.FSystems.size(), 5000u);
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_EQ(s.FSystems[i].get(), made[i]);
        ASSERT_EQ(made[i]->Text, "S" + std::to_string(i));
        ASSERT_EQ(made[i]->Z, 2 * static_cast<int32_t>(i));
    }
    EXPECT_EQ(s.FindSystemObj(4321), made[4320]);

    s.DeleteLines(TLineType::MoveLine);  // every third line, from the middle of the list
    ASSERT_EQ(s.FLines.size(), 2000u);
    EXPECT_EQ(s.FLines[2].get(), kept);
    for (size_t i = 0; i < s.FLines.size(); ++i)  // the others in their order
        ASSERT_EQ(s.FLines[i]->ID(), static_cast<int32_t>(3 * (i / 2) + 1 + i % 2));
    // New lines take the places of the erased ones and come last in the list.
    for (int i = 0; i < 1500; ++i) s.AddLine(0, 0, 0, 1, 1, 1, 10000 + i, 0, TLineType::JumpLine, "jump", 0);
    ASSERT_EQ(s.FLines.size(), 3500u);
    EXPECT_EQ(s.FLines[2000]->ID(), 10000);
    EXPECT_EQ(s.FLines[2000]->Loc3D1.Text, "jump");
    EXPECT_EQ(s.FLines[2].get(), kept);
    s.DeleteSpecificLine(TLineType::JumpLine, 10001, 1, 1, 1);
    EXPECT_EQ(s.FLines[2001]->ID(), 10002);

    s.Reset();
    EXPECT_TRUE(s.FSystems.empty());
    EXPECT_TRUE(s.FLines.empty());
    s.AddSystem(1, 2, 3, "Again", 0, 1, 1, 0, TPointType::ptSystem);
    EXPECT_EQ(s.FindSystemObj(1)->Text, "Again");
}

TEST(Stacking, OrderFarToNearForEveryRotation) {
    ThreeDScene s;
    s.AddSystem(0, 0, 0, "Centre", 0, 1, 1, 0, TPointType::ptSystem);
    s.AddSystem(0, 0, 50, "Front", 0, 1, 2, 0, TPointType::ptSystem);
    s.AddPoint(0, 0, -50, "", 0, 1, 0, TPointType::ptOldProbe);
    s.AddPoint(5, 5, 5, "", 0, 1, 0, TPointType::ptStarField);  // never stacked
    s.AddUnit(0, 0, 25, "Ship", 0, 2, 100, 0);
    s.DetermineStackingOrder();
    ASSERT_EQ(s.Stack.StackCount(), 3);
    // At rotation 180 (a full turn) the depth is the galaxy Z: far -50, 0, 25, near 50.
    std::vector<std::pair<int, int>> order;
    std::vector<int> pct;
    for (int i = 0; i <= s.Stack.StackCount(); ++i) {
        const TStackEntry e = s.Stack.Entry(180, i);
        order.emplace_back(e.ObType, e.Rec);
        pct.push_back(e.DepthPct);
    }
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2, 0}, {1, 0}, {3, 0}, {1, 1}}));
    EXPECT_EQ(pct, (std::vector<int>{0, 50, 75, 100}));
    // Half a turn later the order is reversed.
    EXPECT_EQ(s.Stack.Entry(90, 0).ObType, 1);
    EXPECT_EQ(s.Stack.Entry(90, 0).Rec, 1);
    EXPECT_EQ(s.XRot, 1);

    s.AddPtToStack(4, 7);
    EXPECT_EQ(s.Stack.StackCount(), 4);
    EXPECT_EQ(s.Stack.Entry(33, 4).ObType, 4);
    EXPECT_EQ(s.Stack.Entry(33, 4).DepthPct, 0);
    s.RemovePtFromStack(1, 1);
    for (int rot : {1, 90, 180})
        for (int i = 0; i <= s.Stack.StackCount(); ++i)
            EXPECT_FALSE(s.Stack.Entry(rot, i).ObType == 1 && s.Stack.Entry(rot, i).Rec == 1);
}

TEST(Stacking, SameDepthEverywhereGivesFullPercent) {
    ThreeDScene s;
    for (int i = 0; i < 4; ++i) s.AddMarker(3, 3, 3, "m", 0, 0, 0, TPointType::ptMarker);
    s.DetermineStackingOrder();
    for (int rot : {1, 45, 180})
        for (int i = 0; i <= s.Stack.StackCount(); ++i) EXPECT_EQ(s.Stack.Entry(rot, i).DepthPct, 100);
}

// Sorting on demand (very large scenes) and building in the background (large ones) give the
// tables of a plain build; entries added while the background build runs land at the end.
TEST(Stacking, LargeScenesSortOnDemandWithTheSameResult) {
    std::vector<StackObject> objects;
    std::vector<StackPos> positions;
    for (int i = 0; i < 2500; ++i) {
        objects.push_back({stSystems, i});
        positions.push_back({(i * 7919) % 613 - 300, (i * 104729) % 577 - 280});
    }
    StackTable eager, lazy(0);
    eager.Build(objects, positions);
    lazy.Build(objects, positions);
    eager.Add(stMarkers, 9);
    lazy.Add(stMarkers, 9);
    for (int rot : {1, 2, 3, 4, 5, 1, 90, 180, 2}) {
        const auto& a = eager.TableFor(rot);
        const auto& b = lazy.TableFor(rot);
        EXPECT_EQ(a.order, b.order) << rot;
        EXPECT_EQ(a.pct, b.pct) << rot;
        EXPECT_EQ(b.order.back(), 2500u);
    }
}

// The grid search finds exactly the pairs of a plain search over all pairs, in its order: with
// systems on both sides of the grid's cube borders (negative coordinates too), at exactly 40 and
// just past it, of several owners, and some that do not take part.
TEST(SupplyLines, SameLinesAsEveryPairInSystemOrder) {
    ThreeDScene s;
    std::vector<bool> eligible;
    uint32_t r = 12345;
    auto next = [&r](int n) { return static_cast<int32_t>((r = r * 1103515245u + 12345u) >> 8) % n; };
    for (int i = 0; i < 400; ++i) {
        const int32_t owner = i % 17 == 0 ? 0 : i % 23 == 0 ? 901 : 1 + next(3);
        s.AddSystem(next(300) - 150, next(120) - 60, next(120) - 60, "", 0, 1, i + 1, owner,
                    i % 31 == 0 ? TPointType::ptNone : TPointType::ptSystem);
        eligible.push_back(i % 11 != 0);
    }
    // Exactly 40 apart across a cube border, 40 apart diagonally, and just past 40.
    for (auto [x, y, z] : {Place3{-20, 500, 0}, Place3{20, 500, 0}, Place3{-20, 600, 0}, Place3{4, 632, 0},
                           Place3{4, 633, 1}}) {
        s.AddSystem(x, y, z, "", 0, 1, 0, 2, TPointType::ptSystem);
        eligible.push_back(true);
    }
    s.AddSystem(20, 500, 1, "", 0, 1, 0, 2, TPointType::ptSystem);  // no entry: does not take part

    std::vector<std::array<int32_t, 6>> expected;
    auto takesPart = [&](size_t i) {
        const TLoc3D& a = *s.FSystems[i];
        return i < eligible.size() && eligible[i] && a.PointType != TPointType::ptNone && a.Player >= 1 &&
               a.Player <= 900;
    };
    for (size_t i = 0; i < s.FSystems.size(); ++i)
        for (size_t j = i + 1; j < s.FSystems.size(); ++j) {
            const TLoc3D &a = *s.FSystems[i], &b = *s.FSystems[j];
            if (takesPart(i) && takesPart(j) && a.Player == b.Player &&
                Distance3D(a.X, a.Y, a.Z, b.X, b.Y, b.Z) <= 40.0)
                expected.push_back({a.X, a.Y, a.Z, b.X, b.Y, b.Z});
        }
    ASSERT_GT(expected.size(), 100u);

    EXPECT_TRUE(s.CreateSupplyLines(eligible));
    std::vector<std::array<int32_t, 6>> got;
    for (const auto& l : s.FLines) {
        got.push_back({l->Loc3D1.X, l->Loc3D1.Y, l->Loc3D1.Z, l->Loc3D2.X, l->Loc3D2.Y, l->Loc3D2.Z});
        EXPECT_EQ(l->LineType, TLineType::SupplyLine);
    }
    EXPECT_EQ(got, expected);
}
