#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

// How the window fits the screens: the scale it is drawn at where it stands, and where it goes
// when the screen under it shrinks. Every answer follows from the screens, the frame and the
// window's place alone, so the same facts always give the same answer, and the window's own
// resize, which changes none of them but the toolkit's idea of its screen, never fits it again.
//
// The facts come as the toolkit gives them. A screen's corner is in device pixels and its size in
// its own logical pixels (device pixels over its ratio), its available area measured likewise
// from that corner; a window's place and frame are in the logical pixels of the screen the
// toolkit has it on. Under a desktop scale those logical pixels leave gaps between screens, and
// the same place reads hundreds of pixels apart on the one screen and on the other, which the
// toolkit changes as the window's size brings its centre across the edge: the decisions are made
// in device pixels, where the screens lie edge to edge and the place stays where it is.
class ScreenFit {
public:
    struct Screen {
        QRect geometry;
        QRect available;
        // Device pixels to a logical pixel.
        double ratio = 1.0;
    };
    struct Window {
        // The client area at scale 1, in logical pixels.
        QSize client;
        // The client area's corner.
        QPoint corner;
        // The toolkit's screen for the window, an index into the screens; -1 for none.
        int screen = -1;
        // What the window manager draws around the client area; null until it has framed the
        // window, and where no window manager frames it.
        QMargins frame;
    };
    // The client area drawn at `scale` inside a given area, centred at `offset`.
    struct Inside {
        double scale;
        QPoint offset;
    };

    // `placesKnown` where the toolkit knows where the window stands and what the desktop's panels
    // take (X11); a Wayland client knows neither.
    ScreenFit(std::vector<Screen> screens, Window window, bool placesKnown);

    // The scale the window is drawn at where it stands: 1 where it fits the screen as designed.
    // None while the window has no screen.
    std::optional<double> scale() const;
    // Where the window's frame goes (its corner, in the logical pixels of the screen it goes to)
    // so that, drawn at `scale`, it lies wholly on the available area of the screen under it. None
    // where it lies there already, so that a window the player leaves partly off a screen stays.
    std::optional<QPoint> moveOnto(double scale) const;
    // Whether the compositor must be asked for all the room it can give, the designed window not
    // fitting the room the toolkit's screen seems to leave.
    bool needsMoreRoom() const;

    // The scale at which a client area of `client` logical pixels, with `frame` around it, fits
    // `available`: 1 where it fits as designed, else the largest that fits.
    static double fitScale(QSize available, QMargins frame, QSize client);
    // The largest scale up to 1 at which `client` fits `area`, centred in it.
    static Inside inside(QSize area, QSize client);

private:
    // The room a screen leaves the window, in its logical pixels.
    QSize roomOn(const Screen& screen) const;
    double ratio() const;
    // The frame the scale makes room for: the window manager's, or one of a common size until
    // it is known.
    QMargins frameToCome() const;
    // The window drawn at `scale` with `frame` around its client area, in device pixels.
    QRect outerAt(double scale, QMargins frame) const;
    bool acrossScreens() const;
    // The screen under the centre of the window drawn at `scale`, by index; -1 for none.
    int screenUnder(double scale) const;
    double fitScaleOn(int screen) const;
    // The scale by the rule alone, before the toolkit's move to another screen is thought of.
    std::optional<double> fitted() const;
    // The screen the toolkit puts the window on once it is drawn at `scale`, were it `shift`
    // further on.
    int clientScreen(double scale, QPoint shift = {}) const;
    // Whether the window drawn at `scale` keeps its centre surely on its screen.
    bool staysAt(double scale) const;
    ScreenFit movedTo(int screen) const;

    std::vector<Screen> screens_;
    // The screens and their available areas in device pixels.
    std::vector<QRect> devices_;
    std::vector<QRect> deviceAvailable_;
    Window window_;
    bool placesKnown_;
    // The client area's corner in device pixels.
    QPoint deviceCorner_;
};
