#pragma once

class TDataModule1;
class TmainFrm;

// Installs the main window's openers: one per menu entry or button that
// opens a window of another folder, and the print job.
void wireWindows(TmainFrm &mainFrm, TDataModule1 &dm);
