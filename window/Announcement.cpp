/*
 * Its accessible name is all it carries; mouse and focus pass it by.
 */
#include "window/Announcement.h"

Announcement::Announcement(const QString& name, QWidget* parent) : QWidget(parent) {
    setAccessibleName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}
