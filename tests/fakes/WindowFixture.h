/*
 * Gives each test a window wired to a temporary folder, a clock that the test moves, scripted
 * draws and a fixed date. A test calls open() first, since the form does not exist before it, then
 * scripts questions and drives the window through the helpers.
 */
#pragma once

#include "fakes/FakeClock.h"
#include "fakes/FormDriver.h"
#include "fakes/ScriptedSource.h"
#include "fakes/TempFolder.h"
#include "records/BestRecord.h"
#include "window/ColourButton.h"
#include "window/Form1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The real window in a folder of its own, with the fake clock and scripted questions.
class Window : public ::testing::Test {
protected:
    void open(const std::string& fileBytes = {}, bool withFile = false) {
        // `withFile` is separate from the bytes so that an empty file can be told apart from no
        // file.
        if (withFile) {
            TempFolder::write(file(), fileBytes);
        }
        // std::ref makes the form draw from this very source, so questions scripted after open()
        // still reach it.
        form = std::make_unique<Form1>(clock, std::ref(source), today);
        ASSERT_FALSE(form->load(folder.path().string()));
        form->show();
    }
    std::filesystem::path file() const { return folder / BestRecord::FileName; }
    static void click(QWidget* w) { drive::click(w); }
    void wake() { ASSERT_TRUE(drive::wake(*form, clock)); }
    void think(int ms) { clock.setMs(clock.ms() + ms); }
    void script(int questions) { drive::script(source, questions); }
    void playGame(const std::vector<int>& presses) {
        drive::playGame(*form, clock, source, presses);
    }
    static QColor bg(const ColourButton* b) { return b->background(); }

    TempFolder folder;
    FakeClock clock;
    ScriptedSource source;
    std::function<std::string()> today = [] { return std::string("2026/12/22"); };
    // Declared last and so destroyed first, while the clock, source and folder still exist.
    std::unique_ptr<Form1> form;
};
