#include "framework/buttons/CRoundColorButton.h"

#include "tests/framework/buttons/ButtonTestSupport.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using button_test::BoundsOf;
using button_test::PixelAt;
using button_test::Render;
using button_test::Rgb;

constexpr double kPi = 3.141592654;
// Full blocks: a caption whose glyphs cover whole pixels.
const QString kBlocks = QStringLiteral("\u2588\u2588");

TEST(CRoundColorButtonTest, BlendByAngleLightsTheUpperLeft) {
    const QColor a(255, 255, 255);
    const QColor b(0, 0, 0);
    struct Case {
        double angle; // radians, y axis downwards
        int level;
    };
    // t = -2.356 - angle, folded with the constants as written; w = (cos t + 1) / 2.
    const Case cases[] = {
        {-2.356, 255},   // upper left: t = 0, all a
        {0.785, 0},      // lower right: t = -3.141, all b
        {0.0, 37},       // right: t = -2.356
        {-3.14159, 217}, // left: t = 0.786
        {2.0, 81},       // t = -4.356 < -3.1415: t = -4.356 + 6.293 = 1.937
        {-6.0, 15},      // t = 3.644 > 3.1415: t = 6.293 - 3.644 = 2.649
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(QColor(c.level, c.level, c.level),
                  CRoundColorButton::BlendByAngle(c.angle, a, b));
    }
}

TEST(CRoundColorButtonTest, BlendByAngleMixesEachChannel) {
    const QColor a(10, 20, 30);
    const QColor b(200, 100, 50);
    EXPECT_EQ(a, CRoundColorButton::BlendByAngle(-2.356, a, b));
    // w = 0.1465: each channel w * a + (1 - w) * b, truncated.
    EXPECT_EQ(QColor(172, 88, 47), CRoundColorButton::BlendByAngle(0.0, a, b));
}

TEST(CRoundColorButtonTest, MaskIsTheEllipseOfTheWholeRectangle) {
    struct Case {
        int width;
        int height;
    };
    const Case cases[] = {{40, 40}, {60, 40}, {30, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        QWidget window;
        auto* button = new CRoundColorButton(&window);
        button->setGeometry(5, 5, c.width, c.height);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(QRegion(0, 0, c.width, c.height, QRegion::Ellipse), button->mask());
    }
}

TEST(CRoundColorButtonTest, RimRadiusIsHalfTheHeightMinusOne) {
    CRoundColorButton button;
    button.resize(60, 40);
    const int radius = 40 / 2 - 1;
    // The outer ring's rightmost pixel, at angle 0, blends highlight and dark shadow.
    const QPalette& colours = button.palette();
    EXPECT_EQ(CRoundColorButton::BlendByAngle(0.0, colours.color(QPalette::Light),
                                              colours.color(QPalette::Shadow)),
              PixelAt(button, 30 + radius, 20));
}

TEST(CRoundColorButtonTest, RimOfEachLook) {
    const QPalette palette = QApplication::palette();
    const QColor highlight = palette.color(QPalette::Light);
    const QColor light = palette.color(QPalette::Midlight);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor darkShadow = palette.color(QPalette::Shadow);
    // The leftmost pixels of the two rings of a 40 x 40 button (centre 20, 20; radii 19
    // and 18), last drawn at angle -pi.
    struct Case {
        const char* name;
        bool down;
        bool flat;
        QColor outer;
        QColor inner;
    };
    const Case cases[] = {
        {"raised", false, false, CRoundColorButton::BlendByAngle(-kPi, highlight, darkShadow),
         CRoundColorButton::BlendByAngle(-kPi, light, shadow)},
        {"pressed: sunken", true, false,
         CRoundColorButton::BlendByAngle(-kPi, darkShadow, highlight),
         CRoundColorButton::BlendByAngle(-kPi, shadow, light)},
        {"flat", false, true, Qt::black, Rgb(highlight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRoundColorButton button;
        button.resize(40, 40);
        button.setDown(c.down);
        button.setFlat(c.flat);
        const QImage image = Render(button);
        EXPECT_EQ(c.outer, image.pixelColor(1, 20));
        EXPECT_EQ(c.inner, image.pixelColor(2, 20));
        EXPECT_EQ(QColor(243, 243, 243), image.pixelColor(3, 20));
    }
}

TEST(CRoundColorButtonTest, FocusAddsASolidAndADashedCircle) {
    QWidget window;
    auto* button = new CRoundColorButton(&window);
    button->setGeometry(0, 0, 40, 40);
    ASSERT_TRUE(button_test::ShowActive(window));
    button->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    const QImage image = Render(*button);
    const QPalette& colours = button->palette();
    // Solid circle at radius 19, the rings at 18 and 17, the dashed circle at 16 - 2.
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(1, 20));
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(20, 1));
    EXPECT_EQ(CRoundColorButton::BlendByAngle(-kPi, colours.color(QPalette::Light),
                                              colours.color(QPalette::Shadow)),
              image.pixelColor(2, 20));
    EXPECT_EQ(QColor(Qt::black), image.pixelColor(20 - 14, 20));
    // Every other step of the dashed circle is left out: (14, 0) is drawn, (14, 1) not.
    EXPECT_EQ(QColor(243, 243, 243), image.pixelColor(20 - 14, 21));
}

TEST(CRoundColorButtonTest, CaptionIsCentredAndEmbossedWhenDisabled) {
    CRoundColorButton button;
    button.resize(60, 60);
    button.setText(kBlocks);
    // Clear of the rim, whose darkest pixels may be black too.
    const QRect face(15, 15, 30, 30);
    const QRect caption = BoundsOf(Render(button), Qt::black, face);
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_LE(std::abs(caption.center().x() - 30), 2);
    EXPECT_LE(std::abs(caption.center().y() - 30), 3);
    button.setDown(true);
    EXPECT_EQ(caption.translated(1, 1), BoundsOf(Render(button), Qt::black, face));
    button.setDown(false);
    button.setEnabled(false);
    const QImage disabled = Render(button);
    EXPECT_TRUE(BoundsOf(disabled, Qt::black, face).isEmpty());
    // Embossed: the shadow colour covers the caption's place.
    const QColor shadow = Rgb(button.palette().color(QPalette::Dark));
    EXPECT_EQ(caption, BoundsOf(disabled, shadow, caption));
}

TEST(CRoundColorButtonTest, ClicksOnlyInsideTheCircle) {
    QWidget window;
    window.resize(80, 80);
    auto* button = new CRoundColorButton(&window);
    button->setGeometry(10, 10, 40, 40);
    ASSERT_TRUE(button_test::ShowActive(window));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(0, clicks);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(1, clicks);
}

} // namespace
