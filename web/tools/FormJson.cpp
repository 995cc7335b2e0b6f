// Prints the designed window as JSON for the page's build, which makes the page's places and
// styles from it: the one table both front ends read.
#include "form/Design.h"

#include <cstdio>
#include <string>

namespace {

// The table's texts are our own UTF-8 with no quote or backslash; control characters never occur.
std::string quoted(const char* text) {
    // The quotes are part of the result, so callers print it with a bare %s. A null pointer
    // becomes the JSON word null without quotes, which the reader can tell from a text. Nothing is
    // escaped here: a quote or backslash added to the table would break the output.
    return text == nullptr ? "null" : "\"" + std::string(text) + "\"";
}

// These words are part of the format the page's build reads, so a new kind needs a case here and a
// reader that knows its word.
const char* kindName(layout::Kind kind) {
    switch (kind) {
    case layout::Kind::Banner:
        return "banner";
    case layout::Kind::Label:
        return "label";
    case layout::Kind::SizedLabel:
        return "sized";
    case layout::Kind::RightLabel:
        return "right";
    case layout::Kind::CentredLabel:
        return "centred";
    case layout::Kind::Button:
        return "button";
    case layout::Kind::Frame:
        return "frame";
    case layout::Kind::Option:
        return "option";
    case layout::Kind::Check:
        return "check";
    }
    // Reached just for a value with no case above; the JSON stays well formed, with an empty kind.
    return "";
}

// Writes one named array of texts. The comma goes before each item but the first, so an empty list
// gives [] and two items give ["A","B"]. The comma after the closing bracket means another member
// must follow, so this can't be the last call in an object.
template <typename Array> void families(const char* name, const Array& list) {
    std::printf("\"%s\":[", name);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The temporary string from quoted lives until printf returns, which keeps its c_str()
        // valid for the call.
        std::printf("%s%s", i == 0 ? "" : ",", quoted(list[i]).c_str());
    }
    std::printf("],");
}

// Writes the bare pair, such as [12,34], with neither key nor comma; callers print both around it.
void point(const layout::Point& p) {
    std::printf("[%d,%d]", p.x, p.y);
}

// A stroke is a pair of points, so one from (1,2) to (3,4) comes out as [[1,2],[3,4]] inside the
// named array. It ends in a comma like families, and needs a member after it too.
template <typename Array> void strokes(const char* name, const Array& list) {
    std::printf("\"%s\":[", name);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::printf("%s[", i == 0 ? "" : ",");
        point(list[i].from);
        std::printf(",");
        point(list[i].to);
        std::printf("]");
    }
    std::printf("],");
}

template <typename Array> void controls(const char* name, const Array& list) {
    std::printf("\"%s\":[", name);
    bool first = true;
    for (const layout::Control& c : list) {
        // The format and its arguments must change together, in order and type: %u for colours, %g
        // for the point size, so that 9.0 prints as 9 and 9.75 keeps its fraction. Name, caption
        // and parent bring their own quotes or null, while kind and face get theirs from the
        // format. The newline after each object is mere white space to JSON and keeps one control
        // to a line.
        std::printf("%s{\"name\":%s,\"kind\":\"%s\",\"caption\":%s,\"parent\":%s,"
                    "\"left\":%d,\"top\":%d,\"width\":%d,\"height\":%d,"
                    "\"background\":%u,\"text\":%u,\"face\":\"%s\",\"points\":%g,\"bold\":%s}\n",
                    first ? "" : ",", quoted(c.name).c_str(), kindName(c.kind),
                    quoted(c.caption).c_str(), quoted(c.parent).c_str(), c.left, c.top, c.width,
                    c.height, c.background, c.text,
                    c.face == layout::Face::PGothic ? "pgothic" : "gothic", c.points,
                    c.bold ? "true" : "false");
        first = false;
    }
    std::printf("],");
}

} // namespace

// The document is one object printed in pieces, opened here and closed by the last printf. Since
// some pieces end in a comma and others don't, moving or adding one means checking the commas on
// both sides.
int main() {
    std::printf("{");
    controls("controls", layout::controls);
    controls("browserControls", layout::browserControls);
    std::printf("\"readingOrder\":[");
    for (std::size_t i = 0; i < layout::readingOrder.size(); ++i) {
        std::printf("%s%s", i == 0 ? "" : ",", quoted(layout::readingOrder[i]).c_str());
    }
    std::printf("],");
    families("pgothic", layout::pGothicFamilies);
    families("gothic", layout::gothicFamilies);
    std::printf("\"leftHome\":");
    point(layout::leftHome);
    // Starts with the comma that point leaves out after leftHome; the circleBox piece does the
    // same, then ends in a comma for the strokes.
    std::printf(",\"leftAbove\":");
    point(layout::leftAbove);
    // A box is four numbers, left, top, width and height, so its last two are sizes and not a
    // second corner as in a stroke.
    std::printf(",\"circleBox\":[%d,%d,%d,%d],", layout::circleBox.left, layout::circleBox.top,
                layout::circleBox.width, layout::circleBox.height);
    strokes("crossStrokes", layout::crossStrokes);
    strokes("panelLines", layout::panelLines);
    std::printf("\"samples\":[");
    for (std::size_t i = 0; i < layout::samples.size(); ++i) {
        // Each sample is a two-text array, left before right, told apart by position alone.
        std::printf("%s[%s,%s]", i == 0 ? "" : ",", quoted(layout::samples[i].left).c_str(),
                    quoted(layout::samples[i].right).c_str());
    }
    // Begins by closing the samples array, so it must directly follow that loop.
    std::printf("],\"markWidth\":%d,\"panelLeft\":%d,\"formPoints\":%g,\"narrowWidth\":%d,"
                "\"wideWidth\":%d,\"clientHeight\":%d,\"formBackground\":%u,\"title\":%s,"
                "\"startMessage\":%s,",
                layout::markWidth, layout::panelLeft, layout::formPoints, layout::narrowWidth,
                layout::wideWidth, layout::clientHeight, layout::green,
                quoted(layout::title).c_str(), quoted(layout::startMessage).c_str());
    std::printf("\"twipsPerPixel\":%d,\"name\":%s,\"clockTickMs\":%d,\"eraseTitle\":%s,"
                "\"eraseQuestion\":%s,",
                layout::twipsPerPixel, quoted(layout::name).c_str(), layout::clockTickMs,
                quoted(layout::eraseTitle).c_str(), quoted(layout::eraseQuestion).c_str());
    // Colours go out as plain decimal numbers, JSON having no hexadecimal: 0xFF0000 is printed as
    // 16711680.
    std::printf("\"markColour\":%u,\"panelLineColour\":%u,\"frameDarkEdge\":%u,"
                "\"frameLightEdge\":%u,\"frameCaptionLeft\":%d,\"frameCaptionPadding\":%d,",
                layout::markColour, layout::panelLineColour, layout::frameDarkEdge,
                layout::frameLightEdge, layout::frameCaptionLeft, layout::frameCaptionPadding);
    namespace spoken = layout::spoken;
    // The two answer descriptions are taken by index, so a third would need its own place in the
    // format. The doubled brace ends both this nested object and the whole document, so new
    // members belong before it.
    std::printf("\"spoken\":{\"numbers\":%s,\"answerDescriptions\":[%s,%s],\"correct\":%s,"
                "\"wrong\":%s,\"hintAbove\":%s,\"hintHome\":%s,\"recordPanel\":%s,"
                "\"newBest\":%s}}\n",
                quoted(spoken::numbers).c_str(), quoted(spoken::answerDescriptions[0]).c_str(),
                quoted(spoken::answerDescriptions[1]).c_str(), quoted(spoken::correct).c_str(),
                quoted(spoken::wrong).c_str(), quoted(spoken::hintAbove).c_str(),
                quoted(spoken::hintHome).c_str(), quoted(spoken::recordPanel).c_str(),
                quoted(spoken::newBest).c_str());
    return 0;
}
