#pragma once
// Seams for tests of the table driver: null unless a test sets them.

#include <string>

namespace xbase::testhooks {

// Called by Table::open between opening the file and taking its lock, with
// the path: a test can stall there while another process replaces the file.
extern void (*afterOpenBeforeLock)(const std::string& path);

}  // namespace xbase::testhooks
