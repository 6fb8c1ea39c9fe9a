#pragma once
// Shared helpers of the table driver tests: a scratch folder, whole-file
// reads and writes, the general data file layout, and the fixture lists.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "xbase/index.h"
#include "xbase/table.h"

namespace xbtest {

namespace fs = std::filesystem;

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string fixture(const std::string& relative) { return std::string(BRODEX_FIXTURES) + "/xbase/" + relative; }

// A fresh folder per test, removed afterwards.
class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "xbase-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    // A writable copy of a fixture file in the scratch folder.
    std::string copyFixture(const std::string& relative) {
        std::string target = path(fs::path(relative).filename().string());
        writeFile(target, readFile(fixture(relative)));
        return target;
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string m_dir;
};

// The 14 fields of a general data file.
inline std::vector<xbase::FieldDef> gvdFields() {
    return {{"FARM", 'C', 15, 0},   {"FLOCK", 'N', 8, 0},   {"HYBCODE", 'C', 15, 0}, {"SETTER", 'N', 8, 0},
            {"HATCHER", 'N', 8, 0}, {"SETDATE", 'D', 8, 0}, {"HDATE", 'D', 8, 0},    {"EGGSET", 'N', 8, 0},
            {"INFERT", 'N', 8, 0},  {"UNHATCH", 'N', 8, 0}, {"DEADOT", 'N', 8, 0},   {"CHICKH", 'N', 8, 0},
            {"CHICKSQ", 'N', 8, 0}, {"CHICKSEL", 'N', 8, 0}};
}

inline std::vector<xbase::FieldDef> userFields() {
    return {{"LOGON_NAME", 'C', 20, 0}, {"PASSWORD", 'C', 20, 0}, {"PWHASH", 'C', 128, 0}};
}

// Walks the table in its current order: record numbers.
inline std::vector<uint32_t> walk(xbase::Table& t) {
    std::vector<uint32_t> out;
    for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.recNo());
    return out;
}

// One line of index-order.txt: record number, key, deletion mark.
struct OrderLine {
    uint32_t recno;
    std::string key;
    bool deleted;
};

inline std::vector<OrderLine> readOrderFile(const std::string& path) {
    std::vector<OrderLine> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("WALKED", 0) == 0) continue;
        auto open = line.find('"'), close = line.rfind('"');
        lines.push_back({uint32_t(std::stoul(line.substr(0, open))), line.substr(open + 1, close - open - 1),
                         line.size() >= 2 && line.substr(line.size() - 2) == " D"});
    }
    return lines;
}

}  // namespace xbtest
