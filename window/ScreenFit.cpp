#include "window/ScreenFit.h"

#include "window/Layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A frame of the designed width with a title bar of common height, which stands in for the
// window manager's until it has framed the window.
const QMargins commonFrame(8, 32, 8, 8);

// A device length the toolkit measured in logical pixels by rounding: the nearest the logical
// one allows, the shorter of two equally near, so that a screen's edge never reaches onto its
// neighbour's first pixel (683 logical pixels at 1.5 are the 1024 of a 1024-pixel screen).
int deviceFrom(int logical, double ratio) {
    const double device = logical * ratio;
    return static_cast<int>(device >= 0 ? std::ceil(device - 0.5) : std::floor(device + 0.5));
}

// A device length the toolkit makes of a logical one, as it sizes a window.
int deviceOf(int logical, double ratio) {
    return static_cast<int>(std::lround(logical * ratio));
}

// A logical place measured from `origin`, as the toolkit converts it there, in device pixels.
QPoint devicePlace(QPoint logical, QPoint origin, double ratio) {
    const QPoint from = logical - origin;
    return origin + QPoint(deviceFrom(from.x(), ratio), deviceFrom(from.y(), ratio));
}

QRect deviceArea(const QRect& logical, QPoint origin, double ratio) {
    return {devicePlace(logical.topLeft(), origin, ratio),
            QSize(deviceFrom(logical.width(), ratio), deviceFrom(logical.height(), ratio))};
}

QMargins deviceMargins(QMargins m, double ratio) {
    return {deviceOf(m.left(), ratio), deviceOf(m.top(), ratio), deviceOf(m.right(), ratio),
            deviceOf(m.bottom(), ratio)};
}

QPoint logicalPlace(QPoint device, QPoint origin, double ratio) {
    const QPoint from = device - origin;
    return origin + QPoint(static_cast<int>(std::lround(from.x() / ratio)),
                           static_cast<int>(std::lround(from.y() / ratio)));
}

qint64 areaOf(const QRect& r) {
    return r.isEmpty() ? 0 : static_cast<qint64>(r.width()) * r.height();
}

} // namespace

ScreenFit::ScreenFit(std::vector<Screen> screens, Window window, bool placesKnown)
    : screens_(std::move(screens)), window_(window), placesKnown_(placesKnown) {
    if (window_.screen >= static_cast<int>(screens_.size())) {
        window_.screen = -1;
    }
    for (const Screen& s : screens_) {
        const QPoint origin = s.geometry.topLeft();
        devices_.push_back(deviceArea(s.geometry, origin, s.ratio));
        deviceAvailable_.push_back(deviceArea(s.available, origin, s.ratio));
    }
    // The toolkit measures a window's place from the corner of the screen it has the window on,
    // in that screen's logical pixels, wherever the place itself lies.
    deviceCorner_ =
        window_.screen >= 0
            ? devicePlace(window_.corner,
                          screens_[static_cast<std::size_t>(window_.screen)].geometry.topLeft(),
                          ratio())
            : window_.corner;
}

double ScreenFit::ratio() const {
    return window_.screen >= 0 ? screens_[static_cast<std::size_t>(window_.screen)].ratio : 1.0;
}

QMargins ScreenFit::frameToCome() const {
    return window_.frame.isNull() ? commonFrame : window_.frame;
}

QSize ScreenFit::roomOn(const Screen& screen) const {
    // A Wayland compositor tells its clients nothing of its panels, so the toolkit gives the whole
    // output as available; room is left for a panel of common height.
    if (!placesKnown_ && screen.available == screen.geometry) {
        return screen.available.size() - QSize(0, layout::unknownPanelHeight);
    }
    return screen.available.size();
}

QRect ScreenFit::outerAt(double scale, QMargins frame) const {
    const double r = ratio();
    // A frame to come is drawn around the client area where it stands, as the one known is:
    // either way the window's centre is the client area's, by which the toolkit chooses its
    // screen.
    const QMargins around = deviceMargins(frame, r);
    const QSize client(deviceOf(static_cast<int>(std::lround(window_.client.width() * scale)), r),
                       deviceOf(static_cast<int>(std::lround(window_.client.height() * scale)), r));
    return QRect(deviceCorner_, client).marginsAdded(around);
}

bool ScreenFit::acrossScreens() const {
    const QRect outer = outerAt(1.0, frameToCome());
    return std::count_if(devices_.begin(), devices_.end(),
                         [&outer](const QRect& s) { return s.intersects(outer); }) > 1;
}

int ScreenFit::screenUnder(double scale) const {
    const QRect outer = outerAt(scale, frameToCome());
    const auto centre = std::find_if(devices_.begin(), devices_.end(), [&outer](const QRect& s) {
        return s.contains(outer.center());
    });
    if (centre != devices_.end()) {
        return static_cast<int>(centre - devices_.begin());
    }
    // A centre between screens, or beyond them all: the screen that holds most of the window.
    int most = window_.screen;
    qint64 mostArea = 0;
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        const qint64 area = areaOf(devices_[i].intersected(outer));
        if (area > mostArea) {
            most = static_cast<int>(i);
            mostArea = area;
        }
    }
    return most;
}

double ScreenFit::fitScaleOn(int screen) const {
    const Screen& s = screens_[static_cast<std::size_t>(screen)];
    // A frame to come is one of common size on whichever screen it comes.
    if (window_.frame.isNull()) {
        return fitScale(roomOn(s), frameToCome(), window_.client);
    }
    // The window manager draws its frame in device pixels: on a screen of another ratio it takes
    // as many of them.
    const double r = ratio() / s.ratio;
    const QMargins& f = window_.frame;
    const QMargins there(static_cast<int>(std::lround(f.left() * r)),
                         static_cast<int>(std::lround(f.top() * r)),
                         static_cast<int>(std::lround(f.right() * r)),
                         static_cast<int>(std::lround(f.bottom() * r)));
    return fitScale(roomOn(s), there, window_.client);
}

std::optional<double> ScreenFit::fitted() const {
    // A window wholly on one screen fits the toolkit's screen for it. One across the edge of
    // two screens, whose new size could bring its centre onto the other one and fit it again
    // there, and again back, without end, takes its scale from where its corner stands: the
    // screen under the designed window's centre decides, and where the window at that scale
    // would have its centre on the other screen, the scale that fits both.
    const bool across = placesKnown_ && acrossScreens();
    const int first = across ? screenUnder(1.0) : window_.screen;
    if (first < 0) {
        return std::nullopt;
    }
    double scale = fitScaleOn(first);
    const int second = across ? screenUnder(scale) : first;
    if (second >= 0 && second != first) {
        scale = std::min(scale, fitScaleOn(second));
    }
    return scale;
}

int ScreenFit::clientScreen(double scale, QPoint shift) const {
    // As the toolkit chooses: the screen under the client area's centre, else the last one the
    // client area overlaps, else the one it is on.
    const QRect client = outerAt(scale, QMargins()).translated(shift);
    int overlapped = window_.screen;
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        if (devices_[i].contains(client.center())) {
            return static_cast<int>(i);
        }
        if (devices_[i].intersects(client)) {
            overlapped = static_cast<int>(i);
        }
    }
    return overlapped;
}

bool ScreenFit::staysAt(double scale) const {
    // The window's place is known to a logical pixel: it stays however far off by that much.
    const int slack = static_cast<int>(std::ceil(ratio()));
    const QPoint shifts[] = {{0, 0}, {slack, 0}, {-slack, 0}, {0, slack}, {0, -slack}};
    return std::all_of(std::begin(shifts), std::end(shifts), [this, scale](QPoint shift) {
        return clientScreen(scale, shift) == window_.screen;
    });
}

std::optional<double> ScreenFit::scale() const {
    const std::optional<double> scale = fitted();
    if (!scale || !placesKnown_ || window_.screen < 0) {
        return scale;
    }
    // The toolkit keeps a window's logical size as it moves it to the screen under its centre,
    // so on a screen of another ratio it has another size in device pixels. Where that size
    // fitted there would bring its centre back, and so on without end, the window keeps to its
    // screen instead, at the largest scale that fits it and leaves its centre there.
    const int target = clientScreen(*scale);
    if (target == window_.screen || screens_[static_cast<std::size_t>(target)].ratio == ratio()) {
        return scale;
    }
    const ScreenFit there = movedTo(target);
    const std::optional<double> thereScale = there.fitted();
    if (!thereScale || there.staysAt(*thereScale)) {
        return scale;
    }
    const double most = std::min(*scale, fitScaleOn(window_.screen));
    const int longer = std::max(window_.client.width(), window_.client.height());
    for (int pixels = static_cast<int>(std::lround(most * longer)); pixels >= longer / 10;
         --pixels) {
        const double smaller = static_cast<double>(pixels) / longer;
        if (staysAt(smaller)) {
            return smaller;
        }
    }
    return scale;
}

ScreenFit ScreenFit::movedTo(int screen) const {
    // The same place and frame, as the toolkit gives them once the window is on `screen`.
    const Screen& s = screens_[static_cast<std::size_t>(screen)];
    const double r = ratio() / s.ratio;
    Window moved = window_;
    moved.screen = screen;
    moved.corner = logicalPlace(deviceCorner_, s.geometry.topLeft(), s.ratio);
    moved.frame = QMargins(static_cast<int>(std::lround(window_.frame.left() * r)),
                           static_cast<int>(std::lround(window_.frame.top() * r)),
                           static_cast<int>(std::lround(window_.frame.right() * r)),
                           static_cast<int>(std::lround(window_.frame.bottom() * r)));
    return {screens_, moved, placesKnown_};
}

std::optional<QPoint> ScreenFit::moveOnto(double scale) const {
    if (!placesKnown_) {
        return std::nullopt;
    }
    const int under = screenUnder(scale);
    if (under < 0) {
        return std::nullopt;
    }
    // The window as it stands, with the frame it has.
    const QRect outer = outerAt(scale, window_.frame);
    const QRect area = deviceAvailable_[static_cast<std::size_t>(under)];
    if (area.contains(outer)) {
        return std::nullopt;
    }
    const QPoint corner(
        std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())),
        std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    // The toolkit takes the new place in the pixels of the screen that holds it.
    const Screen& s = screens_[static_cast<std::size_t>(under)];
    const QMargins known = deviceMargins(window_.frame, ratio());
    const QPoint client =
        logicalPlace(corner + QPoint(known.left(), known.top()), s.geometry.topLeft(), s.ratio);
    return client - QPoint(window_.frame.left(), window_.frame.top());
}

bool ScreenFit::needsMoreRoom() const {
    return window_.screen >= 0 && fitScaleOn(window_.screen) < 1.0;
}

double ScreenFit::fitScale(QSize available, QMargins frame, QSize client) {
    const double room = std::min(
        static_cast<double>(available.width() - frame.left() - frame.right()) / client.width(),
        static_cast<double>(available.height() - frame.top() - frame.bottom()) / client.height());
    if (room >= 1.0) {
        return 1.0;
    }
    // Rounded down to a whole pixel of the client's longer side, so that the rounded client size
    // never exceeds the room.
    const int longer = std::max(client.width(), client.height());
    return std::max(0.1, std::floor(room * longer) / longer);
}

ScreenFit::Inside ScreenFit::inside(QSize area, QSize client) {
    const double scale = std::min(1.0, fitScale(area, QMargins(), client));
    return {scale,
            QPoint((area.width() - static_cast<int>(std::lround(client.width() * scale))) / 2,
                   (area.height() - static_cast<int>(std::lround(client.height() * scale))) / 2)};
}
