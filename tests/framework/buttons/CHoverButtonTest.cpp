/*
 * Renders a hover button into an image and reads single pixels to tell whether its rim is lit,
 * while synthetic mouse and leave events change its state. Each test gets a fresh button from the
 * fixture and never shows it, so the events go straight to the widget and positions are in its own
 * coordinates. The tests follow the rim through hovering, leaving, pressing, releasing and
 * dragging off, and then check the disabled look.
 */
#include "framework/buttons/CHoverButton.h"

#include "tests/framework/buttons/ButtonTestSupport.h"

#include <QColor>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using button_test::BoundsOf;
using button_test::MoveTo;
using button_test::PixelAt;
using button_test::Render;
using button_test::Rgb;
using button_test::SendMouse;

const QColor kFace(243, 243, 243);
const QColor kLitRim(255, 208, 100);
const QColor kRim(208, 235, 249);

class CHoverButtonTest : public testing::Test {
public:
    // The pixel positions in the tests depend on this size: (40, 15) is the middle, and x = 200
    // lies past the last column, 79.
    CHoverButtonTest() { m_button.resize(80, 30); }

    // Whether the lit rim shows (at the top edge, just inside the outline).
    bool Lit() { return PixelAt(m_button, 40, 1) == kLitRim; }

    CHoverButton m_button;
};

TEST_F(CHoverButtonTest, PointerOverTheButtonLightsTheRim) {
    const QImage unlit = Render(m_button);
    EXPECT_EQ(QColor(Qt::black), unlit.pixelColor(40, 0));
    EXPECT_EQ(kFace, unlit.pixelColor(40, 1));
    EXPECT_EQ(kRim, unlit.pixelColor(40, 2));
    EXPECT_EQ(kRim, unlit.pixelColor(2, 15));
    MoveTo(m_button, {40, 15});
    const QImage lit = Render(m_button);
    EXPECT_EQ(kLitRim, lit.pixelColor(40, 1));
    EXPECT_EQ(kLitRim, lit.pixelColor(1, 15));
    EXPECT_EQ(kFace, lit.pixelColor(40, 3));
    MoveTo(m_button, {50, 15});
    EXPECT_TRUE(Lit());
}

TEST_F(CHoverButtonTest, FirstMoveOutsideOrLeaveUnlights) {
    struct Case {
        const char* name;
        void (*out)(CHoverButton&);
    };
    const Case cases[] = {
        {"move outside",
         [](CHoverButton& b) {
             // The event is sent directly to the button, so it arrives although the position is
             // outside, as it would during a mouse grab.
             MoveTo(b, {200, 15});
         }},
        {"leave", [](CHoverButton& b) { button_test::SendLeave(b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveTo(m_button, {40, 15});
        ASSERT_TRUE(Lit());
        c.out(m_button);
        EXPECT_EQ(kFace, PixelAt(m_button, 40, 1));
        EXPECT_EQ(kRim, PixelAt(m_button, 40, 2));
    }
}

TEST_F(CHoverButtonTest, PressUnlightsAndReleaseLightsAndClicks) {
    int clicks = 0;
    QObject::connect(&m_button, &QPushButton::clicked, [&clicks] { ++clicks; });
    MoveTo(m_button, {40, 15});
    SendMouse(m_button, QEvent::MouseButtonPress, {40, 15}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(Lit());
    // A move inside with the button held must not light the rim again; only the release does.
    MoveTo(m_button, {45, 15}, Qt::LeftButton);
    EXPECT_FALSE(Lit());
    SendMouse(m_button, QEvent::MouseButtonRelease, {45, 15}, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(Lit());
    EXPECT_EQ(1, clicks);
}

TEST_F(CHoverButtonTest, ReleaseAfterDraggingOffStaysUnlit) {
    MoveTo(m_button, {40, 15});
    SendMouse(m_button, QEvent::MouseButtonPress, {40, 15}, Qt::LeftButton, Qt::LeftButton);
    MoveTo(m_button, {200, 15}, Qt::LeftButton);
    SendMouse(m_button, QEvent::MouseButtonRelease, {200, 15}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Lit());
    MoveTo(m_button, {40, 15});
    EXPECT_TRUE(Lit());
}

TEST_F(CHoverButtonTest, DisabledButtonShowsItsFaceAndAGreyCaptionInPlace) {
    m_button.setText(QStringLiteral("\u2588\u2588"));
    // Leaves out three pixels on each side, so the black outline is not taken for part of the
    // caption.
    const QRect inner = m_button.rect().adjusted(3, 3, -3, -3);
    const QRect caption = BoundsOf(Render(m_button), Qt::black, inner);
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_LE(std::abs(caption.center().x() - 40), 1);
    m_button.setEnabled(false);
    // Hovering must have no effect now: row 1 keeps the face colour, and (2, 15), kRim when
    // enabled, shows the face too.
    MoveTo(m_button, {40, 15});
    const QImage image = Render(m_button);
    EXPECT_EQ(kFace, image.pixelColor(10, 1));
    EXPECT_EQ(kFace, image.pixelColor(2, 15));
    const QColor grey = Rgb(m_button.palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(caption, BoundsOf(image, grey, inner));
}

} // namespace
