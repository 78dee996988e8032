#pragma once

// Sets the application up as the program runs, once its QApplication exists: name, icon, style,
// the design's font and its substitutions, Qt's Japanese texts, and the rule that the program
// ends only by "終わる". The program, the tests, the benchmark and the screenshot tool all start
// with it, so they all see what a child sees. (The cells decline the input method themselves,
// see Cell.)
void setUpApplication();
