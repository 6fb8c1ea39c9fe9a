#pragma once
// The shell's data-entry command ("&Veri Giriş", Ctrl+G), as the shell's
// STARTRKE_WINDOW calls it:
//
//   void STANDARDSHELLWINDOW::STARTRKE_WINDOW() { brodex::STARTRKE_WINDOW(*this); }
//
// With a data window open already, that window is brought to the front and
// no second one is made.

namespace brodex {

class DATAWINDOW;
class DataWindowHost;

// Makes RKE_COM_WIN for an open ".GVD" file and RKE_ANAL_WIN otherwise, sets
// up its records (POSTINIT), gives it the whole client area of the shell's
// multiple-document area at its top-left corner (not maximised), shows it and
// hands its menus to the shell. Returns the window, or nullptr when its setup
// failed (the working record array is then unchanged and no window remains).
DATAWINDOW* STARTRKE_WINDOW(DataWindowHost& host);

}  // namespace brodex
