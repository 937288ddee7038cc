// Modal warning box with one OK button. Returns when the user closes it.
// The report is also written to standard error as "caption: text"; where no box can be
// shown (no display), that line is the report.
#pragma once

void showWarningBox(const char* caption, const char* text);
