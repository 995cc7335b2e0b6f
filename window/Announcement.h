#pragma once

#include <QWidget>

// What the screen shows without a control of its own, for assistive tools: a notification that
// exists and shows exactly while the thing it names is on screen, so that its showing is announced.
// It draws nothing and takes no input.
class Announcement : public QWidget {
public:
    Announcement(const QString& name, QWidget* parent);
};
