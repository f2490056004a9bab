/*
 * Checks how a drawing context converts between logical and device coordinates in its mapping
 * modes, and how it saves and restores that mapping. The fixture ties the contexts to one image
 * and painter, but every test makes its own context and so starts from the default mapping.
 * Expected values follow from scaling by viewport extent over window extent after subtracting the
 * window origin, then adding the viewport origin.
 */
#include "platform/qt/CDC.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// A context on a small image at 254 dots per inch, so that one 0.1 mm is one pixel.
class CDCTest : public testing::Test {
protected:
    CDCTest() : m_image(400, 300, QImage::Format_RGB32), m_painter(&m_image) {}

    CDC MakeDC() {
        CDeviceCaps caps;
        caps.horzRes = 400;
        caps.vertRes = 300;
        caps.logPixelsX = caps.logPixelsY = 254;
        return CDC(m_painter, caps, false);
    }

    // The image comes before the painter, so it is constructed first and destroyed last; a painter
    // must not outlive the image it paints on.
    QImage m_image;
    QPainter m_painter;
};

TEST_F(CDCTest, TextModeMapsOneToOneAfterTheOrigins) {
    CDC dc = MakeDC();
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    dc.SetViewportOrg(10, 20);
    dc.SetWindowExt(5, 5); // fixed in this mode
    EXPECT_EQ(dc.LPtoDP(QPoint(3, 4)), QPoint(13, 24));
    EXPECT_EQ(dc.DPtoLP(QPoint(13, 24)), QPoint(3, 4));
}

TEST_F(CDCTest, AnisotropicMappingWithUpwardY) {
    // The waveform sheet at zoom 5: 3200 x 1600 logical units on 500 x 400 pixels.
    CDC dc = MakeDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(3200, 1600);
    dc.SetViewportExt(500, -400);
    dc.SetViewportOrg(30, 430);
    EXPECT_EQ(dc.LPtoDP(QPoint(0, 0)), QPoint(30, 430));
    // x is 3200 * 500 / 3200 + 30 = 530, and y is 1600 * -400 / 1600 + 430 = 30, so larger logical
    // values lie higher up.
    EXPECT_EQ(dc.LPtoDP(QPoint(3200, 1600)), QPoint(530, 30));
    EXPECT_EQ(dc.DPtoLP(QPoint(280, 230)), QPoint(1600, 800));
    EXPECT_EQ(dc.LengthToDPX(320), 50);
    // A length carries neither origin nor sign: 160 * 400 / 1600 = 40 although the viewport's y
    // extent is negative.
    EXPECT_EQ(dc.LengthToDPY(160), 40);
    EXPECT_EQ(dc.LPtoDP(CRect(0, 1600, 3200, 0)), CRect(30, 30, 530, 430));
}

TEST_F(CDCTest, TransformAgreesWithLPtoDP) {
    CDC dc = MakeDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(100, -50);
    dc.SetWindowExt(3200, 1600);
    dc.SetViewportExt(700, -560);
    dc.SetViewportOrg(30, 30);
    const QTransform transform = dc.LPtoDPTransform();
    for (const QPoint logical : {QPoint(0, 0), QPoint(3200, -1600), QPoint(1234, 567)}) {
        const QPointF mapped = transform.map(QPointF(logical));
        // LPtoDP gives whole pixels and the transform keeps fractions, so half a pixel is allowed.
        // For x = 1234 the transform gives 1134 * 700 / 3200 + 30 = 278.0625.
        EXPECT_LE(std::abs(mapped.x() - dc.LPtoDP(logical).x()), 0.5);
        EXPECT_LE(std::abs(mapped.y() - dc.LPtoDP(logical).y()), 0.5);
    }
}

TEST_F(CDCTest, ZeroExtentsAreRefused) {
    CDC dc = MakeDC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 200);
    // One zero refuses the whole pair, so the 10 beside it is not taken over either. This keeps
    // both conversions free of a division by zero.
    dc.SetWindowExt(0, 10);
    dc.SetViewportExt(10, 0);
    EXPECT_EQ(dc.GetWindowExt(), QPoint(100, 100));
    EXPECT_EQ(dc.GetViewportExt(), QPoint(200, 200));
    EXPECT_EQ(dc.DPtoLP(QPoint(50, 50)), QPoint(25, 25));
}

TEST_F(CDCTest, LometricCountsTenthsOfMillimetresUpward) {
    CDC dc = MakeDC();
    dc.SetMapMode(MM_LOMETRIC);
    // Logical y points up, so -100 lies 100 pixels below the origin.
    EXPECT_EQ(dc.LPtoDP(QPoint(100, -100)), QPoint(100, 100));
    EXPECT_EQ(dc.DPtoLP(QPoint(40, 40)), QPoint(40, -40));
}

TEST_F(CDCTest, RestoreReturnsToTheSavedMapping) {
    CDC dc = MakeDC();
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(5, 5);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetViewportOrg(50, 50);
    // A negative argument counts back from the newest save, a positive one names a level. This
    // call drops level 2, so level 1 is still there for the next restore.
    ASSERT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetViewportOrg(), QPoint(5, 5));
    ASSERT_TRUE(dc.RestoreDC(1));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetViewportOrg(), QPoint(0, 0));
    // Restoring level 1 used up the last save.
    EXPECT_FALSE(dc.RestoreDC(-1));
}

TEST_F(CDCTest, RestoreOfALevelNotSavedChangesNothing) {
    CDC dc = MakeDC();
    dc.SaveDC();
    dc.SetViewportOrg(7, 7);
    // One level is saved, so both 2 and -2 miss it, and the mapping set since then must stay.
    EXPECT_FALSE(dc.RestoreDC(2));
    EXPECT_FALSE(dc.RestoreDC(-2));
    EXPECT_EQ(dc.GetViewportOrg(), QPoint(7, 7));
}

TEST_F(CDCTest, ImageContextKnowsItsSizeAndDoesNotPrint) {
    CDC dc = CDC::ForImage(m_painter, m_image);
    EXPECT_FALSE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 400);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 300);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 0);
    // An index that the context has no value for answers 0.
    EXPECT_EQ(dc.GetDeviceCaps(12345), 0);
}

} // namespace
