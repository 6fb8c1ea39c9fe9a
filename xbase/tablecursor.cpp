// The cursor of a Table and the values of its fields. See table.h for the
// rules: how "N" and "D" values read, what skip() does at either end, how a
// unique index's missing records are walked past.

#include <charconv>
#include <climits>
#include <cmath>

#include "xbase/tableimpl.h"

namespace xbase {

using namespace detail;
using namespace dbf;

namespace {

// Removes only spaces from both ends, not NULs or tabs. real() calls it only after parseNumber has
// accepted the same text.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// [blanks][sign]digits[.digits][blanks] or the same with .digits alone. On
// success gives the integer part; false for anything else, all blanks
// included, and for an integer part beyond 64 bits.
bool parseNumber(std::string_view s, int64_t& integer) {
    // The first pass below accepts only blanks followed by digits. The second pass, from first
    // onward, takes the full grammar with sign, fraction and trailing blanks.
    const char* p = s.data();
    const size_t n = s.size();
    size_t i = 0;
    while (i < n && p[i] == ' ') ++i;
    // The common case first: blanks, then at most 18 digits up to the end.
    const size_t first = i;
    uint64_t quick = 0;
    for (; i < n; ++i) {
        // The subtraction is unsigned, so a character below '0' wraps to a large value. The single
        // test d > 9 therefore rejects characters on both sides of the digit range.
        const unsigned d = unsigned(static_cast<unsigned char>(p[i])) - '0';
        if (d > 9) break;
        quick = quick * 10 + d;
    }
    // The fast path applies only when the loop reached the end, read at least one digit, and read
    // at most 18 digits. 18 nines is below INT64_MAX, so no overflow check is needed. Example: "
    // 42" gives 42, but "42 " stops at the blank and takes the slow path.
    if (i == n && i > first && i - first <= 18) {
        integer = int64_t(quick);
        return true;
    }
    i = first;
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
    uint64_t value = 0;
    int digits = 0, integerDigits = 0;
    // p[i] - '0' is an int converted to unsigned, so characters below '0' wrap and stop the loop,
    // just as in the fast path.
    for (; i < n && unsigned(p[i] - '0') < 10u; ++i, ++integerDigits) {
        const uint64_t d = uint64_t(p[i] - '0');
        // The check applies only from the 19th digit on and rejects any value*10+d above
        // INT64_MAX. Example: "9223372036854775808" has value 922337203685477580 with d=8, and the
        // limit (INT64_MAX-8)/10 is 922337203685477579, so it returns false. The limit is the
        // positive one, so -9223372036854775808 is rejected as well.
        if (integerDigits >= 18 && value > (uint64_t(INT64_MAX) - d) / 10) return false;
        value = value * 10 + d;
    }
    // digits counts integer and fraction digits together. ".5" and "-.5" have one digit and
    // integer part 0, while ".", "-" and "" have none and fail below.
    digits = integerDigits;
    if (i < n && p[i] == '.')
        for (++i; i < n && unsigned(p[i] - '0') < 10u; ++i) ++digits;
    while (i < n && p[i] == ' ') ++i;
    if (i != n || digits == 0) return false;
    // The fraction is dropped, not rounded, so "-3.7" gives -3.
    integer = negative ? -int64_t(value) : int64_t(value);
    return true;
}

}  // namespace

// Accepts exactly eight ASCII digits as YYYYMMDD with year 1 or later and Gregorian leap years.
// Example: "19000229" fails because 1900 is divisible by 100 but not 400, so February has 28 days.
// "20000229" passes.
bool isValidDate(std::string_view s) {
    if (s.size() != 8) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    auto num = [&](size_t from, size_t n) {
        int v = 0;
        for (size_t i = from; i < from + n; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    int y = num(0, 4), m = num(4, 2), d = num(6, 2);
    if (y < 1 || m < 1 || m > 12 || d < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int dim = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
    return d <= dim;
}

int64_t Table::Impl::currentPosition(const std::vector<uint32_t>& order, bool forward) {
    // The cached pos is used only when the order has not changed since it was stored and still
    // holds the current record at that slot.
    if (posVersion == controlling->orderVersion() && pos < order.size() && order[pos] == recno) return int64_t(pos);
    // A result at or past order.size() is treated as the record not being listed.
    size_t p = controlling->positionOf(recno);
    if (p < order.size()) {
        pos = p;
        posVersion = controlling->orderVersion();
        return int64_t(p);
    }
    const KeyExpr& expr = controlling->expression();
    // key and other are blank-filled buffers of the key length. other receives the keys of
    // neighbouring entries for comparison.
    std::string key(size_t(expr.keyLength()), ' '), other(key);
    expr.extract(std::string_view(record(recno), size_t(recordLength)), key.data());
    size_t lo = controlling->lowerBound(key);
    // Going backward, skip adds n to this value. With lowerBound at 1 in keys A,B,B,C, skip(-1)
    // lands on slot 0 (A).
    if (!forward) return int64_t(lo);
    size_t hi = lo;
    while (hi < order.size()) {
        expr.extract(std::string_view(record(order[hi]), size_t(recordLength)), other.data());
        if (other != key) break;
        ++hi;
    }
    // Going forward, the walk passes entries whose key equals the record's and returns the last of
    // them. In keys A,B,B,C with lo=1, hi stops at 3 and 2 is returned, so skip(1) lands on C.
    // This fallback does not update pos.
    return int64_t(hi) - 1;
}

// --- cursor

void Table::goTop() {
    // A changed current record joins the run before the cursor moves. Every move below does the
    // same, so the buffer never holds a record other than the current one unflushed.
    d->flushBuffer();
    if (d->controlling) {
        const auto& order = d->controlling->order();
        if (order.empty()) return d->atEnd();
        d->atRecord(order.front());
        d->pos = 0;
        // Caching the slot lets the next skip avoid a lookup by record number.
        d->posVersion = d->controlling->orderVersion();
    } else {
        // In natural order an empty table goes to atEnd, which also sets bof because count is 0.
        d->count ? d->atRecord(1) : d->atEnd();
    }
}

void Table::goBottom() {
    d->flushBuffer();
    if (d->controlling) {
        const auto& order = d->controlling->order();
        if (order.empty()) return d->atEnd();
        d->atRecord(order.back());
        d->pos = order.size() - 1;
        d->posVersion = d->controlling->orderVersion();
    } else {
        d->count ? d->atRecord(d->count) : d->atEnd();
    }
}

bool Table::goTo(uint32_t recno) {
    d->flushBuffer();
    // Record numbers are 1-based, so 0 or anything past count leaves the cursor at eof.
    if (recno < 1 || recno > d->count) {
        d->atEnd();
        return false;
    }
    d->atRecord(recno);
    // The all-ones version marks the cached slot as stale, so the next indexed skip looks the
    // record up again.
    d->posVersion = ~uint64_t(0);
    return true;
}

void Table::skip(int64_t n) {
    d->flushBuffer();
    // skip(0) only flushes and keeps eof and bof as they are.
    if (n == 0) return;
    if (d->controlling) {
        const auto& order = d->controlling->order();
        auto size = int64_t(order.size());
        if (size == 0) return d->atEnd();
        // At eof the position counts as one past the last slot. Example: with size 5, skip(-1)
        // gives target 4, the last entry.
        int64_t from = d->eof ? size : d->currentPosition(order, n > 0);
        int64_t target = from + n;
        if (target >= size) return d->atEnd();
        bool before = target < 0;
        // Moving back past the first entry clamps to slot 0 with bof set. Example: from 2,
        // skip(-5) gives target -3, which becomes order[0] with bof true.
        if (before) target = 0;
        d->atRecord(order[size_t(target)]);
        d->bof = before;
        d->pos = size_t(target);
        d->posVersion = d->controlling->orderVersion();
    } else {
        if (d->count == 0) return d->atEnd();
        // In natural order eof counts as count+1. Example: count 10 at eof, skip(-3) lands on
        // record 8.
        int64_t from = d->eof ? int64_t(d->count) + 1 : int64_t(d->recno);
        int64_t target = from + n;
        if (target > int64_t(d->count)) return d->atEnd();
        bool before = target < 1;
        d->atRecord(before ? 1 : uint32_t(target));
        d->bof = before;
    }
}

bool Table::eof() const { return d->eof; }
bool Table::bof() const { return d->bof; }
uint32_t Table::recNo() const { return d->recno; }

// --- reading fields

std::string_view Table::raw(int field) const {
    // At eof current() gives the blank record, so every field reads as blanks rather than failing.
    d->checkField(field);
    const FieldInfo& f = d->fields[size_t(field)];
    return {d->current() + f.offset, size_t(f.def.width)};
}

std::string Table::text(int field) const {
    std::string_view s = raw(field);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return std::string(s);
}

int64_t Table::number(int field) const {
    int64_t value = 0;
    // Blank, malformed or over-64-bit values read as 0. The fraction is truncated.
    if (!parseNumber(raw(field), value)) return 0;
    return value;
}

double Table::real(int field) const {
    std::string_view s = raw(field);
    int64_t ignored = 0;
    // parseNumber serves only as a validator here, so anything number() rejects reads as 0.0.
    if (!parseNumber(s, ignored)) return 0.0;
    s = trimBlanks(s);
    bool negative = !s.empty() && s.front() == '-';
    // The sign is removed and applied separately. The return of from_chars is not checked, and
    // value stays 0.0 if it parses nothing.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    double value = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return negative ? -value : value;
}

std::string Table::date(int field) const {
    std::string_view s = raw(field);
    // A blank or impossible date reads as an empty string.
    if (!isValidDate(s)) return {};
    return std::string(s);
}

// False at eof. A mark changed but not yet flushed is still seen, because current() reads the
// buffer.
bool Table::deleted() const { return d->recno != 0 && d->current()[0] == kDeletedFlag; }

// --- writing fields

void Table::putRaw(int field, std::string_view bytes) {
    // writable() fails on a read-only table or at eof. The first write to a record copies it into
    // the buffer.
    d->checkField(field);
    const FieldInfo& f = d->fields[size_t(field)];
    char* p = d->writable() + f.offset;
    // Longer input is cut to the width and shorter input is padded with blanks. Example: width 5
    // with "ab" stores "ab   ".
    size_t n = std::min(bytes.size(), size_t(f.def.width));
    std::memcpy(p, bytes.data(), n);
    std::memset(p + n, ' ', size_t(f.def.width) - n);
    // Indexes whose key uses this field are told the order may be out of date.
    d->fieldChanged(field);
}

// The bytes are stored as given, with no conversion.
void Table::putText(int field, std::string_view cp1254) { putRaw(field, cp1254); }

namespace {

// Right-aligned in width, or '*' all over when it does not fit.
std::string rightAligned(const std::string& text, int width) {
    // Example: "123" in width 5 gives "  123", and "123456" in width 5 gives "*****".
    if (int(text.size()) > width) return std::string(size_t(width), '*');
    return std::string(size_t(width) - text.size(), ' ') + text;
}

}  // namespace

void Table::putNumber(int field, int64_t value) {
    d->checkField(field);
    const FieldDef& f = d->fields[size_t(field)].def;
    if (f.type != 'N' && f.type != 'F') usage(d->path, format(texts::kNotNumeric, f.name.c_str()));
    std::string text = std::to_string(value);
    // Decimals are filled with zeros. Example: 42 with 2 decimals in width 8 gives "   42.00".
    if (f.decimals > 0) text += "." + std::string(size_t(f.decimals), '0');
    putRaw(field, rightAligned(text, f.width));
}

void Table::putReal(int field, double value) {
    d->checkField(field);
    const FieldDef& f = d->fields[size_t(field)].def;
    if (f.type != 'N' && f.type != 'F') usage(d->path, format(texts::kNotNumeric, f.name.c_str()));
    std::string text;
    // Non-finite values and magnitudes of 1e20 or more become width+1 stars. That is always too
    // wide, so rightAligned turns them into a field full of stars.
    if (std::isfinite(value) && std::fabs(value) < 1e20) {
        text = format("%.*f", f.decimals, value);
        // A text made only of '-', '0' and '.' that starts with '-' is a negative zero from
        // rounding, such as -0.001 with 2 decimals giving "-0.00". It is stored as "0.00".
        if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);  // no "-0"
    } else {
        text.assign(size_t(f.width) + 1, '*');
    }
    putRaw(field, rightAligned(text, f.width));
}

void Table::putDate(int field, std::string_view yyyymmdd) {
    d->checkField(field);
    const FieldDef& f = d->fields[size_t(field)].def;
    if (f.type != 'D') usage(d->path, format(texts::kNotDate, f.name.c_str()));
    // An empty date is allowed and putRaw fills the 8 bytes with blanks, which clears the field.
    if (!yyyymmdd.empty() && !isValidDate(yyyymmdd))
        usage(d->path, format(texts::kBadDate, std::string(yyyymmdd).c_str()));
    putRaw(field, yyyymmdd);
}

// Byte 0 of each record is the deletion flag. It goes through writable(), so it fails read-only or
// at eof, and no index is notified.
void Table::setDeleted(bool deleted) { d->writable()[0] = deleted ? kDeletedFlag : kLiveFlag; }

}  // namespace xbase
