#pragma once
// FoxPro-family compact compound index (.CDX): the file layout and its
// constants, shared by the reader (cdx.cpp) and the writer (cdxwrite.cpp).
// Private to the driver.
//
// Every page is 512 bytes; integers are little-endian unless marked (BE).
//
// Index header: the compound header at 0 and each tag's header, 1024 bytes
//   OFFSET SIZE DESCRIPTION
//   0      4    offset of the root page
//   4      4    free page list (0 or -1: none)
//   8      4    change counter
//   12     2    key length (compound header: 10, the length of a tag name)
//   14     1    options: 0x01 unique, 0x08 FOR clause, 0x20 compact,
//               0x40 compound, 0x80 structural
//   15     1    signature, 1
//   16     2    header length 1024 \  the other engine's extension,
//   18     2    page length 512     |  marked by "RCHB" at 20 in the
//   20     4    "RCHB"              /  compound header
//   502    2    0 ascending, 1 descending
//   504    2    position of the FOR expression in the pool
//   506    2    length of the FOR expression with its NUL (1: none)
//   508    2    position of the key expression in the pool
//   510    2    length of the key expression with its NUL
//   512    512  expression pool
//
// Node page
//   0      2    attributes: 0 interior, 1 root (interior), 2 leaf, 3 root leaf
//   2      2    number of keys
//   4      4    left neighbour on the same level (-1: none)
//   8      4    right neighbour (-1: none)
//   interior node:
//   12     n*(k+8)  key (k bytes), record number (4, BE), child page (4, BE);
//                   the key and record are the child's last ones
//   leaf node (compact):
//   12     2    free bytes between the entries and the keys
//   14     4    record number mask
//   18     1    duplicate count mask
//   19     1    trailing count mask
//   20     1    record number bits
//   21     1    duplicate count bits
//   22     1    trailing count bits
//   23     1    bytes per entry
//   24     n*b  entries: record | dup << recbits | trail << (recbits + dupbits)
//   ..512       key bytes, packed from the end of the page backwards: of each
//               key the k - dup - trail bytes after the dup bytes it shares
//               with the key before it (0 for a node's first key) and before
//               its trail trailing blanks
//
// The file as we write it, the way the other engine lays it out:
//   0x000 compound header, 0x200 its expression pool (empty)
//   0x400 tag directory: a compact index (one root leaf) of tag names, key
//         length 10, whose record number is the offset of the tag header
//   0x600 the one tag's header, 0x800 its pool "DToS(HDATE)", NUL, NUL
//   0xA00 the tag's pages, in the order one pass over the sorted keys
//         allocates them: a leaf is closed when the next key does not fit, its
//         right neighbour is allocated, then its last key goes up a level
//         (allocating that level's page when needed); interior nodes hold
//         (512 - 12) / (k + 8) entries. Entries use at least 3 bytes, more
//         when a leaf's highest record number needs them.
//
// Reading checks every page offset against the file (inside, on a page
// boundary, not before the first page after the header), refuses a second
// visit of any page (loops, shared pages) and trees deeper than 64 levels,
// and checks every count and bit field of a node against the node's space.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xbase::cdx {

inline constexpr uint32_t kPage = 512;
inline constexpr uint32_t kHeaderSize = 1024;
inline constexpr uint32_t kNone = 0xFFFFFFFF;

// header
inline constexpr size_t kHdrRoot = 0;
inline constexpr size_t kHdrFree = 4;
inline constexpr size_t kHdrKeyLength = 12;
inline constexpr size_t kHdrOptions = 14;
inline constexpr size_t kHdrSignature = 15;
inline constexpr size_t kHdrHeaderLength = 16;
inline constexpr size_t kHdrPageLength = 18;
inline constexpr size_t kHdrMark = 20;
inline constexpr size_t kHdrDescending = 502;
inline constexpr size_t kHdrForPos = 504;
inline constexpr size_t kHdrForLength = 506;
inline constexpr size_t kHdrKeyPos = 508;
inline constexpr size_t kHdrKeyLengthExpr = 510;
inline constexpr size_t kHdrPool = 512;
inline constexpr size_t kPoolSize = 512;

inline constexpr unsigned char kOptUnique = 0x01;
inline constexpr unsigned char kOptFor = 0x08;
inline constexpr unsigned char kOptCompact = 0x20;
inline constexpr unsigned char kOptCompound = 0x40;
inline constexpr unsigned char kOptStructural = 0x80;
inline constexpr unsigned char kSignature = 1;

// nodes
inline constexpr size_t kNodeAttr = 0;
inline constexpr size_t kNodeCount = 2;
inline constexpr size_t kNodeLeft = 4;
inline constexpr size_t kNodeRight = 8;
inline constexpr size_t kInteriorEntries = 12;
inline constexpr size_t kInteriorSpace = kPage - kInteriorEntries;  // 500
inline constexpr size_t kLeafFree = 12;
inline constexpr size_t kLeafRecMask = 14;
inline constexpr size_t kLeafDupMask = 18;
inline constexpr size_t kLeafTrailMask = 19;
inline constexpr size_t kLeafRecBits = 20;
inline constexpr size_t kLeafDupBits = 21;
inline constexpr size_t kLeafTrailBits = 22;
inline constexpr size_t kLeafEntryBytes = 23;
inline constexpr size_t kLeafEntries = 24;
inline constexpr size_t kLeafSpace = kPage - kLeafEntries;  // 488
inline constexpr uint16_t kAttrRoot = 1;
inline constexpr uint16_t kAttrLeaf = 2;

inline constexpr uint32_t kDirectoryOffset = 0x400;
inline constexpr uint32_t kTagHeaderOffset = 0x600;
inline constexpr uint32_t kFirstTagPage = 0xA00;
inline constexpr int kTagNameLength = 10;
inline constexpr int kMaxKeyLength = 240;
inline constexpr int kMaxDepth = 64;
inline constexpr char kTrailByte = ' ';

// A key expression as compared with the file's: upper case, no blanks.
inline std::string normalised(std::string_view expression) {
    std::string out;
    for (char c : expression)
        if (c != ' ' && c != '\t') out.push_back(char(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

}  // namespace xbase::cdx
