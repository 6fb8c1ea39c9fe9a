/*
 * Builds small in-memory record arrays for the analysis tests: make gives an empty array in a
 * field list's layout, and add appends one blank row and fills the named fields.
 */
#pragma once
// Small hand-made working record arrays for the analysis tests.

#include <QString>
#include <initializer_list>
#include <string>
#include <utility>

#include "datafiles/datafilestruct.h"
#include "datafiles/recordarray.h"

namespace testrows {

using Value = std::pair<const char*, std::string>;  // field, value ("YYYYMMDD" for dates)

inline brodex::RecordArray make(const brodex::FieldDefs& defs) {
    return brodex::RecordArray(brodex::RecordLayout::forDefs(defs));
}

// Each value is stored by its field's type. N fields are parsed with std::stoll, which throws on
// text that is not a number, and D fields are written raw as YYYYMMDD. Any other field is stored
// as text.
inline void add(brodex::RecordArray& a, std::initializer_list<Value> values) {
    const uint32_t r = a.appendBlank();
    for (const auto& [field, value] : values) {
        const int f = a.layout().fieldIndex(field);
        if (a.layout().type(f) == 'N') {
            a.setNumber(r, f, std::stoll(value));
        } else if (a.layout().type(f) == 'D') {
            a.setRaw(r, f, value);
        } else {
            a.setText(r, f, QString::fromStdString(value));
        }
    }
}

}  // namespace testrows
