// The ship picker: where it opens and how large, what a click and Esc return, and the drawing
// of one line (background, name colour, strike-out, icons), read back pixel by pixel. The
// sprites are plain squares from a temporary folder so that every icon shows its box.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

#include "game/Colors.h"
#include "starmap/OVViewerPick.h"

using namespace ov;

namespace {

constexpr int kLineWidth = 200;
constexpr int32_t kMe = 1;

struct PickerFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<TSpriteBank> bank;
    std::unique_ptr<TfrmPicker> picker;

    void SetUp() override {
        // A half-covered white sun shows its tint; an opaque green scout shows its box.
        Sprite("sun", QColor(255, 255, 255, 128));
        Sprite("ship-scout", Qt::green);
        Sprite("sensor-buoy", Qt::green);
        bank = std::make_unique<TSpriteBank>(dir.path() + "/", ":/none/");
        picker = std::make_unique<TfrmPicker>(nullptr, *bank);
    }
    void Sprite(const char* name, QColor c) {
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(dir.path() + "/" + name + ".png"));
    }
    static std::vector<PickItem> Items(std::initializer_list<const char*> texts) {
        std::vector<PickItem> v;
        for (const char* t : texts) v.push_back({t[0] == 'S' ? 1 : 2, 0, t});
        return v;
    }
    /// Line 0 of a list holding only text, drawn at the list's line size.
    QImage Line(const char* text, QStyle::State state = QStyle::State_None) {
        picker->Fill(Items({text}), kMe);
        QImage img(kLineWidth, TfrmPicker::kItemHeight, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::magenta);
        QPainter p(&img);
        picker->ListBox1DrawItem(p, 0, img.rect(), state);
        return img;
    }
};

QColor Q(TColor c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

int CountOf(const QImage& img, QColor c, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += img.pixelColor(x, y) == c;
    return n;
}

/// Text is smoothed over the black background, so its pixels are the colour scaled down:
/// counts the pixels within r that are c at half strength or more.
int ShadesOf(const QImage& img, QColor c, QRect r) {
    const int top = std::max({c.red(), c.green(), c.blue()});
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            const double k = static_cast<double>(std::max({p.red(), p.green(), p.blue()})) / top;
            n += k >= 0.5 && std::abs(p.red() - k * c.red()) <= 2 &&
                 std::abs(p.green() - k * c.green()) <= 2 && std::abs(p.blue() - k * c.blue()) <= 2;
        }
    return n;
}

/// The strongest channel value within r.
int Brightest(const QImage& img, QRect r) {
    int m = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            m = std::max({m, p.red(), p.green(), p.blue()});
        }
    return m;
}

/// The longest horizontal run of pixels of colour c.
int LongestRun(const QImage& img, QColor c) {
    int best = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0, run = 0; x < img.width(); ++x) {
            run = img.pixelColor(x, y) == c ? run + 1 : 0;
            best = std::max(best, run);
        }
    return best;
}

const QRect kIconArea(0, 0, 42, TfrmPicker::kItemHeight);
const QRect kNameArea(42, 0, kLineWidth - 42, TfrmPicker::kItemHeight);

}  // namespace

TEST(PickerRect, SizeFollowsLinesAndNamePlaceFollowsPointer) {
    struct Case {
        int count, widest;
        QPoint origin;
        int32_t x, y;
        QRect want;
    };
    const Case cases[] = {
        {2, 40, {100, 200}, 30, 50, {140, 240, 92, 58}},
        {5, 0, {0, 0}, 0, 0, {10, -10, 52, 139}},
        {3, 117, {-1920, 8}, 640, 5, {-1270, 3, 169, 85}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmPicker::PickerRect(c.count, c.widest, c.origin, c.x, c.y), c.want)
            << c.count << " lines";
}

TEST_F(PickerFixture, PlaceSizesToTheWidestNameAndIsReusable) {
    const QFontMetrics fm(picker->ListBox1->font());
    picker->Fill(Items({"U|1|Al|2|0|1", "U|2|Bellerophon the Wide (Cruiser)|2|0|4", "S|3|Cy|0|0|2"}), kMe);
    picker->Place({100, 200}, 30, 50);
    int widest = fm.horizontalAdvance(QStringLiteral("Bellerophon the Wide (Cruiser)"));
    EXPECT_EQ(picker->geometry(), QRect(140, 240, widest + 52, 3 * 27 + 4));
    EXPECT_EQ(picker->Panel1->geometry(), QRect(0, 0, widest + 52, 85));
    EXPECT_EQ(picker->ListBox1->geometry(), QRect(2, 2, widest + 48, 81));

    // Refilled for the next hit: the old lines are gone.
    picker->Fill(Items({"S|4|Dee|0|0|1", "S|5|Eee|0|0|1"}), kMe);
    picker->Place({0, 0}, 0, 0);
    EXPECT_EQ(picker->ListBox1->count(), 2);
    EXPECT_EQ(picker->geometry().height(), 58);
    widest = fm.horizontalAdvance(QStringLiteral("Dee"));
    EXPECT_EQ(picker->ListBox1->item(1)->text(), QStringLiteral("Eee"));

    // The list paints through the picker, one 27-pixel line each: the second line's name is in
    // silver (unowned), the first line's rows are not.
    EXPECT_EQ(picker->ListBox1->visualItemRect(picker->ListBox1->item(1)), QRect(0, 27, widest + 48, 27));
    const QImage shown = picker->ListBox1->viewport()->grab().toImage();
    EXPECT_GT(ShadesOf(shown, Q(clr::Silver), QRect(42, 27, shown.width() - 42, 27)), 0);
    EXPECT_EQ(shown.pixelColor(1, 27), QColor(Qt::black));
}

TEST_F(PickerFixture, ClickOnALineChoosesItAndEscChoosesNothing) {
    const auto items = Items({"U|1|Alpha|2|0|1", "U|2|Beta|3|0|2", "S|3|Gamma|0|0|2"});
    QRect shownAt;
    QTimer::singleShot(0, picker.get(), [&] {
        shownAt = picker->geometry();
        QListWidget* list = picker->ListBox1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    });
    EXPECT_EQ(picker->Choose(items, {100, 200}, 30, 50, kMe), 1);
    EXPECT_EQ(shownAt.topLeft(), QPoint(140, 240));
    EXPECT_FALSE(picker->isVisible());

    // The same window again: Esc closes it without a choice.
    QTimer::singleShot(0, picker.get(), [&] { QTest::keyClick(picker->ListBox1, Qt::Key_Escape); });
    EXPECT_EQ(picker->Choose(items, {0, 0}, 5, 5, kMe), -1);
    EXPECT_FALSE(picker->isVisible());

    // Other keys leave it open.
    QTimer::singleShot(0, picker.get(), [&] {
        QTest::keyClick(picker->ListBox1, Qt::Key_A);
        EXPECT_TRUE(picker->isVisible());
        picker->reject();
    });
    EXPECT_EQ(picker->Choose(items, {0, 0}, 5, 5, kMe), -1);
}

TEST_F(PickerFixture, DestroyedUnitOfAnotherPlayerIsStruckOutInThatPlayersColour) {
    const QColor colour = Q(EmpireColors(2));
    const QImage whole = Line("U|5|Wasp Wasp|2|0|12");
    const QImage struck = Line("U|5|Wasp Wasp|2|1|12");
    const int textWidth =
        QFontMetrics(picker->ListBox1->font()).horizontalAdvance(QStringLiteral("Wasp Wasp"));

    EXPECT_GT(ShadesOf(whole, colour, kNameArea), 0);
    EXPECT_LT(LongestRun(whole, colour), textWidth / 2);
    EXPECT_GE(LongestRun(struck, colour), textWidth - 2);
    // Type 12 (minefield) has no icon: nothing but background left of the name.
    EXPECT_EQ(CountOf(whole, Qt::black, kIconArea), kIconArea.width() * kIconArea.height());
}

TEST_F(PickerFixture, UnownedSystemHasSilverNameAndUntintedSun) {
    const QImage img = Line("S|7|Sol|0|0|3");
    EXPECT_GT(ShadesOf(img, Q(clr::Silver), kNameArea), 10);
    EXPECT_LE(Brightest(img, kNameArea), 0xC0);           // grey, but not white
    EXPECT_EQ(img.pixelColor(0, 13), QColor(Qt::black));  // the sun's square starts at 7
    const QColor sun = img.pixelColor(20, 13);
    EXPECT_NEAR(sun.red(), 128, 1);
    EXPECT_EQ(sun.green(), sun.red());
    EXPECT_EQ(sun.blue(), sun.red());
    EXPECT_EQ(img.pixelColor(33, 26), sun);
    EXPECT_EQ(img.pixelColor(34, 13), QColor(Qt::black));
}

TEST_F(PickerFixture, SunTintTellsOwnSystemsFromOtherOwners) {
    // The half-covered white takes the tint: yellow (0x26E6FF) for our own, red-orange
    // (0x1A40FF) for anybody else's, the player number 999 of a non-number included.
    const QColor own = Line("S|7|Home|1|0|3").pixelColor(20, 13);
    EXPECT_GT(own.green(), 100);
    EXPECT_LT(own.blue(), 50);
    for (const char* text : {"S|7|Theirs|4|0|3", "S|7|Theirs|?|0|3"}) {
        const QColor other = Line(text).pixelColor(20, 13);
        EXPECT_GT(other.red(), 120) << text;
        EXPECT_LT(other.green(), 60) << text;
    }
}

TEST_F(PickerFixture, UnitIconsByType) {
    // A listed type draws its sprite at its width around (21, 13): the scout is 33 wide.
    const QImage scout = Line("U|1|Eye|1|0|1");
    EXPECT_EQ(scout.pixelColor(21, 13), QColor(Qt::green));
    EXPECT_EQ(scout.pixelColor(5, 13), QColor(Qt::green));
    EXPECT_EQ(scout.pixelColor(37, 13), QColor(Qt::green));
    EXPECT_EQ(scout.pixelColor(38, 13), QColor(Qt::black));
    // The buoy is 30 wide.
    const QImage buoy = Line("U|1|Ear|1|0|11");
    EXPECT_EQ(buoy.pixelColor(6, 13), QColor(Qt::green));
    EXPECT_EQ(buoy.pixelColor(36, 13), QColor(Qt::black));
    // A type the table does not list draws nothing.
    const QImage odd = Line("U|1|Odd|1|0|77");
    EXPECT_EQ(CountOf(odd, Qt::black, kIconArea), kIconArea.width() * kIconArea.height());
}

TEST_F(PickerFixture, OwnerThatIsNoNumberTakesPlayer999sColourAndType0ShowsAQuestionMark) {
    const QColor red = Q(EmpireColors(999));
    const QImage img = Line("U|9|Ghost|x|0|0");
    EXPECT_GT(ShadesOf(img, red, kNameArea), 10);
    EXPECT_GT(ShadesOf(img, red, QRect(8, 7, 20, 20)), 3);  // "?" at (8, 7)
    EXPECT_EQ(CountOf(img, Qt::black, QRect(0, 0, 8, 27)), 8 * 27);
    EXPECT_EQ(CountOf(img, Qt::green, kIconArea), 0);
}

TEST_F(PickerFixture, SelectedLineIsFilledWithTheHighlightColour) {
    const QColor highlight = picker->ListBox1->palette().color(QPalette::Highlight);
    ASSERT_NE(highlight, QColor(Qt::black));
    EXPECT_EQ(Line("S|7|Sol|0|0|3", QStyle::State_Selected).pixelColor(1, 1), highlight);
    EXPECT_EQ(Line("S|7|Sol|0|0|3").pixelColor(1, 1), QColor(Qt::black));
}
