#include "window/Form1.h"

#include "window/Caption.h"
#include "window/ColourButton.h"
#include "window/Frame.h"
#include "window/IndicatorStyle.h"
#include "window/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {

const QColor green(0x008000);
const QColor white(0xFFFFFF);

QColor qcolour(Colour c) {
    return QColor(static_cast<QRgb>(c));
}
QString qtext(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QFont pGothic(double points, bool bold = false) {
    QFont font;
    font.setFamilies({"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "Noto Sans CJK JP"});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont gothic(double points, bool bold = false) {
    QFont font;
    font.setFamilies({"ＭＳ ゴシック", "MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP"});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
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

// Hint moves the left answer button between these two places, in window pixels.
constexpr QPoint leftHome(88, 328);
constexpr QPoint leftAbove(432, 220);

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

// Marks, in twips: the circle's bounds and the two strokes of the cross.
const QRect circleBounds = circleIn(twips::rect(4560, 3480, 1815, 1935));
const QLine crossStroke1(twips::point(6360, 3600), twips::point(4560, 5280));
const QLine crossStroke2(twips::point(4560, 3600), twips::point(6240, 5280));
const QLine panelEdge(twips::point(10080, 120), twips::point(10080, 8280));
const QLine panelRule(twips::point(10320, 3360), twips::point(13680, 3360));
constexpr int markWidth = 4;

} // namespace

Form1::Form1(GameClock& clock, UniformSource random, std::function<std::string()> today)
    : generator_(std::move(random)), flow_(*this, clock, generator_, *this), best_(*this),
      posting_(best_, *this, std::move(today)) {
    build();
}

Form1::~Form1() {
    // The options and the check box use indicatorStyle_, so they go before it does.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void Form1::build() {
    setObjectName("Form1");
    colourWidget(this, green, white);
    setFont(pGothic(13.5));
    setFixedSize(WideClientWidth, ClientHeight);

    using twips::rect;
    const auto button = [this](const char* name, const char* text, QRect place, QRgb background,
                               QFont font) {
        auto* b = new ColourButton(QString::fromUtf8(text), QColor(background), this);
        b->setObjectName(name);
        b->setGeometry(place);
        b->setFont(font);
        return b;
    };
    const auto label = [](const char* name, const char* text, QWidget* parent, QRect place,
                          QColor background, QColor foreground, QFont font,
                          Caption::Sizing sizing = Caption::Sizing::ToText,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
        auto* l = new Caption(QString::fromUtf8(text), parent, sizing, alignment);
        l->setObjectName(name);
        colourWidget(l, background, foreground);
        l->setFont(font);
        l->place(place);
        return l;
    };
    const QColor black(Qt::black);

    // Created first, so that the banner lies behind the two titles.
    Label4 = label("Label4", "", this, rect(120, 240, 6615, 855), QColor(0xFFFF00), black,
                   pGothic(13.5), Caption::Sizing::Fixed);
    Label1 = label("Label1", "ぴよぱる！　", this, rect(240, 360, 3735, 555), QColor(0xFFFF00),
                   QColor(0xFF0000), pGothic(27.75, true));
    Label13 = label("Label13_0", "すうじっこ", this, rect(4005, 600, 2535, 375), QColor(0xFFFF00),
                    QColor(0xFF0000), gothic(15.75, true), Caption::Sizing::Fixed);

    Command6 =
        button("Command6", "ヒント", rect(6960, 600, 855, 495), 0xC0FFFF, pGothic(14.25, true));
    Command5 =
        button("Command5", "おしまい", rect(7920, 240, 1935, 855), 0xFFC0C0, pGothic(21.75, true));
    Command4 = button("Command4", "0:00", rect(6960, 1320, 2895, 855), 0x80FF80, pGothic(36));
    Command1 =
        button("Command1", "スタート", rect(240, 7320, 2175, 855), 0xFFC080, pGothic(24, true));
    Command2 = button("Command2", "けす", rect(12360, 2640, 1335, 495), 0xFFC080, pGothic(14.25));
    Command3[0] = button("Command3_0", "１２", rect(1320, 4920, 3015, 1455), 0xFFFF00, pGothic(48));
    Command3[1] = button("Command3_1", "　９", rect(6480, 4920, 3015, 1455), 0xFFFF00, pGothic(48));

    // The indicators of the options and the check box are dark on their white discs and boxes,
    // while the captions keep their own colours.
    indicatorStyle_ = std::make_unique<IndicatorStyle>();
    const auto darkIndicator = [this](QWidget* widget) {
        QPalette p = widget->palette();
        p.setColor(QPalette::Text, Qt::black);
        widget->setPalette(p);
        widget->setStyle(indicatorStyle_.get());
    };

    Frame3 = new Frame(QString::fromUtf8("くらべるかず"), this);
    Frame3->setObjectName("Frame3");
    Frame3->setGeometry(rect(2520, 1200, 4215, 1455));
    colourWidget(Frame3, green, white);
    Frame3->setFont(pGothic(18));
    const struct {
        const char* text;
        QRect place;
    } options[] = {{"２０まで", rect(240, 480, 1815, 300)},
                   {"１００まで", rect(240, 960, 1815, 300)},
                   {"３けた", rect(2400, 480, 1335, 300)},
                   {"４けた", rect(2400, 960, 1335, 300)}};
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(options[i].text), Frame3);
        option->setObjectName(QString("Option1_%1").arg(i));
        option->setGeometry(options[i].place.adjusted(0, -optionOverhang, 0, optionOverhang));
        colourWidget(option, green, QColor(0x00FFFF));
        darkIndicator(option);
        option->setFont(pGothic(18));
        option->setFocusPolicy(Qt::NoFocus);
        connect(option, &QRadioButton::clicked, this, [this, i] { showSamples(i); });
        Option1[i] = option;
    }
    Option1[0]->setChecked(true);

    Frame1 = new Frame(QString::fromUtf8("もんだいは"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(rect(120, 1200, 2055, 1095));
    colourWidget(Frame1, green, white);
    Frame1->setFont(pGothic(18));
    Label6 = label("Label6", "１０　もん", Frame1, rect(240, 480, 1425, 360), green, white,
                   pGothic(18, true));

    Check1 = new QCheckBox(QString::fromUtf8("きろくの　らんを　みる"), this);
    Check1->setObjectName("Check1");
    Check1->setGeometry(rect(7080, 2280, 2895, 495));
    colourWidget(Check1, green, white);
    darkIndicator(Check1);
    Check1->setFocusPolicy(Qt::NoFocus);
    connect(Check1, &QCheckBox::clicked, this, &Form1::showRecordPanel);

    Label7 = label("Label7", "１００てん　おめでとう！", this, rect(5400, 7800, 3975, 405), green,
                   white, pGothic(20.25), Caption::Sizing::ToText, Qt::AlignRight | Qt::AlignTop);
    Label12 =
        label("Label12", "（１）", this, rect(840, 3240, 1215, 720), green, white, pGothic(36));

    const QColor paleYellow(0xFFFF80);
    for (int i = 0; i < 5; ++i) {
        const QString rank = QString(QChar(0xFF11 + i));
        jyun1[i] =
            label(qPrintable(QString("jyun1_%1").arg(i)), rank.toUtf8().constData(), this,
                  rect(10920, 4920 + 720 * i, 285, 405), paleYellow, black, pGothic(20.25, true));
        jikan1[i] = label(qPrintable(QString("jikan1_%1").arg(i)), " 0:00 ", this,
                          rect(12075, 4800 + 720 * i, 1245, 495), white, black, pGothic(24, true),
                          Caption::Sizing::Fixed, Qt::AlignCenter);
    }
    Label3 = label("Label3", "きょうのきろく", this, rect(10320, 3840, 2775, 495), QColor(0x80FF80),
                   QColor(0x0000FF), pGothic(24, true));
    jikan = label("jikan", " 0:00 ", this, rect(12075, 1920, 1245, 495), white, black,
                  pGothic(24, true), Caption::Sizing::Fixed, Qt::AlignCenter);
    namae = label("namae", "", this, rect(10680, 1440, 1050, 360), paleYellow, black,
                  pGothic(18, true));
    Label2 = label("Label2", "さいこう　きろく", this, rect(10320, 480, 3090, 495),
                   QColor(0x80FF80), QColor(0xFF0000), pGothic(24, true));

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
    connect(Command2, &QPushButton::clicked, this, &Form1::askToErase);
    connect(Command5, &QPushButton::clicked, this, &Form1::end);
}

std::error_code Form1::load(const std::string& folder, const std::string& cueFallback) {
    cueFallback_ = cueFallback;
    setWindowTitle(QString::fromUtf8("ぴよぱる！ すうじっこ　© すうじっこの なかまたち"));
    setClientWidth(NarrowClientWidth);
    if (const std::error_code error = best_.loadBestRecord(folder)) {
        return error;
    }
    posting_.resetTodayTimes();
    showWrongMark(false);
    Label7->setCaption(QString::fromUtf8("「スタート」ボタンをおしましょう！"));
    flow_.setRules(10, 10);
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

void Form1::paintEvent(QPaintEvent*) {
    if (!audioRequested_) {
        // Audio opens once the window is first on screen, so that it never delays it.
        audioRequested_ = true;
        QTimer::singleShot(0, this, [this] { speaker_.open(cueFallback_); });
    }
    QPainter painter(this);
    painter.setPen(QPen(white, 1));
    painter.drawLine(panelEdge);
    painter.drawLine(panelRule);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen red(QColor(0xFF0000), markWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(red);
    if (circleShown_) {
        painter.drawEllipse(
            circleBounds.adjusted(markWidth / 2, markWidth / 2, -markWidth / 2, -markWidth / 2));
    }
    if (crossShown_) {
        painter.drawLine(crossStroke1);
        painter.drawLine(crossStroke2);
    }
}

void Form1::setClientWidth(int width) {
    setFixedSize(width, ClientHeight);
}

void Form1::showSamples(int option) {
    for (int i = 0; i < 2; ++i) {
        setAnswerColour(i, Colour::Yellow);
    }
    Command3[0]->setText(QString::fromUtf8(samples[option].left));
    Command3[1]->setText(QString::fromUtf8(samples[option].right));
}

void Form1::hint() {
    Command3[0]->move(Command3[0]->x() == leftAbove.x() ? leftHome : leftAbove);
}

void Form1::showRecordPanel() {
    setClientWidth(Check1->isChecked() ? WideClientWidth : NarrowClientWidth);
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
            qApp->removeEventFilter(this);
            if (answer == QMessageBox::Ok) {
                best_.eraseBestRecord();
            }
        });
    } else if (eraseBox_->isVisible()) {
        return;
    }
    eraseBox_->setDefaultButton(QMessageBox::Cancel);
    qApp->installEventFilter(this);
    eraseBox_->show();
    eraseBox_->raise();
    eraseBox_->activateWindow();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this || eraseQuestion() == nullptr) {
        return false;
    }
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

QMessageBox* Form1::eraseQuestion() const {
    return eraseBox_ != nullptr && eraseBox_->isVisible() ? eraseBox_ : nullptr;
}

void Form1::setMessage(const std::string& text) {
    Label7->setCaption(qtext(text));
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
        update(circleBounds);
    }
}

void Form1::showWrongMark(bool on) {
    if (on != crossShown_) {
        crossShown_ = on;
        update(QRect(crossStroke1.p1(), crossStroke1.p2())
                   .normalized()
                   .united(QRect(crossStroke2.p1(), crossStroke2.p2()).normalized())
                   .adjusted(-markWidth, -markWidth, markWidth, markWidth));
    }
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
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Record files come from systems whose code page is Windows-932. The converter is needed
    // only here, so a plain ASCII date never loads it.
    QStringDecoder decoder("Windows-31J");
    QString date = ascii || !decoder.isValid() ? QString::fromLatin1(bytes)
                                               : QString(decoder.decode(QByteArrayView(bytes)));
    if (!ascii && decoder.isValid()) {
        // A field that ends in the first byte of a two-byte character leaves that byte waiting
        // in the decoder; one more byte brings it out as the decoder's substitute.
        QString rest = decoder.decode(QByteArrayView("\0", 1));
        rest.chop(1);
        date += rest;
    }
    // A control character would break the one line of the label or vanish, and the decoder's
    // substitutes (a control character for a byte it cannot place, U+FFFD for a pair the code
    // page lacks) are missing from the kana fonts. Each shows as the geta mark, the customary
    // stand-in for a character that cannot be shown, which the kana fonts draw at their height.
    for (QChar& c : date) {
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter) {
            c = QChar(0x3013);
        }
    }
    namae->setCaption(date);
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
