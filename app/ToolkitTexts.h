#pragma once

// Loads the toolkit's own Japanese texts (the buttons of the message boxes), whatever the
// user's language: the window speaks Japanese. Without the translation the toolkit's English
// stays.
void useJapaneseToolkitTexts();
