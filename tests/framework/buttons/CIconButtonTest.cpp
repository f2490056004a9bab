/*
 * Puts an icon button into its normal, hovered, pressed, focused and disabled states and checks
 * the drawing pixel by pixel. The fixture gives the face slots different colours, so one face
 * pixel tells which slot was used, and a second button is there to take the focus away. Tests that
 * depend on focus first call ShowAndFocus, since a widget gets the focus only in an active window.
 * Tests of icons and palette colours mostly build a button of their own, which needs no window to
 * be rendered.
 */
#include "framework/buttons/CIconButton.h"

#include "tests/framework/buttons/ButtonTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using button_test::BoundsOf;
using button_test::CountPixels;
using button_test::MoveTo;
using button_test::PixelAt;
using button_test::Render;
using button_test::Rgb;

const QColor kRed(200, 0, 0);
const QColor kGreen(0, 180, 0);
const QColor kBlue(0, 0, 210);
const QColor kYellow(230, 230, 0);
// Full blocks: a caption whose glyphs cover whole pixels in the caption colour.
const QString kBlocks = QStringLiteral("\u2588\u2588\u2588");

// A point of the face clear of frame, border, focus rectangle and caption.
constexpr int kFaceX = 6;
constexpr int kFaceY = 6;

// A QPixmap needs the application object to exist, so this cannot become a constant initialised
// before main as the colours above are.
QPixmap BlueSquare() {
    QPixmap image(16, 16);
    image.fill(kBlue);
    return image;
}

// Two buttons in a window; the first one's face slots are red (normal), green (active)
// and blue (focus).
class CIconButtonTest : public testing::Test {
protected:
    // Both buttons are children of the window, which deletes them. The 80 x 30 size is what the
    // border and icon positions in the tests are worked out from.
    void SetUp() override {
        m_window = std::make_unique<QWidget>();
        m_window->resize(120, 100);
        m_button = new CIconButton(m_window.get());
        m_button->setGeometry(10, 10, 80, 30);
        m_other = new CIconButton(m_window.get());
        m_other->setGeometry(10, 50, 80, 30);
        m_button->SetColor(CIconButton::ICB_BK_NORMAL, kRed, TRUE);
        m_button->SetColor(CIconButton::ICB_BK_ACTIVE, kGreen, TRUE);
        m_button->SetColor(CIconButton::ICB_BK_FOCUS, kBlue, TRUE);
    }

    // The window must be active before setFocus, or hasFocus stays false. A failing ASSERT returns
    // from this helper only, and the calling test runs on.
    void ShowAndFocus() {
        ASSERT_TRUE(button_test::ShowActive(*m_window));
        m_button->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(m_button->hasFocus());
    }

    // Renders the button anew on each call, so it shows the state of the moment: with the colours
    // of SetUp red means normal, green active and blue focus.
    QColor Face() { return PixelAt(*m_button, kFaceX, kFaceY); }

    // The first button drawn normal, hovered, pressed, focused and disabled.
    std::vector<QImage> RenderEachState() {
        // Takes the focus away first, so that the first image shows the normal state even when the
        // button was focused before. This works only in an active window, hence after
        // ShowAndFocus.
        m_other->setFocus();
        std::vector<QImage> images{Render(*m_button)};
        MoveTo(*m_button, {20, 10});
        images.push_back(Render(*m_button));
        // Ends the hover before pressing, so that the third image comes from the pressed state
        // alone.
        button_test::SendLeave(*m_button);
        m_button->setDown(true);
        images.push_back(Render(*m_button));
        m_button->setDown(false);
        m_button->setFocus();
        images.push_back(Render(*m_button));
        m_button->setEnabled(false);
        images.push_back(Render(*m_button));
        // Leaves the button enabled, so that the next call starts from the same state and its
        // images can be compared with these.
        m_button->setEnabled(true);
        return images;
    }

    // Owns both buttons through the Qt parent link; the two pointers below are valid as long as it
    // lives.
    std::unique_ptr<QWidget> m_window;
    CIconButton* m_button = nullptr;
    CIconButton* m_other = nullptr;
};

// Compares the images of all five states before and after each call, so a colour that ended up in
// the wrong slot would show in at least the state that uses it. The caption is needed for the text
// colours to be visible at all.
TEST_F(CIconButtonTest, SetColorRefusesIndexesPastTheSlotsAndSlotFiveNeverShows) {
    ShowAndFocus();
    m_button->setText(kBlocks);
    const std::vector<QImage> before = RenderEachState();
    for (const int index : {6, 255, -1}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(CIconButton::kResultBadColorIndex, m_button->SetColor(index, kYellow, TRUE));
        EXPECT_EQ(before, RenderEachState());
    }
    // This slot is accepted, unlike the indexes above, yet the focused image must stay the same: a
    // focused caption does not turn yellow.
    EXPECT_EQ(CIconButton::kResultOk, m_button->SetColor(CIconButton::ICB_FG_FOCUS, kYellow, TRUE));
    EXPECT_EQ(before, RenderEachState());
}

TEST_F(CIconButtonTest, ResetColorsTakesFaceAndTextOfThePalette) {
    CIconButton button;
    button.resize(60, 30);
    button.setText(kBlocks);
    // Fills every slot with red first, so that a face or caption colour the reset left alone would
    // be found by the count of red pixels at the end.
    for (int slot = 0; slot < CIconButton::ICB_SLOT_COUNT; ++slot) {
        button.SetColor(slot, kRed, FALSE);
    }
    EXPECT_EQ(CIconButton::kResultOk, button.ResetColors(TRUE));
    const QImage image = Render(button);
    EXPECT_EQ(Rgb(button.palette().color(QPalette::Button)), image.pixelColor(kFaceX, kFaceY));
    EXPECT_GT(CountPixels(image, Rgb(button.palette().color(QPalette::ButtonText))), 0);
    EXPECT_EQ(0, CountPixels(image, kRed));
}

TEST_F(CIconButtonTest, SetIconAcceptsImagesAndRejectsEmptyOnes) {
    const QPixmap image = BlueSquare();
    const QPixmap empty;
    struct Case {
        const char* name;
        const QPixmap* active;
        const QPixmap* normal;
        int result;
        bool iconDrawn;
    };
    // A normal image alone is accepted with result 0 but draws nothing, while an empty image in
    // either place gives result 1 and also leaves the button without an icon.
    const Case cases[] = {
        {"active only", &image, nullptr, 0, true},  {"both", &image, &image, 0, true},
        {"none", nullptr, nullptr, 0, false},       {"normal only", nullptr, &image, 0, false},
        {"empty active", &empty, &image, 1, false}, {"empty normal", &image, &empty, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIconButton button;
        button.resize(40, 40);
        button.SetColor(CIconButton::ICB_BK_NORMAL, kRed, FALSE);
        // Every case starts with an icon in place, so a red centre proves that the call under test
        // removed it, not merely that none was ever set.
        button.SetIcon(&image, nullptr);
        EXPECT_EQ(c.result, button.SetIcon(c.active, c.normal));
        // A 16 x 16 icon centred in 40 x 40 covers 12 to 27 in both directions, so (20, 20) lies
        // well inside it.
        EXPECT_EQ(c.iconDrawn ? kBlue : kRed, PixelAt(button, 20, 20));
    }
}

TEST_F(CIconButtonTest, NormalIconShowsUntilHoveredOrPressed) {
    QPixmap normal(16, 16);
    normal.fill(kYellow);
    const QPixmap active = BlueSquare();
    // The look is not set here: the hover below relies on the button being flat from the start,
    // since a raised one does not react to the pointer.
    m_button->resize(40, 40);
    EXPECT_EQ(CIconButton::kResultOk, m_button->SetIcon(&active, &normal));
    EXPECT_EQ(kYellow, PixelAt(*m_button, 20, 20));
    MoveTo(*m_button, {20, 20});
    EXPECT_EQ(kBlue, PixelAt(*m_button, 20, 20));
    button_test::SendLeave(*m_button);
    m_button->setDown(true);
    EXPECT_EQ(kBlue, PixelAt(*m_button, 20, 20));
}

TEST_F(CIconButtonTest, BorderOfEachLook) {
    // A role of the palette, or NoRole for the face colour of the case.
    struct Pixel {
        int x;
        int y;
        QPalette::ColorRole role;
    };
    struct Case {
        const char* name;
        BOOL flat;
        bool down;
        QColor face;
        std::vector<Pixel> pixels;
    };
    using P = QPalette;
    // In an 80 x 30 button the right column is 79 and the bottom row 29. The corner entries settle
    // which line wins where two meet: (79, 0) belongs to the right edge and, in the raised look,
    // (0, 29) to the bottom edge. NoRole entries mark where the border has ended, which shows its
    // thickness: one pixel when flat or pressed, two when raised.
    const Case cases[] = {
        {"flat: thin raised",
         TRUE,
         false,
         kRed,
         {{10, 0, P::Light},
          {0, 10, P::Light},
          {79, 0, P::Dark},
          {79, 10, P::Dark},
          {10, 29, P::Dark},
          {1, 10, P::NoRole},
          {10, 28, P::NoRole}}},
        {"flat pressed: thin sunken",
         TRUE,
         true,
         kGreen,
         {{10, 0, P::Dark},
          {0, 10, P::Dark},
          {79, 10, P::Light},
          {10, 29, P::Light},
          {1, 10, P::NoRole}}},
        {"raised: four lines",
         FALSE,
         false,
         kRed,
         {{10, 0, P::Light},
          {0, 29, P::Shadow},
          {0, 10, P::Light},
          {1, 10, P::Midlight},
          {10, 1, P::Midlight},
          {79, 0, P::Shadow},
          {79, 10, P::Shadow},
          {10, 29, P::Shadow},
          {78, 10, P::Dark},
          {10, 28, P::Dark},
          {2, 10, P::NoRole}}},
        {"raised pressed: shadow frame",
         FALSE,
         true,
         kGreen,
         {{10, 0, P::Dark},
          {0, 10, P::Dark},
          {79, 10, P::Dark},
          {10, 29, P::Dark},
          {1, 10, P::NoRole}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CIconButton::kResultOk, m_button->SetFlat(c.flat, TRUE));
        m_button->setDown(c.down);
        const QImage image = Render(*m_button);
        for (const Pixel& p : c.pixels) {
            SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
            const QColor expected =
                p.role == P::NoRole ? c.face : Rgb(m_button->palette().color(p.role));
            EXPECT_EQ(expected, image.pixelColor(p.x, p.y));
        }
        m_button->setDown(false);
    }
}

TEST_F(CIconButtonTest, FaceUsesTheSlotOfTheState) {
    struct Case {
        const char* name;
        BOOL flat;
        bool hover;
        bool down;
        QColor face;
    };
    // Hovering and pressing share the active slot. Only the flat look reacts to the pointer, so
    // the raised button stays red under it but still turns green when pressed.
    const Case cases[] = {
        {"normal flat", TRUE, false, false, kRed},
        {"hovered flat", TRUE, true, false, kGreen},
        {"pressed flat", TRUE, false, true, kGreen},
        {"raised never hovers", FALSE, true, false, kRed},
        {"pressed raised", FALSE, false, true, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_button->SetFlat(c.flat, TRUE);
        if (c.hover) {
            MoveTo(*m_button, {20, 10});
        }
        m_button->setDown(c.down);
        EXPECT_EQ(c.face, Face());
        m_button->setDown(false);
        button_test::SendLeave(*m_button);
        // Checks that nothing of the case remains, since the next one uses the same button.
        EXPECT_EQ(kRed, Face());
    }
}

TEST_F(CIconButtonTest, FocusFrameAndFocusRectangleOfEachLook) {
    // The dialog is a child of the fixture's window and the swatch a child of the dialog, so both
    // are deleted with that window.
    auto* dialog = new QDialog(m_window.get());
    auto* defaultSwatch = new CIconButton(dialog);
    defaultSwatch->setGeometry(0, 0, 80, 30);
    defaultSwatch->SetColor(CIconButton::ICB_BK_NORMAL, kRed, FALSE);
    defaultSwatch->SetFlat(FALSE, FALSE);
    defaultSwatch->setDefault(true);
    ShowAndFocus();
    struct Case {
        const char* name;
        CIconButton* button;
        BOOL flat;
        bool focused;
        QColor edge;    // at (20, 0)
        QColor dot;     // at (4, 4), on the focus rectangle's outline
        QColor between; // at (5, 4), between two dots
    };
    const QColor light = Rgb(m_button->palette().color(QPalette::Light));
    // The focus rectangle is dotted by inverting the face under it: blue (0, 0, 210) becomes (255,
    // 255, 45).
    const QColor inverseBlue(255, 255, 255 - kBlue.blue());
    // The black frame appears on a raised button that has the focus or is the default, but the
    // dotted rectangle only with the focus. A flat button shows its focus by the face colour alone
    // and keeps its light edge.
    const Case cases[] = {
        {"focused swatch", m_button, FALSE, true, Qt::black, inverseBlue, kBlue},
        {"swatch", m_button, FALSE, false, light, kRed, kRed},
        {"default swatch", defaultSwatch, FALSE, false, Qt::black, kRed, kRed},
        {"focused flat button", m_button, TRUE, true, light, kBlue, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.button->SetFlat(c.flat, TRUE);
        if (c.focused) {
            c.button->setFocus();
        } else {
            m_other->setFocus();
        }
        const QImage image = Render(*c.button);
        EXPECT_EQ(Rgb(c.edge), image.pixelColor(20, 0));
        EXPECT_EQ(c.dot, image.pixelColor(4, 4));
        EXPECT_EQ(c.between, image.pixelColor(5, 4));
        // One pixel left of the rectangle's outline the face must be untouched.
        EXPECT_EQ(c.between, image.pixelColor(3, 10));
    }
}

TEST_F(CIconButtonTest, HoverEndsOnLeaveFocusLossDeactivationAndDisabling) {
    // With the focus slot red as well, a green face can only mean hovered, whether or not the
    // button has the focus.
    m_button->SetColor(CIconButton::ICB_BK_FOCUS, kRed, FALSE);
    QWidget otherWindow;
    otherWindow.resize(50, 50);
    struct Case {
        const char* name;
        bool focused; // the button has the focus while hovered
        // A plain function pointer takes only lambdas without captures, so the widgets an ending
        // acts on are passed in as arguments.
        void (*end)(CIconButton& button, CIconButton& other, QWidget& otherWindow);
    };
    const Case cases[] = {
        {"leave", false, [](CIconButton& b, CIconButton&, QWidget&) { button_test::SendLeave(b); }},
        {"focus moved", true, [](CIconButton&, CIconButton& o, QWidget&) { o.setFocus(); }},
        {"window deactivated", false,
         [](CIconButton&, CIconButton&, QWidget& w) {
             ASSERT_TRUE(button_test::ShowActive(w));
             w.hide();
         }},
        {"disabled", false, [](CIconButton& b, CIconButton&, QWidget&) { b.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated for each case because an earlier one may have left the window inactive or the
        // focus on the other button.
        ShowAndFocus();
        if (!c.focused) {
            m_other->setFocus();
        }
        MoveTo(*m_button, {20, 10});
        EXPECT_EQ(kGreen, Face());
        c.end(*m_button, *m_other, otherWindow);
        // Enabled again before the face is read: a hover that had merely been hidden by the
        // disabled look would come back as green.
        m_button->setEnabled(true);
        EXPECT_EQ(kRed, Face());
    }
}

TEST_F(CIconButtonTest, HoverSchedulesARepaint) {
    // Only a visible widget gets paint events from the event loop, so the window has to be shown
    // here.
    m_window->show();
    QApplication::processEvents();
    // Counts paint events and returns false to let them through to the button. The other tests
    // render on demand and would not notice a missing repaint request. Face() must not be called
    // while this is installed, because rendering sends a paint event of its own that would be
    // counted.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    m_button->installEventFilter(&counter);
    MoveTo(*m_button, {20, 10});
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    const int afterEnter = counter.paints;
    button_test::SendLeave(*m_button);
    QApplication::processEvents();
    EXPECT_GT(counter.paints, afterEnter);
    m_button->removeEventFilter(&counter);
}

TEST_F(CIconButtonTest, EnteringWithTheLeftButtonDownDoesNotHover) {
    // The held left button matters only on entering: this move does not start a hover, the next
    // one without it does, and a later move with it held keeps the hover going. Moving out to x =
    // 200 ends it even while the button is held.
    MoveTo(*m_button, {20, 10}, Qt::LeftButton);
    EXPECT_EQ(kRed, Face());
    MoveTo(*m_button, {20, 10});
    EXPECT_EQ(kGreen, Face());
    MoveTo(*m_button, {20, 10}, Qt::LeftButton);
    EXPECT_EQ(kGreen, Face());
    MoveTo(*m_button, {200, 10}, Qt::LeftButton);
    EXPECT_EQ(kRed, Face());
}

TEST_F(CIconButtonTest, DisablingMovesTheFocusOn) {
    ShowAndFocus();
    m_button->setEnabled(false);
    QApplication::processEvents();
    // Qt hands the focus of a disabled widget to the next one in the focus chain, here the second
    // button.
    EXPECT_TRUE(m_other->hasFocus());
}

TEST_F(CIconButtonTest, DisabledButtonDrawsItsIconGreyed) {
    const QPixmap image = BlueSquare();
    CIconButton button;
    button.resize(40, 40);
    button.SetIcon(&image, nullptr);
    EXPECT_EQ(kBlue, PixelAt(button, 20, 20));
    button.setEnabled(false);
    const QColor greyed = PixelAt(button, 20, 20);
    EXPECT_NE(kBlue, greyed);
    // In a grey the channels are equal, whereas the icon's blue has red 0 and blue 210, so a
    // merely darkened icon would fail here.
    EXPECT_EQ(greyed.red(), greyed.blue());
}

TEST_F(CIconButtonTest, PressedFlatButtonSinksAndShiftsItsIcon) {
    const QPixmap image = BlueSquare();
    CIconButton button;
    button.resize(40, 40);
    button.SetColor(CIconButton::ICB_BK_ACTIVE, kGreen, FALSE);
    button.SetIcon(&image, nullptr);
    // The icon is centred: (40 - 16) / 2 = 12 from the left and the top. Pressing moves it by one
    // pixel each way, to 13, and swaps the light and dark edges.
    EXPECT_EQ(QRect(12, 12, 16, 16), BoundsOf(Render(button), kBlue));
    button.setDown(true);
    const QImage pressed = Render(button);
    EXPECT_EQ(QRect(13, 13, 16, 16), BoundsOf(pressed, kBlue));
    EXPECT_EQ(Rgb(button.palette().color(QPalette::Dark)), pressed.pixelColor(10, 0));
    EXPECT_EQ(Rgb(button.palette().color(QPalette::Light)), pressed.pixelColor(10, 39));
}

TEST_F(CIconButtonTest, IconSitsLeftOfTheCaption) {
    const QPixmap image = BlueSquare();
    m_button->setText(kBlocks);
    m_button->SetColor(CIconButton::ICB_FG_NORMAL, kYellow, FALSE);
    m_button->SetIcon(&image, nullptr);
    const QImage drawn = Render(*m_button);
    // With a caption the icon moves to a left margin of 3 and stays centred in height: (30 - 16) /
    // 2 = 7.
    EXPECT_EQ(QRect(3, 7, 16, 16), BoundsOf(drawn, kBlue));
    const QRect caption = BoundsOf(drawn, kYellow);
    ASSERT_FALSE(caption.isEmpty());
    // The caption may start no earlier than column 22: the margin of 3, the icon's 16 and a gap of
    // 3.
    EXPECT_GE(caption.left(), 3 + 16 + 3);
}

TEST_F(CIconButtonTest, ClicksAndDoubleClicksSignal) {
    int clicks = 0;
    QObject::connect(m_button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button_test::Click(*m_button, {20, 10});
    EXPECT_EQ(1, clicks);
    // Qt sends a double click in place of the second press, so this event and the release after it
    // must make up a second full click.
    button_test::SendMouse(*m_button, QEvent::MouseButtonDblClick, {20, 10}, Qt::LeftButton,
                           Qt::LeftButton);
    button_test::SendMouse(*m_button, QEvent::MouseButtonRelease, {20, 10}, Qt::LeftButton,
                           Qt::NoButton);
    EXPECT_EQ(2, clicks);
}

TEST_F(CIconButtonTest, CaptionTakesTheSlotOfTheState) {
    m_button->setText(kBlocks);
    m_button->SetColor(CIconButton::ICB_FG_NORMAL, kRed, FALSE);
    m_button->SetColor(CIconButton::ICB_FG_ACTIVE, kYellow, FALSE);
    // The caption is red in this test, so the face must not be. With the active face already
    // green, any red or yellow pixel comes from the caption.
    m_button->SetColor(CIconButton::ICB_BK_NORMAL, kGreen, FALSE);
    const QRect normal = BoundsOf(Render(*m_button), kRed);
    ASSERT_FALSE(normal.isEmpty());
    EXPECT_EQ(0, CountPixels(Render(*m_button), kYellow));
    MoveTo(*m_button, {10, 10});
    EXPECT_EQ(normal, BoundsOf(Render(*m_button), kYellow));
    button_test::SendLeave(*m_button);
    m_button->setDown(true);
    // A pressed caption moves one pixel right and down along with the face, while the hovered one
    // above stays in place.
    EXPECT_EQ(normal.translated(1, 1), BoundsOf(Render(*m_button), kYellow));
    m_button->setDown(false);
    m_button->setEnabled(false);
    const QImage disabled = Render(*m_button);
    EXPECT_EQ(0, CountPixels(disabled, kRed));
    // Embossed: the shadow colour where the caption stands, clear of the border.
    const QRect inner = m_button->rect().adjusted(3, 3, -3, -3);
    const QColor shadow = Rgb(m_button->palette().color(QPalette::Dark));
    EXPECT_EQ(normal, BoundsOf(disabled, shadow, inner));
}

TEST_F(CIconButtonTest, ToolbarSizesItAroundItsIcon) {
    const QPixmap image = BlueSquare();
    QToolBar toolbar;
    auto* button = new CIconButton;
    button->SetIcon(&image, nullptr);
    // The toolbar takes ownership of the button and sizes it from its size hint once shown, so the
    // size is read only after events have been processed.
    toolbar.addWidget(button);
    toolbar.show();
    QApplication::processEvents();
    // The icon's 16 pixels need at least one border line on each side, which gives 18; the height
    // may not exceed 24.
    EXPECT_GE(button->width(), 16 + 2);
    EXPECT_GE(button->height(), 16 + 2);
    EXPECT_LE(button->height(), 16 + 8);
    EXPECT_EQ(kBlue, PixelAt(*button, button->width() / 2, button->height() / 2));
}

} // namespace
