#pragma once

// Makes assistive tools see the window's own kinds of control for what they are: an announcement
// as a notification (the role a screen reader speaks as soon as it shows), and a button that
// presses nothing (the clock) as text. Installed once.
void useOwnAccessibility();
