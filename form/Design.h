#pragma once

#include <array>
#include <cstdint>

// The window as designed: every control with its place and size in twips, its colours, its font
// and its first caption. The window is built from this table and placed from it at any scale.
namespace layout {

// 0xRRGGBB.
using Rgb = std::uint32_t;

// Places and sizes are in twips, 15 to a pixel at scale 1.
constexpr int twipsPerPixel = 15;

enum class Kind {
    Banner,
    Label,
    SizedLabel,
    RightLabel,
    CentredLabel,
    Button,
    Frame,
    Option,
    Check
};
enum class Face { PGothic, Gothic };

// The families that stand in for each face, best first: the designed faces, then Debian's IPA
// fonts of the same metrics, then Noto CJK so that kana never render as boxes. UTF-8.
constexpr std::array<const char*, 4> pGothicFamilies{"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic",
                                                     "Noto Sans CJK JP"};
constexpr std::array<const char*, 4> gothicFamilies{"ＭＳ ゴシック", "MS Gothic", "IPAGothic",
                                                    "Noto Sans Mono CJK JP"};

struct Control {
    const char* name;
    Kind kind;
    // UTF-8.
    const char* caption;
    // The frame that holds the control, by name; null for the form.
    const char* parent;
    int left, top, width, height;
    Rgb background;
    Rgb text;
    Face face;
    double points;
    bool bold;
};

constexpr Rgb green = 0x008000;
constexpr Rgb white = 0xFFFFFF;
constexpr Rgb black = 0x000000;
constexpr Rgb yellow = 0xFFFF00;
constexpr Rgb red = 0xFF0000;
constexpr Rgb cyan = 0x00FFFF;
constexpr Rgb paleYellow = 0xFFFF80;
constexpr Rgb paleGreen = 0x80FF80;
constexpr Rgb orange = 0xFFC080;

// In creation order, which is drawing order: the banner lies behind the two titles.
constexpr std::array<Control, 34> controls{{
    {"Label4", Kind::Banner, "", nullptr, 120, 240, 6615, 855, yellow, black, Face::PGothic, 13.5,
     false},
    {"Label1", Kind::SizedLabel, "ぴよぱる！　", nullptr, 240, 360, 3735, 555, yellow, red,
     Face::PGothic, 27.75, true},
    {"Label13_0", Kind::Label, "すうじっこ", nullptr, 4005, 600, 2535, 375, yellow, red,
     Face::Gothic, 15.75, true},
    {"Command6", Kind::Button, "ヒント", nullptr, 6960, 600, 855, 495, 0xC0FFFF, black,
     Face::PGothic, 14.25, true},
    {"Command5", Kind::Button, "おしまい", nullptr, 7920, 240, 1935, 855, 0xFFC0C0, black,
     Face::PGothic, 21.75, true},
    {"Command4", Kind::Button, "0:00", nullptr, 6960, 1320, 2895, 855, paleGreen, black,
     Face::PGothic, 36, false},
    {"Command1", Kind::Button, "スタート", nullptr, 240, 7320, 2175, 855, orange, black,
     Face::PGothic, 24, true},
    {"Command2", Kind::Button, "けす", nullptr, 12360, 2640, 1335, 495, orange, black,
     Face::PGothic, 14.25, false},
    {"Command3_0", Kind::Button, "１２", nullptr, 1320, 4920, 3015, 1455, yellow, black,
     Face::PGothic, 48, false},
    {"Command3_1", Kind::Button, "　９", nullptr, 6480, 4920, 3015, 1455, yellow, black,
     Face::PGothic, 48, false},
    {"Frame3", Kind::Frame, "くらべるかず", nullptr, 2520, 1200, 4215, 1455, green, white,
     Face::PGothic, 18, false},
    {"Option1_0", Kind::Option, "２０まで", "Frame3", 240, 480, 1815, 300, green, cyan,
     Face::PGothic, 18, false},
    {"Option1_1", Kind::Option, "１００まで", "Frame3", 240, 960, 1815, 300, green, cyan,
     Face::PGothic, 18, false},
    {"Option1_2", Kind::Option, "３けた", "Frame3", 2400, 480, 1335, 300, green, cyan,
     Face::PGothic, 18, false},
    {"Option1_3", Kind::Option, "４けた", "Frame3", 2400, 960, 1335, 300, green, cyan,
     Face::PGothic, 18, false},
    {"Frame1", Kind::Frame, "もんだいは", nullptr, 120, 1200, 2055, 1095, green, white,
     Face::PGothic, 18, false},
    {"Label6", Kind::SizedLabel, "１０　もん", "Frame1", 240, 480, 1425, 360, green, white,
     Face::PGothic, 18, true},
    {"Check1", Kind::Check, "きろくの　らんを　みる", nullptr, 7080, 2280, 2895, 495, green, white,
     Face::PGothic, 13.5, false},
    {"Label7", Kind::RightLabel, "１００てん　おめでとう！", nullptr, 5400, 7800, 3975, 405, green,
     white, Face::PGothic, 20.25, false},
    {"Label12", Kind::SizedLabel, "（１）", nullptr, 840, 3240, 1215, 720, green, white,
     Face::PGothic, 36, false},
    {"jyun1_0", Kind::SizedLabel, "１", nullptr, 10920, 4920, 285, 405, paleYellow, black,
     Face::PGothic, 20.25, true},
    {"jikan1_0", Kind::CentredLabel, " 0:00 ", nullptr, 12075, 4800, 1245, 495, white, black,
     Face::PGothic, 24, true},
    {"jyun1_1", Kind::SizedLabel, "２", nullptr, 10920, 5640, 285, 405, paleYellow, black,
     Face::PGothic, 20.25, true},
    {"jikan1_1", Kind::CentredLabel, " 0:00 ", nullptr, 12075, 5520, 1245, 495, white, black,
     Face::PGothic, 24, true},
    {"jyun1_2", Kind::SizedLabel, "３", nullptr, 10920, 6360, 285, 405, paleYellow, black,
     Face::PGothic, 20.25, true},
    {"jikan1_2", Kind::CentredLabel, " 0:00 ", nullptr, 12075, 6240, 1245, 495, white, black,
     Face::PGothic, 24, true},
    {"jyun1_3", Kind::SizedLabel, "４", nullptr, 10920, 7080, 285, 405, paleYellow, black,
     Face::PGothic, 20.25, true},
    {"jikan1_3", Kind::CentredLabel, " 0:00 ", nullptr, 12075, 6960, 1245, 495, white, black,
     Face::PGothic, 24, true},
    {"jyun1_4", Kind::SizedLabel, "５", nullptr, 10920, 7800, 285, 405, paleYellow, black,
     Face::PGothic, 20.25, true},
    {"jikan1_4", Kind::CentredLabel, " 0:00 ", nullptr, 12075, 7680, 1245, 495, white, black,
     Face::PGothic, 24, true},
    {"Label3", Kind::SizedLabel, "きょうのきろく", nullptr, 10320, 3840, 2775, 495, paleGreen,
     0x0000FF, Face::PGothic, 24, true},
    {"jikan", Kind::CentredLabel, " 0:00 ", nullptr, 12075, 1920, 1245, 495, white, black,
     Face::PGothic, 24, true},
    {"namae", Kind::SizedLabel, "", nullptr, 10680, 1440, 1050, 360, paleYellow, black,
     Face::PGothic, 18, true},
    {"Label2", Kind::SizedLabel, "さいこう　きろく", nullptr, 10320, 480, 3090, 495, paleGreen, red,
     Face::PGothic, 24, true},
}};

// The window's own font, which the check box takes too, in points.
constexpr double formPoints = 13.5;
// The designed client area: the narrow width hides the record panel beyond the right edge.
constexpr int narrowWidth = 672;
constexpr int wideWidth = 925;
constexpr int clientHeight = 568;
// Room left for a panel where the toolkit cannot know the screen's available area (Wayland):
// weston's and GNOME's panels are 32 pixels high, Plasma's 44. Both desktop windows leave it.
constexpr int unknownPanelHeight = 48;

// Only the browser edition has these, in the record panel's free corner: a parent carries the
// record and the history to the desktop and back through them, since a page has no folder.
constexpr std::array<Control, 2> browserControls{{
    {"Export1", Kind::Button, "かきだす", nullptr, 10320, 2640, 960, 495, orange, black,
     Face::PGothic, 12, false},
    {"Import1", Kind::Button, "よみこむ", nullptr, 11340, 2640, 960, 495, orange, black,
     Face::PGothic, 12, false},
}};

// The controls as a reader meets them, row by row from the top left, by name: the ones a player
// can reach with the keyboard, the range options as they stand two by two, the record panel's
// Erase last.
constexpr std::array<const char*, 11> readingOrder{
    "Command6",   "Command5",   "Option1_0", "Option1_2", "Option1_1", "Option1_3",
    "Command3_0", "Command3_1", "Command1",  "Check1",    "Command2"};

// Beyond the controls: what the window draws and moves, in twips.
struct Point {
    int x, y;
};
struct Box {
    int left, top, width, height;
};
struct Stroke {
    Point from, to;
};
// The game clock's tick, in milliseconds: often enough that the shown seconds never lag.
constexpr int clockTickMs = 200;
// Hint moves the left answer button between its home and the place directly above the right one.
constexpr Point leftHome{1320, 4920};
constexpr Point leftAbove{6480, 3300};
// The circle is as wide as the smaller side of its box, centred in it; the cross is two strokes.
constexpr Box circleBox{4560, 3480, 1815, 1935};
constexpr std::array<Stroke, 2> crossStrokes{
    {{{6360, 3600}, {4560, 5280}}, {{4560, 3600}, {6240, 5280}}}};
// The marks' pen, in pixels at scale 1, and its colour.
constexpr int markWidth = 4;
constexpr Rgb markColour = red;
// Where the record panel begins: its controls lie at or beyond this.
constexpr int panelLeft = 10080;
// The record panel's white rules, one pixel wide.
constexpr std::array<Stroke, 2> panelLines{
    {{{panelLeft, 120}, {panelLeft, 8280}}, {{10320, 3360}, {13680, 3360}}}};
constexpr Rgb panelLineColour = white;
// The record panel's times: a time that has just entered its list stands out.
constexpr Rgb newTimeBackground = yellow;
constexpr Rgb keptTimeBackground = white;

// A frame's etched edge, dark inside light, with its caption set into the top line this far from
// the frame's left and padded on both sides, in pixels at scale 1.
constexpr Rgb frameDarkEdge = 0x004000;
constexpr Rgb frameLightEdge = white;
constexpr int frameCaptionLeft = 8;
constexpr int frameCaptionPadding = 2;

// The numbers each range shows on the answer buttons when it is chosen, UTF-8.
struct Sample {
    const char* left;
    const char* right;
};
constexpr std::array<Sample, 4> samples{
    {{"１２", "　９"}, {"７６", "７４"}, {"２３５", "２１８"}, {"４６００", "４２９８"}}};

// The game's own name, which titles its messages, UTF-8.
constexpr const char* name = "すうじっこ";
// The window's title, and the message before the first game, UTF-8.
constexpr const char* title = "ぴよぱる！ すうじっこ　© すうじっこの なかまたち";
constexpr const char* startMessage = "「スタート」ボタンをおしましょう！";

// The question before the record is erased, its title and its text, UTF-8.
constexpr const char* eraseTitle = "こたえて";
constexpr const char* eraseQuestion = "さいこう　きろくを　けしますか？";

// What the window says to a screen reader beyond its captions, UTF-8. In a text with %1 and %2,
// they stand for what the comment names.
namespace spoken {
// The left and the right number, as their buttons show them without the padding space.
constexpr const char* numbers = "ひだり　%1、みぎ　%2";
// Which number each answer button shows.
constexpr std::array<const char*, 2> answerDescriptions{"ひだりの　かず", "みぎの　かず"};
constexpr const char* correct = "まる";
constexpr const char* wrong = "ばつ";
// Where Hint has put the left number: above the right one, or back beside it.
constexpr const char* hintAbove = "ヒント　ひだりの　かずが　うえ";
constexpr const char* hintHome = "ヒント　ひだりと　みぎ";
// The record panel as it opens: the best time and its date.
constexpr const char* recordPanel = "さいこう　きろく　%1　%2";
// The score with the new best time that follows it.
constexpr const char* newBest = "%1　あたらしい　さいこう　きろく　%2";
} // namespace spoken

} // namespace layout
