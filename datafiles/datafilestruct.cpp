/*
 * Builds the two fixed record layouts, each once as a function-local static, and derives a data
 * path's kind, layout, index path and report path. All path helpers treat the last four characters
 * as the extension.
 */
#include "datafiles/datafilestruct.h"

namespace brodex {

namespace {
// Character fields take the given width. Numeric and date fields are all 8 wide with no decimals,
// so N fields hold whole numbers only.
xbase::FieldDef C(const char* name, int width) { return {name, 'C', width, 0}; }
xbase::FieldDef N(const char* name) { return {name, 'N', 8, 0}; }
xbase::FieldDef D(const char* name) { return {name, 'D', 8, 0}; }
}  // namespace

const FieldDefs& COMDATAFILESTRUCT() {
    // Field order matters: makeDesc pairs these by position with the caption table of the same
    // kind.
    static const FieldDefs defs = {
        C("FARM", 15), N("FLOCK"),  C("HYBCODE", 15), N("SETTER"), N("HATCHER"), D("SETDATE"), D("HDATE"),
        N("EGGSET"),   N("INFERT"), N("UNHATCH"),     N("DEADOT"), N("CHICKH"),  N("CHICKSQ"), N("CHICKSEL"),
    };
    return defs;
}

const FieldDefs& ANALDATAFILESTRUCT() {
    static const FieldDefs defs = {
        C("FARM", 15), N("FLOCK"),   N("SETTER"),   N("HATCHER"),  N("EGGSET"),   D("SETDATE"),     D("CANDATE"),
        D("HDATE"),    N("EGGAGE"),  N("PRDLEVEL"), N("ACTHATCH"), N("FLOCKAGE"), C("MLBREED", 10), C("FMBREED", 10),
        N("TRAYPOS"),  N("UNHATCH"), N("INFERT"),   N("DEADEM1"),  N("DEADEM2"),  N("DEADEM3"),     N("PIPEDUH"),
        N("CULCHICK"), N("CRACKS1"), N("CRACKS2"),  N("CONTAMI"),  N("CULEGGS"),  N("SMENDUP"),     N("CHICKH"),
    };
    return defs;
}

// For "k.gvd" this gives ".GVD". A path shorter than four characters comes back whole, which is
// why isDataFilePath also checks the size.
QString fileKindOf(const QString& path) { return path.right(4).toUpper(); }

bool isDataFilePath(const QString& path) {
    const QString kind = fileKindOf(path);
    return path.size() > 3 && (kind == QLatin1String(".GVD") || kind == QLatin1String(".AVD"));
}

const FieldDefs& structForKind(const QString& kind) {
    // Any kind other than ".AVD", including an empty or unknown one, falls back to the general
    // layout.
    return kind.toUpper() == QLatin1String(".AVD") ? ANALDATAFILESTRUCT() : COMDATAFILESTRUCT();
}

// Example: "C:/D/KUMES1.GVD" becomes "C:/D/KUMES1X.CDX", with the four-character extension cut
// before appending.
QString indexPathFor(const QString& dataPath) { return dataPath.left(dataPath.size() - 4) + QLatin1String("X.CDX"); }

QString reportPathFor(const QString& dataPath, const QString& kind) {
    const bool anal = kind.toUpper() == QLatin1String(".AVD");
    return dataPath.left(dataPath.size() - 4) + (anal ? QLatin1String(".ARD") : QLatin1String(".GRD"));
}

}  // namespace brodex
