#include "window/Form1.h"

#include "records/StoredDate.h"

#include "window/Accessibility.h"
#include "window/Announcement.h"
#include "window/Caption.h"
#include "window/ColourButton.h"
#include "window/FocusRing.h"
#include "window/Frame.h"
#include "window/Layout.h"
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

// Hint moves the left answer button between its home and the place directly above the right one.
constexpr QPoint leftHome(1320, 4920);
constexpr QPoint leftAbove(6480, 3300);

struct Sample {
    const char* left;
    const char* right;
};
constexpr Sample samples[] = {
    {"１２", "　９"}, {"７６", "７４"}, {"２３５", "２１８"}, {"４６００", "４２９８"}};

// A circle shape draws a circle as wide as the smaller side of its box, centred in the box.
QRect circleIn(const QRect& box) {
    const int side = std::min(box.width(), box.height());
    return {box.x() + (box.width() - side) / 2, box.y() + (box.height() - side) / 2, side, side};
}

// The 18-point option captions are a few pixels taller than their 300-twip controls, so each
// option reaches this far above and below its designed box, centred on it, and no ink is cut.
constexpr int optionOverhang = 3;
constexpr int markWidth = 4;
// Where the record panel begins: its controls lie at or beyond this, in twips.
constexpr int panelLeft = 10080;

// The marks, in twips: the circle's box and the two strokes of the cross.
QRect circleBounds(double scale) {
    return circleIn(twips::rect(4560, 3480, 1815, 1935, scale));
}
QLine crossStroke1(double scale) {
    return {twips::point(6360, 3600, scale), twips::point(4560, 5280, scale)};
}
QLine crossStroke2(double scale) {
    return {twips::point(4560, 3600, scale), twips::point(6240, 5280, scale)};
}
QRect crossBounds(double scale) {
    const QLine a = crossStroke1(scale);
    const QLine b = crossStroke2(scale);
    const int w = static_cast<int>(std::ceil(markWidth * scale));
    return QRect(a.p1(), a.p2())
        .normalized()
        .united(QRect(b.p1(), b.p2()).normalized())
        .adjusted(-w, -w, w, w);
}

bool isPanel(const layout::Control& control) {
    return control.parent == nullptr && control.left >= panelLeft;
}

} // namespace

double fitScale(QSize available, QMargins frame, QSize client) {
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

Form1::Form1(GameClock& clock, UniformSource random, std::function<std::string()> today)
    : generator_(std::move(random)), flow_(*this, clock, generator_, *this), best_(*this),
      posting_(best_, *this, std::move(today)) {
    useOwnAccessibility();
    build();
}

Form1::~Form1() {
    qApp->removeEventFilter(this);
    // The ring follows the focus, which moves as the controls go.
    disconnect(qApp, nullptr, this, nullptr);
    // The options and the check box use style_, so they go before it does.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void Form1::build() {
    setObjectName("Form1");
    colourWidget(this, green, white);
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
    Command1 = button("Command1");
    Command2 = button("Command2");
    Command3 = {button("Command3_0"), button("Command3_1")};
    Command4 = button("Command4");
    Command5 = button("Command5");
    Command6 = button("Command6");
    Frame1 = findChild<QGroupBox*>("Frame1");
    Frame3 = findChild<QGroupBox*>("Frame3");
    for (int i = 0; i < 4; ++i) {
        Option1[i] = findChild<QRadioButton*>(QString("Option1_%1").arg(i));
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { showSamples(i); });
    }
    Option1[0]->setChecked(true);
    Check1 = findChild<QCheckBox*>("Check1");
    Label1 = caption("Label1");
    Label2 = caption("Label2");
    Label3 = caption("Label3");
    Label4 = caption("Label4");
    Label6 = caption("Label6");
    Label7 = caption("Label7");
    Label12 = caption("Label12");
    Label13 = caption("Label13_0");
    for (int i = 0; i < 5; ++i) {
        jyun1[i] = caption(QString("jyun1_%1").arg(i));
        jikan1[i] = caption(QString("jikan1_%1").arg(i));
    }
    jikan = caption("jikan");
    namae = caption("namae");
    // The clock shows the time; pressing it does nothing.
    Command4->setPressable(false);

    circleMark = new Announcement(QString::fromUtf8("まる"), this);
    crossMark = new Announcement(QString::fromUtf8("ばつ"), this);
    scoreNotice = new Announcement(QString(), this);
    scoreNotice->hide();
    focusRing_ = new FocusRing(this);
    focusRing_->setStyle(style_.get());
    connect(qApp, &QApplication::focusChanged, this, [this] { showFocusRing(); });

    // The toolkit's own chain, which the arrow keys follow on a button, in reading order too.
    setTabOrder(Command6, Command5);
    setTabOrder(Command5, Option1[0]);
    setTabOrder(Option1[0], Option1[2]);
    setTabOrder(Option1[2], Option1[1]);
    setTabOrder(Option1[1], Option1[3]);
    setTabOrder(Option1[3], Command3[0]);
    setTabOrder(Command3[0], Command3[1]);
    setTabOrder(Command3[1], Command1);
    setTabOrder(Command1, Check1);
    setTabOrder(Check1, Command2);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { flow_.clockTick(); });

    wakeTimer = new QTimer(this);
    wakeTimer->setObjectName("wakeTimer");
    wakeTimer->setTimerType(Qt::PreciseTimer);
    wakeTimer->setSingleShot(true);
    connect(wakeTimer, &QTimer::timeout, this, [this] { flow_.wake(); });

    connect(Command1, &QPushButton::clicked, this, [this] { flow_.start(); });
    for (int i = 0; i < 2; ++i) {
        connect(Command3[i], &QPushButton::clicked, this, [this, i] { flow_.answer(i); });
    }
    connect(Command6, &QPushButton::clicked, this, &Form1::hint);
    connect(Check1, &QCheckBox::clicked, this, &Form1::showRecordPanel);
    connect(Command2, &QPushButton::clicked, this, &Form1::askToErase);
    connect(Command5, &QPushButton::clicked, this, &Form1::end);

    qApp->installEventFilter(this);
    applyScale(1.0);
}

void Form1::applyScale(double scale) {
    scale_ = scale;
    style_->setScale(scale);
    focusRing_->setScale(scale);
    for (const auto& [widget, c] : placed_) {
        const double points = c->kind == layout::Kind::Check ? layout::formPoints : c->points;
        widget->setFont(layout::font(c->face, points * scale, c->bold));
        QRect place = twips::rect(c->left, c->top, c->width, c->height, scale);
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
    setFont(layout::font(layout::Face::PGothic, layout::formPoints * scale, false));
    placeHintedButton();
    circleMark->setGeometry(circleBounds(scale));
    crossMark->setGeometry(crossBounds(scale));
    scoreNotice->setGeometry(Label7->geometry());
    setClientWidth(clientWidth_);
    update();
}

void Form1::fitToScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    // Until the window manager has framed the window its frame is not known; a frame of the
    // designed width with a title bar of common height stands in for it.
    QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) {
        frame = QMargins(8, 32, 8, 8);
    }
    fitTo(screen->availableGeometry().size(), frame);
}

void Form1::fitTo(QSize available, QMargins frame) {
    const double scale = fitScale(available, frame, QSize(clientWidth_, layout::clientHeight));
    if (scale != scale_) {
        applyScale(scale);
        showFocusRing();
    }
}

std::error_code Form1::load(const std::string& folder, const std::string& cueFallback) {
    cueFallback_ = cueFallback;
    setWindowTitle(QString::fromUtf8("ぴよぱる！ すうじっこ　© すうじっこの なかまたち"));
    setClientWidth(layout::narrowWidth);
    if (const std::error_code error = best_.loadBestRecord(folder)) {
        return error;
    }
    posting_.resetTodayTimes();
    showWrongMark(false);
    Label7->setCaption(QString::fromUtf8("「スタート」ボタンをおしましょう！"));
    flow_.setRules(10, 10);
    Command1->setFocus(Qt::OtherFocusReason);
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
    if (!screenWatched_ && windowHandle() != nullptr) {
        screenWatched_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            watchScreen(screen);
            fitToScreen();
        });
        watchScreen(windowHandle()->screen());
    }
    fitToScreen();
}

void Form1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The window manager's frame becomes known once it has framed the window.
    fitToScreen();
}

void Form1::watchScreen(QScreen* screen) {
    disconnect(screenConnection_);
    if (screen != nullptr) {
        screenConnection_ =
            connect(screen, &QScreen::availableGeometryChanged, this, [this] { fitToScreen(); });
    }
}

void Form1::paintEvent(QPaintEvent*) {
    if (!audioRequested_) {
        // Audio opens once the window is first on screen, so that it never delays it.
        audioRequested_ = true;
        QTimer::singleShot(0, this, [this] { speaker_.open(cueFallback_); });
    }
    QPainter painter(this);
    painter.setPen(QPen(white, 1));
    // The panel's edge lies just beyond the narrow window, where a fractional screen scale would
    // still show a sliver of it down the right edge.
    if (clientWidth_ == layout::wideWidth) {
        painter.drawLine(twips::point(panelLeft, 120, scale_),
                         twips::point(panelLeft, 8280, scale_));
    }
    painter.drawLine(twips::point(10320, 3360, scale_), twips::point(13680, 3360, scale_));
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = markWidth * scale_;
    const QPen red(QColor(0xFF0000), width, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(red);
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
    setFixedSize(static_cast<int>(std::lround(width * scale_)),
                 static_cast<int>(std::lround(layout::clientHeight * scale_)));
    // The record panel beyond the narrow window's edge is hidden from Tab and from assistive
    // tools as well as from the eye, and its Erase cannot be pressed through them.
    const bool panelShown = width == layout::wideWidth;
    for (const auto& [widget, c] : placed_) {
        if (isPanel(*c)) {
            widget->setVisible(panelShown);
            widget->setEnabled(panelShown);
        }
    }
}

void Form1::placeHintedButton() {
    const QPoint place = hintAbove_ ? leftAbove : leftHome;
    Command3[0]->move(twips::point(place.x(), place.y(), scale_));
}

bool Form1::answerKey(const QKeyEvent* key) {
    if (flow_.state() != GameFlow::State::Asking || key->isAutoRepeat()) {
        return false;
    }
    int index = -1;
    switch (key->key()) {
    case Qt::Key_Left:
        index = 0;
        break;
    case Qt::Key_Right:
        index = 1;
        break;
    case Qt::Key_Up:
        index = hintAbove_ ? 0 : -1;
        break;
    case Qt::Key_Down:
        index = hintAbove_ ? 1 : -1;
        break;
    default:
        break;
    }
    if (index < 0) {
        return false;
    }
    Command3[static_cast<std::size_t>(index)]->click();
    return true;
}

bool Form1::moveFocus(bool forward) {
    // Reading order, the range options standing in it as one: the selected one.
    std::vector<QWidget*> chain{Command6, Command5};
    for (QRadioButton* option : Option1) {
        if (option->isChecked()) {
            chain.push_back(option);
        }
    }
    chain.insert(chain.end(), {Command3[0], Command3[1], Command1, Check1});
    if (Command2->isVisible()) {
        chain.push_back(Command2);
    }
    QWidget* current = QApplication::focusWidget();
    if (qobject_cast<QRadioButton*>(current) != nullptr) {
        current = *std::find_if(Option1.begin(), Option1.end(),
                                [](QRadioButton* o) { return o->isChecked(); });
    }
    const auto at = std::find(chain.begin(), chain.end(), current);
    const auto size = static_cast<std::ptrdiff_t>(chain.size());
    std::ptrdiff_t index = at == chain.end() ? (forward ? -1 : 0) : at - chain.begin();
    index = ((index + (forward ? 1 : -1)) % size + size) % size;
    chain[static_cast<std::size_t>(index)]->setFocus(forward ? Qt::TabFocusReason
                                                             : Qt::BacktabFocusReason);
    return true;
}

void Form1::showFocusRing() {
    QWidget* focused = QApplication::focusWidget();
    const bool ours = focused != nullptr && focused->window() == this && focused != this;
    if (keyboardUsed_ && ours) {
        focusRing_->setWidget(focused);
        focusRing_->update();
    } else {
        focusRing_->setWidget(nullptr);
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) {
        return false;
    }
    if (eraseQuestion() != nullptr) {
        // The window behind the open question takes no input.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            eraseBox_->raise();
            eraseBox_->activateWindow();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }
    if (event->type() != QEvent::KeyPress || widget != QApplication::focusWidget()) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!keyboardUsed_) {
        keyboardUsed_ = true;
        showFocusRing();
    }
    if (answerKey(key)) {
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
            return false;
        }
        return moveFocus(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QAbstractButton*>(widget);
            button != nullptr && !key->isAutoRepeat()) {
            button->click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Form1::showSamples(int option) {
    for (int i = 0; i < 2; ++i) {
        setAnswerColour(i, Colour::Yellow);
    }
    Command3[0]->setText(QString::fromUtf8(samples[option].left));
    Command3[1]->setText(QString::fromUtf8(samples[option].right));
}

void Form1::hint() {
    // Back home when it stands above the right one, else above it.
    hintAbove_ = Command3[0]->x() != twips::px(leftAbove.x(), scale_);
    placeHintedButton();
}

void Form1::showRecordPanel() {
    setClientWidth(Check1->isChecked() ? layout::wideWidth : layout::narrowWidth);
    fitToScreen();
}

void Form1::askToErase() {
    if (eraseBox_ == nullptr) {
        eraseBox_ = new QMessageBox(QMessageBox::Question, QString::fromUtf8("こたえて"),
                                    QString::fromUtf8("さいこう　きろくを　けしますか？"),
                                    QMessageBox::Ok | QMessageBox::Cancel, this);
        // Modal to the toolkit, the box would make it drop the window manager's close of the
        // window behind it. It is modal by the filter below instead: the window takes no input
        // while the box is open, yet its frame still closes it, and with it the program.
        eraseBox_->setWindowModality(Qt::NonModal);
        // Asked without a nested event loop, so the game's timers keep running behind the box.
        connect(eraseBox_, &QMessageBox::finished, this, [this](int answer) {
            if (answer == QMessageBox::Ok) {
                best_.eraseBestRecord();
            }
        });
    } else if (eraseBox_->isVisible()) {
        return;
    }
    eraseBox_->setDefaultButton(QMessageBox::Cancel);
    eraseBox_->show();
    eraseBox_->raise();
    eraseBox_->activateWindow();
}

QMessageBox* Form1::eraseQuestion() const {
    return eraseBox_ != nullptr && eraseBox_->isVisible() ? eraseBox_ : nullptr;
}

void Form1::setMessage(const std::string& text) {
    Label7->setCaption(qtext(text));
    // The score at a game's end is announced; Start clears it.
    scoreNotice->setAccessibleName(qtext(text));
    scoreNotice->setGeometry(Label7->geometry());
    scoreNotice->setVisible(!text.empty());
}

void Form1::setQuestionNumber(const std::string& text) {
    Label12->setCaption(qtext(text));
}

void Form1::setAnswerCaption(int index, const std::string& text) {
    Command3[index]->setText(qtext(text));
}

void Form1::setAnswerColour(int index, Colour colour) {
    Command3[index]->setBackground(qcolour(colour));
}

void Form1::showCorrectMark(bool on) {
    if (on != circleShown_) {
        circleShown_ = on;
        update(circleBounds(scale_));
    }
    circleMark->setVisible(on);
}

void Form1::showWrongMark(bool on) {
    if (on != crossShown_) {
        crossShown_ = on;
        update(crossBounds(scale_));
    }
    crossMark->setVisible(on);
}

void Form1::setClockText(const std::string& text) {
    Command4->setText(qtext(text));
}

void Form1::setClockRunning(bool on) {
    if (on) {
        Timer1->start();
    } else {
        Timer1->stop();
    }
}

RangeMode Form1::selectedMode() {
    constexpr RangeMode modes[] = {RangeMode::UpTo20, RangeMode::UpTo100, RangeMode::ThreeDigits,
                                   RangeMode::FourDigits};
    for (int i = 0; i < 4; ++i) {
        if (Option1[i]->isChecked()) {
            return modes[i];
        }
    }
    return RangeMode::UpTo20;
}

void Form1::playCue(SoundCue cue) {
    speaker_.playCue(cue);
}

void Form1::postPerfectTime(float seconds) {
    posting_.postPerfectTime(seconds);
}

void Form1::clearHighlights() {
    posting_.clearHighlights();
}

void Form1::setJikanCaption(const std::string& text) {
    jikan->setCaption(qtext(text));
}

void Form1::setJikanBackground(Colour colour) {
    jikan->setBackground(qcolour(colour));
}

void Form1::setNamaeBytes(const std::string& bytes) {
    namae->setCaption(qtext(storedDateText(bytes)));
}

void Form1::setNamaeText(const std::string& text) {
    namae->setCaption(qtext(text));
}

void Form1::setJikan1Caption(int index, const std::string& text) {
    jikan1[index]->setCaption(qtext(text));
}

void Form1::setJikan1Background(int index, Colour colour) {
    jikan1[index]->setBackground(qcolour(colour));
}

void Form1::wakeAfter(int ms) {
    wakeTimer->start(ms);
}
