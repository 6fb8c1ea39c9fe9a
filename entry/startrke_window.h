#pragma once
// The shell's data-entry command ("&Veri Giriş", Ctrl+G).
//
// createDataWindow() makes the data window of the open file kind and sets up
// its records; showDataWindow() adds it to the multiple-document area, gives
// it the whole client area at the top-left corner and shows it.
// STARTRKE_WINDOW() does both in one call; the shell's STARTRKE_WINDOW slot
// does both with the data window its createDataWindow() makes.

class QMdiArea;
class QMdiSubWindow;
class QString;
class QWidget;

namespace brodex {

class DATAWINDOW;
class DataWindowHost;

// RKE_COM_WIN for ".GVD", RKE_ANAL_WIN otherwise, its records set up
// (POSTINIT) and its menus handed to the shell. nullptr when its setup failed
// (the working record array is then unchanged and no window remains), and
// when a data window is open already (that one is brought to the front: at
// most one data window is open at a time).
DATAWINDOW* createDataWindow(DataWindowHost& host, const QString& kind);

// A data window (or any widget, in a new sub-window) added to the area with
// the full size of its client area at its top-left corner (not maximised),
// shown and made active; a data window's table gets the focus.
QMdiSubWindow* showDataWindow(QMdiArea& area, QWidget* window);

// createDataWindow() for the host's open file kind, then added to the host's
// multiple-document area with the full size of its client area at its
// top-left corner (not maximised), shown and made active. Returns the open
// data window (the one that was open already, if any), or nullptr when the
// setup failed.
DATAWINDOW* STARTRKE_WINDOW(DataWindowHost& host);

}  // namespace brodex
