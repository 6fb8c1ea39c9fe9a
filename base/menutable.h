#pragma once
// The one shape of every menu table of the program (the main menu, the
// report editor's menus, the data windows' menus) and of their tool bars.
// The tables live in the texts headers; base/gui/menubuilder.h makes them
// into menus and actions.

namespace brodex {

// A flat list: Popup opens a menu (closed by its End), Item is a command,
// Separator a line.
struct MenuRow {
    enum Kind { Popup, End, Item, Separator };
    Kind kind;
    int id = 0;
    const char* text = nullptr;
    // The key of an item, as QKeySequence text; nullptr or "" for none.
    const char* key = nullptr;
    // The command's event name: the name of the slot that carries it out.
    // A popup without one is named "popup" and its id.
    const char* event = nullptr;
    // The status-bar prompt.
    const char* prompt = nullptr;
    // The help context keyword; nullptr for none (an empty or blank text is a keyword).
    const char* help = nullptr;
    bool startGrayed = false;
};

// A tool bar, left to right: a command by its id, its picture and its tip;
// id 0 is a gap.
struct ToolRow {
    int id;
    const char* picture = nullptr;  // a name of base/gui/icons.h
    const char* tip = nullptr;
};

}  // namespace brodex
