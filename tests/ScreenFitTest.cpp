#include "window/ScreenFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// The designed client area with the record panel closed and open.
const QSize narrow(672, 568);
const QSize wide(925, 568);
// openbox's frame in device pixels: thin sides and a title bar.
const QMargins openbox(1, 23, 1, 5);

int logical(int device, double ratio) {
    return static_cast<int>(std::lround(device / ratio));
}

// A desktop as the window system has it, in device pixels, and as the toolkit tells it to the
// window: a screen's corner in device pixels and its size in its own logical pixels; a window's
// place and frame in the logical pixels of the screen the toolkit has it on.
struct Desktop {
    std::vector<QRect> screens;
    std::vector<QRect> available;
    // Each screen's device pixels to a logical pixel.
    std::vector<double> ratios;

    double ratio(int screen) const { return ratios[static_cast<std::size_t>(screen)]; }
    std::vector<ScreenFit::Screen> toolkitScreens() const {
        std::vector<ScreenFit::Screen> out;
        for (std::size_t i = 0; i < screens.size(); ++i) {
            const QPoint o = screens[i].topLeft();
            const QRect& a = available[i];
            const double r = ratios[i];
            out.push_back(
                {QRect(o, QSize(logical(screens[i].width(), r), logical(screens[i].height(), r))),
                 QRect(o + QPoint(logical(a.left() - o.x(), r), logical(a.top() - o.y(), r)),
                       QSize(logical(a.width(), r), logical(a.height(), r))),
                 r});
        }
        return out;
    }
    // The window whose client area's corner is at `corner` in device pixels, told on `screen`.
    ScreenFit::Window window(QSize client, QPoint corner, int screen, QMargins frame) const {
        const QPoint o = screens[static_cast<std::size_t>(screen)].topLeft();
        const double r = ratio(screen);
        return {client, o + QPoint(logical(corner.x() - o.x(), r), logical(corner.y() - o.y(), r)),
                screen,
                QMargins(logical(frame.left(), r), logical(frame.top(), r),
                         logical(frame.right(), r), logical(frame.bottom(), r))};
    }
    ScreenFit fit(QSize client, QPoint corner, int screen, QMargins frame = {}) const {
        return {toolkitScreens(), window(client, corner, screen, frame), true};
    }
    // The client area drawn at `scale` on `screen`, where the toolkit gives it that screen's
    // device pixels.
    QRect clientAt(QPoint corner, QSize client, double scale, int screen) const {
        const double r = ratio(screen);
        return {corner,
                QSize(static_cast<int>(std::lround(std::lround(client.width() * scale) * r)),
                      static_cast<int>(std::lround(std::lround(client.height() * scale) * r)))};
    }
    // The screen the toolkit moves a window to from `current`: the one under its client area's
    // centre, else the last one it overlaps.
    int toolkitScreen(int current, QRect client) const {
        int fallback = current;
        for (std::size_t i = 0; i < screens.size(); ++i) {
            if (screens[i].contains(client.center())) {
                return static_cast<int>(i);
            }
            if (screens[i].intersects(client)) {
                fallback = static_cast<int>(i);
            }
        }
        return fallback;
    }
    // The screen under a window's centre; -1 for none.
    int under(QRect window) const {
        for (std::size_t i = 0; i < screens.size(); ++i) {
            if (screens[i].contains(window.center())) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

// A big screen and a small one beside it, in device pixels, the big one at the left or the
// right; the small one's available area leaves room for a 40-pixel panel.
Desktop pair(QSize big, QSize small, bool bigLeft, double ratio, double smallRatio = 0) {
    const QRect b(bigLeft ? 0 : small.width(), 0, big.width(), big.height());
    const QRect s(bigLeft ? big.width() : 0, 0, small.width(), small.height());
    return {{b, s}, {b, s.adjusted(0, 0, 0, -40)}, {ratio, smallRatio > 0 ? smallRatio : ratio}};
}

} // namespace

// Across the edge of a big screen and a small one, from either side, at every desktop scale and
// with screens of two scales: fitted, moved by the toolkit to the screen under its centre and
// fitted again, the window settles, at one scale whichever of the screens it overlaps the toolkit
// counted it on (where both have one scale), and with its frame it fits the screen its centre is
// on. A window that took one scale on the one screen and another on the other would be resized
// back and forth without end.
TEST(ScreenFit, AcrossTheEdgeOfTwoScreensTheWindowSettlesAtOneScaleThatFits) {
    const struct {
        QSize big;
        QSize small;
    } pairs[] = {
        {{1920, 1200}, {1024, 600}}, {{1280, 1024}, {640, 480}}, {{1920, 1080}, {1024, 600}}};
    // The big screen's scale and the small one's: one desktop scale, or a laptop's beside a
    // monitor's.
    const struct {
        double big;
        double small;
    } scales[] = {{1.0, 1.0}, {1.25, 1.25}, {1.5, 1.5},  {2.0, 2.0},
                  {1.5, 1.0}, {1.0, 1.5},   {2.0, 1.25}, {1.25, 2.0}};
    int straddles = 0;
    for (const auto& p : pairs) {
        for (const bool bigLeft : {true, false}) {
            for (const auto& ratios : scales) {
                const Desktop desk = pair(p.big, p.small, bigLeft, ratios.big, ratios.small);
                const int edge = bigLeft ? p.big.width() : p.small.width();
                for (const QSize client : {narrow, wide}) {
                    for (const QMargins frame : {QMargins(), openbox}) {
                        // The frame in device pixels on a screen: the window manager's, or the
                        // one made room for until it is known.
                        const auto around = [&frame, &desk](int screen) {
                            return frame.isNull() ? QMargins(8, 32, 8, 8) * desk.ratio(screen)
                                                  : frame;
                        };
                        for (int x = std::max(0, edge - 1900); x <= edge + 100; x += 13) {
                            const QPoint corner(x, 0);
                            const std::string where = std::to_string(p.big.width()) +
                                                      (bigLeft ? " left of " : " right of ") +
                                                      std::to_string(p.small.width()) + " at " +
                                                      std::to_string(ratios.big) + " and " +
                                                      std::to_string(ratios.small) + ", client " +
                                                      std::to_string(client.width()) +
                                                      (frame.isNull() ? ", unframed" : ", framed") +
                                                      ", at " + std::to_string(x);
                            std::optional<double> settled;
                            int on = -1;
                            for (int told = 0; told < 2; ++told) {
                                // The designed window as the toolkit draws it on that screen.
                                const QRect designed = desk.clientAt(corner, client, 1.0, told)
                                                           .marginsAdded(around(told));
                                // A window far taller than the small screen has its centre on
                                // neither screen, and which holds more of it is a tie within a
                                // pixel.
                                if (!desk.screens[static_cast<std::size_t>(told)].intersects(
                                        designed) ||
                                    desk.under(designed) < 0) {
                                    continue;
                                }
                                // Fitted, the toolkit puts the window on the screen under its
                                // centre, which fits it again, three times at most.
                                int at = told;
                                std::optional<double> scale =
                                    desk.fit(client, corner, at, frame).scale();
                                ASSERT_TRUE(scale) << where;
                                for (int round = 0; round < 3; ++round) {
                                    const int next = desk.toolkitScreen(
                                        at, desk.clientAt(corner, client, *scale, at));
                                    if (next == at) {
                                        break;
                                    }
                                    at = next;
                                    scale = desk.fit(client, corner, at, frame).scale();
                                }
                                EXPECT_EQ(desk.toolkitScreen(
                                              at, desk.clientAt(corner, client, *scale, at)),
                                          at)
                                    << where << ", told " << told << ": not settled";
                                // Between screens of two ratios the toolkit's own move gives the
                                // window another size, and where it settles may follow from which
                                // screen it came from.
                                if (settled && ratios.big == ratios.small) {
                                    EXPECT_EQ(*scale, *settled) << where << ", told " << told;
                                }
                                settled = scale;
                                on = at;
                            }
                            if (!settled) {
                                continue;
                            }
                            const double scale = *settled;
                            // It fits the available area of the screen under its centre, which
                            // the toolkit's place and size give to within a device pixel.
                            const QRect placed =
                                desk.clientAt(corner, client, scale, on).marginsAdded(around(on));
                            if (desk.under(placed) < 0) {
                                continue;
                            }
                            bool fits = false;
                            for (const int shift : {0, -1, 1}) {
                                const int u = desk.under(placed.translated(shift, 0));
                                if (u >= 0) {
                                    const QRect room = desk.available[static_cast<std::size_t>(u)];
                                    fits = fits || (placed.width() <= room.width() + 1 &&
                                                    placed.height() <= room.height() + 1);
                                }
                            }
                            EXPECT_TRUE(fits) << where << " at scale " << scale;
                            straddles +=
                                on == 0 &&
                                scale < desk.fit(client, desk.screens[0].topLeft() + QPoint(40, 60),
                                                 0, frame)
                                            .scale();
                        }
                    }
                }
            }
        }
    }
    // The sweep reaches places where the small screen's room decides for a window on the big one.
    EXPECT_GT(straddles, 100);
}

// The edges of the rule, on both sides of the screens and at every desktop scale. Where the
// designed window's centre crosses onto the small screen by one pixel, that screen's scale holds,
// whichever screen the toolkit tells; a window wholly on one screen, by one pixel, fits the screen
// the toolkit has it on (a window moved may be told of its new screen before its new place).
TEST(ScreenFit, TheScaleAtTheEdgesOfTheRule) {
    const struct {
        double ratio;
        // The designed window with the frame to come (8, 32, 8, 8) around it, in device pixels:
        // its width, its centre's distance from its left edge, and the frame's left side.
        int width;
        int half;
        int left;
        // The scales in pixels of the designed 672-pixel width: 1024x600 less a 40-pixel panel
        // and the frame, 2560x1440 less the frame, in each scale's logical pixels.
        int small;
        int big;
    } ratios[] = {
        {1.0, 688, 343, 8, 615, 672},
        {1.25, 860, 429, 10, 482, 672},
        {1.5, 1032, 515, 12, 393, 672},
        {2.0, 1376, 687, 16, 283, 672},
    };
    enum class Stand { Centre, Overlap };
    const struct {
        const char* what;
        Stand stand;
        // Centre: how far into the small screen the designed window's centre is (-1 the big
        // screen's pixel beside the edge). Overlap: how much of the designed window is on it.
        int into;
        // The toolkit's screen for the window: 0 the big one, 1 the small one.
        int told;
        bool smallDecides;
    } cases[] = {
        {"centre on the big screen beside the edge", Stand::Centre, -1, 0, false},
        {"centre on the big screen beside the edge, told the small one", Stand::Centre, -1, 1,
         false},
        {"centre on the small screen's first pixel", Stand::Centre, 0, 0, true},
        {"centre on the small screen's first pixel, told it", Stand::Centre, 0, 1, true},
        // Where a 150 % desktop spun: the client area's corner 420 device pixels from the edge
        // on the big screen.
        {"the straddle of a 150 % desktop", Stand::Centre, 83, 0, true},
        {"the straddle of a 150 % desktop, told the small screen", Stand::Centre, 83, 1, true},
        {"wholly on the big screen", Stand::Overlap, 0, 0, false},
        {"wholly on the big screen, told the small one", Stand::Overlap, 0, 1, true},
        {"one pixel on the small screen, told it", Stand::Overlap, 1, 1, false},
    };
    for (const auto& r : ratios) {
        for (const auto& c : cases) {
            for (const bool bigLeft : {true, false}) {
                const Desktop desk = pair({2560, 1440}, {1024, 600}, bigLeft, r.ratio);
                // The edge: the big screen's last pixel and the small one's first, or the other
                // way round.
                const int big = bigLeft ? 2559 : 1024;
                const int small = bigLeft ? 2560 : 1023;
                const int toward = bigLeft ? 1 : -1;
                // A logical pixel at these scales is more than a device pixel: the toolkit's place
                // is known to within one, and the cases stand that much further from the edge.
                const int slack = r.ratio == 1.0 ? 0 : 1;
                const int into = c.stand == Stand::Centre
                                     ? (c.into < 0 ? c.into - slack : c.into + slack)
                                     : (c.into == 0 ? -slack : c.into + slack);
                int x = 0;
                if (c.stand == Stand::Centre) {
                    x = small + toward * into - r.half + r.left;
                } else {
                    x = (bigLeft ? big - r.width + 1 + into : big - into) + r.left;
                }
                const std::string where = std::string(c.what) + " at " + std::to_string(r.ratio) +
                                          (bigLeft ? ", big screen left" : ", big screen right");
                const std::optional<double> scale = desk.fit(narrow, QPoint(x, 0), c.told).scale();
                ASSERT_TRUE(scale) << where;
                EXPECT_DOUBLE_EQ(*scale, (c.smallDecides ? r.small : r.big) / 672.0) << where;
            }
        }
    }
}

// Until the window manager has framed the window, a frame of common size is made room for, so
// that the framed window fits without a second fit; once known, the frame itself, at any scale.
TEST(ScreenFit, TheFirstFitMakesRoomForAFrameNotYetKnown) {
    const struct {
        const char* what;
        double ratio;
        QMargins frame;
        // The scale, in pixels of the designed 672-pixel width.
        int pixels;
    } cases[] = {
        // 1024x560 available, in logical pixels 1024x560 at 1, 683x373 at 1.5, 512x280 at 2.
        {"before the frame", 1.0, {}, 615},
        {"framed by openbox", 1.0, openbox, 629},
        {"before the frame at 1.5", 1.5, {}, 393},
        {"framed by openbox at 1.5", 1.5, QMargins(2, 35, 2, 8), 408},
        {"before the frame at 2", 2.0, {}, 283},
    };
    for (const auto& c : cases) {
        for (const bool bigLeft : {true, false}) {
            const Desktop desk = pair({1920, 1200}, {1024, 600}, bigLeft, c.ratio);
            const QPoint onSmall = desk.screens[1].topLeft() + QPoint(40, 60);
            EXPECT_DOUBLE_EQ(*desk.fit(narrow, onSmall, 1, c.frame).scale(), c.pixels / 672.0)
                << c.what;
        }
    }
}

// A screen that shrinks under the window takes it whole onto what is left, in the pixels of the
// screen it goes to; a window wholly on the area, to its last pixel, stays.
TEST(ScreenFit, AShrunkScreenTakesTheWindowWholeOntoWhatIsLeft) {
    const struct {
        const char* what;
        double ratio;
        bool bigLeft;
        QPoint corner;
        QMargins frame;
        std::optional<QPoint> to;
    } cases[] = {
        // The shrunk screen is 1024x600, all of it available, and the small one beside it takes
        // the window's centre at none of these places. The narrow window fits it at 662/672 before
        // its frame is known, 662x560, and with openbox's at 1, 672x568.
        {"to its last pixel", 1.0, true, {362, 40}, {}, std::nullopt},
        {"one pixel beyond the right", 1.0, true, {363, 40}, {}, QPoint(362, 40)},
        {"beyond the bottom, framed", 1.0, true, {100, 300}, openbox, QPoint(99, 4)},
        {"the shrunk screen at the right, beyond its bottom",
         1.0,
         false,
         {1100, 300},
         {},
         QPoint(1100, 40)},
        // At 1.5 the window takes 393/672 across the edge, 590x498 device pixels, and 425/672
        // wholly on the shrunk screen, 638x539; the place is given in logical pixels from the
        // shrunk screen's corner.
        {"at 1.5, beyond the right", 1.5, true, {700, 20}, {}, QPoint(289, 13)},
        {"at 1.5, the shrunk screen at the right, beyond its bottom",
         1.5,
         false,
         {1300, 300},
         {},
         QPoint(1208, 41)},
    };
    for (const auto& c : cases) {
        // The big screen is the one that shrank to the small one's size.
        const Desktop desk = pair({1024, 600}, {1024, 600}, c.bigLeft, c.ratio);
        const int under = desk.screens[0].contains(c.corner) ? 0 : 1;
        const ScreenFit fit = desk.fit(narrow, c.corner, under, c.frame);
        const std::optional<double> scale = fit.scale();
        ASSERT_TRUE(scale) << c.what;
        EXPECT_EQ(fit.moveOnto(*scale), c.to) << c.what;
    }
}

// Where the toolkit knows neither where the window stands nor what the panels take (Wayland),
// an output it gives whole leaves room for a panel, and a window that may not fit asks for all
// the room there is; its content is drawn centred at the scale that fits what it is given.
TEST(ScreenFit, WithoutPlacesTheCompositorIsAskedForTheRoom) {
    const auto onOutput = [](QSize output, QSize available) {
        const ScreenFit::Screen s{QRect(QPoint(), output), QRect(QPoint(), available), 1.0};
        return ScreenFit({s}, {narrow, QPoint(), 0, QMargins()}, false);
    };
    EXPECT_TRUE(onOutput({1024, 600}, {1024, 600}).needsMoreRoom());
    EXPECT_FALSE(onOutput({1920, 1080}, {1920, 1080}).needsMoreRoom());
    // 640 less a panel of 48 and the frame to come leaves 552 of the 568 designed.
    EXPECT_TRUE(onOutput({1280, 640}, {1280, 640}).needsMoreRoom());
    EXPECT_FALSE(onOutput({1280, 640}, {1280, 608}).needsMoreRoom());
    EXPECT_EQ(onOutput({1024, 600}, {1024, 600}).moveOnto(1.0), std::nullopt);

    const ScreenFit::Inside in = ScreenFit::inside({1024, 552}, narrow);
    EXPECT_DOUBLE_EQ(in.scale, 653.0 / 672);
    EXPECT_EQ(in.offset, QPoint(185, 0));
    EXPECT_DOUBLE_EQ(ScreenFit::inside({1920, 1080}, narrow).scale, 1.0);
    EXPECT_EQ(ScreenFit::inside({1920, 1080}, narrow).offset, QPoint(624, 256));
}
