#pragma once

#include "quiz/Colour.h"

#include <string>

// The record panel: the best time `jikan`, its date `namae`, and today's five `jikan1(i)`.
class RecordView {
public:
    virtual ~RecordView() = default;

    virtual void setJikanCaption(const std::string& text) = 0;
    virtual void setJikanBackground(Colour colour) = 0;
    // The date as stored in the file: single-byte text of the Windows-932 code page.
    virtual void setNamaeBytes(const std::string& bytes) = 0;
    // A date the program made itself, UTF-8.
    virtual void setNamaeText(const std::string& text) = 0;
    virtual void setJikan1Caption(int index, const std::string& text) = 0;
    virtual void setJikan1Background(int index, Colour colour) = 0;
};
