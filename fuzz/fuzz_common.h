#pragma once
// Shared by the fuzz targets: a scratch folder (in memory when /dev/shm is
// there, so the driver's fsyncs cost nothing) and whole-file writes.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzz {

inline const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::string tmpl = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/xbase-fuzz-XXXXXX");
        if (!::mkdtemp(tmpl.data())) ::abort();
        return tmpl;
    }();
    return folder;
}

inline std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = scratchFolder() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) ::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

}  // namespace fuzz
