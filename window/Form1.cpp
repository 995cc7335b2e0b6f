#include "window/Form1.h"

#include "window/Accessibility.h"
#include "window/Announcement.h"
#include "window/Caption.h"
#include "window/ColourButton.h"
#include "window/EraseQuestion.h"
#include "window/FocusRing.h"
#include "window/Frame.h"
#include "window/KeyboardPlayer.h"
#include "window/Layout.h"
#include "window/RecordPanel.h"
#include "window/ScreenFit.h"
#include "window/Twips.h"
#include "window/WindowStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QColor green(layout::green);
const QColor white(layout::white);

QColor qcolour(Colour c) {
    return QColor(static_cast<QRgb>(c));
}
QString qtext(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

void colourWidget(QWidget* widget, QColor background, QColor text) {
    QPalette p = widget->palette();
    // Buttons fill their background from the Button role, everything else from Window.
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Button, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

// A control that cannot be used, behind the erase question, looks as it did, since the game goes
// on behind the question.
void keepLookWhenUnusable(QWidget* widget) {
    QPalette palette = widget->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Inactive, r));
    }
    widget->setPalette(palette);
}

// A circle shape draws a circle as wide as the smaller side of its box, centred in the box.
QRect circleIn(const QRect& box) {
    const int side = std::min(box.width(), box.height());
    return {box.x() + (box.width() - side) / 2, box.y() + (box.height() - side) / 2, side, side};
}

// The 18-point option captions are a few pixels taller than their 300-twip controls, so each
// option reaches this far above and below its designed box, centred on it, and no ink is cut.
constexpr int optionOverhang = 3;

QPoint scaled(layout::Point p, double scale) {
    return twips::point(p.x, p.y, scale);
}
QLine scaled(const layout::Stroke& stroke, double scale) {
    return {scaled(stroke.from, scale), scaled(stroke.to, scale)};
}

QRect circleBounds(double scale) {
    const layout::Box& box = layout::circleBox;
    return circleIn(twips::rect(box.left, box.top, box.width, box.height, scale));
}
QLine crossStroke1(double scale) {
    return scaled(layout::crossStrokes[0], scale);
}
QLine crossStroke2(double scale) {
    return scaled(layout::crossStrokes[1], scale);
}
QRect crossBounds(double scale) {
    const QLine a = crossStroke1(scale);
    const QLine b = crossStroke2(scale);
    const int w = static_cast<int>(std::ceil(layout::markWidth * scale));
    return QRect(a.p1(), a.p2())
        .normalized()
        .united(QRect(b.p1(), b.p2()).normalized())
        .adjusted(-w, -w, w, w);
}

// Tells assistive tools `text` through `notice`: showing it again is what makes a screen reader
// speak it, once.
void announce(Announcement* notice, const QString& text) {
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
}

// A number as it is spoken: its full-width digits without the space that pads it on its button.
QString spokenNumber(const QString& caption) {
    QString number = caption;
    while (number.startsWith(QChar(0x3000))) {
        number.remove(0, 1);
    }
    return number;
}

// Where the toolkit is a Wayland client, which knows neither where its window stands nor what the
// compositor's panels take.
bool onWayland() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

bool isPanel(const layout::Control& control) {
    return control.parent == nullptr && control.left >= layout::panelLeft;
}

} // namespace

Form1::Form1(GameClock& clock, UniformSource random, std::function<std::string()> today)
    : generator_(std::move(random)), flow_(*this, clock, generator_, *this),
      posting_(best_, std::move(today)) {
    useOwnAccessibility();
    build();
    connectControls();
}

Form1::~Form1() {
    keyboard_.reset();
    eraseQuestion_.reset();
    // The ring follows the focus, which moves as the controls go.
    delete focusRing_;
    // The options and the check box use style_, so they go before it does.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void Form1::build() {
    setObjectName("Form1");
    colourWidget(this, green, white);
    // A control that measures its caption as it is made (a frame's title) measures it in the
    // form's own face, so the toolkit's default font is never loaded for a text nobody sees in it.
    setFont(layout::formFont(1.0));
    style_ = std::make_unique<WindowStyle>();

    for (const layout::Control& c : layout::controls) {
        QWidget* parent = c.parent != nullptr ? findChild<QWidget*>(c.parent) : this;
        const QString caption = QString::fromUtf8(c.caption);
        QWidget* widget = nullptr;
        switch (c.kind) {
        case layout::Kind::Button:
            widget = new ColourButton(caption, QColor(c.background), parent);
            break;
        case layout::Kind::Frame:
            widget = new Frame(caption, parent);
            break;
        case layout::Kind::Option:
            widget = new QRadioButton(caption, parent);
            break;
        case layout::Kind::Check:
            widget = new QCheckBox(caption, parent);
            break;
        case layout::Kind::Banner:
        case layout::Kind::Label:
            widget = new Caption(caption, parent, Caption::Sizing::Fixed);
            break;
        case layout::Kind::SizedLabel:
            widget = new Caption(caption, parent, Caption::Sizing::ToText);
            break;
        case layout::Kind::RightLabel:
            widget = new Caption(caption, parent, Caption::Sizing::ToText,
                                 Qt::AlignRight | Qt::AlignTop);
            break;
        case layout::Kind::CentredLabel:
            widget = new Caption(caption, parent, Caption::Sizing::Fixed, Qt::AlignCenter);
            break;
        }
        widget->setObjectName(c.name);
        if (c.kind != layout::Kind::Button) {
            colourWidget(widget, QColor(c.background), QColor(c.text));
        }
        if (c.kind == layout::Kind::Option || c.kind == layout::Kind::Check) {
            // The indicators are dark on their white discs and boxes, while the captions keep
            // their own colours.
            QPalette p = widget->palette();
            p.setColor(QPalette::Text, Qt::black);
            widget->setPalette(p);
            widget->setStyle(style_.get());
            widget->setFocusPolicy(Qt::TabFocus);
        }
        keepLookWhenUnusable(widget);
        placed_.push_back({widget, &c});
    }

    // Our own widget classes carry no meta-object of their own, which findChild needs to tell
    // them apart.
    const auto button = [this](const char* name) {
        return dynamic_cast<ColourButton*>(findChild<QWidget*>(name));
    };
    const auto caption = [this](const QString& name) {
        return dynamic_cast<Caption*>(findChild<QWidget*>(name));
    };
    c_.Command1 = button("Command1");
    c_.Command2 = button("Command2");
    c_.Command3 = {button("Command3_0"), button("Command3_1")};
    c_.Command4 = button("Command4");
    c_.Command5 = button("Command5");
    c_.Command6 = button("Command6");
    c_.Frame1 = findChild<QGroupBox*>("Frame1");
    c_.Frame3 = findChild<QGroupBox*>("Frame3");
    for (int i = 0; i < 4; ++i) {
        c_.Option1[i] = findChild<QRadioButton*>(QString("Option1_%1").arg(i));
    }
    c_.Option1[0]->setChecked(true);
    c_.Check1 = findChild<QCheckBox*>("Check1");
    c_.Label1 = caption("Label1");
    c_.Label2 = caption("Label2");
    c_.Label3 = caption("Label3");
    c_.Label4 = caption("Label4");
    c_.Label6 = caption("Label6");
    c_.Label7 = caption("Label7");
    c_.Label12 = caption("Label12");
    c_.Label13 = caption("Label13_0");
    for (int i = 0; i < 5; ++i) {
        c_.jyun1[i] = caption(QString("jyun1_%1").arg(i));
        c_.jikan1[i] = caption(QString("jikan1_%1").arg(i));
    }
    c_.jikan = caption("jikan");
    c_.namae = caption("namae");
    // The clock shows the time; pressing it does nothing.
    c_.Command4->setPressable(false);

    c_.circleMark = new Announcement(QString::fromUtf8(layout::spoken::correct), this);
    c_.crossMark = new Announcement(QString::fromUtf8(layout::spoken::wrong), this);
    c_.scoreNotice = new Announcement(QString(), this);
    c_.scoreNotice->hide();
    c_.questionNotice = new Announcement(QString(), this);
    c_.questionNotice->hide();
    c_.panelNotice = new Announcement(QString(), this);
    c_.panelNotice->hide();
    c_.hintNotice = new Announcement(QString(), this);
    c_.hintNotice->hide();
    for (std::size_t i = 0; i < c_.Command3.size(); ++i) {
        c_.Command3[i]->setAccessibleDescription(
            QString::fromUtf8(layout::spoken::answerDescriptions[i]));
    }
    focusRing_ = new FocusRing(this);
    focusRing_->setStyle(style_.get());

    std::vector<QWidget*> readingOrder;
    for (const char* name : layout::readingOrder) {
        readingOrder.push_back(findChild<QWidget*>(name));
    }
    AnswerBoard& board = *this;
    keyboard_ = std::make_unique<KeyboardPlayer>(*this, board, *focusRing_, readingOrder);
    eraseQuestion_ = std::make_unique<EraseQuestion>(
        *this,
        [this] {
            best_.eraseBestRecord();
            showRecords();
        },
        [this](bool on) { setControlsUsable(on); });

    Timer1_ = new QTimer(this);
    Timer1_->setTimerType(Qt::PreciseTimer);
    Timer1_->setInterval(layout::clockTickMs);
    wakeTimer_ = new QTimer(this);
    wakeTimer_->setTimerType(Qt::PreciseTimer);
    wakeTimer_->setSingleShot(true);
    applyScale(1.0);
}

void Form1::connectControls() {
    connect(Timer1_, &QTimer::timeout, this, [this] { flow_.clockTick(); });
    connect(wakeTimer_, &QTimer::timeout, this, [this] { flow_.wake(); });
    connect(c_.Command1, &QPushButton::clicked, this, [this] { flow_.start(); });
    for (int i = 0; i < 2; ++i) {
        connect(c_.Command3[i], &QPushButton::clicked, this, [this, i] { flow_.answer(i); });
    }
    // A click shows the samples even on the option already chosen; an assistive tool's Toggle
    // chooses without a click, and shows them too.
    for (int i = 0; i < 4; ++i) {
        connect(c_.Option1[i], &QRadioButton::clicked, this, [this, i] { showSamples(i); });
        connect(c_.Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                showSamples(i);
            }
        });
    }
    connect(c_.Command6, &QPushButton::clicked, this, &Form1::hint);
    connect(c_.Check1, &QCheckBox::toggled, this, &Form1::showRecordPanel);
    connect(c_.Command2, &QPushButton::clicked, eraseQuestion_.get(), &EraseQuestion::ask);
    connect(c_.Command5, &QPushButton::clicked, this, &Form1::end);
}

void Form1::applyScale(double scale) {
    scale_ = scale;
    style_->setScale(scale);
    focusRing_->setScale(scale);
    for (const auto& [widget, c] : placed_) {
        const double points = c->kind == layout::Kind::Check ? layout::formPoints : c->points;
        widget->setFont(layout::font(c->face, points * scale, c->bold));
        QRect place = twips::rect(c->left, c->top, c->width, c->height, scale);
        // Controls inside a frame stand where the frame puts them.
        if (c->parent == nullptr) {
            place.translate(offset_);
        }
        if (c->kind == layout::Kind::Option) {
            const int overhang = static_cast<int>(std::lround(optionOverhang * scale));
            place.adjust(0, -overhang, 0, overhang);
        }
        if (auto* label = dynamic_cast<Caption*>(widget)) {
            label->place(place);
        } else {
            widget->setGeometry(place);
        }
        if (auto* frame = dynamic_cast<Frame*>(widget)) {
            frame->setScale(scale);
        }
    }
    setFont(layout::formFont(scale));
    placeHintedButton();
    c_.circleMark->setGeometry(circleBounds(scale).translated(offset_));
    c_.crossMark->setGeometry(crossBounds(scale).translated(offset_));
    c_.scoreNotice->setGeometry(c_.Label7->geometry());
    c_.questionNotice->setGeometry(c_.Command3[0]->geometry().united(c_.Command3[1]->geometry()));
    c_.panelNotice->setGeometry(c_.jikan->geometry());
    c_.hintNotice->setGeometry(c_.Command6->geometry());
    setClientWidth(clientWidth_);
    update();
}

ScreenFit Form1::screenFit() const {
    const QWindow* window = windowHandle();
    const QScreen* mine = window != nullptr ? window->screen() : screen();
    std::vector<ScreenFit::Screen> screens;
    int index = -1;
    for (const QScreen* s : QGuiApplication::screens()) {
        if (s == mine) {
            index = static_cast<int>(screens.size());
        }
        screens.push_back({s->geometry(), s->availableGeometry(), s->devicePixelRatio()});
    }
    // The window's own handle reads its place afresh from the window system, where the widget's
    // may still be the one measured on the screen it had before.
    const ScreenFit::Window placed{QSize(clientWidth_, layout::clientHeight),
                                   window != nullptr ? window->position() : pos(), index,
                                   window != nullptr ? window->frameMargins() : QMargins()};
    return {std::move(screens), placed, !onWayland()};
}

void Form1::fitToScreen() {
    const ScreenFit fit = screenFit();
    if (onWayland() && screen() != nullptr) {
        // Where the window is, and what the compositor's panels take, only the compositor knows:
        // where the designed window may not fit, it is asked for all it can give, and the
        // content is drawn inside at the one scale that fits.
        const bool maximise = fit.needsMoreRoom();
        if (maximise != maximised_) {
            maximised_ = maximise;
            if (maximise) {
                setMinimumSize(0, 0);
                setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                setWindowState(windowState() | Qt::WindowMaximized);
            } else {
                setWindowState(windowState() & ~Qt::WindowMaximized);
                offset_ = QPoint();
                applyScale(1.0);
            }
        }
        if (maximised_) {
            fitInside(size());
            return;
        }
    }
    const std::optional<double> scale = fit.scale();
    if (scale && (*scale != scale_ || size() != scaledSize())) {
        applyScale(*scale);
        focusRing_->follow();
    }
}

void Form1::fitInside(QSize area) {
    const ScreenFit::Inside inside =
        ScreenFit::inside(area, QSize(clientWidth_, layout::clientHeight));
    if (inside.scale != scale_ || inside.offset != offset_) {
        offset_ = inside.offset;
        applyScale(inside.scale);
        focusRing_->follow();
    }
}

QSize Form1::scaledSize() const {
    return {static_cast<int>(std::lround(clientWidth_ * scale_)),
            static_cast<int>(std::lround(layout::clientHeight * scale_))};
}

void Form1::screensChanged() {
    fitToScreen();
    // A screen that shrank or went away under the window takes the window onto what is left,
    // whole.
    if (const std::optional<QPoint> corner = screenFit().moveOnto(scale_)) {
        move(*corner);
    }
}

void Form1::fitTo(QSize available, QMargins frame) {
    const double scale =
        ScreenFit::fitScale(available, frame, QSize(clientWidth_, layout::clientHeight));
    if (scale != scale_) {
        applyScale(scale);
        focusRing_->follow();
    }
}

std::error_code Form1::load(const std::string& folder, const std::string& cueFallback) {
    cueFallback_ = cueFallback;
    setWindowTitle(QString::fromUtf8(layout::title));
    setClientWidth(layout::narrowWidth);
    if (const std::error_code error = best_.loadBestRecord(folder)) {
        return error;
    }
    posting_.resetTodayTimes();
    showRecords();
    showWrongMark(false);
    c_.Label7->setCaption(QString::fromUtf8(layout::startMessage));
    flow_.setRules(GameFlow::gameQuestions, GameFlow::gameAnswerSeconds);
    c_.Command1->setFocus(Qt::OtherFocusReason);
    return {};
}

void Form1::end() {
    if (ended_) {
        return;
    }
    ended_ = true;
    best_.closeRecordFile();
    speaker_.stopSound();
    QCoreApplication::exit(0);
}

void Form1::closeEvent(QCloseEvent* event) {
    end();
    event->accept();
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!screensWatched_ && windowHandle() != nullptr) {
        screensWatched_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &Form1::fitToScreen);
        for (QScreen* screen : QGuiApplication::screens()) {
            watchScreen(screen);
        }
        connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            watchScreen(screen);
            screensChangedSoon();
        });
        connect(qApp, &QGuiApplication::screenRemoved, this, &Form1::screensChangedSoon);
    }
    fitToScreen();
    if (!soundStarted_) {
        soundStarted_ = true;
        // Once the window is on its way to the screen, so that opening the sound never delays
        // it.
        QTimer::singleShot(0, this, &Form1::startSound);
    }
}

void Form1::startSound() {
    speaker_.open(cueFallback_);
}

void Form1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The window manager's frame becomes known once it has framed the window.
    fitSoon();
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (maximised_) {
        fitInside(size());
        return;
    }
    // Only the window sizes itself; a size the toolkit set back, having handled a move or a
    // change of screen after the window had fitted, is set again.
    if (size() != scaledSize()) {
        fitSoon();
    }
}

void Form1::fitSoon() {
    // A drag moves the window many times an instant, and a size set while the toolkit still
    // handles a move or a change of screen would give way to the size the move came with: the
    // window fits once, when they have been handled.
    once(fitPending_, &Form1::fitToScreen);
}

void Form1::once(bool& pending, void (Form1::*step)()) {
    if (!pending) {
        pending = true;
        QTimer::singleShot(0, this, [this, &pending, step] {
            pending = false;
            (this->*step)();
        });
    }
}

void Form1::watchScreen(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &Form1::screensChangedSoon);
    connect(screen, &QScreen::availableGeometryChanged, this, &Form1::screensChangedSoon);
}

void Form1::screensChangedSoon() {
    // Screens come and go in steps (a monitor replaced is one removed and one added); the window
    // moves once they are all done, and once for all of them.
    once(screensChangePending_, &Form1::screensChanged);
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.translate(offset_);
    painter.setPen(QPen(QColor(layout::panelLineColour), 1));
    // The panel's lines show with the panel only: its edge lies just beyond the narrow window,
    // where a fractional screen scale would still show a sliver of it down the right edge, and
    // a maximised window is wider than its content.
    if (clientWidth_ == layout::wideWidth) {
        for (const layout::Stroke& line : layout::panelLines) {
            painter.drawLine(scaled(line, scale_));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = layout::markWidth * scale_;
    painter.setPen(QPen(QColor(layout::markColour), width, Qt::SolidLine, Qt::RoundCap));
    if (circleShown_) {
        painter.drawEllipse(
            QRectF(circleBounds(scale_)).adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }
    if (crossShown_) {
        painter.drawLine(crossStroke1(scale_));
        painter.drawLine(crossStroke2(scale_));
    }
}

void Form1::setClientWidth(int width) {
    clientWidth_ = width;
    if (maximised_) {
        setControlsUsable(controlsUsable_);
        return;
    }
    setFixedSize(scaledSize());
    // The toolkit skips the resize when the limits stand as they were, as they do after it set
    // back a size of its own.
    if (size() != scaledSize()) {
        resize(scaledSize());
    }
    setControlsUsable(controlsUsable_);
}

void Form1::setControlsUsable(bool usable) {
    controlsUsable_ = usable;
    // The record panel beyond the narrow window's edge is hidden from Tab and from assistive
    // tools as well as from the eye, and its Erase cannot be pressed through them.
    const bool panelShown = clientWidth_ == layout::wideWidth;
    for (const auto& [widget, c] : placed_) {
        if (c->parent != nullptr) {
            continue;
        }
        if (isPanel(*c)) {
            widget->setVisible(panelShown);
        }
        widget->setEnabled(usable && (panelShown || !isPanel(*c)));
    }
}

void Form1::placeHintedButton() {
    c_.Command3[0]->move(scaled(hintAbove_ ? layout::leftAbove : layout::leftHome, scale_) +
                         offset_);
}

void Form1::showSamples(int option) {
    // The buttons stand as designed while they show a sample.
    for (const auto& [widget, c] : placed_) {
        for (ColourButton* answer : c_.Command3) {
            if (widget == answer) {
                answer->setBackground(QColor(c->background));
            }
        }
    }
    const auto& sample = layout::samples[static_cast<std::size_t>(option)];
    c_.Command3[0]->setText(QString::fromUtf8(sample.left));
    c_.Command3[1]->setText(QString::fromUtf8(sample.right));
    // The samples take the place of a waiting question's numbers, and are heard as they were.
    if (flow_.state() == GameFlow::State::Asking) {
        announceNumbers();
    }
}

void Form1::announceNumbers() {
    const QString numbers =
        QString::fromUtf8(layout::spoken::numbers)
            .arg(spokenNumber(c_.Command3[0]->text()), spokenNumber(c_.Command3[1]->text()));
    // The same numbers shown again (a range chosen once by its click and once by its change)
    // are not heard again.
    if (c_.questionNotice->isVisible() && c_.questionNotice->accessibleName() == numbers) {
        return;
    }
    announce(c_.questionNotice, numbers);
}

void Form1::hint() {
    // Back home when it stands above the right one, else above it.
    hintAbove_ = c_.Command3[0]->x() - offset_.x() != twips::px(layout::leftAbove.x, scale_);
    placeHintedButton();
    // Announced only: a description that changed on the focused button is spoken by some
    // screen readers as well (Orca 48), and the child would hear it twice.
    announce(c_.hintNotice,
             QString::fromUtf8(hintAbove_ ? layout::spoken::hintAbove : layout::spoken::hintHome));
}

void Form1::showRecordPanel() {
    const bool open = c_.Check1->isChecked();
    setClientWidth(open ? layout::wideWidth : layout::narrowWidth);
    fitToScreen();
    if (open) {
        announce(c_.panelNotice, QString::fromUtf8(layout::spoken::recordPanel)
                                     .arg(c_.jikan->text().trimmed(), c_.namae->text()));
    } else {
        c_.panelNotice->hide();
    }
}

QMessageBox* Form1::eraseQuestion() const {
    return eraseQuestion_->box();
}

bool Form1::keyboardUsed() const {
    return keyboard_->keyboardUsed();
}

void Form1::setMessage(const std::string& text) {
    c_.Label7->setCaption(qtext(text));
    // The score at a game's end is announced; Start clears it.
    c_.scoreNotice->setAccessibleName(qtext(text));
    c_.scoreNotice->setGeometry(c_.Label7->geometry());
    c_.scoreNotice->setVisible(!text.empty());
}

void Form1::setQuestionNumber(const std::string& text) {
    c_.Label12->setCaption(qtext(text));
}

void Form1::setAnswerCaption(int index, const std::string& text) {
    c_.Command3[index]->setText(qtext(text));
    // The right number is the last of a new question's captions.
    if (index == 1) {
        announceNumbers();
    }
}

void Form1::setAnswerColour(int index, Colour colour) {
    c_.Command3[index]->setBackground(qcolour(colour));
}

void Form1::showCorrectMark(bool on) {
    if (on) {
        c_.questionNotice->hide();
    }
    if (on != circleShown_) {
        circleShown_ = on;
        update(circleBounds(scale_).translated(offset_));
    }
    c_.circleMark->setVisible(on);
}

void Form1::showWrongMark(bool on) {
    if (on) {
        c_.questionNotice->hide();
    }
    if (on != crossShown_) {
        crossShown_ = on;
        update(crossBounds(scale_).translated(offset_));
    }
    c_.crossMark->setVisible(on);
}

void Form1::setClockText(const std::string& text) {
    c_.Command4->setText(qtext(text));
}

void Form1::setClockRunning(bool on) {
    if (on) {
        Timer1_->start();
    } else {
        Timer1_->stop();
    }
}

RangeMode Form1::selectedMode() {
    for (std::size_t i = 0; i < AllRanges.size(); ++i) {
        if (c_.Option1[i]->isChecked()) {
            return AllRanges[i];
        }
    }
    return RangeMode::UpTo20;
}

void Form1::playCue(SoundCue cue) {
    speaker_.playCue(cue);
}

void Form1::postPerfectTime(float seconds) {
    const int before = best_.bestSeconds();
    posting_.postPerfectTime(seconds);
    showRecords();
    // A new best is heard with the score, which was just shown: the screen reader reads the
    // name when it comes to the showing, after this.
    if (best_.bestSeconds() != before) {
        c_.scoreNotice->setAccessibleName(QString::fromUtf8(layout::spoken::newBest)
                                              .arg(c_.Label7->text(), c_.jikan->text().trimmed()));
    }
}

void Form1::clearHighlights() {
    posting_.clearHighlights();
    showRecords();
}

void Form1::showRecords() {
    paintRecordPanel(best_, posting_, *c_.jikan, *c_.namae, c_.jikan1);
}

void Form1::wakeAfter(int ms) {
    wakeTimer_->start(ms);
}

bool Form1::questionWaits() const {
    return flow_.state() == GameFlow::State::Asking;
}

bool Form1::numbersStacked() const {
    return hintAbove_;
}

void Form1::pressAnswer(int index) {
    c_.Command3[static_cast<std::size_t>(index)]->click();
}
