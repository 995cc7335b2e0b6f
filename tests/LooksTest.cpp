// What a parent sees of the window, checked on its rendered pixels.

#include "app/RecordOpenError.h"
#include "fakes/Contrast.h"
#include "fakes/FakeClock.h"
#include "fakes/ScriptedSource.h"
#include "fakes/TempFolder.h"
#include "window/ColourButton.h"
#include "window/Form1.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// RGB32 has no transparency, so a pixel read from the picture can be compared with == to an opaque
// colour such as Qt::white.
QImage shot(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The darkest and the lightest pixel of `area` in `image`.
std::pair<QColor, QColor> extremes(const QImage& image, const QRect& area) {
    // Each starts at the opposite end, so the first pixel that is darker or lighter replaces it. A
    // plain white area gives white twice; an empty area would give white as the darkest and black
    // as the lightest.
    QColor dark = Qt::white, light = Qt::black;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (luminance(c) < luminance(dark)) {
                dark = c;
            }
            if (luminance(c) > luminance(light)) {
                light = c;
            }
        }
    }
    return {dark, light};
}

// Takes in the caption's cyan with its slightly blended edges. White fails on its red, and the
// form's green (0, 128, 0) fails on green and blue.
bool isCaptionCyan(QColor c) {
    return c.red() < 110 && c.green() > 180 && c.blue() > 180;
}

// Gives each test a loaded, visible form of its own over a fresh folder, with a fixed date, so
// that no record or choice carries over from another test.
class Looks : public ::testing::Test {
protected:
    Looks() {
        form = std::make_unique<Form1>(clock, std::ref(source),
                                       [] { return std::string("2026/12/22"); });
        // load() returns an error, so false means that it worked.
        EXPECT_FALSE(form->load(folder.path().string()));
        form->show();
    }

    // The order of these members matters: the form holds references to the clock and the source,
    // so they are declared before it and destroyed after it.
    TempFolder folder;
    FakeClock clock;
    ScriptedSource source;
    std::unique_ptr<Form1> form;
};

} // namespace

TEST_F(Looks, IndicatorsShowTheirStateDarkOnWhite) {
    QCheckBox* check = form->controls().Check1;
    // Has to be an option that isn't chosen when the form opens, as the test first looks at the
    // unselected state.
    QRadioButton* option = form->controls().Option1[1];
    const struct {
        const char* name;
        QAbstractButton* button;
        std::function<void()> select;
        QStyle::SubElement element;
    } cases[] = {
        {"Option1(1)", option, [option] { option->setChecked(true); },
         QStyle::SE_RadioButtonIndicator},
        {"Check1", check, [check] { check->setChecked(true); }, QStyle::SE_CheckBoxIndicator},
    };
    for (const auto& c : cases) {
        // The style is asked where it draws the indicator, in the button's own coordinates, which
        // are also those of the picture from shot(). Nothing is assumed about the place or size in
        // the style.
        QStyleOptionButton option;
        option.initFrom(c.button);
        const QRect indicator = c.button->style()->subElementRect(c.element, &option, c.button);
        EXPECT_GE(indicator.width(), 16) << c.name;
        // The middle of the disc or box, where the dot or the tick stands.
        const QRect middle = indicator.adjusted(indicator.width() / 4, indicator.height() / 4,
                                                -indicator.width() / 4, -indicator.height() / 4);
        // A contrast below 1.5 between the darkest and lightest pixel means that no mark stands in
        // the middle yet.
        const auto [offDark, offLight] = extremes(shot(c.button), middle);
        EXPECT_LT(contrast(offDark, offLight), 1.5) << c.name << " unselected is plain";
        c.select();
        // The button is pictured again, since the earlier picture shows the old state. The darkest
        // pixel is now the mark, and pure white must still be left around it within the same area.
        const auto [onDark, onLight] = extremes(shot(c.button), middle);
        EXPECT_GE(contrast(onDark, QColor(Qt::white)), 3.0) << c.name << " selected";
        EXPECT_EQ(onLight, QColor(Qt::white)) << c.name << ": it sits on white";
    }
}

// At 15 twips to a pixel, the box is 304, 232, 121 x 129. A circle takes the shorter side as its
// diameter, 121, which leaves (129 - 121) / 2 = 4 pixels free above and below it.
TEST_F(Looks, CircleIsRoundAndCentredInItsBox) {
    // The circle shape's designed box, in pixels: 4560, 3480, 1815 x 1935 twips.
    const QRect box(304, 232, 121, 129);
    const QImage image = shot(form.get());
    QRect red;
    // Looks 4 pixels beyond the box on each side, so that a circle drawn too large or out of place
    // is measured and not cut off.
    for (int y = box.top() - 4; y <= box.bottom() + 4; ++y) {
        for (int x = box.left() - 4; x <= box.right() + 4; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 100 && c.blue() < 100) {
                // Grows the bounding box of the red pixels; uniting with the empty starting
                // rectangle gives just the first pixel.
                red = red.united(QRect(x, y, 1, 1));
            }
        }
    }
    EXPECT_EQ(red.width(), 121);
    EXPECT_EQ(red.height(), 121);
    EXPECT_LE(std::abs(red.center().y() - box.center().y()), 1);
    EXPECT_LE(std::abs(red.center().x() - box.center().x()), 1);
}

// A caption cut off at the top or bottom would leave ink in the first or last row of its button.
// More than 15 rows with ink show that there is a caption at all, as a blank one would pass the
// first check.
TEST_F(Looks, OptionCaptionsAreWhole) {
    for (QRadioButton* option : form->controls().Option1) {
        const QImage image = shot(option);
        int inkRows = 0;
        for (int y = 0; y < image.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < image.width(); ++x) {
                ink = ink || isCaptionCyan(image.pixelColor(x, y));
            }
            inkRows += ink ? 1 : 0;
            if (y == 0 || y == image.height() - 1) {
                EXPECT_FALSE(ink) << option->objectName().toStdString() << " row " << y;
            }
        }
        EXPECT_GT(inkRows, 15) << option->objectName().toStdString();
    }
}

TEST_F(Looks, ButtonEdgesTakeNoColourOfTheForm) {
    const QColor formGreen(0x008000);
    for (ColourButton* button :
         {form->controls().Command1, form->controls().Command3[0], form->controls().Command4}) {
        const QImage image = shot(button);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The outermost two pixels on each side form the edge. Only the exact green of the
                // form counts as showing through.
                const bool edge =
                    x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2;
                if (edge) {
                    ASSERT_NE(image.pixelColor(x, y), formGreen)
                        << button->objectName().toStdString() << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(Looks, FramesHaveALightEdgeWithTheCaptionInTheTopLine) {
    const QColor formGreen(0x008000);
    for (QGroupBox* frame : {form->controls().Frame1, form->controls().Frame3}) {
        const std::string name = frame->objectName().toStdString();
        const QImage image = shot(frame);
        // The frame's top line runs at half the caption's height, so the text straddles it.
        const int line = QFontMetrics(frame->font()).height() / 2;
        const int middle = image.height() / 2;
        // The light part of the edge, on the left and along the top beyond the caption.
        const QColor left = extremes(image, QRect(0, middle, 3, 1)).second;
        // One column near the right end, three pixels high, which allows the line to lie one pixel
        // off. The lightest pixel is taken because the edge has a dark part too.
        const QColor top = extremes(image, QRect(image.width() - 6, line - 1, 1, 3)).second;
        EXPECT_GE(contrast(left, formGreen), 3.0) << name;
        EXPECT_GE(contrast(top, formGreen), 3.0) << name;
        // The caption's ink stands both above and below that line.
        const int captionWidth = QFontMetrics(frame->font()).horizontalAdvance(frame->title());
        // Counts white pixels within the caption's width on both sides of the line; the row of the
        // line itself counts as below. A caption wholly over or under the line leaves one count at
        // zero.
        int above = 0, below = 0;
        for (int y = 0; y < image.height() / 2; ++y) {
            for (int x = 12; x < 8 + captionWidth; ++x) {
                if (image.pixelColor(x, y) == QColor(Qt::white)) {
                    (y < line ? above : below) += 1;
                }
            }
        }
        EXPECT_GT(above, 0) << name;
        EXPECT_GT(below, 0) << name;
    }
}

TEST_F(Looks, DialogsSpeakJapanese) {
    form->controls().Check1->click();
    QTest::mouseClick(form->controls().Command2, Qt::LeftButton);
    // The click has to return while the question is still open, or the box couldn't be fetched and
    // inspected here.
    QMessageBox* box = form->eraseQuestion();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), "OK");
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QString::fromUtf8("キャンセル"));
    box->reject();

    const QString path = "/home/a/73582.rnk";
    // An error without a Japanese text of its own is told in the system's words. These differ
    // between systems, so the expected message is asked for at run time.
    const std::string tooMany = std::make_error_code(std::errc::too_many_files_open).message();
    const struct {
        std::error_code error;
        std::string text;
    } cases[] = {
        {std::make_error_code(std::errc::permission_denied),
         "きろくの ファイルを ひらけません。\n/home/a/73582.rnk\nファイルを つかう きょかが "
         "ありません。"},
        {std::make_error_code(std::errc::read_only_file_system),
         "きろくの ファイルを ひらけません。\n/home/a/73582.rnk\nかきこめない ディスクです。"},
        {RecordError::NotRegularFile,
         "きろくの ファイルを ひらけません。\n/home/a/73582.rnk\nふつうの ファイルでは "
         "ありません。"},
        {std::make_error_code(std::errc::too_many_files_open),
         "きろくの ファイルを ひらけません。\n/home/a/73582.rnk\n" + tooMany},
    };
    // The text has three parts, each on a new line: a fixed sentence, the path and the reason.
    for (const auto& c : cases) {
        EXPECT_EQ(recordOpenErrorText(path, c.error).toStdString(), c.text);
    }
}
