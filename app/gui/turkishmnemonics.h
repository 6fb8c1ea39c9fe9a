#pragma once
// Menu mnemonics for a Turkish keyboard. Turkish has two letters where
// other languages have one: the dotted i/İ and the dotless ı/I. Qt matches a
// mnemonic by the upper case of the typed letter, so "&İndeks" wants the
// keys Shift+i and plain i opens nothing, while "S&il" is missed by Shift+i.
// One application-wide filter makes any of i, ı, I, İ reach an item whose
// mnemonic is any of them, in every menu and menu bar of the program (main
// menu, data windows, report editor), without touching the menu texts.

namespace brodex {

// Installs the filter on the application once; later calls do nothing.
void installTurkishMnemonics();

}  // namespace brodex
