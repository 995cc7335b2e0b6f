/*
 * Each setter overwrites a public field and adds one to a shared call count, so a test sees the
 * latest state and how many calls led to it, not their order. Both name setters write the same
 * string and leave a flag telling which of them ran last.
 */
#pragma once

#include "records/RecordView.h"

#include <array>
#include <string>

// Keeps what the records last put on the panel.
class FakeRecordView : public RecordView {
public:
    void setJikanCaption(const std::string& text) override {
        jikan = text;
        ++calls;
    }
    void setJikanBackground(Colour colour) override {
        jikanColour = colour;
        ++calls;
    }
    void setNamaeBytes(const std::string& bytes) override {
        namae = bytes;
        namaeFromFile = true;
        ++calls;
    }
    void setNamaeText(const std::string& text) override {
        namae = text;
        namaeFromFile = false;
        ++calls;
    }
    void setJikan1Caption(int index, const std::string& text) override {
        // at() throws std::out_of_range for an index outside 0 to 4, before the call is counted.
        today.at(index) = text;
        ++calls;
    }
    void setJikan1Background(int index, Colour colour) override {
        todayColour.at(index) = colour;
        ++calls;
    }

    std::string jikan = " 0:00 ";
    Colour jikanColour = Colour::White;
    std::string namae;
    bool namaeFromFile = false;
    std::array<std::string, 5> today{" 0:00 ", " 0:00 ", " 0:00 ", " 0:00 ", " 0:00 "};
    std::array<Colour, 5> todayColour{Colour::White, Colour::White, Colour::White, Colour::White,
                                      Colour::White};
    int calls = 0;
};
