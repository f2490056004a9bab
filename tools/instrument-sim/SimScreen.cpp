/*
 * Paints the screen in a fixed order on a canvas of palette bytes: top bar, graticule, CH1, CH2
 * and last the menu, so that later parts cover earlier ones. Every drawing call ends in
 * Canvas::Set, which drops points off the screen, so the other functions pass coordinates
 * unchecked. RowOf gives traces and zero markers the same vertical scale. SimMenuTexts supplies
 * the menu lines, and DrawSimScreen relies on their order, a title followed by pairs of item name
 * and value, to choose text size and spacing.
 */
#include "tools/instrument-sim/SimScreen.h"

#include "tools/instrument-sim/SimFont.h"

#include <algorithm>

namespace {

using namespace SimScreenColour;

constexpr int kDivision = 50;       // pixels
// 25 counts times 2 pixels make one kDivision of 50, so the two constants must change together.
constexpr int kPixelsPerCount = 2;  // 25 counts per division
constexpr int kMenuLeft = 530;      // pixels
constexpr int kMenuLineHeight = 24; // pixels
constexpr int kCharAdvance = 6;     // pixels at scale 1

class Canvas {
public:
    Canvas()
        : m_pixels(static_cast<std::size_t>(kSimScreenWidth) * kSimScreenHeight, kBackground) {}

    // The range test comes before the casts because a negative coordinate cast to size_t would
    // become a huge index.
    void Set(int x, int y, unsigned char colour) {
        if (x >= 0 && x < kSimScreenWidth && y >= 0 && y < kSimScreenHeight) {
            m_pixels[static_cast<std::size_t>(y) * kSimScreenWidth + static_cast<std::size_t>(x)] =
                colour;
        }
    }
    // Both ends are drawn. A step above 1 gives a dotted line; it must be positive or the loop
    // does not end. Nothing is drawn when x0 is greater than x1.
    void HLine(int x0, int x1, int y, unsigned char colour, int step = 1) {
        for (int x = x0; x <= x1; x += step) {
            Set(x, y, colour);
        }
    }
    // Takes its ends in either order, which DrawTrace needs because a trace can rise or fall
    // between two columns.
    void VLine(int x, int y0, int y1, unsigned char colour, int step = 1) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); y += step) {
            Set(x, y, colour);
        }
    }
    void Fill(int x0, int y0, int x1, int y1, unsigned char colour) {
        for (int y = y0; y <= y1; ++y) {
            HLine(x0, x1, y, colour);
        }
    }
    // text with its top left at (x, y), each font pixel scale x scale screen pixels.
    void Text(int x, int y, const std::string& text, unsigned char colour, int scale) {
        for (const char c : text) {
            const auto& rows = SimGlyph(c);
            for (int row = 0; row < kSimGlyphHeight; ++row) {
                for (int col = 0; col < kSimGlyphWidth; ++col) {
                    // The leftmost column of a glyph is the highest of its kSimGlyphWidth bits, so
                    // column 0 shifts the furthest.
                    if ((rows[static_cast<std::size_t>(row)] >> (kSimGlyphWidth - 1 - col) & 1) !=
                        0) {
                        Fill(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                             y + row * scale + scale - 1, colour);
                    }
                }
            }
            x += kCharAdvance * scale;
        }
    }
    // Must be the last call on a canvas: the pixels are moved out, while Set still tests against
    // the screen size and not against the vector's length.
    std::vector<unsigned char> Take() { return std::move(m_pixels); }

private:
    std::vector<unsigned char> m_pixels;
};

void DrawGraticule(Canvas& canvas) {
    const int right = kSimGraticuleLeft + kSimGraticuleWidth;
    const int bottom = kSimGraticuleTop + kSimGraticuleHeight;
    // Starts one division in and stops before the right edge, giving dotted lines at x = 70, 120
    // .. 470. The solid frame is drawn afterwards and covers the dots that fall on it.
    for (int x = kSimGraticuleLeft + kDivision; x < right; x += kDivision) {
        canvas.VLine(x, kSimGraticuleTop, bottom, kGrid, 5);
    }
    for (int y = kSimGraticuleTop + kDivision; y < bottom; y += kDivision) {
        canvas.HLine(kSimGraticuleLeft, right, y, kGrid, 5);
    }
    canvas.HLine(kSimGraticuleLeft, right, kSimGraticuleTop, kFrame);
    canvas.HLine(kSimGraticuleLeft, right, bottom, kFrame);
    canvas.VLine(kSimGraticuleLeft, kSimGraticuleTop, bottom, kFrame);
    canvas.VLine(right, kSimGraticuleTop, bottom, kFrame);
}

// The screen row of a level (counts or screen points, 25 per division) above the centre.
int RowOf(int level) {
    // The centre row is 240, so level 25 gives row 190 and level -25 row 290. Level 100 would give
    // 40, the frame itself, and is held at 41.
    const int centre = kSimGraticuleTop + kSimGraticuleHeight / 2;
    return std::clamp(centre - level * kPixelsPerCount, kSimGraticuleTop + 1,
                      kSimGraticuleTop + kSimGraticuleHeight - 1);
}

void DrawTrace(Canvas& canvas, const std::vector<signed char>& samples, int zeroLevel,
               unsigned char colour, const std::string& marker) {
    // The marker is drawn before the test for samples, so a shown channel without data still shows
    // its zero level.
    canvas.Text(2, RowOf(zeroLevel) - 3, marker, colour, 1);
    if (samples.empty()) {
        return;
    }
    int previous = RowOf(samples.front() + zeroLevel);
    for (int x = 0; x < kSimGraticuleWidth - 1; ++x) {
        // Spreads the samples over 499 columns, inside the frame: with 4 samples, columns 0 to 124
        // show sample 0 and column 125 shows sample 1 (500 / 499). With more samples than columns
        // some are skipped, not combined.
        const std::size_t at = static_cast<std::size_t>(x) * samples.size() /
                               static_cast<std::size_t>(kSimGraticuleWidth - 1);
        const int row = RowOf(samples[std::min(at, samples.size() - 1)] + zeroLevel);
        // Drawing from the previous row to this one keeps steep edges connected; single points
        // would leave gaps.
        canvas.VLine(kSimGraticuleLeft + 1 + x, previous, row, colour);
        previous = row;
    }
}

} // namespace

std::vector<std::string> SimMenuTexts(const SimScreenContent& content) {
    const SimSettings& s = content.settings;
    switch (content.menu) {
    case SimMenu::CH1:
    case SimMenu::CH2: {
        const int ch = content.menu == SimMenu::CH1 ? 0 : 1;
        const SimChannelSettings& channel = s.channels[static_cast<std::size_t>(ch)];
        return {ch == 0 ? "CH1" : "CH2", "Volts/Div", channel.voltsPerDiv,           "Probe",
                channel.probe,           "Display",   channel.display ? "ON" : "OFF"};
    }
    case SimMenu::Math:
        return {"MATH", "Operation", "CH1+CH2"};
    case SimMenu::Horizontal:
        return {"HORIZ", "Time/Div", s.timeDiv, "Window", s.windowTimeDiv};
    case SimMenu::Trigger:
        return {"TRIG",
                "Type",
                s.triggerType,
                "Source",
                s.triggerSource,
                "Level",
                std::to_string(s.triggerLevel)};
    case SimMenu::None:
        break;
    }
    return {};
}

std::vector<unsigned char> DrawSimScreen(const SimScreenContent& content) {
    const SimSettings& s = content.settings;
    Canvas canvas;
    canvas.Text(kSimGraticuleLeft, 8, s.runState, s.Running() ? kRunning : kStopped, 3);
    canvas.Text(220, 12, "M " + s.timeDiv, kText, 2);
    canvas.Text(400, 12, "T " + s.triggerSource, kText, 2);
    DrawGraticule(canvas);
    const std::array<unsigned char, 2> colours{kCH1, kCH2};
    for (std::size_t ch = 0; ch < 2; ++ch) {
        const SimChannelSettings& channel = s.channels[ch];
        if (channel.display) {
            DrawTrace(canvas, content.traces[ch], channel.zeroLevel, colours[ch],
                      ch == 0 ? "1>" : "2>");
        }
        // The text starts at x = 20 and 240. At scale 2 a character takes 12 pixels, so 18
        // characters fit before CH2's text begins.
        const int x = kSimGraticuleLeft + static_cast<int>(ch) * 220;
        canvas.Text(x, 452,
                    std::string(ch == 0 ? "CH1 " : "CH2 ") +
                        (channel.display ? channel.voltsPerDiv : "OFF"),
                    colours[ch], 2);
    }
    const std::vector<std::string> menu = SimMenuTexts(content);
    if (!menu.empty()) {
        canvas.Fill(kMenuLeft, kSimGraticuleTop, kSimScreenWidth - 1,
                    kSimGraticuleTop + kSimGraticuleHeight, kMenu);
        int y = kSimGraticuleTop + 8;
        for (std::size_t line = 0; line < menu.size(); ++line) {
            // The title and the values stand larger than the item names.
            const int scale = line == 0 || line % 2 == 0 ? 2 : 1;
            canvas.Text(kMenuLeft + 6, y, menu[line], kText, scale);
            // Title and values are followed by 32 pixels, item names by 16, so that a value stands
            // close under its name: the lines start at y = 48, 80, 96, 128, 144 and so on.
            y += line % 2 == 0 ? kMenuLineHeight + 8 : kMenuLineHeight - 8;
        }
    }
    return canvas.Take();
}
